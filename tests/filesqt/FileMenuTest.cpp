// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/DesktopApplication.h"
#include "app/qt/MainWindow.h"
#include "files/ChannelDataFile.h"
#include "files/PrintLayout.h"
#include "files/qt/FileMenuController.h"
#include "files/qt/PrinterCanvas.h"
#include "files_print/RecordingCanvas.h"
#include "filesqt/ScriptedFileDialogs.h"
#include "radio/ImageTransfer.h"
#include "support/ChannelRow.h"
#include "support/ScriptedPrompts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <sys/resource.h>
#include <vector>

namespace lowband {
namespace {

using Bytes = std::vector<char>;

// Tests the open, save, print and PDF export commands through a complete desktop application
// working in a temporary folder. Scripted dialogs supply the paths, scripted prompts supply the
// answers and record each box, and a RecordingCanvas takes the place of the printer. Tests trigger
// the window's actions and then compare the file bytes, the radio image, the screen model and the
// recorded boxes. Failures get as much attention as successes: a refused save, a damaged file or a
// broken print job has to show the right box and leave the earlier file or document as it was.
Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    // The stream is closed when the function returns, so the bytes are in the file before a test
    // opens it.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The box for a file the system refused: an error under the window's caption,
// as every box has, that names the file.
void expectFileError(const Prompt& box, const std::string& path, const std::string& caption) {
    EXPECT_EQ(box.kind, PromptKind::Error);
    EXPECT_EQ(box.title, caption);
    EXPECT_NE(box.text.find(path), std::string::npos) << box.text;
}

Bytes fileBytesOf(const RadioImage& image) {
    // Encodes the image with the same ChannelDataFile code for comparison with a saved file, and
    // converts the bytes to char to match what readBytes returns.
    const auto encoded = ChannelDataFile::encode(image);
    return Bytes(encoded.begin(), encoded.end());
}

class FileMenu : public ::testing::Test {
protected:
    FileMenu() {
        auto scripted = std::make_unique<ScriptedFileDialogs>();
        // Taken before the move, because afterwards the file menu owns the dialogs and the tests
        // need this pointer to script them.
        dialogs = scripted.get();
        program.fileMenu().useDialogs(std::move(scripted));
        // Each test starts with a recording canvas, so a print command reaches no real printer
        // unless the test installs another canvas.
        useCanvas(std::make_unique<RecordingCanvas>());
    }

    // Needs no fixture object because it is called while the program member is being built, after
    // the temporary folder exists.
    static AppLocations locations(const QTemporaryDir& dir) {
        AppLocations where;
        where.settingsFile = std::filesystem::path(dir.path().toStdString()) / "setup.ini";
        where.languageDirs = {LOWBAND_BIN_DIR};
        return where;
    }

    void useCanvas(std::unique_ptr<PrintCanvas> canvas) { program.fileMenu().usePrinter(std::move(canvas)); }

    QAction* action(const char* name) {
        // Looks the action up by its object name. A missing one becomes an exception with that
        // name in place of a null pointer in the caller.
        auto* found = form.findChild<QAction*>(name);
        if (found == nullptr) {
            throw std::runtime_error(std::string("the main window has no action ") + name);
        }
        return found;
    }

    // The tool bar's button of an action.
    QToolButton* toolButton(const char* actionName) {
        QAction* command = action(actionName);
        // Compares the action itself, not the button's text or icon, so a button that carries a
        // different action is not accepted.
        for (auto* button : form.findChild<QToolBar*>("toolBar")->findChildren<QToolButton*>()) {
            if (button->defaultAction() == command) {
                return button;
            }
        }
        throw std::runtime_error(std::string("the tool bar has no button for ") + actionName);
    }

    std::string pathIn(const char* name) const { return dir.filePath(name).toStdString(); }

