// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>

namespace lowband::testing {

// lowband-radio run as a child process: its first line of output is the path
// of the pseudo-terminal it answers on.
class RadioEmulatorProcess {
public:
    // Blocks until the path is known, so path() is ready as soon as the object exists. Throws if
    // the program does not start or stays quiet for 5 seconds.
    RadioEmulatorProcess(const QString& binDir, const QStringList& arguments) {
        process_.setProgram(binDir + "/lowband-radio");
        process_.setArguments(arguments);
        // Keeps error output out of the stream whose first line is read as the path.
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start();
        if (!process_.waitForStarted(5000)) {
            throw std::runtime_error("lowband-radio did not start: " + process_.errorString().toStdString());
        }
        // Output may arrive in pieces, so it waits until a whole line is there.
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(5000)) {
                throw std::runtime_error("lowband-radio printed no pty path: " +
                                         process_.readAllStandardError().toStdString());
            }
        }
        path_ = QString::fromUtf8(process_.readLine()).trimmed().toStdString();
    }
    ~RadioEmulatorProcess() { stop(); }
    RadioEmulatorProcess(const RadioEmulatorProcess&) = delete;
    RadioEmulatorProcess& operator=(const RadioEmulatorProcess&) = delete;

    const std::string& path() const { return path_; }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // Reading empties the buffer: a second call gives only what came since.
    QString errorOutput() { return QString::fromUtf8(process_.readAllStandardError()); }

    // Asks first and kills after 3 seconds; does nothing when the process has already ended.
    void stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(3000)) {
                process_.kill();
                process_.waitForFinished(3000);
            }
        }
    }

private:
    QProcess process_;
    std::string path_;
};

} // namespace lowband::testing
