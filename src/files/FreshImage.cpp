// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FreshImage.h"

#include "radio/ImageTransfer.h"
#include "radio/ScreenModel.h"

namespace lowband {

// Clears an image for the band, then builds a default screen set to that same band into it.
RadioImage freshImage(int bandIndex) {
    RadioImage image;
    clearImage(image, bandIndex);
    ScreenModel screen;
    screen.selectBand(bandIndex);
    screen.savedBandIndex = bandIndex;
    buildImage(screen, image);
    return image;
}

} // namespace lowband
