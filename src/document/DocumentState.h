// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"
#include "radio/ScreenModel.h"

#include <vector>

namespace lowband {

struct CellWrite;

// What an undo step puts back: the image and what the window shows of it.
struct DocumentState {
    RadioImage image;
    ScreenModel screen;

    bool operator==(const DocumentState&) const = default;
};

// Puts `state` into `image` and `screen`, keeping the table's header row: the
// header is the language's, not the document's.
void restoreState(const DocumentState& state, RadioImage& image, ScreenModel& screen);

// The channel cells (rows 1..16, columns 1..6) whose text differs from `before`
// to `after`, in row order, each with its text in `after`.
std::vector<CellWrite> changedCells(const ChannelTable& before, const ChannelTable& after);

} // namespace lowband
