// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"
#include "radio/ScreenModel.h"

namespace lowband {

// Image to screen: rows 1..16 from blocks 2..33, the settings from bytes 0..3
// of block 120, the band from byte 2 of block 122 (which becomes the band in
// force). Bytes no item can show leave that choice unchanged; frequencies with
// non-decimal digits show them ("3A.50000"). Moving the focus is the window's.
void showImage(const RadioImage& image, ScreenModel& screen);

// Screen to image: blocks 0..33, 66..81, bytes 0..3 of block 120 and block 122;
// every other byte keeps its value. Expects complete rows in the five-decimal
// form (ChannelTableEditor::completeRows brings them there). A cell text with
// no image form throws EncodingError naming the channel and the cell, and the
// image is left unchanged.
void buildImage(const ScreenModel& screen, RadioImage& image);

// True when column 1 is empty in every row 1..16.
bool checkTableEmpty(const ScreenModel& screen);

} // namespace lowband
