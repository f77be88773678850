// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/ServiceRecordJson.h"

#include "link/ReplyHex.h"
#include "radio/RadioImage.h"
#include "settings/JsonValue.h"
#include "testmode/AlignmentExchanges.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace lowband {

namespace {

using Object = JsonValue::Object;
using Array = JsonValue::Array;

// Takes the text key rather than a translated name, so a record reads the same whatever the
// interface language. The item must be a valid one, 0 to 8; alignmentJson checks for -1 before it
// calls this.
JsonValue adjustmentName(int item) {
    return JsonValue(adjustItemOf(item).textKey);
}

// Writes one object per alignment byte, in address order. That order matters because readAlignment
// takes the bytes back by position and does not look at "address".
JsonValue alignmentJson(const AlignmentValues& alignment) {
    Array entries;
    for (std::size_t i = 0; i < alignment.size(); ++i) {
        // Holds three hex digits and the terminator with room to spare; byte 5 of a block that
        // starts at 0x3F0 becomes "3F5".
        char address[8];
        std::snprintf(address, sizeof address, "%03zX", RadioImage::kAlignmentAddress + i);
        // A byte that no adjustment shows gives -1. It still gets its entry, with "adjustment" and
        // "shown" left empty, so the list keeps its full length. For an inverted adjustment the
        // two numbers differ: a "value" of 200 is listed with a "shown" of 255 - 200 = 55.
        const int item = adjustItemOfByte(static_cast<int>(i));
        entries.push_back(
            Object{{"address", address},
                   {"value", alignment[i]},
                   {"adjustment", item >= 0 ? adjustmentName(item) : JsonValue()},
                   {"shown", item >= 0 ? JsonValue(adjustItemOf(item).shown(alignment[i])) : JsonValue()}});
    }
    return entries;
}

// An absent text becomes an empty JSON value, which the reader recognises with isNull. A session
// that has not ended therefore comes back as one without an end, not as one with an empty end
// text.
JsonValue optionalText(const std::optional<std::string>& text) {
    return text ? JsonValue(*text) : JsonValue();
}

// Reading: each accessor throws the member's problem.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The accessors from here on throw Malformed with the member's name, and readServiceRecordJson
// turns that into its `problem` text. Callers can so read member after member without testing each
// result.
std::string text(const JsonValue& value, const std::string& name) {
    if (const std::string* s = value[name].string()) {
        return *s;
    }
    throw Malformed("\"" + name + "\" is not a text");
}

// Both bounds are inclusive. Callers rely on the range: a number read with 0 to 255 can be cast to
// a byte without losing anything.
int number(const JsonValue& value, const std::string& name, int low, int high) {
    if (const std::optional<int> n = value[name].wholeNumber(low, high)) {
        return *n;
    }
    throw Malformed("\"" + name + "\" is not a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high));
}

// Returns a reference into the parsed document instead of a copy, so the document has to outlive
// every use of the list.
const Array& array(const JsonValue& value, const std::string& name) {
    if (const Array* items = value[name].array()) {
        return *items;
    }
    throw Malformed("\"" + name + "\" is not a list");
}

// Only "value" is read from each entry. The address, the adjustment and the shown number beside it
// are ignored, so editing one of those in a record changes nothing.
AlignmentValues readAlignment(const JsonValue& value, const std::string& name) {
    const Array& entries = array(value, name);
    AlignmentValues alignment{};
    // The length must match exactly before the loop starts, since the loop indexes the fixed array
    // of 16 by the entry's position and a longer list would write past its end.
    if (entries.size() != alignment.size()) {
        throw Malformed("\"" + name + "\" does not list the 16 alignment bytes");
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        alignment[i] = static_cast<std::uint8_t>(number(entries[i], "value", 0, 255));
    }
    return alignment;
}

// Keeps the item within 0 to 8, because it is later used to look up an adjustment through
// adjustItemOf. The "adjustment" key stored next to it is not compared.
int readItem(const JsonValue& entry) {
    return number(entry, "item", 0, kAdjustItemCount - 1);
}

// Takes the text by value so that it can be put into capitals in place. For example "624e" becomes
// "624E" and then the bytes 0x62 and 0x4E; an empty text gives no bytes.
std::vector<std::uint8_t> readHex(std::string hex) {
    // Both checks come before the conversion: an even length means that every index in the loop
    // below has a full pair of digits.
    if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) {
        throw Malformed("\"identification\" is not hexadecimal bytes");
    }
    // Written in capitals; a hand-edited record may have small letters.
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        bytes.push_back(replyHexByte(hex, i));
    }
    return bytes;
}

} // namespace

