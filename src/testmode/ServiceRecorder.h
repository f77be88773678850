// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/TextMessage.h"
#include "testmode/ServiceRecordStore.h"
#include "testmode/ServiceSession.h"

#include <ctime>
#include <functional>
#include <optional>

namespace lowband {

// Keeps the service session of a test-mode run in the store: stored at the
// entry, after each Finish and at the leaving, so that a run cut short keeps
// what happened up to its last Finish. Without a store nothing is recorded.
// The storing calls return why the record could not be stored.
class ServiceRecorder {
public:
    using Clock = std::function<std::time_t()>;

    explicit ServiceRecorder(std::optional<ServiceRecordStore> store, Clock clock = {});

    // A new session; the radio's newest earlier record is looked up first.
    std::optional<TextMessage> begin(std::vector<std::uint8_t> identification, std::string port,
                                     const AlignmentValues& alignment);
    void testChannelUsed(const std::string& channel, const std::string& tone);
    void chosen(int item, int shownValue);
    std::optional<TextMessage> stored(int item, int shownValue, std::uint8_t radioByte);
    // Kept with the session from its next store on.
    void setNote(std::string note);
    std::optional<TextMessage> end(const AlignmentValues& alignment);

    bool recording() const { return store_.has_value(); }
    // From begin until end.
    bool active() const { return session_.has_value(); }
    const std::optional<ServiceSession>& session() const { return session_; }
    // The earlier record of the radio in test mode, found at begin.
    const std::optional<ServiceSession>& previous() const { return previous_; }

private:
    std::optional<TextMessage> save();

    std::optional<ServiceRecordStore> store_;
    Clock clock_;
    std::optional<ServiceSession> session_;
    std::optional<ServiceSession> previous_;
};

} // namespace lowband
