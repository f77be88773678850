// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/SerialTrace.h"
#include "settings/SafeFileWriter.h"

#include <optional>
#include <string>

namespace lowband {

// Traced frames, with their times, into a file through the safe writer. The
// first write that fails ends the trace; the failure is kept for the
// exchange's owner to report once the exchange has ended.
class FileTraceSink : public TraceSink {
public:
    explicit FileTraceSink(SafeFileWriter writer) : writer_(std::move(writer)) {}

    void traceLine(const TraceLine& line) override;

    // Why the trace is not whole (in English, naming the file); none while it is.
    const std::optional<std::string>& failure() const { return failure_; }
    // Makes the trace the file's; false, with failure() set, when it is not whole.
    bool finish();

private:
    SafeFileWriter writer_;
    std::optional<std::string> failure_;
    bool finished_ = false;
};

} // namespace lowband
