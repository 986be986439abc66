// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/zip/zipentry.h"
#include "archive/zip/ziphandle.h"
#include "fixtures/archivelistings.h"
#include "fixtures/rawzip.h"
#include "fixtures/testenvironment.h"
#include "fixtures/zipbuilder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace ZipUtilities;

namespace {

// Tests how zip archives are listed for photos: which entries count as photos, which folder names
// are gathered, how names, sizes and times are read, and how opening and testing fail. Each test
// builds its archive in a folder of its own. ZipBuilder makes well-formed archives, while RawZip
// or patched bytes are used where sizes, duplicates, times or headers must be set by hand. Listing
// goes through ListContents, which gives photos, lower-case folder names and totals, or through
// ListPhotoEntries, which also gives hidden photos with their role. kPhotos is the type list, each
// extension ended by a semicolon.
const QString kPhotos = QStringLiteral(".jpg;.png;");

class ZipUtilitiesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is named after the running test, so tests never share files, and TearDown can
        // remove all a test wrote.
        m_folder = TestHomeFolder() + QStringLiteral("/zip-")
            + QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir().mkpath(m_folder);
    }
    void TearDown() override { QDir(m_folder).removeRecursively(); }

    QString Path(const char* name = "test.zip") const
    {
        return m_folder + QLatin1Char('/') + QLatin1String(name);
    }

    QString Write(const ZipBuilder& zip)
    {
        const QString path = Path();
        // EXPECT rather than ASSERT: a failed write is reported, the path is still returned, and
        // later checks then fail on the missing file.
        EXPECT_TRUE(zip.Write(path));
        return path;
    }

    QString m_folder;
};

// Names joined by "|", so that failures print readably.
std::string Joined(const QStringList& names)
{
    return names.join(QLatin1Char('|')).toStdString();
}

std::string Names(const EntryList& items)
{
    return Joined(EntryNames(items));
}

struct Contents
{
    EntryList items;
    QStringList folders;
    quint64 unpacked = 0;
    quint64 packed = 0;
};

// With two arguments this helper is called instead of the library's three-argument ListContents.
// It also requires that the whole archive was listed.
Contents ListContents(const QString& path, const QString& typeList = kPhotos)
{
    ArchiveContents listed;
    EXPECT_TRUE(ListContents(path, typeList, listed));
    EXPECT_EQ(listed.error.end, ArchiveEnd::Whole);
    return { listed.photos, listed.folders, listed.unpackedTotal, listed.packedTotal };
}

EntryList ListItems(const QString& path, const QString& typeList = kPhotos)
{
    EntryList items;
    EXPECT_TRUE(ListPhotoEntries(path, typeList, items));
    return items;
}

// Linear scan returning the first entry of that name, or nullptr, which callers check before use.
const ListedEntry* Find(const EntryList& items, const QString& name)
{
    for (const ListedEntry& item : items) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

qint64 LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    // Seconds since the epoch for a wall-clock time in the machine's own zone, daylight saving
    // time included, so expectations follow whatever zone the tests run in.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toSecsSinceEpoch();
}

// ---- entry filters

