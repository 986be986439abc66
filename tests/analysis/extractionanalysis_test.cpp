// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/extractionanalysis.h"

#include "analysis/analyzearchive.h"
#include "fixtures/archivelistings.h"
#include "fixtures/rar4writer.h"
#include "fixtures/testenvironment.h"
#include "fixtures/zipbuilder.h"

#include "util/logicalorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// What the test puts in the archive's folder: nothing, an empty file with an archive extension, or
// a subfolder.
enum Neighbour
{
    kAlone,
    kBesideArchive,
    kBesideSubfolder
};

// One table row holds the archive path under the temporary folder, its entries, its neighbour, the
// rules, and the expected target and merge outcome.
struct Layout
{
    const char* name;
    const char* archive; // relative to the test folder
    QStringList items;
    Neighbour neighbour = kAlone;
    AnalysisRules rules;
    ExtractTarget extractTo;
    // Both mergeVerdict and mergeMatched are compared with this one value.
    int mergeVerdict = 0;
    QStringList mergeFolders = {};
};

// The folder set a listing gives for these items when the archive has no
// directory entries: the lower-cased folder of every item one level down.
QStringList FoldersOf(const QStringList& items)
{
    // Only items with exactly one '/' add a folder, so "A/B/1.jpg" adds nothing and the depth-two
    // row gets an empty folder set.
    QStringList folders;
    for (const QString& item : items)
        if (item.count('/') == 1)
            InsertSortedUnique(folders, item.section('/', 0, 0).toLower());
    return folders;
}

AnalysisRules ForceHere(SearchAction action, QStringList names)
{
    AnalysisRules rules;
    rules.enableForceExtract2Here = true;
    rules.extract2HereSearchAction = action;
    rules.extract2HereNames = names;
    return rules;
}

AnalysisRules ForceFolder(SearchAction action, QStringList names)
{
    AnalysisRules rules;
    rules.enableForceExtract2Folder = true;
    rules.extract2FolderSearchAction = action;
    rules.extract2FolderNames = names;
    return rules;
}

AnalysisRules AutoMerge(SearchAction action, QStringList names)
{
    AnalysisRules rules;
    rules.enableAutoMergeFolders = true;
    rules.autoMergeSearchAction = action;
    rules.autoMergeNames = names;
    return rules;
}

AnalysisRules BothForced()
{
    // The same name is added to the force-folder list so that both forced lists match the path
    // "Premium Set".
    AnalysisRules rules = ForceHere(SearchAction::ArchivePathname, { "premium" });
    rules.enableForceExtract2Folder = true;
    rules.extract2FolderSearchAction = SearchAction::ArchivePathname;
    rules.extract2FolderNames = { "premium" };
    return rules;
}

