// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ChannelJsonText.h"

#include "files/JsonDocumentText.h"
#include "radio/Bands.h"
#include "radio/FunctionSettingLists.h"
#include "radio/ValueEncodings.h"
#include "settings/LanguageTexts.h"
#include "settings/PrintableText.h"
#include "testmode/AlignmentExchanges.h"

#include <algorithm>
#include <cstdio>

namespace lowband {
namespace {

// The writer visits this many bytes from RadioImage::kAlignmentAddress on, so json.alignment must
// have at least 16 elements.
constexpr int kAlignmentCount = 16;

using Object = JsonValue::Object;
using Array = JsonValue::Array;

// An empty optional becomes a default JsonValue, so the member stays in the document instead of
// being left out.
JsonValue text(const std::optional<std::string>& text) {
    return text ? JsonValue(*text) : JsonValue();
}

JsonValue flag(const std::optional<bool>& flag) {
    return flag ? JsonValue(*flag) : JsonValue();
}

// These words must match the ones JsonReader::tone compares with, or a written document could not
// be read back.
const char* toneType(ToneCell::Kind kind) {
    switch (kind) {
    case ToneCell::Kind::Ctcss:
        return "ctcss";
    case ToneCell::Kind::Dcs:
        return "dcs";
    case ToneCell::Kind::Off:
        break;
    }
    return "off";
}

// Needed because std::stod stops at the first character it cannot use: "0F6" would be written as
// the number 0.
bool isDecimalText(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// A CTCSS tone is a number (67.0); one shown with hexadecimal digits stays the text the table shows.
JsonValue tone(const std::optional<ToneCell>& tone) {
    // No cell at all gives an empty value, while a tone that is off gives an object of type "off":
    // the document keeps "not known" and "no tone" apart.
    if (!tone) {
        return JsonValue();
    }
    JsonValue value;
    if (tone->kind == ToneCell::Kind::Ctcss && isDecimalText(tone->value)) {
        value = std::stod(tone->value);
    } else if (tone->kind != ToneCell::Kind::Off) {
        // A DCS code stays text, since "023" as a number would lose its leading zero.
        value = tone->value;
    }
    return Object{{"type", toneType(tone->kind)}, {"value", value}, {"inverted", tone->inverted}};
}

// A code without a known band is still written as hexadecimal digits; only index, name and text
// are then left empty.
JsonValue band(std::uint8_t code) {
    const std::optional<int> index = bandIndexFromCode(code);
    const BandItem* band = index && *index < kBandCount ? &bandAt(*index) : nullptr;
    const auto text = [&](std::string_view value) {
        return band ? JsonValue(std::string(value)) : JsonValue();
    };
    // The arguments are evaluated before the lambda tests `band`, so each one has to test the
    // pointer itself before reading through it.
    return Object{{"code", byteToHex(code)},
                  {"index", band ? JsonValue(*index) : JsonValue()},
                  {"name", text(band ? band->name : "")},
                  {"text", text(band ? band->itemText : "")}};
}

// The text of `value`; "" when it is missing or no text.
std::string textOf(const JsonValue* value) {
    // Takes a null pointer, so the result of member() can be passed on unchecked.
    const std::string* text = value ? value->string() : nullptr;
    return text ? *text : std::string();
}

// Reads members into the plain document, noting each one of the wrong kind.
// A missing member comes as a null pointer: some members may be left out but
// not be null.
class JsonReader {
public:
    // A fault in the JSON, the top level or the format ends the reading with that one problem.
    // After that each section is read whatever the others held, and the problems add up. The
    // result is gathered in a member, so a reader serves for one document.
    ChannelJsonRead read(const std::string& text) {
        const JsonDocumentRead read = readJsonDocumentText(text);
        if (!read.document) {
            problem("not JSON: " + read.error + " at character " + std::to_string(read.offset));
            return result_;
        }
        const JsonValue& root = *read.document;
        if (!root.object()) {
            problem("not a channel document: the top level is no object");
            return result_;
        }
        // Checked before any section, so that a file of another kind gets this one message and not
        // one for each member.
        if (textOf(root.member("format")) != kChannelJsonFormat) {
            problem("\"format\" is not \"" + std::string(kChannelJsonFormat) + "\"");
            return result_;
        }
        readBand(root.member("band"));
        readChannels(root.member("channels"));
        readSettings(root.member("settings"));
        readTestFrequencies(root.member("testFrequencies"));
        readAlignment(root.member("alignment"));
        return result_;
    }

private:
    // Member names and values come from the file: no terminal control from them.
    void problem(const std::string& text) { result_.problems.push_back(escapeControlBytes(text)); }

    // Unlike text() and flag(), this counts a missing member as a problem, so it suits only
    // members that must be there.
    std::optional<int> wholeNumber(const JsonValue* value, const std::string& what, int low, int high) {
        const std::optional<int> number = value ? value->wholeNumber(low, high) : std::nullopt;
        if (!number) {
            problem(what + " wants a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high));
        }
        return number;
    }

    // A text of up to three hexadecimal digits ("F6", "3F0") from low to high.
    std::optional<int> hexNumber(const JsonValue* value, const std::string& what, int low, int high) {
        // A JSON number is no text and comes out as "", so 246 is refused where "F6" is meant.
        std::string text = textOf(value);
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
        const bool hex = !text.empty() && text.size() <= 3 &&
                         text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
        // Unusable text becomes -1, which is below the low end of both callers' ranges, so it
        // shares the message for numbers out of range. "3f0" is raised to "3F0" and gives 1008;
        // "100" gives 256, too much for a band code.
        const int number = hex ? static_cast<int>(hexTextToInt(text)) : -1;
        if (number < low || number > high) {
            char range[64];
            std::snprintf(range, sizeof range, " wants hexadecimal digits from %02X to %02X", low, high);
            problem(what + range);
            return std::nullopt;
        }
        return number;
    }

    // Missing and null both give an empty result without a problem. Another kind is noted and also
    // gives an empty result, so reading goes on.
    std::optional<std::string> text(const JsonValue* value, const std::string& what) {
        if (value && !value->string() && !value->isNull()) {
            problem(what + " wants a text or null");
        }
        return value && value->string() ? std::optional<std::string>(*value->string()) : std::nullopt;
    }

    std::optional<bool> flag(const JsonValue* value, const std::string& what) {
        if (value && !value->boolean() && !value->isNull()) {
            problem(what + " wants true, false or null");
        }
        // The first test asks whether the value is a boolean at all, not whether it is true, so a
        // given false is kept apart from no value.
        return value && value->boolean() ? std::optional<bool>(*value->boolean()) : std::nullopt;
    }

    // The counterpart of the free function tone(): it takes the number or text written there back
    // into a cell.
    std::optional<ToneCell> tone(const JsonValue* value, const std::string& what) {
        if (!value || value->isNull()) {
            return std::nullopt;
        }
        const std::string type = textOf(value->member("type"));
        const JsonValue* toneValue = value->member("value");
        const JsonValue* inverted = value->member("inverted");
        ToneCell tone;
        // A missing "inverted", or one that is no boolean, counts as false without a problem.
        tone.inverted = inverted && inverted->boolean() && *inverted->boolean();
        if (type == "off") {
            return tone;
        }
        if (type == "ctcss" && toneValue && toneValue->number()) {
            char formatted[32];
            // One decimal restores the text of the cell: 67 and 67.0 both become "67.0". A tone
            // given as a number is never inverted.
            std::snprintf(formatted, sizeof formatted, "%.1f", *toneValue->number());
            return ToneCell{ToneCell::Kind::Ctcss, formatted, false};
        }
        // Texts are taken as they stand, without a check that such a tone exists. A DCS code given
        // as a number does not get in here and ends as a problem.
        if ((type == "ctcss" || type == "dcs") && toneValue && toneValue->string()) {
            tone.kind = type == "ctcss" ? ToneCell::Kind::Ctcss : ToneCell::Kind::Dcs;
            tone.value = *toneValue->string();
            return tone;
        }
        problem(what + " wants null or {\"type\": \"off\"|\"ctcss\"|\"dcs\", \"value\": 67.0|\"023\", "
                       "\"inverted\": false}");
        return std::nullopt;
    }

    // The array member of `what`, each element an object with a "ch" number 1..16.
    template <typename Read> void eachNumbered(const JsonValue* value, const std::string& what, Read read) {
        // A document may leave the whole array out.
        if (!value) {
            return;
        }
        if (!value->array()) {
            problem("\"" + what + "\" wants an array");
            return;
        }
        for (const JsonValue& element : *value->array()) {
            // An element without a usable "ch" is noted and skipped, and the ones after it are
            // still read.
            const std::optional<int> ch = wholeNumber(element.member("ch"), what + " \"ch\"", 1, 16);
            if (ch) {
                // Cuts the plural "s" for the messages: "channels" with ch 3 gives "channel 3".
                read(*ch, element, what.substr(0, what.size() - 1) + " " + std::to_string(*ch));
            }
        }
    }

    void readBand(const JsonValue* value) {
        if (value) {
            // Only the code is read back; index, name and text of the band follow from it.
            if (const auto code = hexNumber(value->member("code"), "band \"code\"", 0x00, 0xFF)) {
                result_.json.bandCode = static_cast<std::uint8_t>(*code);
            }
        }
    }

    void readChannels(const JsonValue* value) {
        eachNumbered(value, "channels", [&](int ch, const JsonValue& object, const std::string& what) {
            ChannelJsonChannel channel;
            channel.rx = text(object.member("rx"), what + " \"rx\"");
            channel.tx = text(object.member("tx"), what + " \"tx\"");
            channel.rxTone = tone(object.member("rxTone"), what + " \"rxTone\"");
            channel.txTone = tone(object.member("txTone"), what + " \"txTone\"");
            channel.busyLock = flag(object.member("busyLock"), what + " \"busyLock\"");
            channel.beatShift = flag(object.member("beatShift"), what + " \"beatShift\"");
            // Channel 1 goes to element 0. When a "ch" comes twice, the later one replaces the
            // earlier as a whole, members it leaves out included.
            result_.json.channels[static_cast<std::size_t>(ch - 1)] = channel;
        });
    }

    void readSettings(const JsonValue* value) {
        if (!value || !value->object()) {
            return;
        }
        for (const auto& [name, setting] : *value->object()) {
            // Unknown names are a problem here, since a misspelt setting would otherwise go
            // unnoticed.
            const FunctionSettingList* list = findFunctionSettingList(name);
            if (list == nullptr) {
                problem("setting \"" + name +
                        "\" is none of timeOut, beep, squelch, monitor, batterySave, "
                        "bandwidth");
                continue;
            }
            const JsonValue* index = setting.member("index");
            // The writer leaves the index empty for a setting it has no valid value for, so null
            // is passed over. A missing index goes on to wholeNumber and is a problem.
            if (index && index->isNull()) {
                continue;
            }
            // The last item is the upper limit: a list of 5 items takes 0 to 4. An accepted index
            // can therefore be looked up in the list by channelJsonText.
            if (const auto number =
                    wholeNumber(index, "setting " + name + " \"index\"", 0, list->itemCount() - 1)) {
                result_.json.settings[name] = *number;
            }
        }
    }

    void readTestFrequencies(const JsonValue* value) {
        eachNumbered(value, "testFrequencies", [&](int ch, const JsonValue& object, const std::string& what) {
            // Stored by number as in readChannels, so a repeated "ch" replaces the earlier entry
            // here too.
            result_.json.testFrequencies[static_cast<std::size_t>(ch - 1)] = ChannelJsonTestFrequency{
                text(object.member("rx"), what + " \"rx\""), text(object.member("tx"), what + " \"tx\"")};
        });
    }

    void readAlignment(const JsonValue* value) {
        if (!value || !value->array()) {
            return;
        }
        for (const JsonValue& entry : *value->array()) {
            // These limits keep the subtraction below from going under zero or past the end of the
            // radio image.
            const auto address = hexNumber(entry.member("address"), "alignment \"address\"",
                                           static_cast<int>(RadioImage::kAlignmentAddress),
                                           static_cast<int>(RadioImage::kSize - 1));
            const std::string what = "alignment " + textOf(entry.member("address"));
            const auto byte = wholeNumber(entry.member("value"), what + " \"value\"", 0, 255);
            // Tested only after both members were read, so an entry with two faults gets both
            // told.
            if (address && byte) {
                result_.json.alignment[static_cast<std::size_t>(*address) - RadioImage::kAlignmentAddress] =
                    static_cast<std::uint8_t>(*byte);
            }
        }
    }

    ChannelJsonRead result_;
};

} // namespace

std::string channelJsonText(const ChannelJson& json, const LanguageTexts& texts) {
    Array channels;
    for (std::size_t i = 0; i < json.channels.size(); ++i) {
        // An absent channel is written with all its members empty, so the array keeps its full
        // length and each "ch" has an entry.
        const ChannelJsonChannel channel = json.channels[i].value_or(ChannelJsonChannel{});
        channels.push_back(Object{{"ch", static_cast<int>(i + 1)},
                                  {"rx", text(channel.rx)},
                                  {"tx", text(channel.tx)},
                                  {"rxTone", tone(channel.rxTone)},
                                  {"txTone", tone(channel.txTone)},
                                  {"busyLock", flag(channel.busyLock)},
                                  {"beatShift", flag(channel.beatShift)}});
    }

    Object settings;
    for (const FunctionSettingList& list : functionSettingLists()) {
        const auto found = json.settings.find(std::string(list.name));
        JsonValue index;
        JsonValue itemText;
        // An index outside the list leaves both index and text empty, which keeps the access to
        // items in range.
        if (found != json.settings.end() && found->second >= 0 && found->second < list.itemCount()) {
            const std::string_view item = list.items[static_cast<std::size_t>(found->second)];
            index = found->second;
            // Some lists hold keys to look up in the chosen language, others the text itself.
            itemText = list.itemsAreTextKeys ? texts.text(item) : std::string(item);
        }
        // Written for each known list, whether or not the document has a value for it.
        settings.emplace_back(std::string(list.name), Object{{"index", index}, {"text", itemText}});
    }

    Array testFrequencies;
    for (std::size_t i = 0; i < json.testFrequencies.size(); ++i) {
        const ChannelJsonTestFrequency slot = json.testFrequencies[i].value_or(ChannelJsonTestFrequency{});
        testFrequencies.push_back(
            Object{{"ch", static_cast<int>(i + 1)}, {"rx", text(slot.rx)}, {"tx", text(slot.tx)}});
    }

    Array alignment;
    for (int i = 0; i < kAlignmentCount; ++i) {
        const std::optional<std::uint8_t> byte = json.alignment[static_cast<std::size_t>(i)];
        const int item = adjustItemOfByte(i);
        char address[8];
        // Three hexadecimal digits, the most that hexNumber accepts when the address is read back.
        std::snprintf(address, sizeof address, "%03zX",
                      RadioImage::kAlignmentAddress + static_cast<std::size_t>(i));
        JsonValue adjustment;
        JsonValue name;
        JsonValue shown;
        // A negative item means that the byte belongs to no adjustment; its address and value are
        // still written.
        if (item >= 0) {
            const AdjustItemInfo& info = adjustItemOf(item);
            adjustment = info.textKey;
            name = texts.text(info.textKey);
            // The name needs only the item, but the shown form needs the byte itself.
            if (byte) {
                shown = info.shown(*byte);
            }
        }
        alignment.push_back(Object{{"address", address},
                                   {"value", byte ? JsonValue(*byte) : JsonValue()},
                                   {"adjustment", adjustment},
                                   {"name", name},
                                   {"shown", shown}});
    }

    const JsonValue document(Object{{"format", std::string(kChannelJsonFormat)},
                                    {"band", json.bandCode ? band(*json.bandCode) : JsonValue()},
                                    {"channels", channels},
                                    {"settings", settings},
                                    {"testFrequencies", testFrequencies},
                                    {"alignment", alignment}});
    return jsonDocumentText(document);
}

ChannelJsonRead readChannelJsonText(const std::string& text) {
    // A new reader for each call, so no problems or values carry over from an earlier text.
    return JsonReader().read(text);
}

} // namespace lowband
