// SPDX-License-Identifier: GPL-3.0-or-later
#include "extracttest.h"

#include "fixtures/imagebuilder.h"
#include "runs/archivedisposal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

// What happens to the archive while its first photo is being written.
struct ChangeCase
{
    const char* name;
    std::function<void(const QString& archive, const QString& other)> change;
};

class ArchiveChanged : public ExtractTest
{
};

// An archive that changes while it is read fails: the extraction records no
// identity it could be removed by, and says why.
TEST_P(ArchiveChanged, WhileItIsReadFailsAndIsNeverRemoved)
{
    static const ChangeCase kCases[] = {
        { "RenamedOver",
            [](const QString& archive, const QString& other) {
                ASSERT_EQ(
                    ::rename(QFile::encodeName(other).constData(), QFile::encodeName(archive).constData()),
                    0);
            } },
        { "AppendedTo",
            [](const QString& archive, const QString&) {
                QFile file(archive);
                ASSERT_TRUE(file.open(QIODevice::Append));
                file.write("more");
            } },
        { "Touched",
            [](const QString& archive, const QString&) {
                const struct timespec times[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
                ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(archive).constData(), times, 0), 0);
            } },
        { "Deleted", [](const QString& archive, const QString&) { ASSERT_TRUE(QFile::remove(archive)); } },
    };
    for (const ChangeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteArchive("set", { { "a.jpg", "first" }, { "b.jpg", "second" } });
        const QString other = PathIn("other.bin");
        ASSERT_TRUE(WriteBytesToFile(other, "a newer archive"));
        bool changed = false;
        m_observer.onSecondText = [&](const QString& text) {
            if (!changed && text == "a.jpg") {
                changed = true;
                c.change(path, other);
            }
        };
        CXArchiveFile record = Record(path);
        EXPECT_FALSE(Extract(record));
        EXPECT_TRUE(changed);
        EXPECT_EQ(record.GetArchiveMessage(), "The archive changed while it was read; it was kept.");
        EXPECT_TRUE(record.GetReadIdentity().empty());
        const QByteArray onDisk = ReadFile(path);
        EXPECT_FALSE(RemoveArchive(record, false).removed);
        EXPECT_EQ(ReadFile(path), onDisk);
        m_observer.onSecondText = nullptr;
        QFile::remove(path);
        QFile::remove(other);
        QFile::remove(PathIn("a.jpg"));
        QFile::remove(PathIn("b.jpg"));
    }
}

// The photos of an archive reached through a link are written beside the
// link; the link is read only when it leads to a file inside the chosen
// folder, and it is never removed in place of that file.
TEST_P(ArchiveChanged, ALinkIsReadOnlyInsideTheFolderAndNeverRemoved)
{
    const QString target = WriteArchive("set", { { "a.jpg", "first" } });
    ASSERT_TRUE(QDir().mkpath(PathIn("album")));
    const QString link = PathIn(Format() == ArchiveFormat::Zip ? "album/link.zip" : "album/link.rar");
    ASSERT_TRUE(QFile::link(target, link));

    m_context.sourceFolder = PathIn("album");
    CXArchiveFile outside = Record(link);
    EXPECT_FALSE(Extract(outside));
    EXPECT_EQ(outside.GetArchiveMessage(),
        "Not read: the archive is a symbolic link to a file outside the chosen folder.");
    EXPECT_EQ(FilesBelow(Folder()), QStringList());

    m_context.sourceFolder = Folder();
    CXArchiveFile inside = Record(link);
    EXPECT_TRUE(Extract(inside));
    EXPECT_EQ(FilesBelow(Folder()), QStringList({ "album/a.jpg" }));
    const ArchiveRemoval removal = RemoveArchive(inside, false);
    EXPECT_FALSE(removal.removed);
    EXPECT_TRUE(removal.message.startsWith("Kept: the archive is a symbolic link"))
        << removal.message.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_TRUE(QFileInfo::exists(target));
}

// An archive whose path no longer leads inside the folder by the time it is
// unpacked is not read, and the reason says what became of it.
TEST_P(ArchiveChanged, AnArchiveGoneSinceTheScanIsNotReadAndSaysSo)
{
    const QString archive = WriteArchive("set", { { "a.jpg", "first" } });
    const QString link = PathIn(Format() == ArchiveFormat::Zip ? "link.zip" : "link.rar");
    ASSERT_TRUE(QFile::link(PathIn("missing.bin"), link));
    CXArchiveFile dangling = Record(link);
    CXArchiveFile deleted = Record(archive);
    ASSERT_TRUE(QFile::remove(archive));
    EXPECT_FALSE(Extract(deleted));
    EXPECT_EQ(deleted.GetArchiveMessage(),
        "Not read: the archive is no longer there (moved or deleted since the scan).");
    EXPECT_FALSE(Extract(dangling));
    EXPECT_EQ(dangling.GetArchiveMessage(),
        "Not read: the archive is a symbolic link to a file that no longer exists.");
    EXPECT_EQ(FilesBelow(Folder()), QStringList());
}

TEST_P(ArchiveChanged, AnArchiveReadWholeIsRemovedByItsIdentity)
{
    const QString path = WriteArchive("set", { { "a.jpg", "first" } });
    CXArchiveFile record = Record(path);
    EXPECT_TRUE(Extract(record));
    EXPECT_EQ(record.GetReadIdentity().size(), 1u);
    EXPECT_TRUE(RemoveArchive(record, false).removed);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(ReadFile(PathIn("a.jpg")), "first");
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ArchiveChanged, ::testing::Values(ArchiveFormat::Zip, ArchiveFormat::Rar), FormatName);

} // namespace
