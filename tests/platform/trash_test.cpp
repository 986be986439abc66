// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/trash.h"

#include "fixtures/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The test main points HOME and XDG_DATA_HOME into one folder under /tmp, so
// the file below and the Trash share a file system. XDG_DATA_HOME does not
// exist yet: the Trash must still be made there, never in the working folder.
TEST(MoveToTrash, FileLandsInTheTrashWithItsInfo)
{
    const QString dataFolder = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_TRUE(QDir(dataFolder).removeRecursively());
    const QString folder = TestHomeFolder() + QStringLiteral("/trash-source");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/photo archive.zip");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("archive bytes");
    }

    ASSERT_TRUE(MoveToTrash(path));
    EXPECT_FALSE(QFile::exists(path));

    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/files/photo archive.zip")));
    const QString trash = dataFolder + QStringLiteral("/Trash");
    QFile trashed(trash + QStringLiteral("/files/photo archive.zip"));
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
    EXPECT_EQ(trashed.readAll(), QByteArray("archive bytes"));
    QFile info(trash + QStringLiteral("/info/photo archive.zip.trashinfo"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QByteArray infoText = info.readAll();
    EXPECT_TRUE(infoText.startsWith("[Trash Info]")) << infoText.toStdString();
    EXPECT_TRUE(infoText.contains("Path=")) << infoText.toStdString();
    EXPECT_TRUE(infoText.contains("DeletionDate=")) << infoText.toStdString();
}

TEST(MoveToTrash, MissingFileIsNotMoved)
{
    EXPECT_FALSE(MoveToTrash(TestHomeFolder() + QStringLiteral("/no such file.zip")));
}

} // namespace
