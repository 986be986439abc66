// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/foldersearch.h"

#include "fixtures/testenvironment.h"
#include "util/logicalorder.h"
#include "util/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include <mutex>
#include <thread>

namespace {

// Same extension list and tree builders as the CXMTFileSearch tests, with expectations that differ
// where folder links are concerned.
const QString kArchives = QStringLiteral(".zip;.rar;");

void MakeFile(const QString& path, qint64 size = 0)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    if (size > 0) {
        ASSERT_TRUE(file.resize(size));
    }
}

void MakeLink(const QString& target, const QString& link)
{
    // A relative target is resolved from the link's folder: "partial" in root/again means
    // root/partial.
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

class FolderSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_root = m_temp.path() + "/root";
        const QString r = m_root;
        for (const char* name : { "b.zip", "a10.zip", "a9.zip", "notes.txt", "Case/A.zip", "Case/a.zip",
                 "deep/l1/l2/l3/l4/x.Rar", ".hidden/.h.zip", "partial/x.r", "partial/x.z", "partial/x.txt",
                 "partial/y.ZIP", "partial/z.zip.txt", "folder.zip/note.txt" })
            MakeFile(r + "/" + name);
        QDir().mkpath(r + "/empty1");
        QDir().mkpath(r + "/empty2/inner");
        QDir().mkpath(r + "/loop");
        MakeFile(m_temp.path() + "/elsewhere/o.zip");
        MakeLink("..", r + "/loop/up");
        MakeLink("partial", r + "/again");
        MakeLink(m_temp.path() + "/elsewhere", r + "/outside");
        MakeLink(m_temp.path() + "/elsewhere", r + "/zlink");
        MakeLink("b.zip", r + "/link.zip");
        MakeLink("missing", r + "/broken.zip");
    }

    // Drops the root and its separator, for example ".../root/a9.zip" becomes "a9.zip".
    QStringList Found(const FolderSearch& search) const
    {
        QStringList paths;
        for (const FoundFile& record : search.Results())
            paths << record.path.mid(m_root.size() + 1);
        return paths;
    }

    QTemporaryDir m_temp;
    QString m_root;
};

// The links to folders (loop/up, again, outside, zlink) are not followed; the
// link to b.zip is a result of its own, the dangling one is not.
const QStringList kExpectedFiles { ".hidden/.h.zip", "a9.zip", "a10.zip", "b.zip", "Case/A.zip", "Case/a.zip",
    "deep/l1/l2/l3/l4/x.Rar", "link.zip", "partial/x.r", "partial/x.z", "partial/y.ZIP" };

// Unlike the CXMTFileSearch list, outside is missing here because no folder link is entered. loop
// is listed because it holds the link up.
const QStringList kExpectedFolders { ".hidden", "Case", "deep", "deep/l1", "deep/l1/l2", "deep/l1/l2/l3",
    "deep/l1/l2/l3/l4", "empty2", "folder.zip", "loop", "partial" };

TEST_F(FolderSearchTest, FindsEveryArchiveOnceInLogicalOrder)
{
    FolderSearch search(2, "test");
    search.SetExtensions(" .ZIP;.rar; ");
    std::atomic<bool> running = true;
    EXPECT_TRUE(search.Search(m_root + "/", running, true));
    EXPECT_EQ(Found(search), kExpectedFiles);

    QStringList folders;
    for (const QString& folder : search.Folders())
        folders << folder.mid(m_root.size() + 1);
    EXPECT_EQ(folders, kExpectedFolders);
    EXPECT_EQ(search.FolderCount(), kExpectedFolders.size());
    // The four are loop/up, again, outside and zlink.
    EXPECT_EQ(search.LinksNotFollowed(), 4);
    // broken.zip dangles, yet it is neither a result nor listed as skipped.
    EXPECT_TRUE(search.Skipped().empty());
}

