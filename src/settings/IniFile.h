// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/TextMessage.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lowband {

// A settings file that cannot be read or written; the message names the file
// and the system's reason (what() in English).
class IniFileError : public std::runtime_error {
public:
    explicit IniFileError(TextMessage message);
    const TextMessage& message() const { return message_; }

private:
    TextMessage message_;
};

// An INI file read and written the way the Windows profile functions do it:
// section and key names compare case-insensitively (ASCII), the first section
// and the first key of a name win, a value is the rest of its line after "="
// with surrounding blanks and one pair of matching quotes removed, at most
// kMaxValueLength characters. Writing a key changes only that key's line (or
// adds one), so every other byte of the file stays as it was.
//
// The content is indexed when it is set and after each write: every section
// by its name regardless of case, with where its lines lie in the bytes. A
// section's keys are indexed the first time the section is asked for, so a
// large file costs one pass over its section lines, not over every line; a
// look-up is then one hash look-up of the section and one of the key. Const
// members may be called from several threads at once: each section's keys are
// indexed once (std::call_once).
//
// The file is kept as its raw bytes. Values read are UTF-8: a file that is not
// valid UTF-8 is taken as GB18030 (GBK's superset, what Chinese Windows
// writes) and its values are converted with iconv. Both encodings keep ASCII
// bytes for ASCII characters, and GBK trail bytes never equal "=" or a line
// end, so lines, "=" and section names can be found on the raw bytes.
class IniFile {
public:
    static constexpr std::size_t kMaxValueLength = 2047;
    // Settings and language files are a few kilobytes (a language file about
    // 20 KB); a bigger file is refused before it is read.
    static constexpr std::size_t kMaxFileSize = 1024 * 1024;

    IniFile() = default;
    explicit IniFile(std::string content);
    // A copy indexes its keys again as they are asked for.
    IniFile(const IniFile& other);
    IniFile& operator=(const IniFile& other);
    IniFile(IniFile&&) noexcept = default;
    IniFile& operator=(IniFile&&) noexcept = default;
    ~IniFile() = default;

    // A missing file reads as an empty one; a file that exists but cannot be
    // read (a FIFO, a folder, more than kMaxFileSize bytes) throws IniFileError.
    static IniFile load(const std::filesystem::path& path);
    // As load, but a file that cannot be read gives an empty one: for readers
    // that fall back on defaults where another part of the tool reports the fault.
    static IniFile loadOrEmpty(const std::filesystem::path& path);
    // As load, into this one: the index is built again only when the file's
    // bytes differ from the content. Throws as load does, this one unchanged.
    void reload(const std::filesystem::path& path);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view fallback) const;

    // Each section and each key of it, in file order, once under its first spelling.
    struct SectionKeys {
        std::string section;
        std::vector<std::string> keys;
    };
    std::vector<SectionKeys> sectionsAndKeys() const;

    // Sets a key's value (UTF-8 bytes as given). A value holding a line break
    // or a NUL would spill into other lines and throws std::invalid_argument.
    void writeString(std::string_view section, std::string_view key, std::string_view value);

    // Writes the whole file with SafeFileWriter, so a failed write leaves the
    // old file whole. Throws IniFileError naming the file.
    void save(const std::filesystem::path& path) const;

    const std::string& content() const { return content_; }

private:
    // Offsets into the content and counts of what it holds: 32 bits keep the
    // index small, so content of 4 GiB or more is refused (std::length_error).
    using Offset = std::uint32_t;
    // Where a name lies in the content.
    struct Span {
        Offset begin;
        Offset size;
    };
    struct Key {
        Span name;
        Offset valueBegin; // first byte after "="
        Offset lineEnd;    // the CR or LF that ends the line, or the end
    };
    struct Section {
        Span name;
        std::uint32_t hash; // of the name
        Offset headerEnd;   // first byte after the header line
        Offset end;         // where the next header line begins, or the end of the content
    };
    // Open-addressing hash tables, hashed and compared case-insensitively on
    // the names' bytes in the content, so that indexing allocates nothing per
    // name and a copy stays correct. A slot holds an index (into sections_, or
    // into its section's keys) + 1, or 0 when free; a table's size is a power
    // of two and at most half of it is used.
    using Slots = std::vector<Offset>;
    // A section's keys: the first line of each name, in file order.
    struct KeyIndex {
        std::vector<Key> keys;
        Slots table;           // -> keys, by name
        Offset lastKeyLineEnd; // end (after its line break) of the last key line, or of the header
    };
    struct LazyKeyIndex {
        std::once_flag once;
        std::unique_ptr<const KeyIndex> index;
    };

    static std::string read(const std::filesystem::path& path);
    void index();
    KeyIndex indexKeys(const Section& section) const;
    const KeyIndex& keysOf(std::size_t section) const;
    // The slot of the section (or its key) of the name, or the free slot where it goes.
    std::size_t sectionSlot(std::string_view name, std::uint32_t hash) const;
    std::size_t keySlot(const KeyIndex& keys, std::string_view name, std::uint32_t hash) const;
    std::optional<std::size_t> findSection(std::string_view section) const;
    const Key* findKey(std::size_t section, std::string_view key) const;
    std::string_view bytes(Span span) const { return {content_.data() + span.begin, span.size}; }
    Span spanOf(std::string_view part) const; // `part` lies in the content
    std::string spelled(Span span) const;
    std::string lineBreak() const;
    void placeValue(std::string_view section, std::string_view key, std::string_view value);

    std::string content_;
    bool utf8_ = true; // checked once per content, not once per value
    // The first section of each name, in file order.
    std::vector<Section> sections_;
    Slots sectionSlots_; // -> sections_, by name
    // One for each of sections_; its keys indexed when first asked for.
    mutable std::unique_ptr<LazyKeyIndex[]> keyIndexes_;
};

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view bytes);

// GB18030 bytes to UTF-8; undecodable bytes become U+FFFD.
std::string gb18030ToUtf8(std::string_view bytes);

} // namespace lowband
