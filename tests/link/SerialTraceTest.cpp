// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/TracingSerialControl.h"

#include "ExchangeFixture.h"
#include "link/ReadExchange.h"

#include <gtest/gtest.h>

#include <vector>

namespace lowband::testing {
namespace {

// Runs radio reads through a TracingSerialControl laid over the fixture's serial control and
// checks what reaches the sink: the bytes of each direction, their order and their times. The sink
// keeps a copy of every line, which the test compares with the dialogue of the radio model. The
// text form of a line and a read cancelled midway are checked too.
class RecordingSink : public TraceSink {
public:
    std::vector<TraceLine> lines;
    void traceLine(const TraceLine& line) override { lines.push_back(line); }
};

class SerialTraceTest : public ExchangeFixture {
protected:
    SerialTraceTest() { tracing.addSink(sink); }

    // Declared before the tracer, so it is destroyed after the tracer that reports to it.
    RecordingSink sink;
    TracingSerialControl tracing{serial, [this] { return clock.nowMicroseconds(); }};
};

TEST_F(SerialTraceTest, ReadIsTracedFrameByFrameIn2324BytesInOrder) {
    ReadExchange read(clock, tracing, image, listener);
    SerialOpenError error;
    ASSERT_TRUE(read.start("/dev/ttyUSB0", error));
    clock.runUntilIdle();
    ASSERT_TRUE(read.radioWasRead());

    std::size_t bytes = 0;
    Bytes toolSide;
    Bytes radioSide;
    long long previous = 0;
    for (const TraceLine& line : sink.lines) {
        bytes += line.bytes.size();
        (line.fromTool ? toolSide : radioSide)
            .insert((line.fromTool ? toolSide : radioSide).end(), line.bytes.begin(), line.bytes.end());
        // Equal times are allowed; only a step backwards fails.
        EXPECT_GE(line.microseconds, previous);
        previous = line.microseconds;
    }
    EXPECT_EQ(bytes, 2324u);
    Bytes expectedTool;
    Bytes expectedRadio;
    for (const auto& frame : radio.dialogue) {
        // Frames are joined per direction, so the comparison does not depend on how the trace cuts
        // the bytes into lines.
        Bytes& side = frame.fromTool ? expectedTool : expectedRadio;
        side.insert(side.end(), frame.bytes.begin(), frame.bytes.end());
    }
    EXPECT_EQ(toolSide, expectedTool);
    EXPECT_EQ(radioSide, expectedRadio);
    ASSERT_FALSE(sink.lines.empty());
    EXPECT_EQ(sink.lines.front().microseconds, 0);
    EXPECT_TRUE(sink.lines.front().fromTool);
}

TEST(TraceLineText, DirectionAndHexWithTheTimeWhenAsked) {
    // 12345 microseconds are shown as 12.345 milliseconds, padded on the left to ten characters.
    EXPECT_EQ(formatTraceLine({12345, true, {0x02, 0x50, 0x0A}}, true), "    12.345 > 02 50 0A");
    EXPECT_EQ(formatTraceLine({0, false, {0x06}}, true), "     0.000 < 06");
    EXPECT_EQ(formatTraceLine({12345, true, {0x52, 0x03, 0xF8, 0x08}}, false), "> 52 03 F8 08");
}

TEST_F(SerialTraceTest, CancelledReadSendsNothingMore) {
    ReadExchange read(clock, tracing, image, listener);
    std::size_t sentAtCancel = 0;
    radio.alter = [&](int index, const Bytes&, RadioModel::Answer a) {
        if (index == 3 + 2 * 30) {
            // Handed to the clock, so the cancel is not called from inside the radio's answer. The
            // count is taken right after it, and any later send would make the two differ.
            clock.post([&] {
                read.cancel();
                sentAtCancel = serial.sent.size();
            });
        }
        return a;
    };
    const RadioImage before = image;
    SerialOpenError error;
    ASSERT_TRUE(read.start("/dev/ttyUSB0", error));
    clock.runUntilIdle();
    EXPECT_EQ(serial.sent.size(), sentAtCancel);
    EXPECT_FALSE(serial.isOpen());
    EXPECT_EQ(image, before);
}

} // namespace
} // namespace lowband::testing