TEST_F(FolderSearchTest, ReportsFoldersOnTheCallingThreadAndFilesOnWorkers)
{
    std::mutex lock;
    QStringList folders;
    QStringList files;
    bool wrongThread = false;
    bool wrongTag = false;
    const std::thread::id caller = std::this_thread::get_id();
    FolderSearch search(2, "test", [&](const FoundFile& record) {
        std::lock_guard guard(lock);
        const bool isFolder = QFileInfo(record.path).isDir();
        (isFolder ? folders : files) << record.path.mid(m_root.size() + 1);
        // Folders are reported on the calling thread and files on worker threads; any mismatch
        // sets the flag.
        wrongThread |= isFolder != (std::this_thread::get_id() == caller);
        wrongTag |= record.tag != 42 || record.name != QFileInfo(record.path).fileName();
    });
    search.SetCallbackContext(42);
    search.SetExtensions(kArchives);
    std::atomic<bool> running = true;
    search.Search(m_root, running, true);

    folders.sort();
    files.sort();
    QStringList expectedFolders = kExpectedFolders;
    QStringList expectedFiles = kExpectedFiles;
    expectedFolders.sort();
    expectedFiles.sort();
    EXPECT_EQ(folders, expectedFolders);
    EXPECT_EQ(files, expectedFiles);
    EXPECT_FALSE(wrongThread);
    EXPECT_FALSE(wrongTag);
    // The stored record keeps tag 0: the context of 42 only reaches callback records.
    EXPECT_EQ(search.ResultAt(0)->tag, 0);
}

TEST_F(FolderSearchTest, SearchingAgainReusesThePool)
{
    FolderSearch search(2, "test");
    search.SetExtensions(kArchives);
    std::atomic<bool> running = true;
    search.Search(m_root, running, true);
    const QStringList first = Found(search);
    const int firstFolders = search.FolderCount();
    search.Search(m_root, running, true);
    EXPECT_EQ(Found(search), first);
    EXPECT_EQ(search.FolderCount(), firstFolders);

    // Without reset the new root's files join the old ones, still in order.
    MakeFile(m_temp.path() + "/second/c.zip");
    // Without reset, only the new root's c.zip is added to the earlier results.
    search.Search(m_temp.path() + "/second", running, false);
    EXPECT_EQ(search.ResultCount(), first.size() + 1);
    EXPECT_TRUE(std::is_sorted(search.Results().begin(), search.Results().end(),
        [](const FoundFile& a, const FoundFile& b) { return CompareLogical(a.path, b.path) < 0; }));
    // The same root again without reset: no path is listed twice.
    search.Search(m_root, running, false);
    EXPECT_EQ(search.ResultCount(), first.size() + 1);
}

TEST_F(FolderSearchTest, ManyFoldersMergeIntoOneSortedList)
{
    QStringList expected;
    for (int folder = 0; folder < 40; ++folder) {
        for (const char* name : { "b.zip", "a10.zip", "a9.zip" }) {
            const QString path = QString("many/f%1/%2").arg(folder).arg(name);
            MakeFile(m_root + "/" + path);
            expected << path;
        }
    }
    // LogicalLess gives the same order the search must produce, with a9 before a10.
    std::sort(expected.begin(), expected.end(), LogicalLess());
    FolderSearch search(4, "test");
    search.SetExtensions(kArchives);
    std::atomic<bool> running = true;
    search.Search(m_root + "/many", running, true);
    QStringList found;
    for (const FoundFile& record : search.Results())
        found << record.path.mid(m_root.size() + 1);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(found.mid(0, 3), (QStringList { "many/f0/a9.zip", "many/f0/a10.zip", "many/f0/b.zip" }));
    EXPECT_EQ(search.FolderCount(), 40);
}