    // Sixteen channels on the screen, and bytes in the areas the screen does
    // not show (a test frequency, an unused block, the alignment values).
    void showSixteenChannels() {
        ScreenModel screen;
        const char* const tones[] = {"OFF", "67.0", "D023N", "D754I", "250.3", "88.5"};
        for (int row = 1; row < ChannelTable::kRows; ++row) {
            // Gives each row its own frequency inside band M1: row 1 becomes 35.12500, row 5
            // becomes 36.02500 and row 16 becomes 38.12500.
            const std::string frequency =
                "3" + std::to_string(5 + row / 5) + "." + std::to_string(row % 5) + "2500";
            // The tones are taken in turn, with the transmit tone two places ahead: row 1 has 67.0
            // and D754I. Odd rows have the busy lock and multiples of three the shift, so
            // exchanged columns or rows would show.
            testing::setChannelRow(screen.table, row,
                                   {frequency, frequency, tones[row % 6], tones[(row + 2) % 6],
                                    row % 2 ? "YES" : "NO", row % 3 ? "NO" : "YES"});
        }
        screen.settings.squelch = 7;
        buildImage(screen, form.image());
        // Written straight into the image after it is built, since the screen model has no field
        // to carry these bytes.
        form.image()[8 * 40 + 2] = 0x42;
        form.image()[8 * 100 + 5] = 0x99;
        for (std::size_t a = RadioImage::kAlignmentAddress; a < RadioImage::kSize; ++a) {
            // The cast keeps the low eight bits of the address, so neighbouring bytes differ and a
            // shifted or zeroed area would be noticed.
            form.image()[a] = static_cast<std::uint8_t>(a);
        }
        form.showImage();
    }

    QTemporaryDir dir;
    testing::ScriptedPrompts prompts = testing::ScriptedPrompts::scriptingQuestionsOnly();
    // Declared after the folder and the prompts it is built from, so it is destroyed before them.
    // The window reference must come after it.
    DesktopApplication program{prompts, LanguageSetup(locations(dir), "en_US.UTF-8")};
    MainWindow& form = program.window();
    ScriptedFileDialogs* dialogs = nullptr;
};

TEST_F(FileMenu, SaveOnAnEmptyTableShowsMsgIsemptyAndOpensNoDialog) {
    // The start-up image holds band M1's test frequencies; they do not count.
    action("saveAction")->trigger();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgIsempty"});
    EXPECT_EQ(prompts.asked.front().kind, PromptKind::Error);
    EXPECT_EQ(prompts.asked.front().title, form.caption());
    EXPECT_EQ(dialogs->saveCalls, 0);
}

TEST_F(FileMenu, TheShortcutsAndToolButtonsRunTheCommands) {
    form.show();
    QApplication::setActiveWindow(&form);
    // Qt delivers shortcuts to the active window, so the key presses have to wait until the window
    // is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    prompts.answers = {PromptAnswer::No, PromptAnswer::Cancel};
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    // Save finds an empty table and Print asks its question, while Open on an unmodified document
    // asks nothing. That leaves two boxes for three commands.
    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgIsempty", "PrintSure"}));

    // Clears the record and restores the answers, so the buttons have to produce the same two
    // boxes by themselves.
    prompts.asked.clear();
    prompts.answers = {PromptAnswer::No, PromptAnswer::Cancel};
    for (QToolButton* button :
         {toolButton("saveAction"), toolButton("openAction"), toolButton("printAction")}) {
        button->click();
    }
    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgIsempty", "PrintSure"}));
}

TEST_F(FileMenu, SaveThenOpenRestoresEveryImageByteAsBuilt) {
    showSixteenChannels();
    const RadioImage shown = form.image();
    const ScreenModel screenShown = form.screen();
    dialogs->path = pathIn("all.dat");
    action("saveAction")->trigger();
    EXPECT_TRUE(prompts.asked.empty()) << prompts.asked.front().text;
    EXPECT_EQ(dialogs->lastRequest.filterLabel + " " + dialogs->lastRequest.filterPattern, "hex *.dat");
    const RadioImage built = form.image();
    EXPECT_EQ(built, shown); // showing and building an image the tool built changes nothing
    EXPECT_EQ(readBytes(pathIn("all.dat")), fileBytesOf(built));

    form.newChannels(); // New: table and image reset
    // Without this check the comparison after opening could pass on an image that had never been
    // reset.
    ASSERT_NE(form.image(), built);
    action("openAction")->trigger();
    EXPECT_TRUE(prompts.asked.empty()) << "nothing to ask of a saved document";
    EXPECT_EQ(form.image(), built);
    EXPECT_EQ(form.screen().table, screenShown.table);
    EXPECT_EQ(form.screen().settings.squelch, 7);
    // Row 16 has 5 + 16 / 5 = 8 and 16 % 5 = 1, which gives 38.12500. Reading it from the grid's
    // model shows that the visible table was refreshed too.
    EXPECT_EQ(form.findChild<QAbstractItemView*>("channelGrid")->model()->index(16, 1).data().toString(),
              "38.12500");
}

TEST_F(FileMenu, ANameTypedWithoutExtensionIsSavedWithDat) {
    showSixteenChannels();
    dialogs->path = pathIn("channels");
    action("saveAction")->trigger();
    EXPECT_EQ(readBytes(pathIn("channels.dat")).size(), kDataFileSize);
    // The extension is part of the one file written: no second file may exist under the typed
    // name.
    EXPECT_FALSE(std::filesystem::exists(pathIn("channels")));
}

TEST_F(FileMenu, CancelInTheSaveDialogWritesNothing) {
    showSixteenChannels();
    dialogs->path.reset();
    action("saveAction")->trigger();
    // One call shows that the dialog did open, so the missing file is due to the cancel and not to
    // an earlier refusal.
    EXPECT_EQ(dialogs->saveCalls, 1);
    EXPECT_TRUE(prompts.asked.empty());
    for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString())) {
        EXPECT_EQ(entry.path().filename(), "setup.ini"); // nothing else was written
    }
}