// Junk is macOS metadata only, matched by whole component; photos with a dot
// component are listed for the extraction as hidden, to be recorded there.
TEST_F(ZipUtilitiesTest, FiltersLeaveOutMacFilesAndDotComponents)
{
    ZipBuilder zip;
    // Left out entirely, like Photos/._IMG_2.jpg: a whole __MACOSX component or a ._ prefix marks
    // macOS metadata.
    zip.File("__MACOSX/._IMG_1.jpg");
    // Kept, like my__MACOSX_trip.jpg and x.ds_store.jpg: these only contain the junk names, not as
    // a whole component or name.
    zip.File("Photos/__macosx.jpg");
    zip.File("Photos/.DS_Store");
    zip.File("Photos/._IMG_2.jpg");
    zip.File("Photos/x.ds_store.jpg");
    zip.File("my__MACOSX_trip.jpg");
    zip.File("Photos/.hidden.jpg");
    zip.File("Photos/.git/inside.jpg");
    // The backslash is read as a separator, so this is listed as Photos/.back.jpg.
    zip.File("Photos\\.back.jpg");
    zip.File("Photos/my.photo.jpg");
    zip.File(".top.jpg");
    const QString path = Write(zip);

    const Contents contents = ListContents(path);
    // Order ignores case, so my__MACOSX_trip.jpg comes before the Photos entries.
    EXPECT_EQ(Names(contents.items),
        "my__MACOSX_trip.jpg|Photos/__macosx.jpg|Photos/my.photo.jpg|Photos/x.ds_store.jpg");
    // .git sits two levels down and names nothing.
    EXPECT_EQ(Joined(contents.folders), "photos");

    QStringList hidden;
    const EntryList items = ListItems(path);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).role == EntryRole::HiddenPhoto)
            hidden << items.at(i).name;
    }
    // The four hidden photos appear in ListPhotoEntries but not in the contents. The macOS entries
    // appear in neither.
    EXPECT_EQ(items.size(), contents.items.size() + 4);
    EXPECT_EQ(Joined(hidden), ".top.jpg|Photos/.back.jpg|Photos/.git/inside.jpg|Photos/.hidden.jpg");
}

TEST_F(ZipUtilitiesTest, HiddenPhotoIsListedHiddenOtherFileIsNotEvenAFolderHint)
{
    ZipBuilder zip;
    // A photo with the DOS hidden bit is still listed and names Shots.
    zip.File("Shots/a.jpg").Hidden();
    // A hidden non-photo names no folder, so notes is missing from the set.
    zip.File("Notes/readme.txt").Hidden();
    zip.Folder("Secret/").DosAttributes(0x10 | 0x02); // hidden folders still count
    // Unix-made entries carry no DOS hidden bit, whatever their low byte holds.
    zip.File("Docs/b.txt").Attributes(ZipBuilder::kUnixHost, (0100644u << 16) | 0x02);
    const QString path = Write(zip);

    const Contents contents = ListContents(path);
    EXPECT_EQ(Names(contents.items), "Shots/a.jpg");
    // docs counts because the Unix entry is not hidden. secret counts because a directory entry
    // counts whether hidden or not.
    EXPECT_EQ(Joined(contents.folders), "docs|secret|shots");
    EXPECT_EQ(Names(ListItems(path)), "Shots/a.jpg");
}

// ---- folder set

TEST_F(ZipUtilitiesTest, FolderSetHoldsFoldersNamedByTheirDirectContents)
{
    ZipBuilder zip;
    zip.File("A/1.jpg");
    zip.File("A/2.jpg");
    zip.File("B/C/3.jpg");
    const Contents contents = ListContents(Write(zip));
    // Only A holds entries directly. B holds just the folder C, and entries two levels down name
    // no folder.
    EXPECT_EQ(Joined(contents.folders), "a");
    EXPECT_EQ(Names(contents.items), "A/1.jpg|A/2.jpg|B/C/3.jpg");
}

TEST_F(ZipUtilitiesTest, FolderSetRules)
{
    ZipBuilder zip;
    zip.Folder("Top/"); // directory entry one level down
    zip.Folder("Deep/Er/"); // two levels: names nothing
    zip.File("Docs/readme.txt"); // any file directly inside names its folder
    zip.File("loose.jpg"); // top-level files name nothing
    zip.File("Dos", "").DosAttributes(0x10); // directories without a trailing "/"
    zip.File("Unix", "").UnixMode(040755);
    zip.File("Nested/Dir", "").DosAttributes(0x10); // is Nested/Dir/: two levels
    zip.File("Win\\Sub\\p.jpg"); // "\" is a separator too
    zip.File("win\\x.jpg");
    zip.File("Album.2021/x.jpg");
    zip.File("Zeta/x.jpg");
    zip.File("zeta/y.jpg"); // folder names are lower case, each once
    zip.File("10/x.jpg");
    zip.File("9/x.jpg");
    zip.File("/abs.jpg"); // listed (extraction refuses it) but names no folder
    const Contents contents = ListContents(Write(zip));
    // Folder names are lower-cased, kept once and ordered with numbers by value, so 9 comes before
    // 10. Nested, Deep and Er are absent because their entries are two levels down.
    EXPECT_EQ(Joined(contents.folders), "9|10|album.2021|docs|dos|top|unix|win|zeta");
    // Entry names keep their case, with backslashes turned to slashes. Win/Sub/p.jpg comes before
    // win/x.jpg on its second part, as case is ignored.
    EXPECT_EQ(Names(contents.items),
        "/abs.jpg|9/x.jpg|10/x.jpg|Album.2021/x.jpg|loose.jpg|Win/Sub/p.jpg|win/x.jpg|Zeta/x.jpg|zeta/y.jpg");
}

