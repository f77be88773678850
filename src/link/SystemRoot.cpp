// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SystemRoot.h"

#include <fstream>
#include <sstream>

namespace lowband {

std::filesystem::path SystemRoot::at(std::string_view systemPath) const {
    const std::filesystem::path path(systemPath);
    if (!path.is_absolute()) {
        return path;
    }
    // The leading slash has to go, because joining an absolute path with / would replace the root
    // instead of extending it.
    return root_ / path.relative_path();
}

std::string SystemRoot::systemPath(const std::filesystem::path& inTree) const {
    const std::filesystem::path relative = inTree.lexically_relative(root_);
    // An empty result or a leading ".." means the path lies outside the tree, so it is returned
    // unchanged. The comparison is purely textual and follows no links.
    if (relative.empty() || *relative.begin() == "..") {
        return inTree.string();
    }
    return (std::filesystem::path("/") / relative).string();
}

std::optional<std::string> SystemRoot::read(std::string_view systemPath) const {
    std::ifstream in(at(systemPath), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file sets the fail state on text, not on in, so it is returned as an empty string
    // rather than as nothing.
    text << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return text.str();
}

std::optional<std::string> SystemRoot::readLine(std::string_view systemPath) const {
    std::optional<std::string> text = read(systemPath);
    if (text) {
        // Without a newline find gives npos, and the minimum turns that into the text's end, where
        // erase removes nothing.
        text->erase(std::min(text->find('\n'), text->size()));
    }
    return text;
}

std::optional<std::string> SystemRoot::linkTarget(std::string_view systemPath) const {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(at(systemPath), error);
    if (error) {
        return std::nullopt;
    }
    return target.string();
}

} // namespace lowband
