// SPDX-License-Identifier: GPL-3.0-or-later
// lowband-cli on hostile paths: standard streams, FIFOs, links, devices,
// folders, a full disk, long names and a port name with a NUL byte.
#include "support/CliRunner.h"
#include "support/TestFolder.h"

#include "files/ChannelDataFile.h"
#include "radio/RadioImage.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace lowband {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using ::testing::HasSubstr;
using testing::runCli;
using namespace std::string_literals;

// Long enough for a hang to fail the run, never a measure of speed.
constexpr int kHangGuardMs = 20000;

// Each test gets its own folder holding a raw dump, dump.bin, and the channel data file made from
// it, radio.dat. Tests compare outputs with these two, and may change them, because the next test
// starts afresh.
class CliFileSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::uint8_t> dump(RadioImage::kSize);
        // Since 7 and 256 share no factor, 256 bytes in a row are all different, so shifted or
        // swapped data would not pass as equal. The values start 3, 10, 17; index 36 gives 255 and
        // index 37 wraps to 6.
        for (std::size_t i = 0; i < dump.size(); ++i) {
            dump[i] = static_cast<std::uint8_t>(i * 7 + 3);
        }
        // The pattern alone would put 0xC1 here: 978 * 7 + 3 is 6849, which leaves 193 as a byte.
        dump[0x3D2] = 0xF4; // band M1
        writeFile("dump.bin", std::string(dump.begin(), dump.end()));
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // radio.dat that was not made.
        ASSERT_EQ(run({"import-raw", "dump.bin", "-o", "radio.dat"}).exitCode, 0);
    }

    fs::path path(const std::string& name) const { return folder.path() / name; }
    // The string's length decides how much is written, so zero bytes inside it reach the file.
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // A file that cannot be opened gives an empty string, not an error.
    std::string readFile(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Relative names such as radio.dat are looked up in the test's folder, and lowband/setup.ini
    // in it serves as the user's setup file.
    CliRun run(const std::vector<std::string>& args) const {
        return runCli(args, folder.path(), folder.path(), kHangGuardMs);
    }
    // A shell line in the folder, lowband-cli as "$CLI".
    CliRun shell(const std::string& script) const {
        // The inherited environment stays, so the script finds tools such as sha256sum. HOME and
        // XDG_CONFIG_HOME point into the test's folder to keep the settings of whoever runs the
        // tests out of the results.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(folder.path().string()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(folder.path().string()));
        env.insert("CLI", QStringLiteral(LOWBAND_BIN_DIR "/lowband-cli"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        process.start("/bin/sh", {"-c", QString::fromStdString(script)});
        const bool finished = process.waitForFinished(kHangGuardMs);
        EXPECT_TRUE(finished) << script;
        if (!finished) {
            // The second wait lets the killed process end before its QProcess object goes away.
            process.kill();
            process.waitForFinished();
        }
        CliRun result;
        // A timeout or a crash gives -1, which no test expects, so neither can be taken for an
        // ordinary refusal with exit code 1 or 2.
        result.exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput().toStdString();
        result.err = process.readAllStandardError().toStdString();
        return result;
    }

    testing::TestFolder folder{"lowband-cli-files"};
};

TEST_F(CliFileSafetyTest, ExportRawToStandardOutputGivesTheDumpsBytes) {
    // The exit code of a pipe is that of its last command, here sha256sum, so it is the hash that
    // proves the export. Both lines read standard input and so print the same name after the hash,
    // which lets the whole output be compared.
    const CliRun piped = shell("\"$CLI\" export-raw radio.dat -o - | sha256sum");
    const CliRun direct = shell("sha256sum < dump.bin");
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, direct.out);
    // Taking "-" for a file name would have left a file of that name.
    EXPECT_FALSE(fs::exists(path("-")));
}

TEST_F(CliFileSafetyTest, StandardInputIsReadWhereACommandReadsAFile) {
    const CliRun fromFile = run({"show", "radio.dat"});
    const CliRun fromInput = shell("\"$CLI\" show - < radio.dat");
    ASSERT_EQ(fromInput.exitCode, 0) << fromInput.err;
    EXPECT_EQ(fromInput.out, fromFile.out);

    // Input and output both go through streams here, and the result must equal the file that SetUp
    // made by name.
    const CliRun wrapped = shell("cat dump.bin | \"$CLI\" import-raw - -o - > piped.dat");
    ASSERT_EQ(wrapped.exitCode, 0) << wrapped.err;
    EXPECT_EQ(readFile("piped.dat"), readFile("radio.dat"));

    // With "-" as its file, set has no file to change in place and sends the edited data to
    // standard output. The "&&" makes a failed edit fail the whole line.
    const CliRun edited =
        shell("\"$CLI\" set - --channel 1 --tx 36.5 < radio.dat > edited.dat && \"$CLI\" show edited.dat");
    ASSERT_EQ(edited.exitCode, 0) << edited.err;
    EXPECT_THAT(edited.out, HasSubstr("36.50000"));
    // The frequency is absent from the unedited file, so its presence above comes from the edit.
    EXPECT_THAT(fromFile.out, ::testing::Not(HasSubstr("36.50000")));
    // A round trip: a new file is exported as CSV through a pipe and imported again on top of the
    // same base.
    const CliRun csv =
        shell("\"$CLI\" set fresh.dat --new --band M1 --channel 1 --rx 36.5 --tx 36.5 && "
              "\"$CLI\" export-csv fresh.dat -o - | \"$CLI\" import-csv - -o - --base fresh.dat > "
              "from-csv.dat && \"$CLI\" show from-csv.dat");
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_THAT(csv.out, HasSubstr("36.50000"));
    const CliRun truncated = shell("head -c 100 radio.dat | \"$CLI\" show -");
    EXPECT_EQ(truncated.exitCode, 1);
    EXPECT_THAT(truncated.err, HasSubstr("\"-\": not a channel data file: it has 100 bytes"));
}

// Opening a FIFO to read normally blocks until a writer comes, and none does here. A command that
// just opened it would hang until the guard time ran out.
TEST_F(CliFileSafetyTest, AFifoAsInputIsRefusedInsteadOfWaitedFor) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // The first entry spells out its type so that the compiler can deduce the element type of the
    // whole list.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"show", "fifo"},
                                                 {"set", "fifo", "--channel", "1", "--tx", "36.5"},
                                                 {"export-raw", "fifo", "-o", "out.bin"},
                                                 {"import-raw", "fifo", "-o", "out.dat"},
                                                 {"print", "fifo", "--pdf", "out.pdf"},
                                                 {"write", "--port", "/dev/null", "fifo"},
                                                 {"import-csv", "fifo", "-o", "out.dat"},
                                                 {"import-json", "fifo", "-o", "out.dat"},
                                                 {"export-csv", "fifo", "-o", "out.csv"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 1) << args[0];
        EXPECT_THAT(r.err, HasSubstr("fifo\": cannot read it: it is a FIFO, not a file")) << args[0];
    }
    // A refused input must not leave an output behind, not even an empty one.
    EXPECT_FALSE(fs::exists(path("out.bin")) || fs::exists(path("out.dat")) || fs::exists(path("out.pdf")) ||
                 fs::exists(path("out.csv")));
}

