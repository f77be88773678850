// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lowband {

// The radio's side of the programming cable: it takes the byte stream from the
// tool one byte at a time, recognises each frame once it has it whole (frames
// may arrive in any number of pieces) and answers it.
//
//   any time       02 'PROGRAM'           -> 06, a new session starts
//   after that     02 (identify request)  -> the identification (8 bytes)
//   then           06                     -> 06, clone mode
//   clone mode     52 AH AL 08            -> 57 AH AL 08 D0..D7 (address AH AL, a multiple of 8)
//                  57 AH AL 08 D0..D7     -> stored, 06
//                  06                     -> 06
//                  the service string     -> 06, test mode
//   test mode      4B cc pp (key)         -> 06; phase 02 opens adjustment cc
//                  43 nn (test channel)   -> 06; closes the adjustment, back to wide
//                  53 hi lo (tone), 53 FF 53 FF (tone off, twice) -> 06
//                  6E (narrow)            -> 06
//                  letter value           -> the letter's reply, the value set live
//                  52 03 F8 08 (leave)    -> block 127 as a data frame, session over
//
// Bytes that fit no frame allowed at that point are dropped, one at a time,
// until the rest fits again.
class RadioEngine {
public:
    struct Settings {
        // Replaces the whole identification when set.
        std::optional<std::vector<std::uint8_t>> identification;
        // Replaces byte 5 of the identification (the band code) when set.
        std::optional<std::uint8_t> bandCode;
        std::string serviceString = "LOWBAND";
    };

    enum class Mode {
        Idle,              // waiting for 02 'PROGRAM'
        AwaitIdentRequest, // program command acknowledged
        AwaitIdentAck,     // identification sent
        Clone,             // reads and writes of blocks
        Test,              // after the service string
    };

    enum class FrameKind {
        Program,
        IdentifyRequest,
        Acknowledge,
        ReadRequest,
        WriteFrame,
        ServiceString,
        Key,
        Channel,
        Tone,
        ToneOffPair,
        Narrow,
        Value,
        Leave,
        Ignored, // bytes that formed no frame allowed at that point
    };

    // One frame taken in whole (or a run of dropped bytes) and the radio's answer.
    struct Frame {
        FrameKind kind = FrameKind::Ignored;
        std::vector<std::uint8_t> bytes;
        std::string name;                // short text for the log
        std::vector<std::uint8_t> reply; // empty when the radio does not answer (a refused value)
        int block = -1;                  // block of a read request, write frame or leave request
    };

    explicit RadioEngine(const RadioImage& memory);
    RadioEngine(const RadioImage& memory, Settings settings);

    // Takes bytes from the line; returns the frames they completed, in order.
    std::vector<Frame> receive(std::span<const std::uint8_t> bytes);

    // The line has been quiet for a while: a frame broken off is given up (as
    // one Ignored frame), so that it cannot swallow the next session's bytes.
    std::vector<Frame> lineIdle();
    bool midFrame() const { return !pending_.empty(); }

    // The line has been quiet as long as the radio waits within an exchange:
    // it gives the exchange up (and any frame broken off) and waits for a
    // program command again. Only a waiting exchange times out, see below.
    std::vector<Frame> timeOut();
    // Waiting for the identify request or in clone mode. Test mode waits for
    // the technician, and the acknowledge after the identification waits for
    // the tool's user to answer the band question: neither times out.
    bool exchangeWaiting() const { return mode_ == Mode::AwaitIdentRequest || mode_ == Mode::Clone; }

    const RadioImage& memory() const { return memory_; }
    Mode mode() const { return mode_; }
    std::vector<std::uint8_t> identification() const;

private:
    enum class Fit { No, Partial, Whole };

    // How far `bytes` matches `pattern`: a prefix of it, all of it, or neither.
    static Fit fitsPrefix(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> pattern);

    void take(std::uint8_t byte, std::vector<Frame>& frames);
    Fit fits(FrameKind kind) const;
    std::span<const FrameKind> allowedKinds() const;
    Frame answer(FrameKind kind);
    void answerValue(Frame& frame);
    void flushDropped(std::vector<Frame>& frames);

    RadioImage memory_;
    Settings settings_;
    Mode mode_ = Mode::Idle;
    std::vector<std::uint8_t> pending_;   // the frame being received
    std::vector<std::uint8_t> dropped_;   // bytes dropped since the last frame
    std::optional<std::uint8_t> openKey_; // key code of the adjustment opened in test mode
    bool narrow_ = false;
};

} // namespace lowband
