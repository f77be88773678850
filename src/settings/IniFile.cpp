// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniFile.h"

#include "settings/FileError.h"
#include "settings/LanguageTexts.h"
#include "settings/PrintableText.h"
#include "settings/SafeFileReader.h"
#include "settings/SafeFileWriter.h"
#include "settings/TrimmedText.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <limits>
#include <span>
#include <system_error>
#include <vector>

namespace lowband {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;

// ASCII letters lowered; other bytes (UTF-8 or GB18030) as they are.
char folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Eight bytes at once, as `folded` does each.
std::uint64_t foldedWord(std::uint64_t word) {
    const std::uint64_t ascii = word & (kOnes * 0x7F);
    const std::uint64_t fromA = ascii + kOnes * (0x80 - 'A');
    const std::uint64_t pastZ = ascii + kOnes * (0x80 - 'Z' - 1);
    const std::uint64_t capitals = fromA & ~pastZ & ~word & (kOnes * 0x80);
    return word | (capitals >> 2); // each capital's 0x80 becomes its 0x20
}

// A hash of the name that two names equal but for the case of ASCII letters share.
std::uint32_t foldedHash(std::string_view name) {
    std::uint64_t hash = name.size();
    for (std::size_t at = 0; at < name.size(); at += 8) {
        std::uint64_t word = 0;
        if (name.size() - at >= 8) {
            std::memcpy(&word, name.data() + at, 8);
        } else {
            for (std::size_t i = at; i < name.size(); ++i) {
                word = word << 8 | static_cast<unsigned char>(name[i]);
            }
        }
        hash = (hash ^ foldedWord(word)) * kMultiplier;
        hash ^= hash >> 31;
    }
    hash *= kMultiplier;
    return static_cast<std::uint32_t>(hash >> 32);
}

bool sameFolded(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return folded(x) == folded(y); });
}

// The size of a table that holds `count` entries in at most half of it.
std::size_t tableSize(std::size_t count) {
    return count == 0 ? 0 : std::bit_ceil(2 * count);
}

// The slot of the entry that `matches` (given its index), or the free slot
// where one of this hash goes. The table has a free slot.
template <class Matches>
std::size_t slotOf(std::span<const std::uint32_t> slots, std::uint32_t hash, const Matches& matches) {
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = hash & mask;
    while (slots[slot] != 0 && !matches(slots[slot] - 1)) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

struct Line {
    std::size_t begin;
    std::size_t end;  // the line break, or the end of the content
    std::size_t next; // first byte of the next line
};

// Where the line after the one ending at `end` (its line break, or the end) begins.
std::size_t lineAfter(std::string_view content, std::size_t end) {
    if (end == content.size()) {
        return end;
    }
    return content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n' ? end + 2 : end + 1;
}

// Lines end at LF, CR LF or a lone CR, as the profile functions take them.
// Read front to back, each byte is searched once for CR and once for LF.
class LineBreaks {
public:
    // Lines from `from` on, up to the end of `content`.
    LineBreaks(std::string_view content, std::size_t from)
        : content_(content), nextCr_(find('\r', from)), nextLf_(find('\n', from)) {}

    Line lineAt(std::size_t begin) {
        if (nextCr_ < begin) {
            nextCr_ = find('\r', begin);
        }
        if (nextLf_ < begin) {
            nextLf_ = find('\n', begin);
        }
        const std::size_t end = std::min(nextCr_, nextLf_);
        return {begin, end, lineAfter(content_, end)};
    }

private:
    std::size_t find(char c, std::size_t from) const {
        const void* found = std::memchr(content_.data() + from, c, content_.size() - from);
        return found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - content_.data())
                                : content_.size();
    }

    std::string_view content_;
    std::size_t nextCr_;
    std::size_t nextLf_;
};

std::size_t firstLineBegin(const std::string& content) {
    return content.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
}

