// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/CliRunner.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lowband::testing {

// Runs of lowband-cli in a fresh folder, with a home of their own so that no
// setup.ini of the user's applies.
class CliRunFixture : public ::testing::Test {
protected:
    CliRun cli(const QStringList& arguments) const {
        std::vector<std::string> list;
        for (const QString& argument : arguments) {
            list.push_back(argument.toStdString());
        }
        return runCli(list, dir.path().toStdString(), home.path().toStdString());
    }

    // A file in the folder, by its full path.
    std::string file(const char* name) const {
        return (std::filesystem::path(dir.path().toStdString()) / name);
    }

    QTemporaryDir home;
    QTemporaryDir dir;
};

} // namespace lowband::testing
