// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/CloneExchange.h"

#include "link/LinkFrames.h"

namespace lowband {

// Carries an exchange over a serial port from opening to its end. openPort must succeed before
// startLoop; the loop then calls back into startStep, gaveUp or lineFailed. The endings here stop
// the loop and close the port before the listener hears of them, and exchangeReleased comes last.
CloneExchange::CloneExchange(StepScheduler& scheduler, SerialControl& serial, ExchangeListener& listener,
                             int pollIntervalMs)
    : serial_(serial), listener_(listener),
      loop_(scheduler, serial, *this, pollIntervalMs, [] { return kPollLimit; }) {}

bool CloneExchange::openPort(const std::string& device, SerialOpenError& error) {
    if (!serial_.open(device, error)) {
        return false;
    }
    serial_.setReceiveThreshold(1);
    serial_.discardInput();
    device_ = device;
    return true;
}

void CloneExchange::startLoop() {
    blockIndex_ = 0;
    linkState_ = 0;
    running_ = true;
    loop_.start();
}

void CloneExchange::cancel() {
    loop_.stop();
    serial_.close();
    running_ = false;
}

void CloneExchange::startStep() {
    loop_.send({ProgramCommand.begin(), ProgramCommand.end()}, SendConvention::DiscardAndDrain);
    linkState_ = kProgramSent;
}

void CloneExchange::gaveUp() {
    fail({"connError", TextMessage::of("NoReply", device_)});
}

// A line error that arrives after the exchange has ended is dropped, so the listener is not told
// of a second failure.
void CloneExchange::lineFailed(const TextMessage& message) {
    if (running_) {
        fail({"connError", TextMessage::of("LineFailed", device_, message)});
    }
}

void CloneExchange::stopByUser() {
    cancel();
    listener_.exchangeStopped();
    listener_.exchangeReleased();
}

void CloneExchange::fail(ExchangeFailure failure) {
    // Runs before the listener is called, so a derived class can add its details to the failure
    // that is reported.
    describeFailure(failure);
    loop_.stop();
    serial_.close();
    running_ = false;
    listener_.exchangeFailed(failure);
    listener_.exchangeReleased();
}

} // namespace lowband
