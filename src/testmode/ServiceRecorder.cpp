// SPDX-License-Identifier: GPL-3.0-or-later
#include "testmode/ServiceRecorder.h"

#include "settings/FileError.h"

namespace lowband {

// An empty clock is replaced by the system time, because calling an empty std::function throws.
ServiceRecorder::ServiceRecorder(std::optional<ServiceRecordStore> store, Clock clock)
    : store_(std::move(store)), clock_(clock ? std::move(clock) : Clock([] { return std::time(nullptr); })) {}

std::optional<TextMessage> ServiceRecorder::begin(std::vector<std::uint8_t> identification, std::string port,
                                                  const AlignmentValues& alignment) {
    // Cleared before the test for a store, so that nothing from an earlier run remains visible
    // when recording is off.
    session_.reset();
    previous_.reset();
    if (!store_) {
        return std::nullopt;
    }
    session_ = ServiceSession::begin(std::move(identification), std::move(port), alignment, clock_());
    // Looked up before the new session is saved; afterwards the newest match would be the new
    // session itself.
    previous_ = lastServiceOf(store_->list(), session_->fingerprint, {});
    return save();
}

void ServiceRecorder::testChannelUsed(const std::string& channel, const std::string& tone) {
    if (session_) {
        session_->testChannelUsed(channel, tone);
    }
}

// Changes only the session in memory. The choice reaches the file with the next stored or end.
void ServiceRecorder::chosen(int item, int shownValue) {
    if (session_) {
        session_->chosen(item, shownValue, clock_());
    }
}

std::optional<TextMessage> ServiceRecorder::stored(int item, int shownValue, std::uint8_t radioByte) {
    if (!session_) {
        return std::nullopt;
    }
    session_->stored(item, shownValue, radioByte, clock_());
    return save();
}

void ServiceRecorder::setNote(std::string note) {
    if (session_) {
        session_->note = std::move(note);
    }
}

std::optional<TextMessage> ServiceRecorder::end(const AlignmentValues& alignment) {
    if (!session_) {
        return std::nullopt;
    }
    session_->end(alignment, clock_());
    // The save has to come before the reset, as it works on session_. The session is closed even
    // when saving fails, and the caller gets the cause.
    std::optional<TextMessage> failure = save();
    session_.reset();
    return failure;
}

// Needs both the store and the session. The callers ensure this: begin returns early without a
// store, and a session exists only after begin got past that point.
std::optional<TextMessage> ServiceRecorder::save() {
    try {
        store_->save(*session_);
    } catch (const FileError& e) {
        return TextMessage::of("ServiceNotStored", e.message());
    }
    return std::nullopt;
}

} // namespace lowband
