// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineDriver.h"

#include "emulator/DefaultRadioMemory.h"
#include "emulator/FrameLog.h"
#include "emulator/MemoryFile.h"
#include "files/ChannelDataFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace lowband {
namespace {

using namespace lowband::testing;

// Checks what surrounds the engine: the contents of the default memory, the loading of memory
// files, and the text line logged for a frame. The memory test compares whole blocks byte for
// byte, so it also records the layout of channels and test channels. The file tests write real
// files into a temporary folder and load them back, and the log test sends one continuous session
// through an engine because a frame's name depends on the mode it arrives in.
TEST(DefaultRadioMemory, IsABandM1RadioWithChannelsAndTestFrequencies) {
    const RadioImage memory = defaultRadioMemory();
    EXPECT_EQ(blockOf(memory, RadioImage::kBandBlock), (Bytes{0x00, 0x00, 0xF4, 'L', 'B', '4', '7', 'V'}));
    // Channel 1: 36.5 MHz both ways, no tones, wide, busy and shift off.
    EXPECT_EQ(cat({blockOf(memory, 2), blockOf(memory, 3)}),
              (Bytes{0x00, 0x00, 0x65, 0x03, 0x00, 0x00, 0x65, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFB, 0x01, 0x01,
                     0xFF}));
    // Channel 16 is empty.
    EXPECT_EQ(cat({blockOf(memory, 32), blockOf(memory, 33)}),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFB, 0x01, 0x01,
                     0xFF}));
    // M1's test frequencies 36.5, 35.1, 38.9, 37.1, 38.1 MHz in test channels 1..5.
    const std::vector<std::uint8_t> mhz = {0x65, 0x51, 0x89, 0x71, 0x81};
    for (int k = 1; k <= 5; ++k) {
        // Only the third byte differs between these frequencies: k = 3 gives 00 00 89 03, or 38.9
        // MHz.
        const Bytes frequency = {0x00, 0x00, static_cast<std::uint8_t>(mhz[static_cast<std::size_t>(k - 1)]),
                                 0x03};
        EXPECT_EQ(blockOf(memory, testChannelBlock(k)), cat({frequency, frequency})) << "test channel " << k;
    }
    EXPECT_EQ(blockOf(memory, testChannelBlock(6)), Bytes(8, 0xFF));
    EXPECT_EQ(blockOf(memory, RadioImage::kTestChannelSpareBlock), Bytes(8, 0xFF));
    for (int odd = 35; odd <= 65; odd += 2) {
        EXPECT_EQ(blockOf(memory, odd), Bytes(8, 0x00)) << "block " << odd;
    }
    // The sixteen bytes count in BCD, so 09 is followed by 10 and not by 0A.
    EXPECT_EQ(cat({blockOf(memory, 80), blockOf(memory, 81)}),
              (Bytes{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x10, 0x11, 0x12, 0x13, 0x14,
                     0x15}));
}

class MemoryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which TearDown deletes with everything in it.
        folder_ =
            std::filesystem::temp_directory_path() / ("lowband-radio-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path write(const char* name, const Bytes& bytes) {
        const auto path = folder_ / name;
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is handed to a loader.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path folder_;
};

Bytes patternImage() {
    Bytes bytes(RadioImage::kSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Neighbouring bytes differ, so an image loaded at the wrong offset does not compare
        // equal. The pattern repeats every 256 bytes: i = 0 and i = 256 both give 5A.
        bytes[i] = static_cast<std::uint8_t>(i ^ 0x5A);
    }
    return bytes;
}

TEST_F(MemoryFileTest, LoadsAChannelDataFileAndABareDump) {
    const Bytes image = patternImage();
    const Bytes tag(kDataFileTag.begin(), kDataFileTag.end());
    for (const auto& path : {write("radio.dat", cat({image, tag})), write("radio.bin", image)}) {
        const RadioImage memory = MemoryFile::load(path);
        EXPECT_EQ(Bytes(memory.bytes().begin(), memory.bytes().end()), image) << path;
    }
}

TEST_F(MemoryFileTest, RefusesOtherFilesNamingThem) {
    const Bytes image = patternImage();
    // One file lacks the last byte of the image, one has zeros where the tag belongs, and one is
    // never created.
    for (const auto& path : {write("short.dat", Bytes(image.begin(), image.end() - 1)),
                             write("untagged.dat", cat({image, Bytes(8, 0x00)})), folder_ / "missing.dat"}) {
        // Caught by hand because the message is checked as well. ADD_FAILURE does not throw, so an
        // accepted file is reported and the loop goes on to the next.
        try {
            MemoryFile::load(path);
            ADD_FAILURE() << "accepted " << path;
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
    }
}

// What the radio logs for each frame of a session that goes through test mode, in order.
TEST(FrameLog, ALineIsTheBytesAndAName) {
    // The order matters. The service string opens test mode, 'f' is refused because no key 17 came
    // before it, and 6E sends the later Q value to 0x3F8. Channels and tones are BCD, so 43 10 is
    // channel 10, while values are binary, so 66 10 is value 16.
    const std::vector<std::pair<Bytes, std::string>> session = {
        {{0x02, 'P', 'R', 'O', 'G', 'R', 'A', 'M'}, "02 50 52 4F 47 52 41 4D  program"},
        {{0x02}, "02  identify request"},
        {{0x06}, "06  acknowledge"},
        {{0x52, 0x00, 0x10, 0x08}, "52 00 10 08  read block 2"},
        {{0x57, 0x03, 0xD0, 0x08, 0, 0, 0xF4, 'L', 'B', '4', '7', 'V'},
         "57 03 D0 08 00 00 F4 4C 42 34 37 56  write block 122"},
        {{0x99}, "99  ignored"},
        {{'L', 'O', 'W', 'B', 'A', 'N', 'D'}, "4C 4F 57 42 41 4E 44  service string"},
        {{0x43, 0x10}, "43 10  channel 10"},
        {{0x53, 0x06, 0x70}, "53 06 70  tone 67.0"},
        {{0x53, 0x25, 0x03}, "53 25 03  tone 250.3"},
        {{0x53, 0xFF, 0xFF}, "53 FF FF  tone off"},
        {{0x53, 0xFF, 0x53, 0xFF}, "53 FF 53 FF  tone off pair"},
        {{'f', 0x10}, "66 10  value f 16 refused: key 17 not open"},
        {{0x6E}, "6E  narrow"},
        {{0x4B, 0x14, 0x01}, "4B 14 01  key 14 01"},
        {{0x4B, 0x14, 0x02}, "4B 14 02  key 14 02"},
        {{'Q', 0x67}, "51 67  value Q 103 -> 0x3F8"},
        {{0x52, 0x03, 0xF8, 0x08}, "52 03 F8 08  leave test mode"},
    };
    RadioEngine radio(defaultRadioMemory());
    for (const auto& [bytes, line] : session) {
        const auto frames = radio.receive(bytes);
        // Exactly one frame per entry: a second would mean the bytes were split, none that they
        // were held back for more.
        ASSERT_EQ(frames.size(), 1u) << line;
        EXPECT_EQ(FrameLog::line(frames[0]), line);
    }
}

} // namespace
} // namespace lowband
