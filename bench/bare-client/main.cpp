// SPDX-License-Identifier: GPL-3.0-or-later
// bare-client: the read or write dialogue with the radio and nothing else,
// the yardstick the tool's own read and write are measured against. Plain
// blocking termios: each reply is waited for by its length (VMIN), each frame
// drained before the reply is read, as the tool's exchanges do.
//
//   bare-client read DEVICE          reads the 128 blocks, prints nothing
//   bare-client write DEVICE RAW     writes blocks 0..122 of the 1024-byte dump RAW

#include "link/LinkFrames.h"
#include "radio/RadioImage.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace lowband;

constexpr int kReplyTimeoutMs = 3000;

class Line {
public:
    explicit Line(const char* device) : fd_(::open(device, O_RDWR | O_NOCTTY)) {
        if (fd_ < 0 || ::tcgetattr(fd_, &settings_) != 0) {
            throw std::runtime_error(std::string(device) + ": " + std::strerror(errno));
        }
        ::cfmakeraw(&settings_);
        ::cfsetspeed(&settings_, B9600);
        settings_.c_cflag |= CLOCAL | CREAD;
        apply(1);
    }
    ~Line() { ::close(fd_); }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    // Drops what came unasked, sends the frame and waits until it has left.
    void send(const std::vector<std::uint8_t>& frame) {
        ::tcflush(fd_, TCIFLUSH);
        if (::write(fd_, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) {
            throw std::runtime_error(std::string("write: ") + std::strerror(errno));
        }
        ::tcdrain(fd_);
    }

    // The next `length` bytes. With VMIN at the length, poll reports the line
    // readable only once they are all there.
    std::vector<std::uint8_t> receive(std::size_t length) {
        std::vector<std::uint8_t> reply(length);
        std::size_t got = 0;
        while (got < length) {
            apply(static_cast<cc_t>(length - got));
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, kReplyTimeoutMs) != 1) {
                throw std::runtime_error("no reply");
            }
            const ssize_t n = ::read(fd_, reply.data() + got, length - got);
            if (n <= 0) {
                throw std::runtime_error(std::string("read: ") + std::strerror(errno));
            }
            got += static_cast<std::size_t>(n);
        }
        return reply;
    }

    void expect(std::size_t length, std::uint8_t head) {
        if (receive(length).front() != head) {
            throw std::runtime_error("unexpected reply");
        }
    }

private:
    void apply(cc_t minimum) {
        if (settings_.c_cc[VMIN] != minimum) {
            settings_.c_cc[VMIN] = minimum;
            settings_.c_cc[VTIME] = 0;
            ::tcsetattr(fd_, TCSANOW, &settings_);
        }
    }

    int fd_;
    termios settings_{};
};

void handshake(Line& line) {
    line.send({ProgramCommand.begin(), ProgramCommand.end()});
    line.expect(1, AckByte);
    line.send({IdentifyRequest});
    line.receive(8);
    line.send({AckByte});
    line.expect(1, AckByte);
}

void readRadio(Line& line) {
    handshake(line);
    for (int block = 0; block < static_cast<int>(RadioImage::kBlockCount); ++block) {
        line.send(readRequest(block));
        line.expect(4 + RadioImage::kBlockSize, 'W');
        line.send({AckByte});
        line.expect(1, AckByte);
    }
}

void writeRadio(Line& line, const std::vector<std::uint8_t>& memory) {
    handshake(line);
    for (int block = 0; block <= RadioImage::kLastWrittenBlock; ++block) {
        std::vector<std::uint8_t> frame = writeHeader(block);
        const auto data = memory.begin() + block * static_cast<int>(RadioImage::kBlockSize);
        frame.insert(frame.end(), data, data + RadioImage::kBlockSize);
        line.send(frame);
        line.expect(1, AckByte);
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 2 ? argv[1] : "";
    try {
        if (command == "read" && argc == 3) {
            Line line(argv[2]);
            readRadio(line);
            return 0;
        }
        if (command == "write" && argc == 4) {
            std::ifstream raw(argv[3], std::ios::binary);
            const std::vector<std::uint8_t> memory{std::istreambuf_iterator<char>(raw), {}};
            if (memory.size() != RadioImage::kBlockCount * RadioImage::kBlockSize) {
                throw std::runtime_error(std::string(argv[3]) + ": not a 1024-byte dump");
            }
            Line line(argv[2]);
            writeRadio(line, memory);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bare-client: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: bare-client read DEVICE | bare-client write DEVICE RAW\n");
    return 2;
}