// Blanks within a line, as trimmed() takes them.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view stripQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Cuts a UTF-8 text after `count` code points.
std::string cutCodePoints(std::string text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count) {
                text.resize(i);
                break;
            }
            ++seen;
        }
    }
    return text;
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes.size() - i >= 32) { // 32 ASCII bytes at once: a file is mostly ASCII
            std::uint64_t words[4];
            std::memcpy(words, bytes.data() + i, 32);
            if (((words[0] | words[1] | words[2] | words[3]) & (kOnes * 0x80)) == 0) {
                i += 32;
                continue;
            }
        }
        unsigned char lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            unsigned char trail = static_cast<unsigned char>(bytes[i + k]);
            if ((trail & 0xC0) != 0x80) {
                return false;
            }
            codePoint = (codePoint << 6) | (trail & 0x3F);
        }
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string gb18030ToUtf8(std::string_view bytes) {
    iconv_t converter = iconv_open("UTF-8", "GB18030");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("GB18030 text cannot be converted: ") + std::strerror(errno));
    }
    std::string result;
    std::string input(bytes);
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(buffer, static_cast<std::size_t>(out - buffer));
        if (done == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) {
                continue;
            }
            // An invalid or cut-off sequence: one replacement character for
            // its first byte, then carry on after it.
            result += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(converter);
    return result;
}

IniFileError::IniFileError(TextMessage message)
    : std::runtime_error(englishText(message)), message_(std::move(message)) {}

IniFile::IniFile(std::string content) : content_(std::move(content)), utf8_(isValidUtf8(content_)) {
    index();
}

IniFile::IniFile(const IniFile& other)
    : content_(other.content_), utf8_(other.utf8_), sections_(other.sections_),
      sectionSlots_(other.sectionSlots_),
      keyIndexes_(sections_.empty() ? nullptr : std::make_unique<LazyKeyIndex[]>(sections_.size())) {}

IniFile& IniFile::operator=(const IniFile& other) {
    if (this != &other) {
        *this = IniFile(other);
    }
    return *this;
}

IniFile IniFile::loadOrEmpty(const std::filesystem::path& path) {
    try {
        return load(path);
    } catch (const IniFileError&) {
        return IniFile();
    }
}

void IniFile::reload(const std::filesystem::path& path) {
    std::string content = read(path);
    if (content != content_) {
        *this = IniFile(std::move(content));
    }
}

IniFile IniFile::load(const std::filesystem::path& path) {
    return IniFile(read(path));
}

// The file's bytes; none for a missing file.
std::string IniFile::read(const std::filesystem::path& path) {
    // Looked for first: a missing file is the usual case for some files, not a failure to word.
    std::error_code unknown;
    if (std::filesystem::symlink_status(path, unknown).type() == std::filesystem::file_type::not_found) {
        return {};
    }
    try {
        return SafeFileReader::readWholeText(path, kMaxFileSize);
    } catch (const FileError& error) {
        std::error_code ignored;
        if (error.failure() == FileFailure::CannotOpen && !std::filesystem::exists(path, ignored) &&
            !std::filesystem::is_symlink(path, ignored)) {
            return {};
        }
        throw IniFileError(
            TextMessage::of("CannotReadFile", escapeControlBytes(path.string()), error.cause()));
    }
}