// The other direction blocks too: opening a FIFO to write waits for a reader. The trace is checked
// before read makes its output file, as the last expectation shows.
TEST_F(CliFileSafetyTest, ATraceIntoAFifoNobodyReadsIsRefusedInsteadOfWaitedFor) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"read", "--port", "/dev/null", "-o", "out.dat", "--trace", "fifo"},
          {"write", "--port", "/dev/null", "radio.dat", "--trace", "fifo"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 1) << args[0];
        EXPECT_THAT(r.err, HasSubstr("the trace file cannot be written: \"fifo\"")) << args[0];
    }
    EXPECT_FALSE(fs::exists(path("out.dat")));
}

TEST_F(CliFileSafetyTest, WithoutAHomeAWriteNeedsNoBackupAndNothingLandsBesideTheProgram) {
    // shell() sets HOME and XDG_CONFIG_HOME, so "env -u" has to take them away again for this one
    // command, along with an inherited XDG_DATA_HOME.
    const CliRun r =
        shell("env -u HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME \"$CLI\" write --force --port /dev/null radio.dat");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr("neither HOME nor XDG_DATA_HOME is set; give --no-backup"));
    EXPECT_FALSE(fs::exists(fs::path(LOWBAND_BIN_DIR) / "backups"));
    const CliRun unbacked = shell("env -u HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME \"$CLI\" write "
                                  "--force --no-backup --port /dev/null radio.dat");
    // The exit code is not checked here. What counts is that the missing backup folder is no
    // longer the complaint.
    EXPECT_THAT(unbacked.err, ::testing::Not(HasSubstr("--no-backup"))) << "it goes on to the port";
}

