// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace lowband {

// One frame on the line: what the tool queued, or one receive event's bytes.
struct TraceLine {
    long long microseconds = 0; // since the exchange opened the port
    bool fromTool = true;
    std::vector<std::uint8_t> bytes;
};

// "> 02 50 52 4F 47 52 41 4D" for a frame sent, "< 06" for bytes received;
// with the time, milliseconds since the exchange began go first:
// "    12.345 > 02 50 52 4F 47 52 41 4D".
std::string formatTraceLine(const TraceLine& line, bool withTime);

// Where traced frames go: the serial log window, a file, standard error.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void traceLine(const TraceLine& line) = 0;
};

// Writes each line to a stream as it comes.
class StreamTraceSink : public TraceSink {
public:
    StreamTraceSink(std::ostream& out, bool withTime) : out_(out), withTime_(withTime) {}
    void traceLine(const TraceLine& line) override;

private:
    std::ostream& out_;
    bool withTime_;
};

} // namespace lowband
