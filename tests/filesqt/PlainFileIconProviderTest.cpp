// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/qt/PlainFileIconProvider.h"

#include "support/TestFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lowband {
namespace {

// A FIFO without a writer blocks whoever reads it: the dialog's icons and
// types must come without opening it, as for a file of /proc.
TEST(PlainFileIconProvider, NamesAFifoAndAProcFileWithoutReadingThem) {
    testing::TestFolder folder("iconprovider");
    const std::string fifo = (folder.path() / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const PlainFileIconProvider provider;
    for (const QString& path : {QString::fromStdString(fifo), QStringLiteral("/proc/self/status")}) {
        const QFileInfo info(path);
        EXPECT_EQ(provider.type(info), "") << path.toStdString();
        EXPECT_EQ(provider.icon(info).cacheKey(), provider.icon(QAbstractFileIconProvider::File).cacheKey())
            << path.toStdString();
    }
    EXPECT_EQ(provider.type(QFileInfo(QString::fromStdString((folder.path() / "radio.dat").string()))), "DAT");
    EXPECT_EQ(provider.icon(QFileInfo(QString::fromStdString(folder.path().string()))).cacheKey(),
              provider.icon(QAbstractFileIconProvider::Folder).cacheKey());
}

} // namespace
} // namespace lowband
