// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

namespace lowband::testing {

// A window's widget by its objectName; a test fails when there is none.
template <class T> T* Child(const QObject& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << "no " << name;
    return child;
}

} // namespace lowband::testing