// Folder attributes make a folder of an entry without data only: an entry
// with data and a photo name is a photo whatever its attributes say.
TEST_F(ZipUtilitiesTest, DirectoriesAreNeverPhotosButDataIsNeverAFolder)
{
    ZipBuilder zip;
    // A directory entry with a photo name is never a photo.
    zip.Folder("x.jpg/");
    // Without data, directory attributes make these two folders, not photos.
    zip.File("a/empty.jpg", "").DosAttributes(0x10);
    zip.File("a/b/z.jpg", "").UnixMode(040755);
    // With data, directory attributes are ignored, and these two are photos.
    zip.File("a/y.jpg").DosAttributes(0x10);
    zip.File("a/b/w.jpg").UnixMode(040755);
    zip.File("a/b/real.jpg");
    const QString path = Write(zip);
    EXPECT_EQ(Names(ListItems(path)), "a/b/real.jpg|a/b/w.jpg|a/y.jpg");
    EXPECT_EQ(Names(ListContents(path).items), "a/b/real.jpg|a/b/w.jpg|a/y.jpg");
}

// ---- extensions, order, duplicates

TEST_F(ZipUtilitiesTest, ExtensionIsAWholeItemOfTheTypeList)
{
    ZipBuilder zip;
    zip.File("x.jp");
    // Extensions match regardless of case.
    zip.File("y.JPG");
    zip.File("noext");
    // A name without a dot has no extension, even if it spells one.
    zip.File("jpg");
    zip.File("dot.");
    // jpeg is not an item of the list, and photo.jpg.txt ends in .txt.
    zip.File("z.jpeg");
    zip.File("photo.jpg.txt");
    // Neither ".jp" nor a lone "." is an item of the list.
    EXPECT_EQ(Names(ListItems(Write(zip))), "y.JPG");
}

TEST_F(ZipUtilitiesTest, ItemsInLogicalOrderWithTheirDirectoryIndex)
{
    ZipBuilder zip;
    zip.File("img10.jpg");
    zip.File("img2.jpg");
    zip.File("readme.txt");
    zip.File("IMG1.jpg");
    const EntryList items = ListItems(Write(zip));
    // Numbers compare by value and case is ignored: 1, 2, 10.
    ASSERT_EQ(Names(items), "IMG1.jpg|img2.jpg|img10.jpg");
    // index is the entry's place in the archive directory: IMG1.jpg was added fourth, so 3, and
    // readme.txt holds 2.
    EXPECT_EQ(items.at(0).index, 3);
    EXPECT_EQ(items.at(1).index, 1);
    EXPECT_EQ(items.at(2).index, 0);
}

TEST_F(ZipUtilitiesTest, NamesDifferingOnlyInCaseAreTwoItems)
{
    ZipBuilder zip;
    zip.File("Set/IMG_0001.JPG", "first");
    zip.File("set/img_0001.jpg", "second!");
    zip.File("Set/IMG_0001.JPG", "again"); // libzip refuses an exact duplicate name
    const QString path = Path();
    // ZipBuilder reports libzip's refusal as a failed write.
    ASSERT_FALSE(zip.Write(path));

    ZipBuilder two;
    two.File("Set/IMG_0001.JPG", "first");
    two.File("set/img_0001.jpg", "second!");
    ASSERT_TRUE(two.Write(path));
    const Contents contents = ListContents(path);
    EXPECT_EQ(Names(contents.items), "Set/IMG_0001.JPG|set/img_0001.jpg");
    // Both folders fold into one lower-case name.
    EXPECT_EQ(Joined(contents.folders), "set");
    // 5 + 7 = 12: both entries count in the total.
    EXPECT_EQ(contents.unpacked, 12u);
}

