// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/QtPrompts.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include <gtest/gtest.h>

namespace lowband {
namespace {

// The width rule of the message boxes, on a fixed font: wide enough for the
// title and for each line on one line, never wider than the screen allows; a
// path only is shortened, in its middle, and only when the screen is too narrow.
class MessageBoxWidth : public ::testing::Test {
protected:
    QFont font{"DejaVu Sans", 10};
    QFontMetrics metrics{font};
    const QString path = "/home/operator/radios/club/channels-for-the-summer-field-day.dat";
    int pathWidth = metrics.horizontalAdvance(path);
};

TEST_F(MessageBoxWidth, ALongTitleWidensTheBoxBeyondItsText) {
    const int titleWidth = metrics.horizontalAdvance("Done.") * 20;
    const QtPrompts::FittedTexts fitted = QtPrompts::fitTexts(metrics, titleWidth, "Done.", "", 2000);
    EXPECT_GE(fitted.width, titleWidth) << "the title bar would cut the title";
    EXPECT_EQ(fitted.text, "Done.");
}

TEST_F(MessageBoxWidth, APathThatFitsTheScreenStaysWholeOnOneLine) {
    const QtPrompts::FittedTexts fitted =
        QtPrompts::fitTexts(metrics, 10, "The file could not be read.", path, pathWidth + 100);
    EXPECT_EQ(fitted.detail, path);
    EXPECT_GE(fitted.width, pathWidth);
    EXPECT_LE(fitted.width, pathWidth + 100);
}

TEST_F(MessageBoxWidth, APathWiderThanTheScreenIsCutInItsMiddle) {
    const int available = pathWidth / 2;
    const QtPrompts::FittedTexts fitted = QtPrompts::fitTexts(
        metrics, 10, "Cannot open", "\"" + path + "\": no such file\nsecond line", available);
    const QStringList lines = fitted.detail.split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("\"/home/")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("no such file")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QChar(0x2026))) << lines[0].toStdString();
    EXPECT_LE(metrics.horizontalAdvance(lines[0]), available);
    EXPECT_EQ(lines[1], "second line");
    EXPECT_GE(fitted.width, metrics.horizontalAdvance(lines[0])) << "the shortened line must still fit";
    EXPECT_LE(fitted.width, available);
}

TEST_F(MessageBoxWidth, ALongSentenceWrapsInsteadOfBeingCut) {
    const QString sentence = QString("The radio did not answer in time. ").repeated(6);
    const int available = metrics.horizontalAdvance(sentence) / 3;
    const QtPrompts::FittedTexts fitted = QtPrompts::fitTexts(metrics, 10, sentence, "", available);
    EXPECT_EQ(fitted.text, sentence);
    EXPECT_EQ(fitted.width, available);
}

} // namespace
} // namespace lowband
