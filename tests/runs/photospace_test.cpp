// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract/extractionoptions.h"
#include "runs/photospace.h"

#include "catalogue/cxarchivefile.h"
#include "platform/fileops.h"
#include "platform/freespace.h"
#include "settings/cxsettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The photos are added up per file system of their destinations: two shares
// that together do not fit one file system fail there, while the same shares
// on two file systems both fit.
TEST(PhotoSpace, AddsThePhotosUpPerFileSystem)
{
    QTemporaryDir dir;
    const QString other = QStringLiteral("/dev/shm");
    const FreeSpaceInfo local = QueryFreeSpace(dir.path());
    const FreeSpaceInfo second = QueryFreeSpace(other);
    if (!second.ok || second.device == local.device || second.freeBytes == 0)
        GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    const quint64 mostOfLocal = local.freeBytes / 10 * 6;
    const quint64 mostOfSecond = second.freeBytes / 10 * 6;

    const std::optional<SpaceShortfall> together
        = FindSpaceShortfall({ { dir.path(), mostOfLocal }, { dir.path(), mostOfLocal } });
    ASSERT_TRUE(together);
    EXPECT_EQ(together->required, 2 * mostOfLocal);
    EXPECT_EQ(together->mountPoint, local.mountPoint);

    EXPECT_FALSE(FindSpaceShortfall({ { dir.path(), mostOfLocal }, { other, mostOfSecond } }));

    const std::optional<SpaceShortfall> onSecond = FindSpaceShortfall(
        { { dir.path(), 1 }, { other, mostOfSecond }, { other + "/new", mostOfSecond } });
    ASSERT_TRUE(onSecond);
    EXPECT_EQ(onSecond->mountPoint, second.mountPoint);
    EXPECT_EQ(onSecond->required, 2 * mostOfSecond);
}

TEST(PhotoSpace, PhotosOfAnArchiveGoBelowItsFolderOrItsOwnFolder)
{
    CXSettings settings(CXSettingsPaths::Default(), CXSettings::Access::ReadOnly);
    settings.SetAutoRenameContainer(false);
    CXArchiveFile record(QStringLiteral("/photos/trip.zip"));
    record.SetPhotoBytes(123);
    settings.SetExtractTo(ExtractTarget::Here);
    EXPECT_EQ(PhotoSpaceNeedOf(ExtractionOptionsFrom(settings), record).folder, QStringLiteral("/photos/"));
    settings.SetExtractTo(ExtractTarget::Folder);
    EXPECT_EQ(
        PhotoSpaceNeedOf(ExtractionOptionsFrom(settings), record).folder, QStringLiteral("/photos/trip"));
    EXPECT_EQ(PhotoSpaceNeedOf(ExtractionOptionsFrom(settings), record).bytes, 123u);
}

// A folder that is not made yet is looked up on the file system that will
// hold it; a need it cannot meet is named with that file system's mount point.
TEST(PhotoSpace, AMissingFolderIsJudgedByTheFileSystemThatWillHoldIt)
{
    QTemporaryDir dir;
    const QString deepMissing = dir.filePath("not/yet/made/photo.jpg");
    const FreeSpaceInfo info = QueryFreeSpace(deepMissing);
    ASSERT_TRUE(info.ok);
    ASSERT_GT(info.freeBytes, 0u);
    EXPECT_TRUE(info.mountPoint.startsWith('/'));

    EXPECT_FALSE(FindSpaceShortfall({ { deepMissing, 0 } }));
    const std::optional<SpaceShortfall> shortfall = FindSpaceShortfall({ { deepMissing, ~quint64(0) } });
    ASSERT_TRUE(shortfall);
    const QString message
        = FreeSpaceMessage(shortfall->mountPoint, shortfall->required, shortfall->available);
    EXPECT_TRUE(message.startsWith("There's not enough disk space available on Drive (" + info.mountPoint
        + ") to continue.\n\nUnpacking selected archives requires around 15.9 EB"))
        << message.toStdString();
}

} // namespace