TEST_F(ZipUtilitiesTest, ExactDuplicateNamesAreEachListed)
{
    // RawZip writes the duplicate name that libzip would refuse.
    RawZip zip;
    RawZipEntry first;
    first.name = "dup.jpg";
    first.data = "one";
    RawZipEntry second = first;
    second.data = "three";
    zip.Add(first);
    zip.Add(second);
    const QString path = Path();
    ASSERT_TRUE(zip.Write(path, false));
    const EntryList items = ListItems(path);
    ASSERT_EQ(items.size(), 2);
    // Each copy keeps its own directory index and size: 3 bytes for one, 5 for three.
    EXPECT_EQ(items.at(0).index, 0);
    EXPECT_EQ(items.at(0).size, 3);
    EXPECT_EQ(items.at(1).index, 1);
    EXPECT_EQ(items.at(1).size, 5);
}

// ---- names

TEST_F(ZipUtilitiesTest, NamesAreUtf8WhenFlaggedElseCp437)
{
    ZipBuilder zip;
    zip.File(QStringLiteral("Grüße/日本.jpg"));
    zip.File(QString()).RawName("Caf\x82\\\x9a.jpg"); // CP437: é and Ü
    const EntryList items = ListItems(Write(zip));
    // Both names come out as Unicode. The raw backslash is read as a separator too.
    EXPECT_EQ(Names(items), "Café/Ü.jpg|Grüße/日本.jpg");
}

// ---- sizes

TEST_F(ZipUtilitiesTest, ItemsCarryTheirSizesAndTotalsAreOfPhotosOnly)
{
    const QByteArray photo(10000, 'a');
    ZipBuilder zip;
    zip.File("a.jpg", photo).Deflated();
    zip.File("b.png", "12345").Stored();
    // Not a photo, so its 777 bytes count in no total.
    zip.File("c.txt", QByteArray(777, 'c'));
    const QString path = Write(zip);

    const EntryList with = ListItems(path);
    ASSERT_EQ(Names(with), "a.jpg|b.png");
    EXPECT_EQ(with.at(0).size, 10000);
    EXPECT_GT(with.at(0).packedSize, 0);
    EXPECT_LT(with.at(0).packedSize, 10000);
    EXPECT_EQ(with.at(1).size, 5);
    // Stored, so the packed size equals the plain size.
    EXPECT_EQ(with.at(1).packedSize, 5);

    const Contents contents = ListContents(path);
    // 10000 + 5 bytes from the two photos only.
    EXPECT_EQ(contents.unpacked, 10005u);
    EXPECT_EQ(contents.packed, quint64(with.at(0).packedSize + 5));
}

TEST_F(ZipUtilitiesTest, Zip64SizesAreReadWhole)
{
    constexpr qint64 kFiveGiB = 5LL << 30;
    RawZip zip;
    RawZipEntry big;
    big.name = "big.jpg";
    big.data = "short";
    // Declared sizes far beyond the five real bytes: listing takes sizes from the directory as
    // written.
    big.declaredSize = kFiveGiB;
    big.declaredPacked = kFiveGiB - 1000;
    zip.Add(big);
    RawZipEntry small;
    small.name = "small.jpg";
    small.data = "12";
    zip.Add(small);
    const QString path = Path();
    ASSERT_TRUE(zip.Write(path, true));

    ArchiveError error;
    // The mismatch between declared and real size does not make TestArchive fail.
    EXPECT_TRUE(TestArchive(path, error));
    const EntryList items = ListItems(path);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).size, kFiveGiB);
    EXPECT_EQ(items.at(0).packedSize, kFiveGiB - 1000);
    const Contents contents = ListContents(path);
    // 5 GiB + 2 unpacked and 5 GiB - 1000 + 2 packed: the totals keep 64-bit sums whole.
    EXPECT_EQ(contents.unpacked, quint64(kFiveGiB + 2));
    EXPECT_EQ(contents.packed, quint64(kFiveGiB - 1000 + 2));
}

