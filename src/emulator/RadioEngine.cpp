// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/RadioEngine.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace lowband {
namespace {

using Kind = RadioEngine::FrameKind;

// Turns a byte stream into frames and answers them as a small state machine. Each byte joins
// pending_, which is tested against the frame kinds the current mode allows; a whole match goes to
// answer(), which builds the reply and may change the mode, memory, open key or band width. Bytes
// that can start no allowed frame move to dropped_ and come out as one Ignored frame. The matching
// in fits() is also the validation: the answering code indexes bytes and memory without further
// checks.
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kProgramStart = 0x02;
constexpr std::array<std::uint8_t, 8> kProgramCommand = {0x02, 'P', 'R', 'O', 'G', 'R', 'A', 'M'};
constexpr std::uint8_t kReadLetter = 'R';
constexpr std::uint8_t kWriteLetter = 'W';
constexpr std::uint8_t kKeyLetter = 'K';
constexpr std::uint8_t kChannelLetter = 'C';
constexpr std::uint8_t kToneLetter = 'S';
constexpr std::uint8_t kNarrowLetter = 'n';
constexpr std::uint8_t kNoTone = 0xFF;
constexpr std::uint8_t kBlockLength = 0x08;
constexpr std::size_t kHeaderSize = 4;                                            // letter AH AL 08
constexpr std::size_t kWriteFrameSize = kHeaderSize + RadioImage::kBlockSize;     // 12
// The last block starts at 1024 - 8 = 1016, which is 0x3F8.
constexpr std::size_t kLeaveAddress = RadioImage::kSize - RadioImage::kBlockSize; // 0x3F8, block 127
constexpr std::array<std::uint8_t, 4> kToneOffPair = {kToneLetter, kNoTone, kToneLetter, kNoTone};
constexpr int kLastTestChannel = 17;

// Replies of the value frames besides the plain 06.
constexpr std::array<std::uint8_t, 3> kBatteryNormalReply = {'b', 'N', kAck};
constexpr std::array<std::uint8_t, 3> kBatteryLowReply = {'b', 'L', kAck};
constexpr std::array<std::uint8_t, 3> kSquelchReply = {'G', 0x00, kAck};
// The battery voltage the emulated radio measures, on the scale of the alarm
// byte: an alarm level above it reports "low".
constexpr std::uint8_t kBatteryReading = 0x80;

enum class ValueReply { Ack, Battery, Squelch };

// An adjustment the radio steps in test mode: the value frame's letter, the
// key code that opens it, and the alignment byte it sets (wide and narrow band).
struct Adjustment {
    std::uint8_t letter;
    std::uint8_t key;
    std::uint16_t wideAddress;
    std::uint16_t narrowAddress;
    ValueReply reply;
};

// Both squelch letters share key 0x12, so one opened key admits either of them. Only the two
// deviation entries have a separate narrow address; the others repeat the wide one, so narrow mode
// changes nothing for them.
constexpr std::array<Adjustment, 7> kAdjustments = {{
    {'f', 0x17, 0x3F7, 0x3F7, ValueReply::Ack},     // frequency trim
    {'P', 0x11, 0x3F3, 0x3F3, ValueReply::Ack},     // RF power
    {'B', 0x16, 0x3F0, 0x3F0, ValueReply::Battery}, // battery alarm level
    {'M', 0x12, 0x3F1, 0x3F1, ValueReply::Squelch}, // squelch, tightest
    {'m', 0x12, 0x3F2, 0x3F2, ValueReply::Squelch}, // squelch, open
    {'Q', 0x14, 0x3F4, 0x3F8, ValueReply::Ack},     // tone deviation
    {'D', 0x15, 0x3F5, 0x3F9, ValueReply::Ack},     // digital-code deviation
}};

// Returns null for an unknown letter. fits() relies on that to reject the frame, and answerValue()
// relies on fits() having done so.
const Adjustment* adjustmentFor(std::uint8_t letter) {
    const auto it = std::find_if(kAdjustments.begin(), kAdjustments.end(),
                                 [letter](const Adjustment& a) { return a.letter == letter; });
    return it == kAdjustments.end() ? nullptr : &*it;
}

// Frames allowed in each mode, in the order they are tried.
constexpr std::array<Kind, 1> kIdleKinds = {Kind::Program};
constexpr std::array<Kind, 2> kIdentRequestKinds = {Kind::IdentifyRequest, Kind::Program};
constexpr std::array<Kind, 2> kIdentAckKinds = {Kind::Acknowledge, Kind::Program};
// Leave is absent here because its bytes, 52 03 F8 08, are an ordinary read of block 127 in clone
// mode.
constexpr std::array<Kind, 5> kCloneKinds = {Kind::Acknowledge, Kind::ReadRequest, Kind::WriteFrame,
                                             Kind::ServiceString, Kind::Program};
// Tone and ToneOffPair both begin 53 FF; the third byte separates them, FF completing a tone frame
// and 53 continuing the pair.
constexpr std::array<Kind, 8> kTestKinds = {Kind::Key,    Kind::Channel, Kind::Tone,  Kind::ToneOffPair,
                                            Kind::Narrow, Kind::Value,   Kind::Leave, Kind::Program};

bool isBcdByte(std::uint8_t b) {
    return (b >> 4) <= 9 && (b & 0x0F) <= 9;
}
int bcdValue(std::uint8_t b) {
    return (b >> 4) * 10 + (b & 0x0F);
}

// High byte first: 03 F8 gives 0x3F8. The frame must hold at least three bytes.
std::size_t addressOf(std::span<const std::uint8_t> frame) {
    return static_cast<std::size_t>(frame[1]) << 8 | frame[2];
}

std::string hexByte(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFFu);
    return text;
}

} // namespace