// Folders whose files fall between each other's in logical order, and a
// second search without reset that finds most of them again: one list in
// logical order, each path once, with the record the first search made.
TEST_F(FolderSearchTest, InterleavedFoldersAndARepeatedSearchMergeInOrder)
{
    const QString top = m_root + "/mix";
    QStringList expected;
    // Files directly under mix sort between those in subfolders, for example "b 1.zip", "b1.zip"
    // and "b10.zip" around folder b. Folders A and a differ only in case, and b holds three
    // levels. Workers must merge them into one order.
    for (const char* name : { "a.zip", "b/1.zip", "b/c/2.zip", "b 1.zip", "b1.zip", "b2/x.zip", "b10.zip",
             "c.zip", "b/a.zip", "b/z.zip", "b/c.zip", "b/c/10.zip", "a/9.zip", "a/10.zip", "a0.zip",
             "A/x.zip", "b/c/d/e.zip", "b/c/d.zip", "b/b/b.zip" }) {
        MakeFile(top + "/" + name);
        expected << QString::fromLatin1(name);
    }
    std::sort(expected.begin(), expected.end(), LogicalLess());
    FolderSearch search(3, "test");
    search.SetExtensions(kArchives);
    std::atomic<bool> running = true;
    const auto found = [&] {
        QStringList paths;
        for (const FoundFile& record : search.Results())
            paths << record.path.mid(top.size() + 1);
        return paths;
    };
    search.Search(top, running, true);
    EXPECT_EQ(found(), expected);

    // The second search sees a grown file and a new one.
    MakeFile(top + "/b/1.zip", 7);
    MakeFile(top + "/b/10.zip");
    // Only the subfolder b is searched again, without reset, so its other files are found a second
    // time.
    search.Search(top + "/b", running, false);
    expected << "b/10.zip";
    std::sort(expected.begin(), expected.end(), LogicalLess());
    EXPECT_EQ(found(), expected);
    const auto grown = std::find_if(search.Results().begin(), search.Results().end(),
        [&](const FoundFile& record) { return record.path == top + "/b/1.zip"; });
    ASSERT_NE(grown, search.Results().end());
    // The size of 0 shows that the record from the first search was kept, not replaced by the
    // 7-byte one.
    EXPECT_EQ(grown->size, 0u);
}

TEST_F(FolderSearchTest, ClearingRunningStopsTheSearch)
{
    for (int folder = 0; folder < 50; ++folder)
        MakeFile(QString("%1/many/f%2/x.zip").arg(m_root).arg(folder));
    std::atomic<bool> running = true;
    int foldersAfterStop = 0;
    FolderSearch search(2, "test", [&](const FoundFile& record) {
        if (QFileInfo(record.path).isDir() && !running)
            ++foldersAfterStop;
        // The first record reported clears the flag, so any folder reported later counts as a
        // failure.
        running = false;
    });
    search.SetExtensions(kArchives);
    search.Search(m_root + "/many", running, true);
    EXPECT_EQ(foldersAfterStop, 0);
    EXPECT_LE(search.FolderCount(), 1);
    EXPECT_LT(search.ResultCount(), 50);

    // The pool is not stopped by an interrupted search.
    search.SetCallback({});
    running = true;
    EXPECT_TRUE(search.Search(m_root + "/many", running, true));
    EXPECT_EQ(search.ResultCount(), 50);
    EXPECT_EQ(search.FolderCount(), 50);
}

TEST_F(FolderSearchTest, EveryFolderJobPassesTheCheckPoint)
{
    std::atomic<bool> running = true;
    std::atomic<int> passed = 0;
    FolderSearch search(2, "test");
    search.SetExtensions(kArchives);
    search.SetCheckPoint([&] { ++passed; });
    search.Search(m_root, running, true);
    // The non-empty folders, the two empty ones and the root; links to
    // folders are never jobs.
    EXPECT_EQ(passed, kExpectedFolders.size() + 2 + 1);

    // A stop at the first check point lists nothing at all.
    search.SetCheckPoint([&] { running = false; });
    running = true;
    EXPECT_FALSE(search.Search(m_root, running, true));
    EXPECT_EQ(search.FolderCount(), 0);
}

TEST_F(FolderSearchTest, WithoutWorkersEndsAtOnce)
{
    FolderSearch search(0, "none");
    search.SetExtensions(kArchives);
    std::atomic<bool> running = true;
    // With no workers, the search returns false at once and holds no results.
    EXPECT_FALSE(search.Search(m_root, running, true));
    EXPECT_EQ(search.ResultCount(), 0);
}