TEST_F(ZipUtilitiesTest, ArchiveOverFourGiBOpensAndLists)
{
    // A sparse file: the hole before the second entry takes no disk space.
    RawZip zip;
    RawZipEntry first;
    first.name = "first.jpg";
    first.data = "abc";
    zip.Add(first);
    RawZipEntry second;
    second.name = "far/second.jpg";
    second.data = "defg";
    // One byte more than 4 GiB of hole puts the second entry's offset beyond what 32 bits hold.
    second.holeBefore = (4ULL << 30) + 1;
    zip.Add(second);
    const QString path = Path();
    ASSERT_TRUE(zip.Write(path, true));
    ASSERT_GT(QFileInfo(path).size(), 4LL << 30);

    ArchiveError error;
    EXPECT_TRUE(TestArchive(path, error));
    const EntryList items = ListItems(path);
    // far/ comes before first on its second letter.
    ASSERT_EQ(Names(items), "far/second.jpg|first.jpg");
    EXPECT_EQ(items.at(0).size, 4);
    // The far entry still names its folder.
    EXPECT_EQ(Joined(ListContents(path).folders), "far");
}

// ---- times

TEST_F(ZipUtilitiesTest, DosTimeIsReadAsLocalTimeOnce)
{
    // 2021-03-15 14:05:08 (daylight saving time) and 2021-01-10 09:30:00.
    RawZip zip;
    RawZipEntry summer;
    summer.name = "summer.jpg";
    // DOS dates hold the years since 1980 from bit 9 up (41 is 2021), the month in bits 5 to 8 and
    // the day below them.
    summer.dosDate = (41 << 9) | (3 << 5) | 15;
    // DOS times hold the hour from bit 11 up, the minute in bits 5 to 10 and halved seconds below
    // them: 8 seconds are stored as 4.
    summer.dosTime = (14 << 11) | (5 << 5) | (8 / 2);
    zip.Add(summer);
    RawZipEntry winter;
    winter.name = "winter.jpg";
    winter.dosDate = (41 << 9) | (1 << 5) | 10;
    winter.dosTime = (9 << 11) | (30 << 5);
    zip.Add(winter);
    const QString path = Path();
    ASSERT_TRUE(zip.Write(path, false));

    const EntryList items = ListItems(path);
    ASSERT_EQ(items.size(), 2);
    // Compared with the same wall clock read in local time, so a second shift by the zone offset
    // would show, most of all in the March entry.
    EXPECT_EQ(items.at(0).modified, LocalTime(2021, 3, 15, 14, 5, 8));
    EXPECT_EQ(items.at(1).modified, LocalTime(2021, 1, 10, 9, 30, 0));
    // Without an extra field there is no creation time, given as 0.
    EXPECT_EQ(items.at(0).created, 0);
    EXPECT_EQ(items.at(1).created, 0);
}