RadioEngine::Fit RadioEngine::fitsPrefix(std::span<const std::uint8_t> bytes,
                                         std::span<const std::uint8_t> pattern) {
    // The size test must come first, since std::equal would otherwise read past the end of a
    // shorter pattern.
    if (bytes.size() > pattern.size() || !std::equal(bytes.begin(), bytes.end(), pattern.begin())) {
        return Fit::No;
    }
    return bytes.size() == pattern.size() ? Fit::Whole : Fit::Partial;
}

RadioEngine::RadioEngine(const RadioImage& memory) : RadioEngine(memory, Settings{}) {}

RadioEngine::RadioEngine(const RadioImage& memory, Settings settings)
    : memory_(memory), settings_(std::move(settings)) {}

std::vector<std::uint8_t> RadioEngine::identification() const {
    // Built anew for each request, so a band code stored by an earlier write frame shows up in the
    // next identification.
    std::vector<std::uint8_t> ident = settings_.identification.value_or(std::vector<std::uint8_t>{
        'P', 'L', 'B', '4', '7', memory_[RadioImage::kBandCodeAddress], 0x01, 0x00});
    // Applied last, so it overrides byte 5 of a replaced identification too; one of five bytes or
    // fewer is left as it is.
    if (settings_.bandCode && ident.size() > 5) {
        ident[5] = *settings_.bandCode;
    }
    return ident;
}

std::vector<RadioEngine::Frame> RadioEngine::receive(std::span<const std::uint8_t> bytes) {
    std::vector<Frame> frames;
    for (const std::uint8_t b : bytes) {
        take(b, frames);
    }
    // Dropped bytes are reported no later than the end of the call that dropped them, so runs are
    // joined only within one call.
    flushDropped(frames);
    return frames;
}

