#include "files/ChannelDataFile.h"
#include "radio/ImageTransfer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace lowband {
namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// lowband-cli print in `folder`; its exit status, with its messages in `err`.
int runPrint(const std::filesystem::path& folder, const std::string& args, std::string& err) {
    const std::filesystem::path errFile = folder / "err.txt";
    const std::string command = "cd '" + folder.string() + "' && '" + LOWBAND_BIN_DIR +
                                "/lowband-cli' print " + args + " >/dev/null 2>'" + errFile.string() + "'";
    const int status = std::system(command.c_str());
    err = readText(errFile);
    std::filesystem::remove(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PrintCommandTest : public ::testing::Test {
protected:
    PrintCommandTest() {
        ScreenModel screen;
        for (int row = 1; row < ChannelTable::kRows; ++row) {
            screen.table.setCell(ChannelTable::kRx, row, "36.50000");
            screen.table.setCell(ChannelTable::kTx, row, "36.50000");
            screen.table.setCell(ChannelTable::kRxTone, row, "67.0");
            screen.table.setCell(ChannelTable::kTxTone, row, "OFF");
            screen.table.setCell(ChannelTable::kBusy, row, "NO");
            screen.table.setCell(ChannelTable::kShift, row, "NO");
        }
        RadioImage image;
        BuildImage(screen, image);
        ChannelDataFile::save(folder / "all.dat", image);
    }

    // What the folder holds besides the channel file.
    std::vector<std::string> outputs() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename() != "all.dat") {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    QTemporaryDir dir;
    std::filesystem::path folder = dir.path().toStdString();
    std::string err;
};

TEST_F(PrintCommandTest, WritesThePdfAndNothingElse) {
    EXPECT_EQ(runPrint(folder, "all.dat --pdf list.pdf --dpi 300", err), 0) << err;
    EXPECT_EQ(readText(folder / "list.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(outputs(), std::vector<std::string>{"list.pdf"});
}

TEST_F(PrintCommandTest, AFileThatIsNoChannelDataFileLeavesAnExistingPdfAlone) {
    std::ofstream(folder / "list.pdf") << "the old printout";
    std::ofstream(folder / "other.dat") << std::string(1032, 'x');
    EXPECT_EQ(runPrint(folder, "other.dat --pdf list.pdf", err), 1);
    EXPECT_NE(err.find("other.dat"), std::string::npos) << err;
    EXPECT_EQ(readText(folder / "list.pdf"), "the old printout");
}

struct UsageCase {
    const char* name;
    const char* args;
    const char* message;
};

class PrintCommandUsage : public PrintCommandTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(PrintCommandUsage, IsRefusedWithExitStatus2AndWritesNothing) {
    EXPECT_EQ(runPrint(folder, GetParam().args, err), 2);
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
    EXPECT_TRUE(outputs().empty());
}

INSTANTIATE_TEST_SUITE_P(CommandLines, PrintCommandUsage,
                         ::testing::Values(UsageCase{"NoPdf", "all.dat", "usage: lowband-cli print"},
                                           UsageCase{"NoFile", "--pdf list.pdf", "usage: lowband-cli print"},
                                           UsageCase{"DpiTooLow", "all.dat --pdf list.pdf --dpi 20",
                                                     "--dpi wants a whole number"},
                                           UsageCase{"DpiNotANumber", "all.dat --pdf list.pdf --dpi 6OO",
                                                     "--dpi wants a whole number"},
                                           UsageCase{"UnknownOption", "all.dat --pdf list.pdf --paper A4",
                                                     "unexpected \"--paper\""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lowband