TEST_F(ZipUtilitiesTest, ExtraFieldTimesWinOverTheDosTime)
{
    const qint64 dos = LocalTime(2020, 6, 1, 12, 0, 0);
    ZipBuilder zip;
    // The modification time comes first and the creation time second. Both are far from the DOS
    // time, so it is plain which source won.
    zip.File("ext.jpg").DosTime(dos).ExtendedTimes(1615817109, 1600000001);
    // With only a modification time, created stays 0 rather than taking the DOS time.
    zip.File("extnoc.jpg").DosTime(dos).ExtendedTimes(1615817111);
    zip.File("ntfs.jpg").DosTime(dos).NtfsTimes(1615817113, 1600000003);
    zip.File("plain.jpg").DosTime(dos);
    const EntryList items = ListItems(Write(zip));
    ASSERT_EQ(items.size(), 4);
    const ListedEntry* ext = Find(items, "ext.jpg");
    const ListedEntry* extNoCreated = Find(items, "extnoc.jpg");
    const ListedEntry* ntfs = Find(items, "ntfs.jpg");
    const ListedEntry* plain = Find(items, "plain.jpg");
    ASSERT_TRUE(ext && extNoCreated && ntfs && plain);
    EXPECT_EQ(ext->modified, 1615817109);
    EXPECT_EQ(ext->created, 1600000001);
    EXPECT_EQ(extNoCreated->modified, 1615817111);
    EXPECT_EQ(extNoCreated->created, 0);
    EXPECT_EQ(ntfs->modified, 1615817113);
    EXPECT_EQ(ntfs->created, 1600000003);
    EXPECT_EQ(plain->modified, dos);
    EXPECT_EQ(plain->created, 0);

    const Contents contents = ListContents(Path());
    // ListContents carries the creation time as well.
    EXPECT_EQ(Find(contents.items, "ext.jpg")->created, 1600000001);
}

TEST_F(ZipUtilitiesTest, UnreadableLocalHeaderCostsTheCreationTimeOnly)
{
    ZipBuilder zip;
    zip.File("a.jpg", "first").ExtendedTimes(1615817109, 1600000001);
    zip.File("b.jpg", "second").ExtendedTimes(1615817111, 1600000003);
    QByteArray bytes = zip.Bytes();
    // Make a.jpg's local extra field run far past the end of the file.
    const qsizetype local = FindSignature(bytes, 0x04034b50);
    ASSERT_EQ(local, 0);
    // Offsets 28 and 29 of a local header hold the length of its extra field. 0xFFFF makes the
    // field run past the file.
    bytes[local + 28] = char(0xFF);
    bytes[local + 29] = char(0xFF);
    const QString path = Path();
    ASSERT_TRUE(WriteFileBytes(path, bytes));

    const EntryList items = ListItems(path);
    ASSERT_EQ(Names(items), "a.jpg|b.jpg");
    // The modification time still comes through. Only the creation time is lost, as the test's
    // name says, and b.jpg keeps its own.
    EXPECT_EQ(items.at(0).modified, 1615817109);
    EXPECT_EQ(items.at(0).created, 0);
    EXPECT_EQ(items.at(1).created, 1600000003);
}

TEST_F(ZipUtilitiesTest, MalformedTimeFieldsFallBackToTheDosTime)
{
    const qint64 dos = LocalTime(2019, 2, 3, 4, 5, 6);
    ZipBuilder zip;
    // An extended timestamp field with no bytes in it.
    zip.File("empty.jpg").DosTime(dos).ExtraField(0x5455, QByteArray(), true, true);
    // The flag for a modification time is set, but its four bytes are missing.
    zip.File("short.jpg").DosTime(dos).ExtraField(0x5455, QByteArray("\x01\x02", 2), true, true);
    // Flags 0x02 do not announce a modification time, so the four bytes that follow are not taken
    // as one.
    zip.File("noflag.jpg").DosTime(dos).ExtraField(0x5455, QByteArray("\x02\x01\x02\x03\x04", 5), true, true);
    // An NTFS field of ten zero bytes, too short to hold its times.
    zip.File("ntfsshort.jpg").DosTime(dos).ExtraField(0x000A, QByteArray(10, '\0'), true, true);
    QByteArray badTag(4, '\0');
    badTag += QByteArray("\x01\x00\xFF\x00", 4); // attribute longer than the field
    zip.File("ntfsbad.jpg").DosTime(dos).ExtraField(0x000A, badTag, true, true);
    const EntryList items = ListItems(Write(zip));
    ASSERT_EQ(items.size(), 5);
    // Each malformed field leaves the DOS time as the modification time and no creation time.
    for (qsizetype i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items.at(i).modified, dos) << items.at(i).name.toStdString();
        EXPECT_EQ(items.at(i).created, 0) << items.at(i).name.toStdString();
    }
}

