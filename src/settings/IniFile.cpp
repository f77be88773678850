// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniFile.h"

#include "settings/FileError.h"
#include "settings/LanguageTexts.h"
#include "settings/PrintableText.h"
#include "settings/SafeFileReader.h"
#include "settings/SafeFileWriter.h"
#include "settings/TrimmedText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <system_error>
#include <vector>

namespace lowband {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// ASCII letters lowered; other bytes (UTF-8 or GB18030) as they are.
std::string lowerCase(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

struct Line {
    std::size_t begin;
    std::size_t end;  // the line break, or the end of the content
    std::size_t next; // first byte of the next line
};

// Lines end at LF, CR LF or a lone CR, as the profile functions take them.
Line lineAt(const std::string& content, std::size_t begin) {
    std::size_t end = content.find_first_of("\r\n", begin);
    if (end == std::string::npos) {
        return {begin, content.size(), content.size()};
    }
    std::size_t next = end + 1;
    if (content[end] == '\r' && next < content.size() && content[next] == '\n') {
        ++next;
    }
    return {begin, end, next};
}

std::size_t firstLineBegin(const std::string& content) {
    return content.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
}

// The name of a "[name]" line, or none.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimmed(line);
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
        const std::vector<std::uint8_t> bytes = SafeFileReader::readWhole(path, kMaxFileSize);
        return std::string(bytes.begin(), bytes.end());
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

std::size_t IniFile::KeyNameHash::operator()(const KeyName& name) const {
    const std::size_t hash = std::hash<std::string>{}(name.lowerName);
    return hash ^ (name.section + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2));
}

void IniFile::index() {
    sections_.clear();
    keys_.clear();
    sectionByName_.clear();
    keyByName_.clear();
    // One line holds at most one name: no rehashing while the index grows.
    const auto lines = static_cast<std::size_t>(std::count(content_.begin(), content_.end(), '\n')) + 1;
    keys_.reserve(lines);
    keyByName_.reserve(lines);
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t current = kNone; // the first section of the name being read, or none
    for (std::size_t pos = firstLineBegin(content_); pos < content_.size();) {
        const Line line = lineAt(content_, pos);
        const std::string_view text(content_.data() + line.begin, line.end - line.begin);
        pos = line.next;
        if (const std::optional<std::string_view> name = sectionName(text)) {
            const auto added = sectionByName_.try_emplace(lowerCase(*name), sections_.size()).second;
            current = added ? sections_.size() : kNone;
            if (added) {
                sections_.push_back({{offsetOf(*name), name->size()}, line.next});
            }
            continue;
        }
        const std::size_t equals = text.find('=');
        if (current == kNone || equals == std::string_view::npos) {
            continue;
        }
        sections_[current].lastKeyLineEnd = line.next;
        if (trimmed(text).starts_with(';')) {
            continue;
        }
        const std::string_view key = trimmed(text.substr(0, equals));
        if (keyByName_.try_emplace(KeyName{current, lowerCase(key)}, keys_.size()).second) {
            keys_.push_back({current, {offsetOf(key), key.size()}, line.begin + equals + 1, line.end});
        }
    }
}

std::size_t IniFile::offsetOf(std::string_view part) const {
    return static_cast<std::size_t>(part.data() - content_.data());
}

std::optional<std::size_t> IniFile::findSection(std::string_view section) const {
    const auto found = sectionByName_.find(lowerCase(section));
    return found != sectionByName_.end() ? std::optional(found->second) : std::nullopt;
}

const IniFile::Key* IniFile::findKey(std::size_t section, std::string_view key) const {
    const auto found = keyByName_.find(KeyName{section, lowerCase(key)});
    return found != keyByName_.end() ? &keys_[found->second] : nullptr;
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
    return cutCodePoints(spelled({offsetOf(raw), raw.size()}), kMaxValueLength);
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
        listed.push_back({spelled(section.name), {}});
    }
    for (const Key& key : keys_) {
        listed[key.section].keys.push_back(spelled(key.name));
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
