// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LineCheck.h"

#include "link/LinkFrames.h"
#include "link/ReplyHex.h"
#include "radio/Bands.h"

#include <algorithm>

namespace lowband {

namespace {

// Finds out what answers on a serial line by sending the program command and, once that is
// acknowledged, the identification request. loop_ calls back for the first step, received bytes, a
// step that was replied to, a time-out and a line error. Received bytes gather in result_, and
// judge decides from them and state_ whether an outcome is certain yet. Every outcome passes
// through end, which closes the port and then hands the result to onEnded; lineCheckResult turns
// that result into a verdict with its finding and fix.
constexpr const char* kLineCheck = "DoctorCheckLine";
constexpr std::size_t kIdentificationSize = 8;
constexpr std::size_t kBandByte = 5;
// Received bytes shown in a finding.
constexpr std::size_t kShownBytes = 16;
// At the time-out, a prefix of our frame this long counts as an echo.
constexpr std::size_t kShortestEcho = 2;

// length must not exceed bytes.size(), as only the command's size is tested here; judge passes the
// smaller of the two.
bool isPrefixOfProgramCommand(const std::vector<std::uint8_t>& bytes, std::size_t length) {
    return length <= ProgramCommand.size() &&
           std::equal(bytes.begin(), bytes.begin() + static_cast<long>(length), ProgramCommand.begin());
}

std::string shownBytes(const std::vector<std::uint8_t>& bytes) {
    const std::size_t shown = std::min(bytes.size(), kShownBytes);
    std::string text = replyHexOf(std::span(bytes.data(), shown));
    std::string spaced;
    // Two hexadecimal digits make one byte, so a space goes before every pair but the first: 0650
    // becomes "06 50". With 20 bytes received, 16 are shown and " ..." follows.
    for (std::size_t i = 0; i < text.size(); i += 2) {
        spaced += (i == 0 ? "" : " ") + text.substr(i, 2);
    }
    return bytes.size() > shown ? spaced + " ..." : spaced;
}

CheckResult lineResult(Verdict verdict, TextMessage finding, TextMessage fix = {}) {
    return {kLineCheck, verdict, {std::move(finding)}, std::move(fix)};
}

} // namespace

LineCheck::LineCheck(StepScheduler& scheduler, SerialControl& serial)
    : serial_(serial), loop_(scheduler, serial, *this, kPollIntervalMs, [] { return kPollLimit; }) {}

bool LineCheck::start(const std::string& device, SerialOpenError& error) {
    if (!serial_.open(device, error)) {
        return false;
    }
    // The acknowledgement is recognised from its first byte, so received data is wanted from one
    // byte on.
    serial_.setReceiveThreshold(1);
    serial_.discardInput();
    serial_.discardOutput();
    result_ = {};
    outcome_.reset();
    running_ = true;
    loop_.start();
    return true;
}

// Does not call onEnded: the caller that stops the check gets no result.
void LineCheck::cancel() {
    loop_.stop();
    serial_.close();
    running_ = false;
}

void LineCheck::startStep() {
    loop_.send({ProgramCommand.begin(), ProgramCommand.end()}, SendConvention::DiscardAndDrain);
    state_ = State::ProgramSent;
}

void LineCheck::replyReceived(const std::string& replyHex) {
    // The outcome is settled and only waits for repliedStep; bytes that come later must not change
    // it or the stored result.
    if (outcome_) {
        return;
    }
    for (std::size_t i = 0; i < replyHex.size() / 2; ++i) {
        result_.received.push_back(replyHexByte(replyHex, i));
    }
    // Flagged without an outcome, which is how repliedStep knows to go on to the identification
    // instead of ending.
    if (state_ == State::ProgramSent && result_.received.front() == AckByte) {
        loop_.flagReply();
        return;
    }
    outcome_ = judge(false);
    if (outcome_) {
        loop_.flagReply();
    }
}

void LineCheck::repliedStep() {
    if (outcome_) {
        end(*outcome_);
        return;
    }
    // The program command was acknowledged: ask who it is.
    result_.received.clear();
    // The acknowledgement has been cleared from the buffer by now, so judge finds the
    // identification's first byte at the front and counts its 8 bytes from there.
    loop_.send({IdentifyRequest}, SendConvention::DiscardAndDrain);
    state_ = State::IdentifySent;
}

// No value means that more bytes are needed. With timedOut set every path returns an outcome, and
// gaveUp relies on that when it dereferences the result.
std::optional<LineCheck::Outcome> LineCheck::judge(bool timedOut) const {
    const std::vector<std::uint8_t>& bytes = result_.received;
    if (state_ == State::IdentifySent) {
        if (bytes.size() >= kIdentificationSize && bytes.front() == 0x50) {
            return Outcome::Identified;
        }
        if (bytes.size() >= kIdentificationSize && bytes.front() == 0xFF) {
            return Outcome::IdentifiedFF;
        }
        // Eight bytes with another first byte are settled at once; fewer than eight wait for the
        // rest until the time-out.
        if (bytes.size() >= kIdentificationSize || timedOut) {
            return Outcome::NoIdentification;
        }
        return std::nullopt;
    }
    if (bytes.empty()) {
        return timedOut ? std::optional(Outcome::NoAnswer) : std::nullopt;
    }
    // Compares only what has arrived: after 3 bytes the first 3 of the command. A mismatch is
    // noise straight away, while a match stays open until the whole command has come back or time
    // runs out.
    const std::size_t compared = std::min(bytes.size(), ProgramCommand.size());
    if (!isPrefixOfProgramCommand(bytes, compared)) {
        return Outcome::Noise;
    }
    if (compared == ProgramCommand.size() || (timedOut && compared >= kShortestEcho)) {
        return Outcome::Echo;
    }
    // What is left at the time-out is a single byte that matches the command's first, too little
    // to call an echo.
    return timedOut ? std::optional(Outcome::Noise) : std::nullopt;
}

void LineCheck::gaveUp() {
    end(*judge(true));
}

void LineCheck::lineFailed(const TextMessage& message) {
    // Once end or cancel has run, a line error is ignored, so an ended check does not report a
    // second time.
    if (running_) {
        result_.lineError = message;
        end(Outcome::LineFailed);
    }
}

// The loop is stopped, the port closed and running_ cleared before the callback, so the owner is
// told only when the line is free again.
void LineCheck::end(Outcome outcome) {
    result_.outcome = outcome;
    loop_.stop();
    serial_.close();
    running_ = false;
    if (onEnded) {
        onEnded(result_);
    }
}

CheckResult lineCheckResult(const LineCheck::Result& result) {
    using Outcome = LineCheck::Outcome;
    const std::string bytes = shownBytes(result.received);
    switch (result.outcome) {
    case Outcome::NoAnswer:
        return lineResult(Verdict::Problem, TextMessage::of("DoctorNoAnswer"),
                          TextMessage::of("DoctorFixNoAnswer"));
    case Outcome::Echo:
        return lineResult(Verdict::Problem, TextMessage::of("DoctorEcho", bytes),
                          TextMessage::of("DoctorFixEcho"));
    case Outcome::Noise:
        return lineResult(Verdict::Problem, TextMessage::of("DoctorNoise", bytes),
                          TextMessage::of("DoctorFixNoise"));
    case Outcome::NoIdentification:
        // No bytes at all are possible here, when the radio acknowledged but sent nothing
        // afterwards; a dash then fills the place in the text.
        return lineResult(Verdict::Problem,
                          TextMessage::of("DoctorNoIdentification", bytes.empty() ? std::string("-") : bytes),
                          TextMessage::of("DoctorFixRestartRadio"));
    case Outcome::Identified: {
        // Identified is given only with 8 or more bytes received, so the byte at index 5 exists.
        const std::uint8_t code = result.received[kBandByte];
        const std::optional<int> band = bandIndexFromCode(code);
        // A code that belongs to no known band is shown as its hexadecimal byte, and the verdict
        // is still Ok.
        return lineResult(Verdict::Ok,
                          TextMessage::of("DoctorIdentified",
                                          band ? std::string(bandAt(*band).itemText) : shownBytes({code})));
    }
    case Outcome::IdentifiedFF:
        return lineResult(Verdict::CannotTell, TextMessage::of("DoctorIdentifiedFF"));
    case Outcome::LineFailed:
        return lineResult(Verdict::Problem, TextMessage::of("DoctorLineFailed", result.lineError),
                          TextMessage::of("DoctorFixPlugIn"));
    }
    return lineResult(Verdict::CannotTell, TextMessage::of("DoctorNoAnswer"));
}

CheckResult lineOpenFailure(const SerialOpenError& error) {
    TextMessage fix;
    switch (error.kind) {
    case SerialOpenError::Kind::NoSuchDevice:
        fix = TextMessage::of("DoctorFixPlugIn");
        break;
    case SerialOpenError::Kind::PermissionDenied:
        fix = TextMessage::of("DoctorFixSeeAccess");
        break;
    case SerialOpenError::Kind::InUse:
        fix = TextMessage::of("DoctorFixInUse");
        break;
    // The fix stays empty for this kind; the finding still carries the error's cause.
    case SerialOpenError::Kind::Other:
        break;
    }
    return lineResult(Verdict::Problem, TextMessage::of("DoctorCannotOpen", error.cause()), std::move(fix));
}

CheckResult lineNotTried() {
    return lineResult(Verdict::CannotTell, TextMessage::of("DoctorLineNotTried"));
}

} // namespace lowband
