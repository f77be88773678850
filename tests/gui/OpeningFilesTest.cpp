// SPDX-License-Identifier: GPL-3.0-or-later
// Files that reach the main window outside the Open dialog: the one named on
// the command line, and one dropped on the window.
#include "MainWindowFixture.h"

#include "files/ChannelDataFile.h"
#include "radio/ImageTransfer.h"
#include "support/ChannelRow.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace lowband {
namespace {

// Brings channel files to the window by openAtStartUp() or by a drop, then checks the document,
// title, modified state and boxes. The helpers save a real file in the fixture's folder and send
// drag and drop events straight to the window. A test must call open() before it uses the drag
// helpers or expectUntitledAndEmpty(), as these work on form. A file that cannot be used leaves
// the window untitled and empty, and unsaved changes are asked about before they are replaced.
class OpeningFilesTest : public MainWindowFixture {
protected:
    std::string path(const char* name) const { return (dir_.path() / name).string(); }

    // A channel data file with one programmed channel.
    RadioImage saveChannelFile(const char* name) const {
        ScreenModel screen;
        testing::setChannelRow(screen.table, 2, {"37.50000", "37.50000", "67.0", "OFF", "NO", "NO"});
        RadioImage image;
        clearImage(image, 0);
        buildImage(screen, image);
        ChannelDataFile::save(path(name), image);
        // Returned from memory, not read back, so comparing it with the window's image tests the
        // loading as well.
        return image;
    }

    void expectUntitledAndEmpty() const {
        // Relies on the English settings from SetUp: under Chinese the title starts with another
        // word.
        EXPECT_TRUE(form->windowTitle().startsWith("Untitled")) << form->windowTitle().toStdString();
        EXPECT_FALSE(form->isWindowModified());
        EXPECT_TRUE(form->channelTableEmpty());
    }