std::vector<RadioEngine::Frame> RadioEngine::lineIdle() {
    std::vector<Frame> frames;
    // Pending bytes arrived after the dropped ones, so appending them keeps the order of arrival
    // in the log.
    dropped_.insert(dropped_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    flushDropped(frames);
    return frames;
}

std::vector<RadioEngine::Frame> RadioEngine::timeOut() {
    std::vector<Frame> frames = lineIdle();
    // Outside a waiting exchange only the broken-off frame is given up and the mode stays. Memory
    // is kept in both cases.
    if (exchangeWaiting()) {
        mode_ = Mode::Idle;
        frames.push_back(Frame{Kind::Ignored, {}, "exchange timed out", {}, -1});
    }
    return frames;
}

// Resynchronises by giving up one byte from the front and testing the rest again. In Idle, 02 02
// fits nothing, so the first 02 is dropped and the second stays as the possible start of a program
// command.
void RadioEngine::take(std::uint8_t byte, std::vector<Frame>& frames) {
    pending_.push_back(byte);
    while (!pending_.empty()) {
        bool partial = false;
        for (const Kind kind : allowedKinds()) {
            const Fit fit = fits(kind);
            // The first whole match wins at once, even if another kind could still grow: 02 while
            // awaiting the identify request is taken as that request, not as the start of 02
            // 'PROGRAM'.
            if (fit == Fit::Whole) {
                // Bytes dropped earlier are reported before the frame that followed them.
                flushDropped(frames);
                frames.push_back(answer(kind));
                // Cleared only after answer(), which reads the frame out of pending_.
                pending_.clear();
                return;
            }
            partial = partial || fit == Fit::Partial;
        }
        if (partial) {
            return;
        }
        dropped_.push_back(pending_.front());
        pending_.erase(pending_.begin());
    }
}

void RadioEngine::flushDropped(std::vector<Frame>& frames) {
    if (dropped_.empty()) {
        return;
    }
    frames.push_back(Frame{Kind::Ignored, dropped_, "ignored", {}, -1});
    dropped_.clear();
}

std::span<const RadioEngine::FrameKind> RadioEngine::allowedKinds() const {
    switch (mode_) {
    case Mode::Idle:
        return kIdleKinds;
    case Mode::AwaitIdentRequest:
        return kIdentRequestKinds;
    case Mode::AwaitIdentAck:
        return kIdentAckKinds;
    case Mode::Clone:
        return kCloneKinds;
    case Mode::Test:
        return kTestKinds;
    }
    return kIdleKinds;
}

// Expects pending_ to hold at least one byte, as b[0] is read unchecked. Later bytes are tested
// only once they have arrived, so a wrong byte rules a kind out immediately instead of after the
// full length.
RadioEngine::Fit RadioEngine::fits(FrameKind kind) const {
    const std::span<const std::uint8_t> b = pending_;
    const std::size_t n = b.size();
    const auto fit = [](bool ok, bool whole) { return !ok ? Fit::No : (whole ? Fit::Whole : Fit::Partial); };
    switch (kind) {
    case Kind::Program:
        return fitsPrefix(b, kProgramCommand);
    case Kind::IdentifyRequest:
        return fit(n == 1 && b[0] == kProgramStart, true);
    case Kind::Acknowledge:
        return fit(n == 1 && b[0] == kAck, true);
    case Kind::ReadRequest:
    case Kind::WriteFrame: {
        // letter AH AL 08 [D0..D7]: an address of a whole block inside the memory.
        const std::uint8_t letter = kind == Kind::ReadRequest ? kReadLetter : kWriteLetter;
        const std::size_t size = kind == Kind::ReadRequest ? kHeaderSize : kWriteFrameSize;
        // A high byte up to 03 and a low byte divisible by 8 keep the address between 0x000 and
        // 0x3F8, so a whole block always lies inside the 1024 bytes.
        const bool ok = n <= size && b[0] == letter && (n < 2 || b[1] <= 0x03) &&
                        (n < 3 || b[2] % RadioImage::kBlockSize == 0) && (n < 4 || b[3] == kBlockLength);
        return fit(ok, n == size);
    }
    case Kind::Leave: {
        const std::array<std::uint8_t, 4> leave = {kReadLetter, kLeaveAddress >> 8, kLeaveAddress & 0xFF,
                                                   kBlockLength};
        return fitsPrefix(b, leave);
    }
    case Kind::ServiceString:
        return fitsPrefix(b, std::span(reinterpret_cast<const std::uint8_t*>(settings_.serviceString.data()),
                                       settings_.serviceString.size()));
    case Kind::Key: // 4B cc pp: code 11..17, phase 01 or 02
        return fit(n <= 3 && b[0] == kKeyLetter && (n < 2 || (b[1] >= 0x11 && b[1] <= 0x17)) &&
                       (n < 3 || b[2] == 0x01 || b[2] == 0x02),
                   n == 3);
    case Kind::Channel: // 43 nn: test channel 1..17 as two BCD digits
        return fit(
            n <= 2 && b[0] == kChannelLetter &&
                (n < 2 || (isBcdByte(b[1]) && bcdValue(b[1]) >= 1 && bcdValue(b[1]) <= kLastTestChannel)),
            n == 2);
    case Kind::Tone: // 53 hi lo: tenths of a hertz as four BCD digits, or FF FF for none
        return fit(n <= 3 && b[0] == kToneLetter && (n < 2 || b[1] == kNoTone || isBcdByte(b[1])) &&
                       (n < 3 || (b[1] == kNoTone ? b[2] == kNoTone : isBcdByte(b[2]))),
                   n == 3);
    case Kind::ToneOffPair:
        return fitsPrefix(b, kToneOffPair);
    case Kind::Narrow:
        return fit(n == 1 && b[0] == kNarrowLetter, true);
    case Kind::Value:
        // The second byte may have any value. No adjustment letter equals the first byte of
        // another test mode frame, so the order of kinds does not matter here.
        return fit(n <= 2 && adjustmentFor(b[0]) != nullptr, n == 2);
    case Kind::Ignored:
        break;
    }
    return Fit::No;
}

RadioEngine::Frame RadioEngine::answer(FrameKind kind) {
    // Starts from a plain 06 and block -1; the cases below change only what differs.
    Frame frame{kind, pending_, {}, {kAck}, -1};
    const std::span<const std::uint8_t> b = pending_;
    switch (kind) {
    case Kind::Program:
        frame.name = "program";
        mode_ = Mode::AwaitIdentRequest;
        // A key or narrow setting left from an earlier session must not carry over into the new
        // one.
        openKey_.reset();
        narrow_ = false;
        break;
    case Kind::IdentifyRequest:
        frame.name = "identify request";
        frame.reply = identification();
        mode_ = Mode::AwaitIdentAck;
        break;
    case Kind::Acknowledge:
        frame.name = "acknowledge";
        mode_ = Mode::Clone;
        break;
    case Kind::ReadRequest:
    case Kind::Leave: {
        const std::size_t address = addressOf(b);
        frame.block = static_cast<int>(address / RadioImage::kBlockSize);
        frame.name = kind == Kind::Leave ? "leave test mode" : "read block " + std::to_string(frame.block);
        // The answer has the layout of a write frame: a request for 03 F8 returns 57 03 F8 08 and
        // then the eight bytes of block 127.
        frame.reply.assign({kWriteLetter, b[1], b[2], kBlockLength});
        const auto data = memory_.block(frame.block);
        frame.reply.insert(frame.reply.end(), data.begin(), data.end());
        if (kind == Kind::Leave) {
            mode_ = Mode::Idle;
        }
        break;
    }
    case Kind::WriteFrame:
        frame.block = static_cast<int>(addressOf(b) / RadioImage::kBlockSize);
        frame.name = "write block " + std::to_string(frame.block);
        // Exactly eight bytes are left after the header, because fits() accepts a write frame only
        // at twelve.
        std::copy(b.begin() + kHeaderSize, b.end(), memory_.block(frame.block).begin());
        break;
    case Kind::ServiceString:
        frame.name = "service string";
        mode_ = Mode::Test;
        openKey_.reset();
        narrow_ = false;
        break;
    case Kind::Key:
        frame.name = "key " + hexByte(b[1]) + " " + hexByte(b[2]);
        // Phase 01 presses a key, phase 02 releases it; the release opens its adjustment.
        if (b[2] == 0x02) {
            // One key is open at a time: a later release replaces it, and a press alone leaves it
            // unchanged.
            openKey_ = b[1];
        }
        break;
    case Kind::Channel:
        frame.name = "channel " + std::to_string(bcdValue(b[1]));
        openKey_.reset();
        narrow_ = false;
        break;
    case Kind::Tone:
        // The four digits count tenths: 53 08 85 gives 8 * 10 + 85 / 10 = 88 and 85 % 10 = 5, so
        // "tone 88.5".
        frame.name = b[1] == kNoTone ? std::string("tone off")
                                     : "tone " + std::to_string(bcdValue(b[1]) * 10 + bcdValue(b[2]) / 10) +
                                           "." + std::to_string(bcdValue(b[2]) % 10);
        break;
    case Kind::ToneOffPair:
        frame.name = "tone off pair";
        break;
    case Kind::Narrow:
        frame.name = "narrow";
        narrow_ = true;
        break;
    case Kind::Value:
        answerValue(frame);
        break;
    case Kind::Ignored:
        break;
    }
    return frame;
}

// Stores a stepped value if its adjustment is open, then picks the reply. The caller has already
// filled in the frame's bytes and the default 06.
void RadioEngine::answerValue(Frame& frame) {
    const Adjustment& adjustment = *adjustmentFor(frame.bytes[0]);
    const std::uint8_t value = frame.bytes[1];
    frame.name =
        "value " + std::string(1, static_cast<char>(adjustment.letter)) + " " + std::to_string(value);
    // An empty openKey_ compares unequal to every key, so values are also refused before any key
    // is released. A refusal leaves memory and the open key alone and sends nothing.
    if (openKey_ != adjustment.key) {
        frame.name += " refused: key " + hexByte(adjustment.key) + " not open";
        frame.reply.clear();
        return;
    }
    // The radio applies each value as it is stepped, so the last one sent is the one it keeps.
    const std::uint16_t address = narrow_ ? adjustment.narrowAddress : adjustment.wideAddress;
    // With narrow on, letter Q writes 0x3F8 instead of 0x3F4. That is the first byte of block 127,
    // so the answer to a later leave request carries it.
    memory_[address] = value;
    char where[16];
    std::snprintf(where, sizeof where, " -> 0x%03X", address);
    frame.name += where;
    switch (adjustment.reply) {
    case ValueReply::Ack:
        break;
    case ValueReply::Battery: {
        // The comparison is strict: a level of 0x80 still answers normal, 0x81 answers low.
        const auto& reply = value > kBatteryReading ? kBatteryLowReply : kBatteryNormalReply;
        frame.reply.assign(reply.begin(), reply.end());
        break;
    }
    case ValueReply::Squelch:
        frame.reply.assign(kSquelchReply.begin(), kSquelchReply.end());
        break;
    }
}

} // namespace lowband