// Finds the header lines: a line whose first byte past its blanks is "[" and
// that holds a "]", the name between them. Only the "[" bytes and the header
// lines are looked at one by one, so a file is indexed at the speed of memchr
// however many key lines it has.
void IniFile::index() {
    sections_.clear();
    sectionSlots_.clear();
    keyIndexes_.reset();
    if (content_.size() >= std::numeric_limits<Offset>::max()) {
        throw std::length_error("an INI file of 4 GiB or more cannot be indexed");
    }
    // Every header line first, each `end` holding where its own line begins for now.
    const std::size_t first = firstLineBegin(content_);
    const std::size_t size = content_.size();
    const char* const text = content_.data();
    for (std::size_t at = first; at < size;) {
        const void* bracket = std::memchr(text + at, '[', size - at);
        if (bracket == nullptr) {
            break;
        }
        at = static_cast<std::size_t>(static_cast<const char*>(bracket) - text);
        std::size_t lineBegin = at;
        while (lineBegin > first && isBlank(text[lineBegin - 1])) {
            --lineBegin;
        }
        if (lineBegin > first && text[lineBegin - 1] != '\n' && text[lineBegin - 1] != '\r') {
            ++at;
            continue;
        }
        std::size_t close = 0; // the first "]" of the line, if any
        std::size_t lineEnd = at + 1;
        for (; lineEnd < size && text[lineEnd] != '\n' && text[lineEnd] != '\r'; ++lineEnd) {
            if (close == 0 && text[lineEnd] == ']') {
                close = lineEnd;
            }
        }
        const std::size_t next = lineAfter(content_, lineEnd);
        if (close != 0) {
            sections_.push_back({spanOf(trimmed({text + at + 1, close - at - 1})), 0,
                                 static_cast<Offset>(next), static_cast<Offset>(lineBegin)});
        }
        at = next;
    }
    // Then the first of each name kept, in order: its lines run to the next header of any name.
    sectionSlots_.assign(tableSize(sections_.size()), 0);
    std::size_t kept = 0;
    for (std::size_t header = 0; header < sections_.size(); ++header) {
        Section section = sections_[header];
        section.end =
            header + 1 < sections_.size() ? sections_[header + 1].end : static_cast<Offset>(content_.size());
        section.hash = foldedHash(bytes(section.name));
        Offset& slot = sectionSlots_[sectionSlot(bytes(section.name), section.hash)];
        if (slot == 0) {
            sections_[kept] = section;
            slot = static_cast<Offset>(++kept);
        }
    }
    sections_.resize(kept);
    if (kept > 0) {
        keyIndexes_ = std::make_unique<LazyKeyIndex[]>(kept);
    }
}

// The section's key lines; of the lines of a name only the first counts.
IniFile::KeyIndex IniFile::indexKeys(const Section& section) const {
    KeyIndex index{{}, {}, section.headerEnd};
    const std::string_view lines(content_.data(), section.end);
    LineBreaks breaks(lines, section.headerEnd);
    for (std::size_t pos = section.headerEnd; pos < lines.size();) {
        const Line line = breaks.lineAt(pos);
        const std::string_view text = trimmed({content_.data() + line.begin, line.end - line.begin});
        pos = line.next;
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        index.lastKeyLineEnd = static_cast<Offset>(line.next);
        if (text.starts_with(';')) {
            continue;
        }
        const Span key = spanOf(trimmed(text.substr(0, equals)));
        index.keys.push_back(
            {key, static_cast<Offset>(spanOf(text).begin + equals + 1), static_cast<Offset>(line.end)});
    }
    index.table.resize(tableSize(index.keys.size()));
    std::size_t kept = 0;
    for (const Key key : index.keys) {
        Offset& slot = index.table[keySlot(index, bytes(key.name), foldedHash(bytes(key.name)))];
        if (slot == 0) {
            index.keys[kept] = key;
            slot = static_cast<Offset>(++kept);
        }
    }
    index.keys.resize(kept);
    return index;
}

const IniFile::KeyIndex& IniFile::keysOf(std::size_t section) const {
    LazyKeyIndex& lazy = keyIndexes_[section];
    std::call_once(lazy.once,
                   [&] { lazy.index = std::make_unique<const KeyIndex>(indexKeys(sections_[section])); });
    return *lazy.index;
}

std::size_t IniFile::sectionSlot(std::string_view name, std::uint32_t hash) const {
    return slotOf(sectionSlots_, hash, [&](std::size_t section) {
        return sections_[section].hash == hash && sameFolded(bytes(sections_[section].name), name);
    });
}

std::size_t IniFile::keySlot(const KeyIndex& keys, std::string_view name, std::uint32_t hash) const {
    return slotOf(keys.table, hash,
                  [&](std::size_t key) { return sameFolded(bytes(keys.keys[key].name), name); });
}

