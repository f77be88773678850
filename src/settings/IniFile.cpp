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

// Lines end at LF, CR LF or a lone CR, as the profile functions take them.
// Read front to back, each byte is searched once for CR and once for LF.
class LineBreaks {
public:
    explicit LineBreaks(std::string_view content)
        : content_(content), nextCr_(find('\r', 0)), nextLf_(find('\n', 0)) {}

    Line lineAt(std::size_t begin) {
        if (nextCr_ < begin) {
            nextCr_ = find('\r', begin);
        }
        if (nextLf_ < begin) {
            nextLf_ = find('\n', begin);
        }
        const std::size_t end = std::min(nextCr_, nextLf_);
        if (end == content_.size()) {
            return {begin, end, end};
        }
        std::size_t next = end + 1;
        if (content_[end] == '\r' && next < content_.size() && content_[next] == '\n') {
            ++next;
        }
        return {begin, end, next};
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

// The name of a "[name]" line (trimmed), or none.
std::optional<std::string_view> sectionName(std::string_view line) {
    if (!line.starts_with('[')) {
        return std::nullopt;
    }
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return trimmed(line.substr(1, close - 1));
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
        if (bytes.size() - i >= 8) { // eight ASCII bytes at once: a file is mostly ASCII
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + i, 8);
            if ((word & (kOnes * 0x80)) == 0) {
                i += 8;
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

void IniFile::index() {
    sections_.clear();
    keys_.clear();
    sectionSlots_.clear();
    keySlots_.clear();
    if (content_.size() >= std::numeric_limits<Offset>::max()) {
        throw std::length_error("an INI file of 4 GiB or more cannot be indexed");
    }
    // Room for what a usual file holds (a key line of 8 bytes or more); a
    // denser one grows its vectors as needed. What is not used is not touched.
    keys_.reserve(content_.size() / 8);
    keySlots_.reserve(content_.size() / 4);
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t current = kNone; // the first section of the name being read, or none
    LineBreaks breaks(content_);
    for (std::size_t pos = firstLineBegin(content_); pos < content_.size();) {
        const Line line = breaks.lineAt(pos);
        const std::string_view text = trimmed({content_.data() + line.begin, line.end - line.begin});
        pos = line.next;
        if (const std::optional<std::string_view> name = sectionName(text)) {
            if (current != kNone) {
                indexKeys(sections_[current]);
            }
            current =
                addSection(spanOf(*name), static_cast<Offset>(line.next)) ? sections_.size() - 1 : kNone;
            continue;
        }
        const std::size_t equals = text.find('=');
        if (current == kNone || equals == std::string_view::npos) {
            continue;
        }
        sections_[current].lastKeyLineEnd = static_cast<Offset>(line.next);
        if (text.starts_with(';')) {
            continue;
        }
        const Span key = spanOf(trimmed(text.substr(0, equals)));
        keys_.push_back(
            {key, static_cast<Offset>(spanOf(text).begin + equals + 1), static_cast<Offset>(line.end)});
    }
    if (current != kNone) {
        indexKeys(sections_[current]);
    }
}

// False when a section of the name is there already.
bool IniFile::addSection(Span name, Offset headerEnd) {
    if (tableSize(sections_.size() + 1) > sectionSlots_.size()) {
        Slots grown(std::max<std::size_t>(16, 2 * sectionSlots_.size()));
        for (std::size_t section = 0; section < sections_.size(); ++section) {
            grown[slotOf(grown, sections_[section].hash, [](std::size_t) { return false; })] =
                static_cast<Offset>(section + 1);
        }
        sectionSlots_ = std::move(grown);
    }
    const std::uint32_t hash = foldedHash(bytes(name));
    const std::size_t slot = sectionSlot(bytes(name), hash);
    if (sectionSlots_[slot] != 0) {
        return false;
    }
    sections_.push_back({name, hash, headerEnd, static_cast<Offset>(keys_.size()), 0, 0, 0});
    sectionSlots_[slot] = static_cast<Offset>(sections_.size());
    return true;
}

// The section's key lines, the last ones in keys_, get their table; of the
// lines of a name only the first stays.
void IniFile::indexKeys(Section& section) {
    const std::size_t lines = keys_.size() - section.firstKey;
    section.firstSlot = static_cast<Offset>(keySlots_.size());
    section.slotCount = static_cast<Offset>(tableSize(lines));
    keySlots_.resize(keySlots_.size() + section.slotCount);
    for (std::size_t line = 0; line < lines; ++line) {
        const Key key = keys_[section.firstKey + line];
        Offset& slot = keySlots_[section.firstSlot + keySlot(section, bytes(key.name))];
        if (slot == 0) {
            keys_[section.firstKey + section.keyCount] = key;
            slot = ++section.keyCount;
        }
    }
    keys_.resize(section.firstKey + section.keyCount);
}

std::size_t IniFile::sectionSlot(std::string_view name, std::uint32_t hash) const {
    return slotOf(sectionSlots_, hash, [&](std::size_t section) {
        return sections_[section].hash == hash && sameFolded(bytes(sections_[section].name), name);
    });
}

std::size_t IniFile::keySlot(const Section& section, std::string_view name) const {
    return slotOf(
        std::span(keySlots_).subspan(section.firstSlot, section.slotCount), foldedHash(name),
        [&](std::size_t key) { return sameFolded(bytes(keys_[section.firstKey + key].name), name); });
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
    const Section& in = sections_[section];
    if (in.slotCount == 0) {
        return nullptr;
    }
    const std::size_t entry = keySlots_[in.firstSlot + keySlot(in, key)];
    return entry != 0 ? &keys_[in.firstKey + entry - 1] : nullptr;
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
    for (const Section& section : sections_) {
        std::vector<std::string> keys;
        keys.reserve(section.keyCount);
        for (std::size_t key = 0; key < section.keyCount; ++key) {
            keys.push_back(spelled(keys_[section.firstKey + key].name));
        }
        listed.push_back({spelled(section.name), std::move(keys)});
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
        std::size_t at = sections_[*found].lastKeyLineEnd;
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