    // Drags files onto the window: whether it would take them.
    bool dragEnter(const QMimeData& data) {
        // The event holds only a pointer to data. sendEvent delivers before it returns, so a local
        // QMimeData in the caller lives long enough.
        QDragEnterEvent event(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts out ignored, so a true result can only mean that the window accepted it.
        event.ignore();
        QApplication::sendEvent(form, &event);
        return event.isAccepted();
    }
    bool dragEnter(const QList<QUrl>& files) {
        QMimeData data;
        data.setUrls(files);
        return dragEnter(data);
    }
    // Drags a file onto the window and lets go of it there, as a file manager does.
    void drop(const std::string& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
        // The answer is not looked at: the drop follows even when the window declined the drag, so
        // the drop itself must also leave an unsuitable file alone.
        dragEnter(data);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form, &event);
    }
};

TEST_F(OpeningFilesTest, AFileNamedAtStartUpIsTheDocument) {
    MainWindow& w = open();
    const RadioImage saved = saveChannelFile("plan.dat");
    w.openAtStartUp(path("plan.dat"));
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(w.image(), saved);
    EXPECT_EQ(cell(ChannelTable::kRx, 2), "37.50000");
    EXPECT_EQ(w.windowTitle().toStdString(), "plan.dat[*] - " + w.texts().text("Caption"));
    EXPECT_FALSE(w.isWindowModified());
    // The document keeps an absolute path, so it does not depend on the working directory later.
    EXPECT_EQ(program->document().source().file, std::filesystem::absolute(path("plan.dat")));
}

// A file named at start-up that cannot be the document, and the box that says why.
struct StartUpFailure {
    // Becomes part of the gtest name through the generator below, so it must be unique and hold
    // only letters, digits and underscores.
    const char* name;
    const char* file;
    const char* content; // nullptr: no such file
    const char* key;     // the box's text key; empty: the system's error under the application title
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const StartUpFailure& f, std::ostream* os) {
    *os << "{" << f.name << ", " << f.file << "}";
}

class StartUpFileFailure : public OpeningFilesTest, public ::testing::WithParamInterface<StartUpFailure> {};

TEST_P(StartUpFileFailure, IsToldInABoxNamingTheFileAndTheWindowStartsUntitled) {
    const StartUpFailure& failure = GetParam();
    if (failure.content != nullptr) {
        std::ofstream(path(failure.file), std::ios::binary) << failure.content;
    }
    MainWindow& w = open();
    prompts.answersByKey[failure.key] = PromptAnswer::Ok;
    w.openAtStartUp(path(failure.file));
    ASSERT_EQ(prompts.keys(), std::vector<std::string>{failure.key});
    const Prompt& box = prompts.asked.front();
    EXPECT_EQ(box.kind, PromptKind::Error);
    // Text and detail are joined because the path may stand in either of them.
    EXPECT_NE((box.text + box.detail).find(path(failure.file)), std::string::npos) << box.text << box.detail;
    expectUntitledAndEmpty();
}

INSTANTIATE_TEST_SUITE_P(Files, StartUpFileFailure,
                         ::testing::Values(StartUpFailure{"Missing", "gone.dat", nullptr, ""},
                                           StartUpFailure{"NoChannelFile", "notes.dat", "not channels",
                                                          "MsgOpenReadError"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpeningFilesTest, TheWindowTakesOneDroppedDatFileOnly) {
    open();
    EXPECT_TRUE(form->acceptDrops());
    // No such file was written, so the answer rests on the name alone. PLAN.DAT on the next line
    // shows that the case of the ending does not matter.
    EXPECT_TRUE(dragEnter({QUrl::fromLocalFile(QString::fromStdString(path("plan.dat")))}));
    EXPECT_TRUE(dragEnter({QUrl::fromLocalFile(QString::fromStdString(path("PLAN.DAT")))}));
    EXPECT_FALSE(dragEnter({QUrl::fromLocalFile(QString::fromStdString(path("plan.csv")))}));
    EXPECT_FALSE(dragEnter({QUrl::fromLocalFile(QString::fromStdString(path("a.dat"))),
                            QUrl::fromLocalFile(QString::fromStdString(path("b.dat")))}));
    // The name ends in .dat, but the URL is not a local file.
    EXPECT_FALSE(dragEnter({QUrl("https://example.org/plan.dat")}));

    drop(path("plan.csv"));
    EXPECT_TRUE(prompts.asked.empty());
    expectUntitledAndEmpty();
}

TEST_F(OpeningFilesTest, ADroppedDatFileOpensAskingFirstWhenTheDocumentIsModified) {
    MainWindow& w = open();
    const RadioImage saved = saveChannelFile("plan.dat");
    // Typed through the grid as a user would, so that it counts as an edit. The assertion below
    // stops the test if it did not, since the question about saving depends on it.
    clickCell(ChannelTable::kRx, 1);
    type("36.5");
    press(Qt::Key_Return);
    ASSERT_TRUE(w.isWindowModified());

    prompts.answersByKey["MsgSaveChanges"] = PromptAnswer::Cancel;
    drop(path("plan.dat"));
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgSaveChanges"});
    EXPECT_EQ(cell(ChannelTable::kRx, 1), "36.50000") << "Cancel keeps the document";
    EXPECT_TRUE(w.isWindowModified());

    prompts.answersByKey["MsgSaveChanges"] = PromptAnswer::Discard;
    drop(path("plan.dat"));
    EXPECT_EQ(w.image(), saved);
    // The file programs channel 2 only, so channel 1 tells the documents apart: 36.50000 while the
    // old one is kept, empty once the file is open.
    EXPECT_EQ(cell(ChannelTable::kRx, 1), "");
    EXPECT_TRUE(w.windowTitle().startsWith("plan.dat")) << w.windowTitle().toStdString();
    EXPECT_FALSE(w.isWindowModified());

    // Earlier questions are still in the list; without clearing it, an empty list could not show
    // that this drop asked nothing.
    prompts.asked.clear();
    drop(path("plan.dat"));
    EXPECT_TRUE(prompts.asked.empty()) << "an unmodified document goes without a question";
    EXPECT_EQ(w.image(), saved);
}

} // namespace
} // namespace lowband
