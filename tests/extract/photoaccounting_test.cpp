// SPDX-License-Identifier: GPL-3.0-or-later
#include "extracttest.h"

#include "fixtures/imagebuilder.h"
#include "fixtures/rar4writer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Accounting = ExtractTest;

// Every file below the folder, archives aside, with its bytes.
QMap<QString, QByteArray> FilesWithBytes(const QString& folder)
{
    // Keys are paths relative to the folder and QMap keeps them sorted, so a case's expected map
    // compares directly. Hidden and system files are included so that a stray metadata file would
    // show.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The run's own archives lie in the same folder; only they are left out, by their
        // extension.
        if (!path.endsWith(QLatin1String(".zip")) && !path.endsWith(QLatin1String(".rar")))
            files.insert(QDir(folder).relativeFilePath(path), ReadFile(path));
    }
    return files;
}

// Sets both access and modification time to modified, in seconds. The copy check also compares
// time, so an existing file counts as an identical copy only when its time matches the entry's.
void PlaceFile(const QString& path, const QByteArray& bytes, qint64 modified)
{
    ASSERT_TRUE(WriteBytesToFile(path, bytes));
    const struct timespec times[2] = { { time_t(modified), 0 }, { time_t(modified), 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// The records' file names with their message, in record order.
QStringList Messages(const CXArchiveFile& record)
{
    QStringList messages;
    // Each result becomes "name: refusal text", plus "-> written name" when the photo was written
    // under another name. A result with no file name stands for the archive itself.
    for (const CXArchiveItem& item : record.GetResults())
        messages << (item.fileName.isEmpty() ? QStringLiteral("(archive)") : item.fileName)
                + QStringLiteral(": ") + RefusalText(item.refusal)
                + (item.writtenAs.isEmpty() ? QString() : "-> " + QFileInfo(item.writtenAs).fileName());
    return messages;
}

// A valid JPEG. Cut in half, it fails the check at validation level 2.
const QByteArray kJpeg = MakePhotoData("jpeg");

struct CollisionCase
{
    const char* what;
    // Each file here is placed with its given time, or the default entry time when none is given.
    QList<TestEntry> existing; // files in the folder before the run
    QList<QList<TestEntry>> archives; // extracted in this order, in one run
    bool overwrite = false;
    // Cast to Validation. At level 2 the truncated photo is refused.
    int level = 1;
    // Passed to Record as its autoMerge. At 1 the archive's folders are merged into one, as the
    // "merged folders" case shows.
    int autoMerge = 0;
    QMap<QString, QByteArray> files; // every file afterwards, byte for byte
    int extracted = 0;
    int duplicates = 0;
    QStringList messages; // the records of all archives
    // This is the AND of every archive's Extract result.
    bool whole = true; // every archive extracted whole
};

// A photo never replaces a file that is not its identical copy, and never one
// this run wrote; with Overwrite Photos it replaces one only after its check.
TEST_P(Accounting, CollisionsKeepEveryFile)
{
    // A time that differs from the entries' default. With it, equal names and bytes still make no
    // copy, so "p1.jpg" is written beside the old one as "p1 (2).jpg".
    const qint64 other = LocalTime(2019, 7, 1, 9, 30, 0);
    // "overwrite keeps the file" expects this half photo refused at level 2. The existing good.jpg
    // is kept and the archive is not whole.
    const QByteArray truncated = Truncated(kJpeg, 0.5);
    const CollisionCase cases[] = {
        { "an existing different photo stays; the new one goes beside it",
            { { "IMG_0001.JPG", "my own photo" } }, { { { "IMG_0001.JPG", "from the archive" } } }, false, 1,
            0, { { "IMG_0001.JPG", "my own photo" }, { "IMG_0001 (2).JPG", "from the archive" } }, 1, 0,
            { "IMG_0001.JPG: -> IMG_0001 (2).JPG" } },
        { "the same name, size and time with other bytes is no copy", { { "p1.jpg", "AAAA" } },
            { { { "p1.jpg", "BBBB" } } }, false, 1, 0, { { "p1.jpg", "AAAA" }, { "p1 (2).jpg", "BBBB" } }, 1,
            0, { "p1.jpg: -> p1 (2).jpg" } },
        { "an identical copy is left alone", { { "p1.jpg", "same" } }, { { { "p1.jpg", "same" } } }, false, 1,
            0, { { "p1.jpg", "same" } }, 0, 1, {} },
        { "a copy written beside an earlier file is recognised",
            { { "p1.jpg", "mine" }, { "p1 (2).jpg", "theirs" } }, { { { "p1.jpg", "theirs" } } }, false, 1, 0,
            { { "p1.jpg", "mine" }, { "p1 (2).jpg", "theirs" } }, 0, 1, {} },
        { "an identical copy of another time is no copy", { { "p1.jpg", "same", other } },
            { { { "p1.jpg", "same" } } }, false, 1, 0, { { "p1.jpg", "same" }, { "p1 (2).jpg", "same" } }, 1,
            0, { "p1.jpg: -> p1 (2).jpg" } },
        { "two archives into one folder: the run never replaces its own file", {},
            { { { "IMG_0001.JPG", "day one" } }, { { "IMG_0001.JPG", "day two" } } }, true, 1, 0,
            { { "IMG_0001.JPG", "day one" }, { "IMG_0001 (2).JPG", "day two" } }, 2, 0,
            { "IMG_0001.JPG: -> IMG_0001 (2).JPG" } },
        { "merged folders keep every same-named photo", {},
            { { { "premium/extra/img_001.jpg", "extra" }, { "premium/img_001.jpg", "premium" },
                { "standard/img_001.jpg", "standard" } } },
            false, 1, 1,
            { { "img_001.jpg", "extra" }, { "img_001 (2).jpg", "premium" },
                { "img_001 (3).jpg", "standard" } },
            3, 0, { "img_001.jpg: -> img_001 (2).jpg", "img_001.jpg: -> img_001 (3).jpg" } },
        { "one name twice in an archive", {},
            { { { "a.jpg", "first" }, { "b.jpg", "b" }, { "a.jpg", "second" } } }, false, 1, 0,
            { { "a.jpg", "first" }, { "a (2).jpg", "second" }, { "b.jpg", "b" } }, 3, 0,
            { "a.jpg: -> a (2).jpg" } },
        { "names folded together by the \". \" rewrite", {},
            { { { "photo. 1.jpg", "spaced" }, { "photo.1.jpg", "plain" } } }, false, 1, 0,
            { { "photo.1.jpg", "spaced" }, { "photo.1 (2).jpg", "plain" } }, 2, 0,
            { "photo.1.jpg: -> photo.1 (2).jpg" } },
        { "overwrite keeps the file when the new photo fails its check", { { "good.jpg", kJpeg } },
            { { { "good.jpg", truncated } } }, true, 2, 0, { { "good.jpg", kJpeg } }, 0, 0,
            { "good.jpg: Image is invalid (damaged or corrupted); the existing file was kept" }, false },
        { "overwrite replaces with a photo that passes its check", { { "a.jpg", "old bytes" } },
            { { { "a.jpg", kJpeg } } }, true, 2, 0, { { "a.jpg", kJpeg } }, 1, 0, {} },
    };
    // Each case starts from an empty folder. The existing files are placed before the settings are
    // applied.
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Folder()).removeRecursively();
        QDir().mkpath(Folder());
        for (const TestEntry& file : c.existing)
            PlaceFile(PathIn(file.name), file.data, file.modified ? file.modified : DefaultEntryTime());
        m_settings->SetOverwritePhotos(c.overwrite);
        m_settings->SetValidationLevel(Validation(c.level));
        // One WrittenFiles per case, shared by all its archives. Through it the run knows which
        // files it wrote itself. This is why, in "two archives into one folder", the second
        // archive goes to "IMG_0001 (2).JPG" even with overwrite on.
        WrittenFiles written;
        m_context.writtenFiles = &written;

        int extracted = 0;
        int duplicates = 0;
        bool whole = true;
        QStringList messages;
        for (int i = 0; i < c.archives.size(); ++i) {
            CXArchiveFile record
                = Record(WriteArchive(QStringLiteral("set%1").arg(i), c.archives[i]), 1, c.autoMerge);
            // Extract comes first in the && so every archive is extracted even after an earlier
            // one was not whole. Reversed, the later archives would be skipped.
            whole = Extract(record) && whole;
            extracted += record.GetPhotosExtracted();
            duplicates += record.GetDuplicatesSkipped();
            messages << Messages(record);
        }
        EXPECT_EQ(FilesWithBytes(Folder()), c.files);
        EXPECT_EQ(extracted, c.extracted);
        EXPECT_EQ(duplicates, c.duplicates);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(whole, c.whole);
    }
}

struct AccountingCase
{
    const char* what;
    QList<TestEntry> entries;
    QMap<QString, QByteArray> files; // every file afterwards, byte for byte
    QStringList messages;
    bool whole = true;
};

// Every photo entry ends written, verified or recorded with its reason; an
// archive with a photo that was not written is never taken as extracted whole.
TEST_P(Accounting, EveryPhotoEntryIsAccountedFor)
{
    using Kind = TestEntry::Kind;
    // 100000 bytes whose headers declare 100. The ZIP case refuses it as larger than declared; the
    // RAR case records an empty reason.
    const QByteArray big(100000, 'B');
    const AccountingCase cases[] = {
        { "macOS metadata is junk by whole component only",
            { { "__MACOSX/._a.jpg", "fork" }, { "set/._b.jpg", "fork" }, { "set/.DS_Store", "store" },
                { "my__MACOSX_trip.jpg", "trip" }, { "x.ds_store.jpg", "x" } },
            { { "my__MACOSX_trip.jpg", "trip" }, { "x.ds_store.jpg", "x" } }, {} },
        { "photos in hidden places stay in the archive, recorded",
            { { "set/.b.jpg", "b" }, { "set/.hidden/a.jpg", "a" }, { "set/c.jpg", "c" } },
            { { "set/c.jpg", "c" } },
            { ".b.jpg: Left in the archive (hidden)", "a.jpg: Left in the archive (hidden)" }, false },
        { "a name that climbs out through a folder is refused, not dropped", { { "a/../../x.jpg", "x" } }, {},
            { "x.jpg: Unsafe path in archive" }, false },
        { "an extension is a whole item of the list", { { "notes.j", "n" }, { "p.jpeg", "p" } },
            { { "p.jpeg", "p" } }, {} },
        { "data is a photo whatever its attributes say",
            { { "set/p.jpg", "data", 0, Kind::FolderAttributes } }, { { "set/p.jpg", "data" } }, {} },
        { "a symbolic link with a photo name is never written",
            { { "link2.jpg", "photo", 0, Kind::SymbolicLink } }, {},
            { "link2.jpg: Link entry not extracted" }, false },
        // The RAR reader gives the declared size only, which then fails its
        // CRC-32 ("Crc is mismatched.", without a refusal).
        { "an entry larger than it declares is not written", { { "big.jpg", big, 0, Kind::File, 100 } }, {},
            { Format() == ArchiveFormat::Zip ? "big.jpg: Entry is larger than its declared size"
                                             : "big.jpg: " },
            false },
    };
    // Each case gets a fresh folder and one archive named "set".
    for (const AccountingCase& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Folder()).removeRecursively();
        QDir().mkpath(Folder());
        CXArchiveFile record = Record(WriteArchive("set", c.entries));
        // Extract reports whole only when every photo entry was written. Each hidden, unsafe or
        // link entry makes it false.
        EXPECT_EQ(Extract(record), c.whole);
        EXPECT_EQ(FilesWithBytes(Folder()), c.files);
        EXPECT_EQ(Messages(record), c.messages);
        // Every file left is a written photo, so the extracted count equals the file count. Each
        // message is one error, so the error count equals the message count.
        EXPECT_EQ(record.GetPhotosExtracted(), c.files.size());
        EXPECT_EQ(record.GetErrorCount(), c.messages.size());
    }
}

// Each test runs once as ZIP and once as RAR; FormatName gives each run its name.
INSTANTIATE_TEST_SUITE_P(
    Formats, Accounting, ::testing::Values(ArchiveFormat::Zip, ArchiveFormat::Rar), FormatName);

} // namespace
