// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/PrintLayout.h"
#include "files/PrintOperation.h"

#include <optional>
#include <string>

namespace lowband {

// A printer to draw a job on. The program uses the system's default printer
// (or a PDF file); tests record what is drawn.
class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;

    // Starts a job and reports the printer's resolution and printable area;
    // nothing when there is no printer or it refuses the job (see error()).
    virtual std::optional<PageGeometry> begin() = 0;
    // False when the printer failed; the job must then be aborted.
    virtual bool draw(const PrintOperation& op) = 0;
    // Hands the finished job to the printer; false when that failed.
    virtual bool end() = 0;
    // Throws away a started job, so that no half-drawn page comes out.
    virtual void abort() = 0;

    // Why the last begin, draw or end failed, naming the printer.
    virtual std::string error() const = 0;
};

} // namespace lowband