TEST_F(FileMenu, ASaveTheSystemRefusesShowsItsErrorWithTheFileName) {
    showSixteenChannels();
    dialogs->path = pathIn("no-such-folder/all.dat");
    action("saveAction")->trigger();
    ASSERT_EQ(prompts.asked.size(), 1u);
    const Prompt& box = prompts.asked.front();
    expectFileError(box, pathIn("no-such-folder/all.dat"), form.caption());
    // This is the system's own text for a missing folder, so the box has to pass on the cause as
    // well as the path.
    EXPECT_NE(box.text.find("No such file or directory"), std::string::npos) << box.text;
}

// Files may grow to `bytes` while it lives: a write past that fails (EFBIG),
// even for root, the way a full disk fails it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. Ignoring it first lets the write return an error
        // that the program can handle.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Lowers the soft limit alone. The hard limit stays as it was, so the destructor can raise
        // the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is restored before the signal handler, so the default action is never back in
        // force while the low limit still holds.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

TEST_F(FileMenu, ASaveThatFailsPartWayKeepsTheOldFile) {
    showSixteenChannels();
    dialogs->path = pathIn("all.dat");
    action("saveAction")->trigger();
    const Bytes old = readBytes(pathIn("all.dat"));
    ASSERT_EQ(old.size(), kDataFileSize);

    // Changes the document, so a second save that did reach the file would leave bytes different
    // from the first.
    form.image()[8 * 2] = 0x10; // channel 1 elsewhere
    form.showImage();
    {
        // The limit holds for the whole process, so it lives for this one save and ends before the
        // checks. The image reaches past byte 805, so 512 bytes stop the write part way.
        const FileSizeLimit limit(512);
        action("saveAction")->trigger();
    }
    ASSERT_EQ(prompts.asked.size(), 1u);
    expectFileError(prompts.asked.front(), pathIn("all.dat"), form.caption());
    EXPECT_EQ(readBytes(pathIn("all.dat")), old);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString())) {
        const auto name = entry.path().filename();
        // The folder may hold the settings and the old file. Any other name would be a remnant of
        // the failed save.
        EXPECT_TRUE(name == "setup.ini" || name == "all.dat") << name; // no temporary left behind
    }
}

