// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/rar/rarresult.h"
#include "fixtures/archivelistings.h"
#include "rartestfolder.h"

namespace {

using RarListing = RarTest;

// Each type ends with ';', and ".jp" is not listed as an item under ".jpg;", as the sorting test
// checks.
const QString kTypes = ".jpg;.png;";

QStringList Names(const EntryList& items)
{
    return EntryNames(items);
}

// The photos to extract: the photo entries that do not stay in the archive.
EntryList PhotoItems(const QString& path)
{
    // A failed listing fails the test, but the function still filters and returns whatever was
    // collected.
    EntryList all;
    EXPECT_TRUE(ListPhotoEntries(path, kTypes, all, &RarBackend()));
    EntryList photos;
    for (const ListedEntry& entry : all) {
        // Only entries with EntryRole::Photo are kept; entries with any other role are dropped.
        if (entry.role == EntryRole::Photo)
            photos.Append(entry);
    }
    // Sorting by name lets the tests compare the result without depending on the order of the
    // headers.
    photos.SortByName();
    return photos;
}

// Whether ListContents succeeded, plus copies of its photos, folders and size totals, so the tests
// compare plain values.
struct Contents
{
    bool opened = false;
    EntryList items;
    QStringList folders;
    quint64 unpacked = 0;
    quint64 packed = 0;
};

Contents ContentsOf(const QString& path)
{
    Contents c;
    ArchiveContents listed;
    c.opened = ListContents(path, kTypes, listed, &RarBackend());
    c.items = listed.photos;
    c.folders = listed.folders;
    c.unpacked = listed.unpackedTotal;
    c.packed = listed.packedTotal;
    return c;
}

Rar4Entry Hidden(Rar4Entry entry)
{
    // Sets bit 0x2, which the listings treat as hidden, and leaves the other attribute bits as
    // they are.
    entry.attributes |= 0x2;
    return entry;
}

// Entries under __MACOSX, .DS_Store and names starting with a dot at any level are left out, and
// so is the hidden desktop.ini; the hidden shy.jpg stays because it is a photo, and notes.txt is
// not of the types.
TEST_F(RarListing, FiltersLeaveOutMacMetadataDotNamesAndHiddenNonPhotos)
{
    Rar4Archive archive;
    archive.entries = {
        File("__MACOSX/Photos/._IMG_1.jpg"),
        File("Photos/.DS_Store"),
        File("Photos/.hidden.jpg"),
        File("Photos/my.photo.jpg"),
        Hidden(File("Photos/desktop.ini")),
        Hidden(File("Photos/shy.jpg")),
        File(".top.jpg"),
        File("Photos/notes.txt"),
        File("my__MACOSX_trip.jpg"), // names are matched by component, never by substring
        File("x.ds_store.jpg"),
    };
    const Contents c = ContentsOf(Write("filters.rar", archive));
    ASSERT_TRUE(c.opened);
    EXPECT_EQ(Names(c.items),
        QStringList({ "my__MACOSX_trip.jpg", "Photos/my.photo.jpg", "Photos/shy.jpg", "x.ds_store.jpg" }));
    // Folder names are lowercased: the photos under "Photos" give the single folder "photos".
    EXPECT_EQ(c.folders, QStringList({ "photos" }));
}

// The same tree gives {set} as a ZIP; RAR directory entries add every level.
TEST_F(RarListing, EveryDirectoryEntryNamesAFolder)
{
    Rar4Archive archive;
    archive.entries = { Folder("Set"), Folder("Set/Best of"), File("Set/Best of/1.jpg"), File("Set/2.jpg") };
    const Contents c = ContentsOf(Write("nested.rar", archive));
    // Both directory levels are listed, lowercased, and the two files are the only items.
    EXPECT_EQ(c.folders, QStringList({ "set", "set/best of" }));
    EXPECT_EQ(c.items.size(), 2);
}

TEST_F(RarListing, FolderRulesTable)
{
    const struct
    {
        const char* what;
        QList<Rar4Entry> entries;
        QStringList folders;
    } cases[] = {
        { "a dot in a directory name becomes a blank", { Folder("My.Album") }, { "my album" } },
        { "photos without directory entries: depth 1 only",
            { File("A/1.jpg"), File("A/2.jpg"), File("B/C/3.jpg") }, { "a" } },
        { "a deep directory entry adds its whole path", { Folder("x/y/z.w") }, { "x/y/z w" } },
        { "a hidden directory is skipped", { Hidden(Folder("Secret")), File("Open/1.jpg") }, { "open" } },
        { "a directory of depth 1 adds its parent too", { Folder("a/b") }, { "a", "a/b" } },
        { "mac metadata directories add nothing", { Folder("__MACOSX"), Folder("p/.DS_Store") }, {} },
        { "a dot folder below the top is left out", { Folder("p/.thumbs") }, {} },
        { "names differing in case are two folders", { Folder("Set"), Folder("set"), Folder("SET") },
            { "set" } },
    };
    // n gives each case its own file name, since all cases write into the same temporary folder.
    int n = 0;
    for (const auto& c : cases) {
        Rar4Archive archive;
        archive.entries = c.entries;
        const Contents got = ContentsOf(Write(QString("case%1.rar").arg(n++), archive));
        EXPECT_TRUE(got.opened) << c.what;
        EXPECT_EQ(got.folders, c.folders) << c.what;
    }
}

TEST_F(RarListing, ItemsAreSortedLogicallyWithEveryEntry)
{
    Rar4Archive archive;
    archive.entries = { File("img10.jpg", "10"), File("img9.jpg", "9"), File("IMG2.jpg", "2"),
        File("img2.jpg", "lower"), File("img10.jpg", "again"), File("x.jp") };
    const Contents c = ContentsOf(Write("sorted.rar", archive));
    // Names differing only in case are two files on Linux; an equal name is a
    // photo of its own, after the first. ".jp" is not an item of ".jpg;".
    EXPECT_EQ(Names(c.items), QStringList({ "IMG2.jpg", "img2.jpg", "img9.jpg", "img10.jpg", "img10.jpg" }));
    const qsizetype first = c.items.FindByName("img10.jpg");
    ASSERT_GE(first, 0);
    // Item 3 is the first img10.jpg, with data "10" (2 bytes) and header index 0; item 4 is the
    // second one, with "again" (5 bytes).
    EXPECT_EQ(c.items.at(3).size, 2);
    EXPECT_EQ(c.items.at(3).index, 0);
    EXPECT_EQ(c.items.at(4).size, 5);
    EXPECT_EQ(c.items.FindByName("img11.jpg"), -1);
    EXPECT_FALSE(c.items.ContainsName("x.jp"));
    // Only the photo items count: "10", "9", "2", "lower" and "again" give 2 + 1 + 1 + 5 + 5 = 14,
    // and the eleven bytes of x.jp are not included.
    EXPECT_EQ(c.unpacked, 2u + 1 + 1 + 5 + 5);
    EXPECT_EQ(c.packed, c.unpacked); // stored entries
}

TEST_F(RarListing, ItemsCarryHeaderNumberSizesAndTime)
{
    Rar4Archive archive;
    Rar4Entry photo = File("dir/p.jpg", QByteArray(1234, 'p'));
    photo.modified = LocalTime(2019, 12, 31, 23, 59, 58);
    archive.entries = { File("readme.txt"), Folder("dir"), photo };
    const EntryList items = PhotoItems(Write("fields.rar", archive));
    ASSERT_EQ(items.size(), 1);
    const ListedEntry& item = items.at(0);
    // The index counts every header, so readme.txt (0) and the directory (1) put the photo at 2.
    EXPECT_EQ(item.index, 2);
    EXPECT_EQ(item.name, "dir/p.jpg");
    EXPECT_EQ(item.size, 1234);
    EXPECT_EQ(item.packedSize, 1234);
    EXPECT_EQ(item.modified, photo.modified);
    // For this entry, created is expected to equal modified.
    EXPECT_EQ(item.created, photo.modified);
}

// album.jpg is a directory, __macosx is matched without regard to case, and a/.b.jpg has a dot
// name; the hidden h.png is still a photo item.
TEST_F(RarListing, ItemsSkipDirectoriesAndFilteredEntries)
{
    Rar4Archive archive;
    archive.entries = { Folder("album.jpg"), File("__macosx/a.jpg"), File("a/.b.jpg"), Hidden(File("h.png")),
        File("keep.png") };
    const EntryList items = PhotoItems(Write("items.rar", archive));
    EXPECT_EQ(Names(items), QStringList({ "h.png", "keep.png" }));
}

// A RAR 4 file cut off in the middle of its headers keeps what was read.
TEST_F(RarListing, AListingThatFailsHalfWayKeepsWhatItRead)
{
    Rar4Archive archive;
    archive.entries = { Folder("A"), File("A/1.jpg"), File("A/2.jpg"), File("B/3.jpg") };
    const QByteArray whole = BuildRar4(archive);
    // Cuts ten bytes before the stored name "B\3.jpg", so the last header is incomplete while
    // A/1.jpg and A/2.jpg are whole.
    const qsizetype cut = whole.indexOf("B\\3.jpg") - 10;
    ASSERT_TRUE(WriteBytes(Path("cut.rar"), whole.left(cut)));
    const Contents c = ContentsOf(Path("cut.rar"));
    // The cut file still opens, keeps the two whole entries and the folder "a", and still passes
    // TestArchive.
    EXPECT_TRUE(c.opened);
    EXPECT_EQ(Names(c.items), QStringList({ "A/1.jpg", "A/2.jpg" }));
    EXPECT_EQ(c.folders, QStringList({ "a" }));
    int code = 0;
    EXPECT_TRUE(TestArchive(Path("cut.rar"), code, &RarBackend()));
}

TEST_F(RarListing, ArchivesThatCannotBeOpenedFailTheTestAndTheListings)
{
    Rar4Archive solid;
    solid.solid = true;
    solid.entries = { File("1.jpg"), File("2.jpg") };
    Write("solid.rar", solid);
    ArchiveError error;
    EXPECT_FALSE(TestArchive(Path("solid.rar"), error, &RarBackend()));
    EXPECT_EQ(error.code, kRarSolidUnsupported);
    // The error text is the one RarResultText gives for that code.
    EXPECT_EQ(error.text, RarResultText(kRarSolidUnsupported));
    Contents c = ContentsOf(Path("solid.rar"));
    EXPECT_FALSE(c.opened);
    EXPECT_EQ(c.items.size(), 0);
    EntryList items;
    // nothing.rar is never written, so listing it fails.
    EXPECT_FALSE(ListPhotoEntries(Path("nothing.rar"), kTypes, items, &RarBackend()));

    Rar4Archive plain;
    plain.entries = { File("1.jpg") };
    // -5 stays after a passing test, because the code is only written when the test fails.
    int code = -5;
    EXPECT_TRUE(TestArchive(Write("plain.rar", plain), code, &RarBackend()));
    EXPECT_EQ(code, -5);
}

// Sizes are 64-bit: nothing wraps to its low 32 bits.
TEST_F(RarListing, EntriesOverFourGiBKeepTheirSize)
{
    // 5 GiB + 7 is 5368709127 bytes; cut to its low 32 bits it would read 1073741831.
    const qint64 big = 5LL * 1024 * 1024 * 1024 + 7;
    Rar4Entry huge = File("huge.jpg");
    huge.declaredSize = big;
    Rar4Archive archive;
    archive.entries = { huge, File("small.jpg") };
    const Contents c = ContentsOf(Write("big.rar", archive));
    ASSERT_EQ(c.items.size(), 2);
    EXPECT_EQ(c.items.at(0).size, big);
    // The 11 added bytes are small.jpg's default "photo bytes".
    EXPECT_EQ(c.unpacked, quint64(big) + 11);
}

TEST_F(RarListing, DeepTreesAndLongNames)
{
    QString deep = "top";
    // Forty long levels give a path of well over a thousand characters.
    for (int i = 0; i < 40; ++i)
        deep += QString("/level %1 with a rather long folder name").arg(i);
    Rar4Archive archive;
    archive.entries = { Folder(deep), File(deep + "/photo.jpg") };
    const Contents c = ContentsOf(Write("deep.rar", archive));
    ASSERT_EQ(c.items.size(), 1);
    EXPECT_EQ(c.items.at(0).name, deep + "/photo.jpg");
    // The folder set holds the whole deep path, lowercased.
    EXPECT_TRUE(c.folders.contains(deep.toLower()));
}

} // namespace
