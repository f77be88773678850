// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/ServiceSession.h"

#include "radio/RadioFingerprint.h"
#include "testmode/AlignmentExchanges.h"

#include <algorithm>
#include <cstdio>

namespace lowband {

// Keeps the record of one test-mode session and turns its times into text. begin puts the same
// bytes into the entry and the final alignment, so a session starts with no change. stored then
// overwrites single bytes of the final copy, and end replaces that copy whole. changedItems and
// finalFingerprint work from the stored bytes at each call, so they can be asked before end too.
ServiceSession ServiceSession::begin(std::vector<std::uint8_t> identification, std::string port,
                                     const AlignmentValues& alignment, std::time_t now) {
    ServiceSession session;
    // Taken before the move below, which may leave the parameter empty.
    session.fingerprint = radioFingerprint(identification, alignment);
    session.identification = std::move(identification);
    session.port = std::move(port);
    session.started = utcTimeText(now);
    session.entryAlignment = alignment;
    session.finalAlignment = alignment;
    return session;
}

void ServiceSession::testChannelUsed(const std::string& channel, const std::string& tone) {
    const ServiceTestChannel used{channel, tone};
    // Channel and tone are compared together, so the same channel with another tone is a pair of
    // its own.
    if (std::find(testChannels.begin(), testChannels.end(), used) == testChannels.end()) {
        testChannels.push_back(used);
    }
}

void ServiceSession::chosen(int item, int shownValue, std::time_t now) {
    choices.push_back({item, shownValue, utcTimeText(now)});
}

void ServiceSession::stored(int item, int shownValue, std::uint8_t radioByte, std::time_t now) {
    // back() on an empty list is undefined, so a store without any test channel gets empty texts.
    const ServiceTestChannel inUse = testChannels.empty() ? ServiceTestChannel{} : testChannels.back();
    stores.push_back({item, shownValue, radioByte, inUse.channel, inUse.tone, utcTimeText(now)});
    // The item number is not the byte's place: valueIndex gives that. The byte kept is the radio's
    // form, not the shown value.
    finalAlignment[static_cast<std::size_t>(adjustItemOf(item).valueIndex)] = radioByte;
}

void ServiceSession::end(const AlignmentValues& alignment, std::time_t now) {
    finalAlignment = alignment;
    ended = utcTimeText(now);
}

std::string ServiceSession::finalFingerprint() const {
    return radioFingerprint(identification, finalAlignment);
}

std::vector<int> ServiceSession::changedItems() const {
    std::vector<int> items;
    for (int item = 0; item < kAdjustItemCount; ++item) {
        // Compared as shown, so differing bytes that an item shows alike are no change.
        if (shownAlignment(entryAlignment, item) != shownAlignment(finalAlignment, item)) {
            items.push_back(item);
        }
    }
    return items;
}

int shownAlignment(const AlignmentValues& alignment, int item) {
    const AdjustItemInfo& info = adjustItemOf(item);
    return info.shown(alignment[static_cast<std::size_t>(info.valueIndex)]);
}

std::string utcTimeText(std::time_t time) {
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string localTimeText(const std::string& utc) {
    std::tm parts{};
    char zone = 0;
    // All seven fields must be read, so a text cut short comes back as it is.
    if (std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone) != 7 ||
        zone != 'Z') {
        return utc;
    }
    // std::tm counts years from 1900 and months from 0: 2026-12 becomes 126 and 11.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    // timegm reads the parts as UTC; mktime would take them for local time and shift the result.
    const std::time_t time = timegm(&parts);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

} // namespace lowband