IniFile::Span IniFile::spanOf(std::string_view part) const {
    return {static_cast<Offset>(part.data() - content_.data()), static_cast<Offset>(part.size())};
}

std::optional<std::size_t> IniFile::findSection(std::string_view section) const {
    if (sectionSlots_.empty()) {
        return std::nullopt; // never indexed
    }
    const std::size_t entry = sectionSlots_[sectionSlot(section, foldedHash(section))];
    return entry != 0 ? std::optional(entry - 1) : std::nullopt;
}

const IniFile::Key* IniFile::findKey(std::size_t section, std::string_view key) const {
    const KeyIndex& keys = keysOf(section);
    if (keys.table.empty()) {
        return nullptr;
    }
    const std::size_t entry = keys.table[keySlot(keys, key, foldedHash(key))];
    return entry != 0 ? &keys.keys[entry - 1] : nullptr;
}

std::string IniFile::spelled(Span span) const {
    const std::string_view raw(content_.data() + span.begin, span.size);
    return utf8_ ? std::string(raw) : gb18030ToUtf8(raw);
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const std::optional<std::size_t> found = findSection(section);
    const Key* line = found ? findKey(*found, key) : nullptr;
    if (line == nullptr) {
        return std::nullopt;
    }
    const std::string_view raw = stripQuotes(
        trimmed(std::string_view(content_.data() + line->valueBegin, line->lineEnd - line->valueBegin)));
    return cutCodePoints(spelled(spanOf(raw)), kMaxValueLength);
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    auto found = value(section, key);
    return found ? *found : std::string(fallback);
}

std::vector<IniFile::SectionKeys> IniFile::sectionsAndKeys() const {
    std::vector<SectionKeys> listed;
    listed.reserve(sections_.size());
    for (std::size_t section = 0; section < sections_.size(); ++section) {
        const KeyIndex& index = keysOf(section);
        std::vector<std::string> keys;
        keys.reserve(index.keys.size());
        for (const Key& key : index.keys) {
            keys.push_back(spelled(key.name));
        }
        listed.push_back({spelled(sections_[section].name), std::move(keys)});
    }
    return listed;
}

std::string IniFile::lineBreak() const {
    return content_.find("\r\n") != std::string::npos ? "\r\n" : "\n";
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        throw std::invalid_argument("an INI value cannot hold a line break: " + std::string(key));
    }
    placeValue(section, key, value);
    // A UTF-8 file stays UTF-8 with a UTF-8 value; a GB18030 file is looked at as a whole again.
    utf8_ = utf8_ ? isValidUtf8(value) : isValidUtf8(content_);
    index();
}

void IniFile::placeValue(std::string_view section, std::string_view key, std::string_view value) {
    const std::string newline = lineBreak();
    if (const std::optional<std::size_t> found = findSection(section)) {
        if (const Key* line = findKey(*found, key)) {
            content_.replace(line->valueBegin, line->lineEnd - line->valueBegin, value);
            return;
        }
        std::string added = std::string(key) + "=" + std::string(value) + newline;
        std::size_t at = keysOf(*found).lastKeyLineEnd;
        if (at > 0 && content_[at - 1] != '\n' && content_[at - 1] != '\r') {
            added = newline + added;
        }
        content_.insert(at, added);
        return;
    }
    if (!content_.empty() && content_.back() != '\n' && content_.back() != '\r') {
        content_ += newline;
    }
    content_ +=
        "[" + std::string(section) + "]" + newline + std::string(key) + "=" + std::string(value) + newline;
}

void IniFile::save(const std::filesystem::path& path) const {
    try {
        SafeFileWriter::writeFile(path, content_);
    } catch (const FileError& error) {
        throw IniFileError(
            TextMessage::of("CannotWriteFile", escapeControlBytes(path.string()), error.cause()));
    }
}

} // namespace lowband
