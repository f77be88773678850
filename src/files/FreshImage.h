// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"

namespace lowband {

// The image of a new document on band 0..5 as a save would store it: cleared
// for the band (its default test frequencies), every channel empty, the
// default settings, the band code and the model tag. Imports with no base
// image start from it.
RadioImage freshImage(int bandIndex);

} // namespace lowband
