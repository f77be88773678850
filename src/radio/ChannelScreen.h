// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"
#include "radio/ScreenModel.h"

#include <string>

namespace lowband {

// What the commands of the link, files and test-mode areas need of the channel
// table and the settings on screen: the image of the run, the screen model the
// widgets show, and the transfers between them. The main window implements it;
// tests implement it over a bare ScreenModel.
class ChannelScreen {
public:
    virtual ~ChannelScreen() = default;

    virtual RadioImage& image() = 0;
    virtual ScreenModel& screen() = 0;
    // The text the channel table puts into an empty frequency cell when the band
    // changes; the test-frequency table shares it.
    virtual std::string& bandLowEdgeText() = 0;

    // Image to screen: the table, the settings and the band choice.
    virtual void showImage() = 0;
    // The image a read took from the radio, shown as showImage does; the
    // window keeps it as a backup first.
    virtual void showReadImage() { showImage(); }
    // Commits a cell being edited, as if the selection had left it, and hides
    // the in-cell editors. False, after a box that says why, when its text
    // cannot stand.
    virtual bool commitPendingCellEdit() = 0;
    // Screen to image, after completing every programmed row. False, after a box
    // that says why, when a cell has no image form; the image is unchanged then.
    virtual bool buildImage() = 0;
    // True when no channel row has a receive frequency.
    virtual bool channelTableEmpty() const = 0;
    // Set by the first successful read from a radio, never cleared.
    virtual bool radioWasRead() const = 0;
};

} // namespace lowband