TEST_F(FileMenu, OpeningAMissingFileShowsTheSystemErrorAndChangesNothing) {
    showSixteenChannels();
    const RadioImage before = form.image();
    prompts.answers = {PromptAnswer::Yes};
    dialogs->path = pathIn("gone.dat");
    action("openAction")->trigger();
    // The document shown is unmodified, so no question comes first and the error is the single
    // box.
    ASSERT_EQ(prompts.asked.size(), 1u);
    expectFileError(prompts.asked.back(), pathIn("gone.dat"), form.caption());
    EXPECT_EQ(form.image(), before);
}

struct BadFileCase {
    const char* name;
    // Takes the good file's bytes by value, so a case can alter its own copy and return it.
    Bytes (*damage)(Bytes good);
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

// FileMenu is a plain fixture, so the parameter interface is added beside it to give the test both
// the window and the cases.
class FileMenuBadFile : public FileMenu, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(FileMenuBadFile, IsRefusedWithMsgOpenReadErrorLeavingImageAndScreen) {
    // A file of other channels, damaged; then the screen gets channels of its own.
    showSixteenChannels();
    form.image()[8 * 2] = 0x00; // channel 1 receives elsewhere in the file
    // The damage is done to a correctly encoded file, so the defect of the case is what separates
    // it from one that opens.
    writeBytes(pathIn("bad.dat"), GetParam().damage(fileBytesOf(form.image())));
    prompts.answers = {PromptAnswer::Yes};
    form.newChannels();
    showSixteenChannels();
    // Copies taken after the window is filled again. They are the state that the refused open must
    // leave untouched.
    const RadioImage image = form.image();
    const ScreenModel screen = form.screen();

    prompts.asked.clear();
    prompts.answers = {PromptAnswer::Yes};
    dialogs->path = pathIn("bad.dat");
    action("openAction")->trigger();
    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"MsgOpenReadError"}));
    EXPECT_EQ(prompts.asked.back().kind, PromptKind::Error);
    EXPECT_EQ(prompts.asked.back().title, form.caption());
    EXPECT_EQ(form.image(), image);
    EXPECT_EQ(form.screen(), screen);
}

INSTANTIATE_TEST_SUITE_P(Files, FileMenuBadFile,
                         ::testing::Values(BadFileCase{"ShortBy1Byte",
                                                       [](Bytes b) {
                                                           b.pop_back();
                                                           return b;
                                                       }},
                                           BadFileCase{"OneTagByteChanged",
                                                       [](Bytes b) {
                                                           // Flips one bit in the fourth byte after the image.
                                                           // The length stays right, so the file has to be
                                                           // refused for its content and not for its size.
                                                           b[RadioImage::kSize + 3] ^= 0x20;
                                                           return b;
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileMenu, CancelToPrintSureStartsNoJob) {
    auto canvas = std::make_unique<RecordingCanvas>();
    // Kept because the file menu owns the canvas after the move, and the test reads its record
    // later.
    RecordingCanvas* printer = canvas.get();
    useCanvas(std::move(canvas));
    prompts.answers = {PromptAnswer::Cancel};
    action("printAction")->trigger();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"PrintSure"});
    EXPECT_EQ(prompts.asked.front().kind, PromptKind::QuestionOkCancel);
    // Not even a begin is recorded: the question comes before any contact with the printer.
    EXPECT_TRUE(printer->calls.empty());
}

TEST_F(FileMenu, PrintDrawsTheScreenAsTheWindowDisplaysIt) {
    auto canvas = std::make_unique<RecordingCanvas>();
    RecordingCanvas* printer = canvas.get();
    useCanvas(std::move(canvas));
    showSixteenChannels();
    prompts.answers = {PromptAnswer::Ok};
    action("printAction")->trigger();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"PrintSure"});
    ASSERT_FALSE(printer->drawn.empty());
    EXPECT_EQ(printer->calls.back(), RecordingCanvas::Call::End);

    // The window's lists and grid show what the screen model holds in the
    // window's language: the same page as printed from a file.
    const auto* date = std::get_if<PrintText>(&printer->drawn.back());
    ASSERT_NE(date, nullptr);
    EXPECT_FALSE(date->text.empty());
    // The print time comes from the clock, so the test takes it from the last text drawn and puts
    // it into the expected content. The date's value is therefore not checked, apart from not
    // being empty.
    const PrintContent expected = PrintContent::fromScreen(form.screen(), form.texts(), date->text);
    EXPECT_EQ(printer->drawn, PrintLayout(*printer->page).operations(expected));
    EXPECT_EQ(std::get<PrintText>(printer->drawn.front()).text, "PGM(M1:35-38.9875 MHz)");
}

