// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lowband::testing {

// The outcome of one run of a program; exitCode is -1 when it did
// not start, crashed or did not finish.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The environment of a run whose home is `home`: setup.ini, backups and the
// unfinished-write entry all under it.
inline QProcessEnvironment homeEnvironment(const std::filesystem::path& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.string()));
    env.remove("XDG_DATA_HOME");
    env.remove("XDG_STATE_HOME");
    return env;
}

// Runs `program` with `arguments` in `folder`, capturing both output streams.
// Its home (HOME and XDG_CONFIG_HOME) is `home`, so no setup.ini of the user's
// applies, and its backups and unfinished-write entry lie under it too; `environment` adds or replaces more
// variables. A run that has not finished after `timeoutMs` fails the test.
inline CliRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder, const std::filesystem::path& home,
                         const QProcessEnvironment& environment = {}, int timeoutMs = 60000) {
    QStringList list;
    for (const std::string& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    QProcess process;
    QProcessEnvironment env = homeEnvironment(home);
    env.insert(environment);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(folder.string()));
    process.start(QString::fromStdString(program.string()), list);
    const bool finished = process.waitForFinished(timeoutMs);
    EXPECT_TRUE(finished) << program << " did not finish: " << process.errorString().toStdString();
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    CliRun run;
    run.exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// The same for the built lowband-cli.
inline CliRun runCli(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                     const std::filesystem::path& home, int timeoutMs = 60000) {
    return runProgram(LOWBAND_BIN_DIR "/lowband-cli", arguments, folder, home, {}, timeoutMs);
}

} // namespace lowband::testing
