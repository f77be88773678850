// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/PrintCanvas.h"

#include <optional>
#include <string>
#include <vector>

namespace lowband {

// A printer that keeps what is drawn on it, and fails where a test says.
class RecordingCanvas : public PrintCanvas {
public:
    enum class Call { Begin, Draw, End, Abort };

    std::optional<PageGeometry> page = PageGeometry{600, 600, 4800, 6600}; // nothing: no printer
    int failingDraw = -1; // index of the draw call that fails
    bool failEnd = false;

    std::vector<Call> calls;
    std::vector<PrintOperation> drawn;

    std::optional<PageGeometry> begin() override {
        calls.push_back(Call::Begin);
        return page;
    }
    bool draw(const PrintOperation& op) override {
        calls.push_back(Call::Draw);
        if (static_cast<int>(drawn.size()) == failingDraw) {
            return false;
        }
        drawn.push_back(op);
        return true;
    }
    bool end() override {
        calls.push_back(Call::End);
        return !failEnd;
    }
    void abort() override { calls.push_back(Call::Abort); }
    std::string error() const override { return "Test printer: out of paper"; }

    int count(Call call) const {
        int n = 0;
        for (Call c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }
};

} // namespace lowband