TEST_F(CliFileSafetyTest, OutputThroughALinkReachesItsTargetAndTheLinkStays) {
    fs::create_directory(path("real"));
    const struct {
        std::vector<std::string> args;
        const char* link;
    } cases[] = {
        {{"export-raw", "radio.dat", "-o", "raw-link"}, "raw-link"},
        {{"import-raw", "dump.bin", "-o", "dat-link"}, "dat-link"},
        {{"print", "radio.dat", "--pdf", "pdf-link", "--dpi", "72"}, "pdf-link"},
        {{"export-csv", "radio.dat", "-o", "csv-link"}, "csv-link"},
    };
    for (const auto& c : cases) {
        // A relative link target is resolved from the folder of the link. The target does not
        // exist yet, so the command has to create it through a dangling link.
        fs::create_symlink(fs::path("real") / c.link, path(c.link));
        const CliRun r = run(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // is_symlink looks at the link itself. Saving by renaming a new file over the given path
        // would have turned the link into a regular file.
        EXPECT_TRUE(fs::is_symlink(path(c.link))) << c.link;
        EXPECT_TRUE(fs::is_regular_file(path("real") / c.link)) << c.link;
    }
    EXPECT_EQ(readFile("real/raw-link"), readFile("dump.bin"));
    EXPECT_EQ(readFile("real/dat-link"), readFile("radio.dat"));

    // set reads and writes through the link.
    fs::copy_file(path("radio.dat"), path("real/set.dat"));
    fs::create_symlink("real/set.dat", path("set-link"));
    ASSERT_EQ(run({"set", "set-link", "--channel", "1", "--tx", "36.5"}).exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(path("set-link")));
    EXPECT_NE(readFile("real/set.dat"), readFile("radio.dat"));
}

TEST_F(CliFileSafetyTest, ADeviceOrAFifoAsOutputIsWrittenNotReplaced) {
    // A link stands in for the device, so that an output replaced instead of written would show as
    // a lost link.
    fs::create_symlink("/dev/null", path("null"));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export-raw", "radio.dat", "-o", "null"},
          {"import-raw", "dump.bin", "-o", "null"},
          {"print", "radio.dat", "--pdf", "null", "--dpi", "72"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 0) << args[0] << r.err;
    }
    struct stat node {};
    ASSERT_EQ(::stat("/dev/null", &node), 0);
    // With enough rights, a rename through the link could put a plain file in place of the device.
    // It must still be a character device.
    EXPECT_TRUE(S_ISCHR(node.st_mode));
    EXPECT_TRUE(fs::is_symlink(path("null")));

    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    // The reader is there before the writer comes (a reader started beside it may come too late).
    const int reader = ::open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    // Opened with O_NONBLOCK, the reading end does not wait for a writer. Nothing is read until
    // run() has returned, so the whole dump has to fit into the pipe's buffer.
    ASSERT_GE(reader, 0);
    const CliRun piped = run({"export-raw", "radio.dat", "-o", "fifo"});
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    std::string got;
    char chunk[4096];
    // The loop ends when read gives 0: the writer has closed its end and the buffer is empty.
    for (ssize_t n; (n = ::read(reader, chunk, sizeof chunk)) > 0;) {
        got.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(reader);
    EXPECT_EQ(got, readFile("dump.bin"));
    EXPECT_TRUE(fs::is_fifo(path("fifo")));

    // Nobody reads it: refused at once.
    const CliRun unread = run({"export-raw", "radio.dat", "-o", "fifo"});
    // The reader was closed above, so this second export finds the same FIFO with nobody at the
    // other end.
    EXPECT_EQ(unread.exitCode, 1);
    EXPECT_THAT(unread.err, HasSubstr("no program reads from this FIFO"));
}

TEST_F(CliFileSafetyTest, AFolderAsOutputIsRefusedWithAMessage) {
    fs::create_directory(path("folder"));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export-raw", "radio.dat", "-o", "folder"},
          {"import-raw", "dump.bin", "-o", "folder"},
          {"print", "radio.dat", "--pdf", "folder", "--dpi", "72"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 1) << args[0];
        EXPECT_THAT(r.err, HasSubstr("folder\": cannot write it: it is a folder, not a file")) << args[0];
    }
    // No temporary file may be left inside the folder either.
    EXPECT_TRUE(fs::is_empty(path("folder")));
}