TEST_F(FolderSearchTest, ARootThatIsNoFolderYieldsNothing)
{
    FolderSearch search(2, "test");
    search.SetExtensions(kArchives);
    std::atomic<bool> running = true;
    for (const QString& root :
        { m_root + "/notes.txt/below", m_root + "/b.zip", m_root + "/broken.zip", m_root + "/absent" }) {
        EXPECT_FALSE(search.Search(root, running, true)) << root.toStdString();
        EXPECT_EQ(search.ResultCount(), 0);
        EXPECT_EQ(search.FolderCount(), 0);
    }
    // An index past the end gives nullptr.
    EXPECT_EQ(search.ResultAt(0), nullptr);
}

TEST_F(FolderSearchTest, NonRecursiveSearchListsTheRootOnly)
{
    FolderSearch search(2, "test");
    search.SetExtensions(kArchives);
    search.SetRecursive(false);
    std::atomic<bool> running = true;
    search.Search(m_root, running, true);
    // The file link link.zip counts at the top level, and no folder is entered or counted.
    EXPECT_EQ(Found(search), (QStringList { "a9.zip", "a10.zip", "b.zip", "link.zip" }));
    EXPECT_EQ(search.FolderCount(), 0);
}

TEST_F(FolderSearchTest, RecordsFullSizeAndTimes)
{
    const QString big = m_root + "/big/five.zip";
    const qint64 fiveGiB = qint64(5) << 30;
    MakeFile(big, fiveGiB);
    // Access time first, modification time second, so modified must read 1500000000.
    const struct timeval times[2] = { { 1600000000, 0 }, { 1500000000, 0 } };
    ASSERT_EQ(utimes(QFile::encodeName(big).constData(), times), 0);

    FolderSearch search(2, "test");
    search.SetExtensions(kArchives);
    std::atomic<bool> running = true;
    search.Search(m_root + "/big", running, true);
    ASSERT_EQ(search.ResultCount(), 1);
    const FoundFile* record = search.ResultAt(0);
    EXPECT_EQ(record->name, "five.zip");
    // 5 GiB = 5368709120 bytes, beyond 32 bits, so a truncated size would fail here.
    EXPECT_EQ(record->size, quint64(fiveGiB));
    EXPECT_EQ(record->modified, 1500000000);
    // utimes cannot set a creation time, so only a lower bound is checked.
    EXPECT_GE(record->created, 0);
}

} // namespace