// ---- test and open failures

TEST_F(ZipUtilitiesTest, TestArchiveOpensGoodArchivesOnly)
{
    ZipBuilder zip;
    zip.File("a.jpg");
    const QString good = Write(zip);
    // A success must leave the error untouched, so the planted 42 survives.
    ArchiveError error { ArchiveEnd::Whole, 42, QString(), QString() };
    EXPECT_TRUE(TestArchive(good, error));
    EXPECT_EQ(error.code, 42);

    ZipBuilder empty;
    ASSERT_TRUE(empty.Write(Path("empty.zip")));
    // libzip writes no file for an archive without entries.
    EXPECT_EQ(TestArchive(Path("empty.zip"), error), QFile::exists(Path("empty.zip")));

    const QString notZip = Path("text.zip");
    ASSERT_TRUE(WriteFileBytes(notZip, "just some text, no archive"));
    const QByteArray bytes = zip.Bytes();
    const QString truncated = Path("truncated.zip");
    // With the last 10 bytes cut off, the archive no longer opens.
    ASSERT_TRUE(WriteFileBytes(truncated, bytes.left(bytes.size() - 10)));
    // A missing file and a folder fail just as damaged bytes do.
    for (const QString& path : { notZip, truncated, Path("missing.zip"), m_folder }) {
        error = ArchiveError();
        EXPECT_FALSE(TestArchive(path, error)) << path.toStdString();
        // The scan files a ZIP archive that does not open without a reason.
        EXPECT_TRUE(error.text.isEmpty());
    }
}

TEST_F(ZipUtilitiesTest, OpenFailuresCarryTheirCauseCodes)
{
    const QString notZip = Path("text.zip");
    ASSERT_TRUE(WriteFileBytes(notZip, "just some text, no archive"));
    const QString fifo = Path("fifo.zip");
    // mkfifo returns 0 on success. The FIFO has no writer, so an open that waited for one would
    // hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::pair<QString, int> cases[] = {
        { notZip, 201 }, { Path("missing.zip"), 2 }, { m_folder, 21 }, // "Is a directory."
        { notZip + QStringLiteral("/below"), 20 },
        { fifo, 22 }, // only regular files are read, and opening a FIFO never waits
    };
    for (const auto& [path, cause] : cases) {
        int code = 0;
        // A failed open gives an empty handle, and the cause comes back in code.
        EXPECT_FALSE(OpenZipReadOnly(path, code)) << path.toStdString();
        EXPECT_EQ(code, cause) << path.toStdString();
    }
}

TEST_F(ZipUtilitiesTest, ListingsOfAnUnopenableArchiveAreEmptyAndFail)
{
    const QString notZip = Path("text.zip");
    ASSERT_TRUE(WriteFileBytes(notZip, "not an archive"));
    ArchiveContents contents;
    // Both listings fail and leave their outputs empty rather than partly filled.
    EXPECT_FALSE(ListContents(notZip, kPhotos, contents));
    EXPECT_EQ(contents.photos.size(), 0);
    EXPECT_TRUE(contents.folders.isEmpty());
    EntryList items;
    EXPECT_FALSE(ListPhotoEntries(notZip, kPhotos, items));
    EXPECT_EQ(items.size(), 0);
}

TEST_F(ZipUtilitiesTest, ListingNeverWritesTheArchive)
{
    ZipBuilder zip;
    zip.File("a.jpg").ExtendedTimes(1615817109, 1600000001);
    const QString path = Write(zip);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are read before the read-only calls and compared after all of them.
    const QByteArray before = file.readAll();
    file.close();
    ListContents(path);
    ListItems(path);
    ArchiveError error;
    TestArchive(path, error);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // Only test.zip remains, so no call left a temporary or side file beside the archive.
    EXPECT_EQ(Joined(QDir(m_folder).entryList(QDir::Files)), "test.zip");
}

} // namespace