// The shell ignores XFSZ and the program inherits that. Otherwise the signal would end the program
// at the limit, before it could report the failed write.
TEST_F(CliFileSafetyTest, APrintoutOnAFullDiskKeepsTheOldPdfAndFails) {
    ASSERT_EQ(run({"print", "radio.dat", "--pdf", "old.pdf", "--dpi", "72"}).exitCode, 0);
    const std::string old = readFile("old.pdf");
    // Shows that such a printout is larger than the limit set below, 8 blocks of 512 bytes or
    // 4096. A smaller one could be written whole and prove nothing.
    ASSERT_GT(old.size(), 4096u);
    // Writes beyond 4 KB fail with EFBIG, as they would on a full disk.
    const CliRun r = shell("ulimit -f 8; trap '' XFSZ; \"$CLI\" print radio.dat --pdf old.pdf --dpi 600");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr("the PDF was not written whole"));
    EXPECT_EQ(readFile("old.pdf"), old);
    // The complete list of names also rules out a half-written temporary file.
    EXPECT_THAT(testing::fileNames(folder.path()),
                ::testing::UnorderedElementsAre("dump.bin", "radio.dat", "old.pdf"));
}

TEST_F(CliFileSafetyTest, TheLongestLegalNamesCanBeSaved) {
    // 255 bytes is the usual limit for one name on Linux file systems. A temporary file named by
    // adding a suffix to this name would be too long to create.
    const std::string name(255, 'n');
    // The order matters, as all four commands use the same name: import-raw replaces the raw dump
    // with a channel data file, which set then needs as its input.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export-raw", "radio.dat", "-o", name},
          {"import-raw", "dump.bin", "-o", name},
          {"set", name, "--channel", "1", "--tx", "36.5"},
          {"print", "radio.dat", "--pdf", name, "--dpi", "72"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 0) << args[0] << ": " << r.err;
    }
}

TEST_F(CliFileSafetyTest, APortNameWithANulByteIsRefusedWithAMessage) {
    fs::create_directories(path("lowband"));
    // The s suffix keeps the bytes after the zero. As a plain C string the text would end at
    // "/dev/ttyS", which looks like an ordinary name.
    writeFile("lowband/setup.ini", "[ports]\nCOM1=/dev/ttyS\0X\n"s);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"read", "--port", "COM1", "-o", "out.dat"},
          {"write", "--force", "--port", "COM1", "radio.dat"},
          {"align", "--port", "COM1", "--item", "0", "--show"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 1) << args[0] << ": " << r.err;
        // The message shows the zero byte as the four characters \x00, and the next check makes
        // sure that no real one reaches the terminal.
        EXPECT_THAT(r.err, HasSubstr("\"/dev/ttyS\\x00X\" is no device name")) << args[0];
        EXPECT_EQ(r.err.find('\0'), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(path("out.dat")));
}

