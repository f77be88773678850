// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace lowband {

// The progress panel of a read or a write: a label and a bar.
class TransferProgress {
public:
    virtual ~TransferProgress() = default;

    virtual void showProgress() = 0;
    virtual void hideProgress() = 0;
    // The bar: minimum 0, the given maximum, position 0.
    virtual void resetProgress(int maximum) = 0;
    // The label's text and the bar's position.
    virtual void setProgress(const std::string& label, int position) = 0;
};

} // namespace lowband