// Each row states its expected outcome in its name. For example, "pic" is not the whole folder
// name "pictures", so force-folder does not apply and the single top folder goes Here.
std::vector<Layout> Layouts()
{
    return {
        { "top-level photos alone", "a/x.zip", { "1.jpg", "2.jpg" }, kAlone, {}, ExtractTarget::Here },
        { "top-level photos beside another archive", "a/x.zip", { "1.jpg" }, kBesideArchive, {},
            ExtractTarget::Folder },
        { "top-level photos beside a subfolder", "a/x.zip", { "1.jpg" }, kBesideSubfolder, {},
            ExtractTarget::Folder },
        { "one top folder only", "a/x.zip", { "Gallery/1.jpg", "Gallery/2.jpg" }, kAlone, {},
            ExtractTarget::Here },
        { "two top folders", "a/x.zip", { "A/1.jpg", "B/2.jpg" }, kAlone, {}, ExtractTarget::Folder },
        { "one top folder and a root photo", "a/x.zip", { "A/1.jpg", "2.jpg" }, kAlone, {},
            ExtractTarget::Folder },
        { "set inside its own folder", "Set/Set.zip", { "Set/1.jpg", "Set/2.jpg" }, kAlone, {},
            ExtractTarget::Here, 1, { "set" } },
        { "set inside its own folder, auto-merge on without names", "Set/Set.zip", { "Set/1.jpg" }, kAlone,
            AutoMerge(SearchAction::Both, {}), ExtractTarget::Here, 1, { "set" } },
        { "force here by path beats the smart rules", "Premium Set/x.zip", { "1.jpg" }, kBesideArchive,
            ForceHere(SearchAction::ArchivePathname, { "premium", "standard" }), ExtractTarget::Here },
        { "both forced lists match: here wins", "Premium Set/x.zip", { "A/1.jpg", "B/1.jpg" }, kAlone,
            BothForced(), ExtractTarget::Here },
        { "force folder by path", "premium/x.zip", { "1.jpg" }, kAlone,
            ForceFolder(SearchAction::ArchivePathname, { "premium" }), ExtractTarget::Folder },
        { "force folder by folder name is a whole-name match", "a/x.zip", { "Pictures/1.jpg" }, kAlone,
            ForceFolder(SearchAction::InternalFolders, { "pic" }), ExtractTarget::Here },
        { "force folder by whole folder name", "a/x.zip", { "Pictures/1.jpg" }, kAlone,
            ForceFolder(SearchAction::InternalFolders, { "pictures" }), ExtractTarget::Folder },
        { "force here ignores the path when searching folders only", "premium/x.zip",
            { "A/1.jpg", "B/1.jpg" }, kAlone, ForceHere(SearchAction::InternalFolders, { "premium" }),
            ExtractTarget::Folder },
        { "auto-merge adds every matching name", "a/x.zip", { "Premium/1.jpg", "Standard/2.jpg" }, kAlone,
            AutoMerge(SearchAction::InternalFolders, { "premium", "standard" }), ExtractTarget::Here, 1,
            { "premium", "standard" } },
        { "auto-merge through the joined match", "a/x.zip", { "Pictures/1.jpg" }, kAlone,
            AutoMerge(SearchAction::InternalFolders, { "pic" }), ExtractTarget::Here, 1, { "pic" } },
        { "auto-merge by path takes the first name only", "a/premium standard/x.zip", { "1.jpg" }, kAlone,
            AutoMerge(SearchAction::Both, { "premium", "standard" }), ExtractTarget::Here, 1, { "premium" } },
        { "merged two-folder archive without subfolders beside it goes here", "a/x.zip",
            { "Premium/1.jpg", "Standard/2.jpg" }, kBesideArchive,
            AutoMerge(SearchAction::InternalFolders, { "premium" }), ExtractTarget::Here, 1, { "premium" } },
        { "merged two-folder archive beside a subfolder keeps its folder", "a/x.zip",
            { "Premium/1.jpg", "Standard/2.jpg" }, kBesideSubfolder,
            AutoMerge(SearchAction::InternalFolders, { "premium" }), ExtractTarget::Folder, 1,
            { "premium" } },
        { "photos only at depth two, no directory entries", "a/x.zip", { "A/B/1.jpg" }, kAlone, {},
            ExtractTarget::Here },
    };
}

// gtest calls this to print a parameter, so a failure shows the row's name instead of raw bytes.
void PrintTo(const Layout& layout, std::ostream* os)
{
    *os << layout.name;
}

class AnalysisTable : public ::testing::TestWithParam<Layout>
{
};

TEST_P(AnalysisTable, Verdict)
{
    const Layout& layout = GetParam();
    QTemporaryDir root;
    const QString archive = root.filePath(layout.archive);
    QDir().mkpath(QFileInfo(archive).path());
    // An empty file at the path is enough here: AnalyzeListing gets its listing directly, and the
    // file only has to exist in its folder.
    QFile(archive).open(QIODevice::WriteOnly);
    if (layout.neighbour == kBesideArchive)
        QFile(QFileInfo(archive).path() + "/other.RAR").open(QIODevice::WriteOnly);
    if (layout.neighbour == kBesideSubfolder)
        QDir().mkpath(QFileInfo(archive).path() + "/sub");

    ArchiveListing listing;
    listing.items = layout.items;
    // The folder set is derived as a reader would report it for an archive without directory
    // entries.
    listing.folders = FoldersOf(layout.items);
    // The totals are fixed, so the result's photoBytes and photoPackedBytes are expected to carry
    // them unchanged.
    listing.unpackedTotal = 1000;
    listing.packedTotal = 600;

    AnalysisResult result;
    FolderFactsCache cache;
    // Every item is a .jpg, so the returned photo count is expected to equal the number of items.
    EXPECT_EQ(AnalyzeListing(layout.rules, archive, listing, &cache, result), layout.items.size());
    EXPECT_EQ(result.extractTo, layout.extractTo);
    EXPECT_EQ(result.mergeVerdict, layout.mergeVerdict);
    EXPECT_EQ(result.mergeMatched, layout.mergeVerdict);
    EXPECT_EQ(result.mergeFolders, layout.mergeFolders);
    EXPECT_EQ(result.folderCount, listing.folders.size());
    EXPECT_EQ(result.photoBytes, 1000u);
    EXPECT_EQ(result.photoPackedBytes, 600u);
}

