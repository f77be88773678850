// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lowband {

// Where the open document came from: nowhere yet (New, a backup opened), a
// channel data file, or the radio on a port.
struct DocumentSource {
    enum class Kind { None, File, Radio };

    Kind kind = Kind::None;
    std::filesystem::path file; // Kind::File
    std::string port;           // Kind::Radio: the port as the user knows it

    static DocumentSource none() { return {}; }
    static DocumentSource fromFile(std::filesystem::path path) { return {Kind::File, std::move(path), {}}; }
    static DocumentSource fromRadio(std::string port) { return {Kind::Radio, {}, std::move(port)}; }

    bool hasFile() const { return kind == Kind::File; }

    // The name the title and the questions use: the file's name, the port, or
    // `untitled` (the language's word for a document never saved).
    std::string displayName(std::string_view untitled) const {
        switch (kind) {
        case Kind::File:
            return file.filename().string();
        case Kind::Radio:
            return port;
        case Kind::None:
            break;
        }
        return std::string(untitled);
    }

    bool operator==(const DocumentSource&) const = default;
};

} // namespace lowband
