// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PrintJob.h"
#include "files_print/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace lowband {
namespace {

using Call = RecordingCanvas::Call;

// Runs printChannelList against a RecordingCanvas and checks both its result and the order of the
// canvas calls: begin, the drawing operations, then end or abort. Success gives nullopt, a failure
// the canvas's error text. The helper returns equal content on each call, so a test can lay out
// the expected page separately.
PrintContent content() {
    PrintContent c;
    c.radioType = "PGM";
    c.band = "M2:39-42.9875 MHz";
    return c;
}

TEST(PrintJob, DrawsTheLayoutOfThePrintersPageAndEndsTheJob) {
    RecordingCanvas canvas;
    canvas.page = PageGeometry{300, 300, 2400, 3300};
    EXPECT_EQ(printChannelList(canvas, content()), std::nullopt);
    EXPECT_EQ(canvas.drawn, PrintLayout(*canvas.page).operations(content()));
    EXPECT_EQ(canvas.calls.front(), Call::Begin);
    EXPECT_EQ(canvas.calls.back(), Call::End);
    EXPECT_EQ(canvas.count(Call::Abort), 0);
}

TEST(PrintJob, WithoutAPrinterDrawsNothing) {
    RecordingCanvas canvas;
    canvas.page.reset();
    EXPECT_EQ(printChannelList(canvas, content()), "Test printer: out of paper");
    // A begin that gives no page stops the job there: neither end nor abort follows.
    EXPECT_EQ(canvas.calls, std::vector<Call>{Call::Begin});
}

TEST(PrintJob, AbortsAJobThatFailsPartWayInsteadOfEndingIt) {
    RecordingCanvas canvas;
    // Draw calls count from 0, so operations 0 to 4 are kept and the sixth call is refused: five
    // drawn, six attempted.
    canvas.failingDraw = 5;
    EXPECT_EQ(printChannelList(canvas, content()), "Test printer: out of paper");
    EXPECT_EQ(canvas.drawn.size(), 5u);
    EXPECT_EQ(canvas.calls.back(), Call::Abort);
    EXPECT_EQ(canvas.count(Call::Draw), 6);
    EXPECT_EQ(canvas.count(Call::End), 0);
}

TEST(PrintJob, ReportsAFailureToFinishTheJob) {
    RecordingCanvas canvas;
    canvas.failEnd = true;
    EXPECT_EQ(printChannelList(canvas, content()), "Test printer: out of paper");
    EXPECT_EQ(canvas.count(Call::Abort), 0);
}

} // namespace
} // namespace lowband
