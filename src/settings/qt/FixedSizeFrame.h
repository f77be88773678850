#pragma once

class QWidget;

namespace lowband {

// Keeps the frame of a window of fixed size free of a maximize button. Qt
// gives such a window equal minimum and maximum sizes, and window managers
// take that as "cannot be maximized"; Openbox does too, yet still draws its
// maximize button whenever the minimize button is there. Under Openbox the
// window is therefore declared a toolbar window, which Openbox frames with its
// title and close button only, and it is activated when shown, as Openbox does
// not give such a window the focus by itself. Other desktops are left as Qt
// sets them up. Call before the window is first shown.
void keepFixedSizeFrame(QWidget& window);

} // namespace lowband