TEST_F(FileMenu, ExportPdfWritesThePrintedPagesIntoAFile) {
    showSixteenChannels();
    dialogs->path = pathIn("list");
    action("exportPdf")->trigger();
    EXPECT_TRUE(prompts.asked.empty()) << prompts.asked.front().detail;
    EXPECT_EQ(dialogs->lastRequest.filterPattern, "*.pdf");
    const Bytes bytes = readBytes(pathIn("list.pdf"));
    const std::string pdf(bytes.begin(), bytes.end());
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    EXPECT_NE(pdf.find("\ntrailer"), std::string::npos) << "a complete file, with its trailer";
    // Starts searching eight bytes before the end, so the marker has to close the file. An %%EOF
    // further up does not count.
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
    EXPECT_NE(pdf.find("/FontFile"), std::string::npos) << "the page's texts were drawn";
}

TEST_F(FileMenu, APdfThatCannotBeWrittenShowsMsgPdfErrorNamingTheFile) {
    dialogs->path = pathIn("missing-folder/list.pdf");
    action("exportPdf")->trigger();
    ASSERT_EQ(prompts.keys(), std::vector<std::string>{"MsgPdfError"});
    EXPECT_EQ(prompts.asked.front().kind, PromptKind::Error);
    EXPECT_NE(prompts.asked.front().detail.find(pathIn("missing-folder/list.pdf")), std::string::npos)
        << prompts.asked.front().detail;
    // The failed export must not create the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(pathIn("missing-folder")));
}

TEST_F(FileMenu, WithoutADefaultPrinterPrintShowsMsgNoPrinter) {
    // A default-constructed QPrinterInfo describes no printer, which gives the same state as a
    // system without a default one.
    useCanvas(std::make_unique<PrinterCanvas>(PrinterCanvas::printerFor(QPrinterInfo(), form.texts())));
    prompts.answers = {PromptAnswer::Ok};
    action("printAction")->trigger();
    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"PrintSure", "MsgNoPrinter"}));
    EXPECT_EQ(prompts.asked.back().kind, PromptKind::Error);
    EXPECT_EQ(prompts.asked.back().title, form.caption());
    EXPECT_FALSE(prompts.asked.back().detail.empty());
}

TEST_F(FileMenu, APrinterFailingPartWayAbortsTheJobAndShowsMsgNoPrinter) {
    auto canvas = std::make_unique<RecordingCanvas>();
    // Operations 0 to 19 are drawn and the 21st call fails, so the job has begun and pages are
    // under way when it breaks.
    canvas->failingDraw = 20;
    RecordingCanvas* printer = canvas.get();
    useCanvas(std::move(canvas));
    prompts.answers = {PromptAnswer::Ok};
    action("printAction")->trigger();
    EXPECT_EQ(prompts.keys(), (std::vector<std::string>{"PrintSure", "MsgNoPrinter"}));
    // The last call has to be the abort, with no end recorded, so the partial job is dropped and
    // not sent as if complete.
    EXPECT_EQ(printer->calls.back(), RecordingCanvas::Call::Abort);
    EXPECT_EQ(printer->count(RecordingCanvas::Call::End), 0);
}

} // namespace
} // namespace lowband
