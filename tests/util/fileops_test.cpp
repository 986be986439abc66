// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fileops.h"

#include "platform/freespace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Writes four bytes to a new file; a failed ASSERT here only leaves the helper, and the calling
// test carries on.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("data");
}

TEST(FileOps, RemoveFilesStopsAtTheFirstFileItCannotDelete)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.zip");
    const QString blocked = dir.filePath("blocked"); // a non-empty folder cannot be unlinked
    const QString third = dir.filePath("third.zip");
    Touch(first);
    QDir(dir.path()).mkdir("blocked");
    Touch(blocked + "/inside");
    Touch(third);

    // With false the files are deleted outright: first is removed, the folder fails, and third is
    // never tried, so the result is false and third survives.
    EXPECT_FALSE(RemoveFiles({ first, blocked, third }, false));
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(blocked));
    EXPECT_TRUE(QFileInfo::exists(third));
}

TEST(FileOps, RemoveFileToTrashMovesTheFileThere)
{
    // HOME and XDG_DATA_HOME point at this program's temporary folder, on the same file system.
    QTemporaryDir dir(QDir::homePath() + "/trash-test-XXXXXX");
    // The leading blank belongs to the name and must be kept through the move.
    const QString path = dir.filePath(" set one.zip");
    Touch(path);
    EXPECT_TRUE(RemoveFile(path, true));
    EXPECT_FALSE(QFileInfo::exists(path));
    // Success shows up as the trash's files folder under the test home's data folder no longer
    // being empty.
    EXPECT_FALSE(QDir(QDir::homePath() + "/data/Trash/files").isEmpty());
}

TEST(FileOps, RemoveFileNeverTrimsThePath)
{
    // A name with a trailing blank is another file; trimming would delete the wrong one.
    QTemporaryDir dir;
    const QString keep = dir.filePath("set.zip");
    Touch(keep);
    // Removing "set.zip " reports success because that file does not exist, and set.zip itself
    // must survive.
    EXPECT_TRUE(RemoveFile(keep + " ", false));
    EXPECT_TRUE(QFileInfo::exists(keep));
}

TEST(FileOps, RemoveFileOfAMissingFileIsTrue)
{
    QTemporaryDir dir;
    EXPECT_TRUE(RemoveFile(dir.filePath("never-there"), false));
}

TEST(FileOps, SetFileTimesLocalStampsModificationAndAccess)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    Touch(path);
    const QDateTime when(QDate(2021, 3, 15), QTime(14, 5, 9), Qt::LocalTime);
    // Both the modification and the access time must equal when, the second argument; the 1960
    // first argument sets neither.
    EXPECT_TRUE(SetFileTimesLocal(path, QDateTime(QDate(1960, 1, 1), QTime()), when));
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mtime, when.toSecsSinceEpoch());
    EXPECT_EQ(st.st_atime, when.toSecsSinceEpoch());
    // 14:05:09 in New York is 18:05:09 UTC in March (daylight saving time).
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(st.st_mtime, Qt::UTC).time(), QTime(18, 5, 9));

    // A missing file makes the call return false.
    EXPECT_FALSE(SetFileTimesLocal(dir.filePath("missing"), when, when));
}

TEST(FileOps, FreeSpaceMessageText)
{
    // 2048 and 1024 bytes print as 2.00 KB and 1.00 KB, so a KB is 1024 bytes, shown with two
    // decimals.
    EXPECT_EQ(FreeSpaceMessage("/media/usb", 2048, 1024),
        "There's not enough disk space available on Drive (/media/usb) to continue.\n\n"
        "Unpacking selected archives requires around 2.00 KB of Free Disk Space and there's only "
        "1.00 KB available.");
}

} // namespace
