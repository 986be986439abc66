// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/rar/rarhandle.h"
#include "archive/rar/rarresult.h"
#include "archive/rar/rarvolumes.h"
#include "fixtures/archivelistings.h"
#include "rartestfolder.h"

namespace {

using RarVolumes = RarTest;

// A partN name keeps the digit width and the case of the given path (part07 with number 1 gives
// part01); in the old scheme 1 is .rar, 2 is .r00 and 101 is .r99, then 102 moves on to .s00; a
// name of neither scheme, or number 0, gives an empty string.
TEST(RarVolumeNames, FollowTheNamingSchemeOfThePath)
{
    const struct
    {
        const char* path;
        int number;
        const char* name;
    } cases[] = {
        { "/a/Set.part1.rar", 1, "/a/Set.part1.rar" },
        { "/a/Set.part1.rar", 12, "/a/Set.part12.rar" },
        { "/a/Set.part07.rar", 1, "/a/Set.part01.rar" },
        { "/a/Set.PART003.RAR", 10, "/a/Set.PART010.RAR" },
        { "/a/set.rar", 1, "/a/set.rar" },
        { "/a/set.rar", 2, "/a/set.r00" },
        { "/a/set.r05", 1, "/a/set.rar" },
        { "/a/set.rar", 101, "/a/set.r99" },
        { "/a/set.rar", 102, "/a/set.s00" },
        { "/a/SET.RAR", 3, "/a/SET.R01" },
        { "/a/set.zip", 1, "" },
        { "/a/set.rar", 0, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RarVolumeName(c.path, c.number), c.name) << c.path << " " << c.number;
}

// A set's volumes: the first marked as such, the last one ending the set.
Rar4Archive Volume(bool first, bool more)
{
    // first marks the opening volume of a set and more says that another volume follows; first
    // volumes hold a.jpg, later ones b.jpg.
    Rar4Archive archive;
    archive.volume = true;
    archive.firstVolume = first;
    archive.moreVolumes = more;
    archive.entries = { RarTest::File(first ? "a.jpg" : "b.jpg") };
    return archive;
}

// Each file of a complete set, in either naming scheme, gets its own role and the whole ordered
// list of volumes; without the volume flag, or when the file does not exist, a file is Single and
// lists only itself.
TEST_F(RarVolumes, ClassifiesEachFileOfASet)
{
    Write("new.part1.rar", Volume(true, true));
    Write("new.part2.rar", Volume(false, true));
    Write("new.part3.rar", Volume(false, false));
    Write("old.rar", Volume(true, true));
    Write("old.r00", Volume(false, true));
    Write("old.r01", Volume(false, false));
    Rar4Archive single;
    single.entries = { File("a.jpg") };
    Write("lone.part2.rar", single); // a name like a volume, but no volume flag
    Write("lone.rar", single);
    const QStringList newSet = { Path("new.part1.rar"), Path("new.part2.rar"), Path("new.part3.rar") };
    const QStringList oldSet = { Path("old.rar"), Path("old.r00"), Path("old.r01") };

    const struct
    {
        const char* name;
        RarVolumeRole role;
        QStringList volumes;
    } cases[] = {
        { "new.part1.rar", RarVolumeRole::First, newSet },
        { "new.part2.rar", RarVolumeRole::Later, newSet },
        { "new.part3.rar", RarVolumeRole::Later, newSet },
        { "old.rar", RarVolumeRole::First, oldSet },
        { "old.r00", RarVolumeRole::Later, oldSet },
        { "old.r01", RarVolumeRole::Later, oldSet },
        { "lone.part2.rar", RarVolumeRole::Single, { Path("lone.part2.rar") } },
        { "lone.rar", RarVolumeRole::Single, { Path("lone.rar") } },
        { "missing.rar", RarVolumeRole::Single, { Path("missing.rar") } },
    };
    for (const auto& c : cases) {
        const RarVolumeSet set = ClassifyRarVolume(Path(c.name));
        EXPECT_EQ(set.role, c.role) << c.name;
        EXPECT_EQ(set.volumes, c.volumes) << c.name;
        // complete holds for every row, the Single ones included.
        EXPECT_TRUE(set.complete) << c.name;
    }
}

TEST_F(RarVolumes, IncompleteSetsFailTheirTest)
{
    // The last volume found says more follow: the set is cut short.
    Write("cut.part1.rar", Volume(true, true));
    Write("cut.part2.rar", Volume(false, true));
    // A gap: part2 is missing, part3 is there.
    Write("gap.part1.rar", Volume(true, true));
    Write("gap.part3.rar", Volume(false, false));
    // A volume under a name of neither scheme.
    Write("renamed.bin", Volume(true, true));
    // The first volume is missing.
    Write("headless.part2.rar", Volume(false, false));

    // Each of these three incomplete sets fails TestArchive with kRarMissingVolume.
    for (const char* name : { "cut.part1.rar", "gap.part1.rar", "renamed.bin" }) {
        const RarVolumeSet set = ClassifyRarVolume(Path(name));
        EXPECT_FALSE(set.complete) << name;
        int code = 0;
        EXPECT_FALSE(TestArchive(Path(name), code, &RarBackend())) << name;
        EXPECT_EQ(code, kRarMissingVolume) << name;
    }
    // A later volume whose first volume is absent lists no volumes at all.
    const RarVolumeSet headless = ClassifyRarVolume(Path("headless.part2.rar"));
    EXPECT_EQ(headless.role, RarVolumeRole::Later);
    EXPECT_TRUE(headless.volumes.isEmpty());
    EXPECT_FALSE(headless.complete);
}

// Volumes that end with whole entries: libarchive stops at the end of the
// first one, so the later entries must still be listed and read.
TEST_F(RarVolumes, EveryVolumeOfASetIsRead)
{
    // The second volume ends on whole entries, so listing it depends on moving on to the third
    // volume.
    Rar4Archive second = Volume(false, true);
    second.entries = { Folder("album"), File("album/2.jpg", "second photo") };
    Rar4Archive third = Volume(false, false);
    third.entries = { File("album/3.jpg", "third photo") };
    Write("set.part1.rar", Volume(true, true));
    Write("set.part2.rar", second);
    Write("set.part3.rar", third);

    int code = -1;
    EXPECT_TRUE(TestArchive(Path("set.part1.rar"), code, &RarBackend()));
    ArchiveContents contents;
    ASSERT_TRUE(ListContents(Path("set.part1.rar"), ".jpg;", contents, &RarBackend()));
    const EntryList& items = contents.photos;
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(2).name, "album/3.jpg");
    // The index counts the headers across all volumes: a.jpg 0, album 1, album/2.jpg 2 and
    // album/3.jpg 3.
    EXPECT_EQ(items.at(2).index, 3);
    // Only "album" is a folder, since it is the only directory entry in the set.
    EXPECT_EQ(contents.folders, QStringList({ "album" }));

    int result = -1;
    auto handle = RarHandle::Open(Path("set.part1.rar"), result);
    ASSERT_TRUE(handle);
    RarHeader header;
    QStringList names;
    QByteArray thirdPhoto;
    // ReadHeader is called again without Skip when an entry's data is not read; only album/3.jpg
    // is read here.
    while (handle->ReadHeader(header) == kRarSuccess) {
        names.append(header.name);
        if (header.name == "album/3.jpg") {
            EXPECT_EQ(handle->ReadData([&](const char* data, qsizetype size) {
                thirdPhoto.append(data, size);
                return true;
            }),
                kRarSuccess);
        }
    }
    EXPECT_EQ(names, QStringList({ "a.jpg", "album", "album/2.jpg", "album/3.jpg" }));
    EXPECT_EQ(thirdPhoto, "third photo");
}

} // namespace