TEST_F(CliFileSafetyTest, AnOutputThatIsAnInputIsRefusedBeforeAnythingIsTouched) {
    ASSERT_EQ(run({"export-csv", "radio.dat", "-o", "list.csv"}).exitCode, 0);
    ASSERT_EQ(run({"show", "radio.dat", "--json"}).exitCode, 0);
    writeFile("list.json", run({"show", "radio.dat", "--json"}).out);
    fs::create_symlink("radio.dat", path("alias.dat"));
    // A hard link has a path of its own and no target to follow, so comparing resolved paths would
    // miss it. Only the identity of the file tells that both names mean the same data.
    fs::create_hard_link(path("dump.bin"), path("hard.bin"));
    const std::string dataBefore = readFile("radio.dat");
    const std::string dumpBefore = readFile("dump.bin");
    const std::string csvBefore = readFile("list.csv");
    const std::string jsonBefore = readFile("list.json");
    // The pairs cover the same name, a "./" prefix, a symbolic link on either side and a hard
    // link. In the read row both paths are outputs and new.dat does not exist yet, so the match
    // cannot depend on an existing file.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export-csv", "radio.dat", "-o", "radio.dat"},
          {"export-raw", "radio.dat", "-o", "./alias.dat"},
          {"print", "alias.dat", "--pdf", "radio.dat"},
          {"import-csv", "list.csv", "-o", "list.csv"},
          {"import-csv", "list.csv", "--base", "radio.dat", "-o", "alias.dat"},
          {"import-json", "list.json", "-o", "list.json"},
          {"import-raw", "dump.bin", "-o", "hard.bin"},
          {"read", "--port", "/dev/null", "-o", "new.dat", "--trace", "./new.dat"},
          {"write", "--port", "/dev/null", "radio.dat", "--trace", "alias.dat"}}) {
        const CliRun r = run(args);
        // These are refused with exit code 2, unlike the unreadable inputs and unwritable outputs
        // in the other tests, which give 1.
        EXPECT_EQ(r.exitCode, 2) << args[0] << ": " << r.err;
        EXPECT_THAT(r.err, HasSubstr("is the same file as")) << args[0];
    }
    EXPECT_EQ(readFile("radio.dat"), dataBefore);
    EXPECT_EQ(readFile("dump.bin"), dumpBefore);
    EXPECT_EQ(readFile("list.csv"), csvBefore);
    EXPECT_EQ(readFile("list.json"), jsonBefore);
    EXPECT_FALSE(fs::exists(path("new.dat")));
    // Editing in place stays what set does.
    EXPECT_EQ(run({"set", "alias.dat", "--channel", "1", "--tx", "36.5"}).exitCode, 0);
}

TEST_F(CliFileSafetyTest, ALongerChannelDataFileIsReadButNeverCutBySet) {
    // radio.dat has 1032 bytes and 1 << 20 adds 1048576, which makes the 1049608 bytes named in
    // the message below.
    std::string big = readFile("radio.dat") + std::string(1 << 20, 'x');
    writeFile("big.dat", big);
    const CliRun shown = run({"show", "big.dat"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    // show ignores what follows the channel data, so both files give the same output.
    EXPECT_EQ(shown.out, run({"show", "radio.dat"}).out);
    const CliRun edited = run({"set", "big.dat", "--channel", "1", "--tx", "36.5"});
    // Saving the edit would drop the extra bytes, so set must refuse and leave the file as it is.
    EXPECT_EQ(edited.exitCode, 1);
    EXPECT_THAT(edited.err, HasSubstr("\"big.dat\" left as it was: it has 1049608 bytes"));
    EXPECT_EQ(readFile("big.dat"), big);
}

TEST_F(CliFileSafetyTest, StandardOutputThatCannotBeWrittenFailsTheCommand) {
    // Writing to /dev/full fails with "no space left", and ">&-" starts the program with standard
    // output closed. Short output may sit in a buffer until the end, so success can only be
    // reported after the flush has worked.
    for (const char* script :
         {"\"$CLI\" show radio.dat > /dev/full", "\"$CLI\" show radio.dat --json > /dev/full",
          "\"$CLI\" diff radio.dat radio.dat > /dev/full", "\"$CLI\" ports > /dev/full",
          "\"$CLI\" --help > /dev/full", "\"$CLI\" show --help > /dev/full", "\"$CLI\" show radio.dat >&-"}) {
        const CliRun r = shell(script);
        EXPECT_EQ(r.exitCode, 1) << script << ": " << r.err;
        EXPECT_THAT(r.err, HasSubstr("cannot write to standard output")) << script;
    }
}

} // namespace
} // namespace lowband
