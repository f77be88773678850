#pragma once

#include <string>

namespace lowband {

// What the Read and Write commands do to the main window. The window
// implements it over its widgets; tests record the calls.
class LinkWindow {
public:
    virtual ~LinkWindow() = default;

    // The port chosen in the Port menu, 1..4.
    virtual int PortNumber() const = 0;
    // Title of the command's message boxes: the main window's caption.
    virtual std::string caption() const = 0;

    // Shows the progress panel and disables tool bar, group boxes, grid and menus.
    virtual void BusyLockApply() = 0;
    // Enables them again and hides the progress panel.
    virtual void BusyLockRelease() = 0;
    virtual void showProgressPanel() = 0;
    virtual void hideProgressPanel() = 0;
    // The progress bar: minimum 0, the given maximum, position 0.
    virtual void resetProgress(int maximum) = 0;
    // The progress label's text and the bar's position.
    virtual void setProgress(const std::string& label, int position) = 0;

    // The image onto the table, the settings and the band choice.
    virtual void showImage() = 0;
    // True when no channel row has a receive frequency.
    virtual bool channelTableEmpty() const = 0;
    // Commits a cell being edited, as if the selection had left it, and hides
    // the in-cell editors. False, after a box that says why, when its text
    // cannot stand.
    virtual bool commitPendingCellEdit() = 0;
    // The screen into the image. False, after a box that says why, when a cell
    // has no image form; the image is unchanged then.
    virtual bool buildImage() = 0;
};

} // namespace lowband