namespace {

// What the search makes of one thing below the root: a result, something
// listed as passed over with its reason, or nothing at all (not an archive
// file), and how many links to folders it passed over.
struct PassOverCase
{
    // Also serves as the test name through the name generator and PrintTo.
    const char* name;
    // Adds the case's entry under root. outside is a sibling folder beside root, holding o.zip.
    std::function<void(const QString& root, const QString& outside)> make;
    QStringList found; // relative to the root, in the results' order
    QString skipped; // relative path of the one listed entry, "" for none
    // Compared exactly with the reason the search gives.
    const char* reason;
    // True only in the FileNameNotUtf8 case.
    bool unopenableArchive;
    // How many links to folders the search counted and did not enter.
    int linksNotFollowed;
};

// Marks the case whose listed folder is the first one deeper than PATH_MAX.
const QString kTooLong = "<too long>";

// gtest prints the parameter through this, by name rather than as raw bytes.
void PrintTo(const PassOverCase& c, std::ostream* os)
{
    *os << c.name;
}

// Makes the folders of path one below the other, as the path is too long to
// be made in one call.
void MakeLongPath(const QString& root, const QStringList& names)
{
    // Each level is made and opened relative to the previous descriptor, so no call is given a
    // path longer than one name.
    int fd = open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    for (const QString& name : names) {
        // An ASSERT here returns only from this helper, so the caller's test keeps running after a
        // failure here.
        ASSERT_EQ(mkdirat(fd, QFile::encodeName(name).constData(), 0755), 0);
        const int next = openat(fd, QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
    }
    // Checks that the deepest folder could be opened before the file is made in it.
    ASSERT_GE(fd, 0);
    // The descriptor from openat is closed at once; only the file's existence matters.
    close(openat(fd, "deep.zip", O_WRONLY | O_CREAT, 0644));
    close(fd);
}

// Removes a folder with everything in it through descriptors, so that names
// that are not UTF-8 and paths too long to open by name go too.
void RemoveTree(int parentFd, const char* name)
{
    // O_NOFOLLOW keeps a link to a folder from being entered as though it were the folder.
    const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (DIR* folder = fd >= 0 ? fdopendir(fd) : nullptr) {
        while (const dirent* entry = readdir(folder)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            // unlinkat without AT_REMOVEDIR removes files, links, fifos and sockets, but fails on
            // a folder. The folder is then emptied recursively and removed by the parent's call.
            if (unlinkat(fd, entry->d_name, 0) != 0)
                RemoveTree(fd, entry->d_name);
        }
        closedir(folder);
    }
    // Runs whether or not the folder could be opened, and removes it once it is empty.
    unlinkat(parentFd, name, AT_REMOVEDIR);
}

class PassingOver : public ::testing::TestWithParam<PassOverCase>
{
protected:
    // Runs before m_temp is destroyed, so the folder is already gone by then.
    void TearDown() override { RemoveTree(AT_FDCWD, QFile::encodeName(m_temp.path()).constData()); }
    QTemporaryDir m_temp;
};

TEST_P(PassingOver, OnlyRegularFilesInsideTheRootAreResultsAndTheRestIsListed)
{
    const PassOverCase& c = GetParam();
    const QString root = m_temp.path() + "/root";
    const QString outside = m_temp.path() + "/outside";
    MakeFile(root + "/real/a.zip");
    MakeFile(outside + "/o.zip");
    // The case's entry is added next to the shared real/a.zip and outside/o.zip.
    c.make(root, outside);

    FolderSearch search(2, "test");
    search.SetExtensions(kArchives);
    std::atomic<bool> running = true;
    search.Search(root, running, true);

    QStringList found;
    for (const FoundFile& record : search.Results())
        found << record.path.mid(root.size() + 1);
    EXPECT_EQ(found, c.found);
    if (c.skipped.isEmpty()) {
        EXPECT_TRUE(search.Skipped().empty());
    } else {
        ASSERT_EQ(search.Skipped().size(), 1u);
        const SkippedPath& skipped = search.Skipped().front();
        // Only lengths are checked: the listed path is at least PATH_MAX bytes, while its folder
        // is shorter. In other words, it is the first level too deep to open.
        if (c.skipped == kTooLong) {
            EXPECT_GE(QFile::encodeName(skipped.path).size(), PATH_MAX);
            EXPECT_LT(QFile::encodeName(PathFolder(skipped.path)).size(), PATH_MAX);
        } else {
            EXPECT_EQ(skipped.path.mid(root.size() + 1), c.skipped);
        }
        EXPECT_EQ(skipped.reason, c.reason);
        EXPECT_EQ(skipped.unopenableArchive, c.unopenableArchive);
    }
    EXPECT_EQ(search.LinksNotFollowed(), c.linksNotFollowed);
}

const char kOutsideLink[] = "The file is a symbolic link to a file outside the chosen folder";

INSTANTIATE_TEST_SUITE_P(Cases, PassingOver,
    ::testing::Values(PassOverCase { "Fifo",
                          [](const QString& root, const QString&) {
                              // A fifo with an archive name is neither a result nor listed as
                              // skipped.
                              ASSERT_EQ(mkfifo(QFile::encodeName(root + "/x.rar").constData(), 0600), 0);
                          },
                          { "real/a.zip" }, "", "", false, 0 },
        PassOverCase { "Socket",
            [](const QString& root, const QString&) {
                const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address {};
                address.sun_family = AF_UNIX;
                const QByteArray path = QFile::encodeName(root + "/s.zip");
                // sun_path has a fixed size. The assert leaves room for the terminating zero,
                // which the zeroed struct already holds.
                ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
                std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
                ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
                close(fd);
            },
            { "real/a.zip" }, "", "", false, 0 },
        PassOverCase { "LinkToAFifoInside",
            [](const QString& root, const QString&) {
                ASSERT_EQ(mkfifo(QFile::encodeName(root + "/real/f").constData(), 0600), 0);
                // The link's name ends in .zip, but its target is a fifo, so it is passed over
                // silently.
                MakeLink("real/f", root + "/f.zip");
            },
            { "real/a.zip" }, "", "", false, 0 },
        PassOverCase { "LinkToAnArchiveInside",
            [](const QString& root, const QString&) { MakeLink("real/a.zip", root + "/in.zip"); },
            { "in.zip", "real/a.zip" }, "", "", false, 0 },
        PassOverCase { "LinkToAnArchiveOutside",
            [](const QString& root, const QString& outside) {
                MakeLink(outside + "/o.zip", root + "/out.zip");
            },
            { "real/a.zip" }, "out.zip", kOutsideLink, false, 0 },
        PassOverCase { "LinkThatLeavesThroughTheParent",
            [](const QString& root, const QString&) {
                // The relative target climbs out of the root through two parents, which is
                // reported with the same reason as an absolute target outside.
                MakeLink("../../outside/o.zip", root + "/real/up.zip");
            },
            { "real/a.zip" }, "real/up.zip", kOutsideLink, false, 0 },
        PassOverCase { "LinkToAFolderOutside",
            [](const QString& root, const QString& outside) { MakeLink(outside, root + "/ext"); },
            { "real/a.zip" }, "", "", false, 1 },
        PassOverCase { "LinkToAFolderInside",
            [](const QString& root, const QString&) { MakeLink("real", root + "/again"); }, { "real/a.zip" },
            "", "", false, 1 },
        PassOverCase { "FileNameNotUtf8",
            [](const QString& root, const QString&) {
                // The name contains a byte that is not valid UTF-8. The listed path holds a
                // replacement in its place, so it no longer names the file on disk.
                close(open(
                    QFile::encodeName(root).append("/bad\xff.zip").constData(), O_WRONLY | O_CREAT, 0644));
            },
            { "real/a.zip" }, QString::fromUtf8("bad\xef\xbf\xbd.zip"),
            "The file name is not valid UTF-8, so the archive cannot be opened; rename it to unpack it", true,
            0 },
        PassOverCase { "FolderNameNotUtf8",
            [](const QString& root, const QString&) {
                // The folder is listed as skipped and not searched, so its x.zip is not a result.
                const QByteArray folder = QFile::encodeName(root).append("/set\xfe");
                ASSERT_EQ(mkdir(folder.constData(), 0755), 0);
                close(open((folder + "/x.zip").constData(), O_WRONLY | O_CREAT, 0644));
            },
            { "real/a.zip" }, QString::fromUtf8("set\xef\xbf\xbd"),
            "The folder name is not valid UTF-8, so the folder was not searched", false, 0 },
        PassOverCase { "PathTooLong",
            [](const QString& root, const QString&) {
                // Each level adds 201 bytes, and 24 × 201 = 4824, beyond PATH_MAX, which is 4096
                // on Linux.
                MakeLongPath(root, QStringList(24, QString(200, QLatin1Char('d'))));
            },
            { "real/a.zip" }, kTooLong, "The path is too long to be opened, so the folder was not searched",
            false, 0 }),
    [](const ::testing::TestParamInfo<PassOverCase>& info) { return std::string(info.param.name); });

// A folder that cannot be read is listed with the reason; root reads every
// folder, so only an ordinary user can see it.
TEST(PassingOverAsUser, AnUnreadableFolderIsListed)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    QTemporaryDir temp;
    const QString root = temp.path();
    MakeFile(root + "/locked/x.zip");
    // Mode 0 removes all permissions, so the search cannot list the folder.
    ASSERT_EQ(chmod(QFile::encodeName(root + "/locked").constData(), 0), 0);
    FolderSearch search(2, "test");
    search.SetExtensions(kArchives);
    std::atomic<bool> running = true;
    search.Search(root, running, true);
    // Permission is restored before the ASSERT, so the temporary folder can still be removed if
    // the test stops early.
    chmod(QFile::encodeName(root + "/locked").constData(), 0755);
    ASSERT_EQ(search.Skipped().size(), 1u);
    // The text in parentheses is the system's message for the error.
    EXPECT_EQ(search.Skipped().front().reason,
        "The folder cannot be read (Permission denied), so it was not searched");
}

} // namespace
