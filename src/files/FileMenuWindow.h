#pragma once

#include "files/PrintContent.h"
#include "radio/RadioImage.h"

namespace lowband {

// What the File menu's commands need of the main window.
class FileMenuWindow {
public:
    virtual ~FileMenuWindow() = default;

    // The channel table shows no receive frequency in any row.
    virtual bool tableEmpty() const = 0;
    // Commits the cell still being edited and hides the in-cell editors; false
    // (after the window said why) when that cell cannot be committed.
    virtual bool closeCellEditors() = 0;
    virtual RadioImage& image() = 0;
    // Screen to image, before a save; false (after the window said why) when a
    // cell has no image form. The image is unchanged then.
    virtual bool buildImage() = 0;
    // Image to screen, after an open.
    virtual void showImage() = 0;
    // The printout's texts as the window displays them, with the time of asking.
    virtual PrintContent printContent() const = 0;
};

} // namespace lowband
