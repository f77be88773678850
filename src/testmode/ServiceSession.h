// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testmode/AlignmentValues.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace lowband {

// An adjustment chosen in the test dialog, with the value it showed then.
struct ServiceChoice {
    int item = 0;        // 0..8
    int shownBefore = 0; // 0..255, as the dialog shows it
    std::string at;      // UTC, "2026-12-25T17:42:05Z"

    bool operator==(const ServiceChoice&) const = default;
};

// A value stored in the radio with Finish.
struct ServiceStore {
    int item = 0;
    int shown = 0;              // as the dialog showed it
    std::uint8_t radioByte = 0; // the form the radio keeps
    std::string channel;        // the test channel line in use
    std::string tone;           // the test tone in use
    std::string at;

    bool operator==(const ServiceStore&) const = default;
};

// A test channel with the tone it was used with.
struct ServiceTestChannel {
    std::string channel;
    std::string tone;

    bool operator==(const ServiceTestChannel&) const = default;
};

// One technician's session in test mode, from the entry to the leaving. Its
// alignment bytes at the end are those the tool knows: the entry's with every
// stored value put in. A session without `ended` was cut short.
struct ServiceSession {
    std::string id; // the record's file name without ".json"; given when first stored
    std::string fingerprint;
    std::vector<std::uint8_t> identification;
    std::string port;
    std::string started;
    std::optional<std::string> ended;
    AlignmentValues entryAlignment{};
    AlignmentValues finalAlignment{};
    std::vector<ServiceChoice> choices;
    std::vector<ServiceStore> stores;
    std::vector<ServiceTestChannel> testChannels; // each pair once, in the order first used
    std::string note;

    bool operator==(const ServiceSession&) const = default;

    // The entry: the radio's fingerprint from its identification and alignment.
    static ServiceSession begin(std::vector<std::uint8_t> identification, std::string port,
                                const AlignmentValues& alignment, std::time_t now);

    void testChannelUsed(const std::string& channel, const std::string& tone);
    void chosen(int item, int shownValue, std::time_t now);
    // Finish: the value goes into the final alignment bytes.
    void stored(int item, int shownValue, std::uint8_t radioByte, std::time_t now);
    void end(const AlignmentValues& alignment, std::time_t now);

    // The fingerprint the radio has now, with the final alignment bytes.
    std::string finalFingerprint() const;
    // Adjustments (0..8) whose shown value differs between entry and end.
    std::vector<int> changedItems() const;
};

// The shown value of adjustment `item` in alignment bytes.
int shownAlignment(const AlignmentValues& alignment, int item);

// "2026-12-25T17:42:05Z" for `time`.
std::string utcTimeText(std::time_t time);
// A utcTimeText in the local time zone, "2026-12-25 18:42"; the text as it is
// when it is not of that form.
std::string localTimeText(const std::string& utc);

} // namespace lowband