// The same layouts written as real ZIP and RAR archives and listed by their
// readers come to the same decisions.
TEST_P(AnalysisTable, SameVerdictFromRealZipAndRarArchives)
{
    const Layout& layout = GetParam();
    // Each extension gets its own temporary folder, so the two passes never see each other's
    // archive as a neighbour.
    for (const char* extension : { ".zip", ".rar" }) {
        QTemporaryDir root;
        // The second pass swaps the extension, so "Set/Set.zip" becomes "Set/Set.rar".
        const QString archive = root.filePath(QString(layout.archive).replace(".zip", extension));
        QDir().mkpath(QFileInfo(archive).path());
        if (layout.neighbour == kBesideArchive)
            QFile(QFileInfo(archive).path() + "/other.ZIP").open(QIODevice::WriteOnly);
        if (layout.neighbour == kBesideSubfolder)
            QDir().mkpath(QFileInfo(archive).path() + "/sub");

        AnalysisResult result;
        int photos = 0;
        if (QString(extension) == ".zip") {
            ZipBuilder zip;
            for (const QString& item : layout.items)
                zip.File(item, "jpeg bytes");
            ASSERT_TRUE(zip.Write(archive));
            // The extension list ".jpg;" makes every entry a photo, and no folder cache is passed.
            photos = AnalyzeArchiveAt(layout.rules, archive, ".jpg;", nullptr, result);
        } else {
            Rar4Archive rar;
            for (const QString& item : layout.items)
                rar.entries.append(Rar4Entry { item, "jpeg bytes" });
            ASSERT_TRUE(WriteRar4(archive, rar));
            photos = AnalyzeArchiveAt(layout.rules, archive, ".jpg;", nullptr, result);
        }
        // The trace names the pass in any failure of the expectations below.
        SCOPED_TRACE(extension);
        EXPECT_EQ(photos, layout.items.size());
        EXPECT_EQ(result.extractTo, layout.extractTo);
        EXPECT_EQ(result.mergeVerdict, layout.mergeVerdict);
        EXPECT_EQ(result.mergeFolders, layout.mergeFolders);
        // The real readers must report the same folders that FoldersOf derives, which checks that
        // both layouts agree.
        EXPECT_EQ(result.folderCount, FoldersOf(layout.items).size());
        EXPECT_EQ(result.photoBytes, 10u * layout.items.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AnalysisTable, ::testing::ValuesIn(Layouts()), [](const ::testing::TestParamInfo<Layout>& info) {
        // gtest test names allow only letters, digits and '_', so every other character of the row
        // name becomes '_'.
        QString name = QString::fromLatin1(info.param.name);
        for (QChar& c : name)
            if (!c.isLetterOrNumber())
                c = '_';
        return name.toStdString();
    });

TEST(Analysis, NoPhotosOrNoListingGivesMinusOne)
{
    QTemporaryDir root;
    AnalysisResult result;
    ArchiveListing empty;
    // An empty listing gives -1 and Here.
    EXPECT_EQ(AnalyzeListing({}, root.filePath("x.zip"), empty, nullptr, result), -1);
    EXPECT_EQ(result.extractTo, ExtractTarget::Here);

    ArchiveListing unreadable;
    unreadable.opened = false;
    unreadable.items = { "1.jpg" };
    AnalysisResult failed;
    // An unopened listing gives -1 and Undecided, even though it lists a photo.
    EXPECT_EQ(AnalyzeListing({}, root.filePath("x.rar"), unreadable, nullptr, failed), -1);
    EXPECT_EQ(failed.extractTo, ExtractTarget::Undecided);
}

// Both facts come from one listing that may stop early; the answers must not
// depend on where it stops.
TEST(Analysis, FolderFactsTable)
{
    // One folder: the files and subfolders to create, dangling symlinks, and the two expected
    // facts.
    struct Case
    {
        QStringList files;
        QStringList folders;
        QStringList danglingLinks;
        bool hasSubfolder;
        bool severalArchives;
    };
    // A folder named d.zip counts as a subfolder, not an archive. A dangling link named gone.zip
    // counts as a second archive. notes.txt and x.jpg are not archives. The last row has both
    // facts true at once.
    const Case cases[] = {
        { {}, {}, {}, false, false },
        { {}, { "sub" }, {}, true, false },
        { { "a.zip" }, { "sub" }, {}, true, false },
        { { "a.zip", "b.rar" }, { "sub" }, {}, true, true },
        { { "a.zip", "B.RAR" }, {}, {}, false, true },
        { { "a.zip", "notes.txt", "x.jpg" }, {}, {}, false, false },
        { { "a.zip" }, { "d.zip" }, {}, true, false },
        { { "a.zip" }, {}, { "gone.zip" }, false, true },
        { { "1.zip", "2.zip", "3.zip", "4.zip" }, { "s1", "s2" }, {}, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.join(',').toStdString() + " / " + c.folders.join(',').toStdString());
        QTemporaryDir root;
        for (const QString& name : c.files)
            ASSERT_TRUE(QFile(root.filePath(name)).open(QIODevice::WriteOnly));
        for (const QString& name : c.folders)
            ASSERT_TRUE(QDir(root.path()).mkdir(name));
        for (const QString& name : c.danglingLinks)
            ASSERT_TRUE(QFile::link(root.filePath("missing"), root.filePath(name)));
        FolderFactsCache cache;
        // A fresh cache per case, so each folder is listed anew.
        const FolderFactsCache::Facts facts = cache.Get(root.path());
        EXPECT_EQ(facts.hasSubfolders, c.hasSubfolder);
        EXPECT_EQ(facts.severalArchives, c.severalArchives);
    }
}

TEST(Analysis, FolderFactsAreAskedOncePerFolder)
{
    QTemporaryDir root;
    QFile(root.filePath("a.zip")).open(QIODevice::WriteOnly);
    FolderFactsCache cache;
    // One archive alone is not several.
    EXPECT_FALSE(cache.Get(root.path()).severalArchives);
    // A second archive appearing later is not seen: the answer is kept for the run.
    QFile(root.filePath("b.zip")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(cache.Get(root.path()).severalArchives);
    // A new cache lists the folder again and so sees both archives.
    FolderFactsCache fresh;
    EXPECT_TRUE(fresh.Get(root.path()).severalArchives);
}

} // namespace

namespace {

TEST(Analysis, AVolumeSetCountsAsOneArchiveOfItsFolder)
{
    // The test is skipped when the test corpus is absent.
    SKIP_WITHOUT_CORPUS("that a real 4-volume RAR set counts as one archive of its folder");
    QTemporaryDir root;
    for (int part = 1; part <= 4; ++part) {
        // The names run from part0001 to part0004 of one set.
        const QString name = QString("test_read_format_rar_multivolume.part000%1.rar").arg(part);
        ASSERT_TRUE(QFile::copy(CorpusFolder() + "/rar4/" + name, root.filePath(name)));
    }
    FolderFactsCache alone;
    // The four volumes of one set alone count as a single archive.
    EXPECT_FALSE(alone.Get(root.path()).severalArchives);

    // Adding one other archive beside the set makes two, and a fresh cache is needed to see it.
    QFile(root.filePath("other.zip")).open(QIODevice::WriteOnly);
    FolderFactsCache beside;
    EXPECT_TRUE(beside.Get(root.path()).severalArchives);
}

} // namespace