// Some members are written only for whoever reads the file: "fingerprintAfter", "adjustment" and,
// in the alignment lists, "address" and "shown". readServiceRecordJson does not take them back.
// Any other member that is added or renamed here has to be changed there too.
std::string serviceRecordJson(const ServiceSession& session) {
    Array choices;
    for (const ServiceChoice& choice : session.choices) {
        choices.push_back(Object{{"item", choice.item},
                                 {"adjustment", adjustmentName(choice.item)},
                                 {"shownBefore", choice.shownBefore},
                                 {"at", choice.at}});
    }
    Array stores;
    // "shown" is the number from the dialog and "value" the byte sent to the radio. Both are kept
    // because they differ for an inverted adjustment, such as 55 and 200.
    for (const ServiceStore& store : session.stores) {
        stores.push_back(Object{{"item", store.item},
                                {"adjustment", adjustmentName(store.item)},
                                {"shown", store.shown},
                                {"value", store.radioByte},
                                {"channel", store.channel},
                                {"tone", store.tone},
                                {"at", store.at}});
    }
    Array channels;
    for (const ServiceTestChannel& used : session.testChannels) {
        channels.push_back(Object{{"channel", used.channel}, {"tone", used.tone}});
    }
    const JsonValue document(Object{
        {"format", std::string(kServiceRecordFormat)},
        {"id", session.id},
        {"fingerprint", session.fingerprint},
        {"fingerprintAfter", session.finalFingerprint()},
        {"identification", replyHexOf(session.identification)},
        {"port", session.port},
        {"started", session.started},
        {"ended", optionalText(session.ended)},
        {"note", session.note},
        {"alignmentAtEntry", alignmentJson(session.entryAlignment)},
        {"alignmentAtEnd", alignmentJson(session.finalAlignment)},
        {"choices", choices},
        {"stores", stores},
        {"testChannels", channels},
    });
    return document.text();
}

// Stops at the first thing that is wrong and describes it in `problem`, which is left untouched
// when the record is read successfully.
std::optional<ServiceSession> readServiceRecordJson(std::string_view json, std::string& problem) {
    std::string error;
    const std::optional<JsonValue> document = JsonValue::parse(json, error);
    if (!document) {
        problem = "not JSON: " + error;
        return std::nullopt;
    }
    // The format is tested before any other member, so a JSON file of another kind is reported as
    // such and not as a record with some member missing. A "format" that is no text counts as a
    // mismatch.
    const std::string* format = (*document)["format"].string();
    if (format == nullptr || *format != kServiceRecordFormat) {
        problem = "\"format\" is not \"" + std::string(kServiceRecordFormat) + "\"";
        return std::nullopt;
    }
    // The session is local to this block, so a Malformed thrown halfway discards what was filled
    // in so far and the caller never gets a partial session. Other exceptions pass through.
    try {
        ServiceSession session;
        session.id = text(*document, "id");
        session.fingerprint = text(*document, "fingerprint");
        session.identification = readHex(text(*document, "identification"));
        session.port = text(*document, "port");
        session.started = text(*document, "started");
        // An empty "ended" is valid and stands for a session that was stored but not ended;
        // anything else there must be a text.
        if (!(*document)["ended"].isNull()) {
            session.ended = text(*document, "ended");
        }
        session.note = text(*document, "note");
        session.entryAlignment = readAlignment(*document, "alignmentAtEntry");
        session.finalAlignment = readAlignment(*document, "alignmentAtEnd");
        // The braces fill the entry by position, so the order here must follow the fields of the
        // type. Braced initialisers are evaluated from left to right, hence the first bad member
        // in that order is the one reported.
        for (const JsonValue& entry : array(*document, "choices")) {
            session.choices.push_back(
                {readItem(entry), number(entry, "shownBefore", 0, 255), text(entry, "at")});
        }
        for (const JsonValue& entry : array(*document, "stores")) {
            session.stores.push_back({readItem(entry), number(entry, "shown", 0, 255),
                                      static_cast<std::uint8_t>(number(entry, "value", 0, 255)),
                                      text(entry, "channel"), text(entry, "tone"), text(entry, "at")});
        }
        for (const JsonValue& entry : array(*document, "testChannels")) {
            session.testChannels.push_back({text(entry, "channel"), text(entry, "tone")});
        }
        return session;
    } catch (const Malformed& e) {
        problem = e.what();
        return std::nullopt;
    }
}

} // namespace lowband
