// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/cxmtfilesearch.h"
#include "util/logicalorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <mutex>
#include <thread>

namespace {

const QString kArchives = QStringLiteral(".zip;.rar;");

void MakeFile(const QString& path, qint64 size = 0)
{
    // Parent folders are made first, so nested names such as deep/l1/l2/l3/l4/x.Rar need one call
    // each.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    if (size > 0) {
        // resize sets the length without writing data, which is how RecordsFullSizeAndTimes gets a
        // 5 GiB file.
        ASSERT_TRUE(file.resize(size));
    }
}

void MakeLink(const QString& target, const QString& link)
{
    // symlink stores the target text as given, so a relative target such as ".." is resolved from
    // the link's own folder.
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

class CXMTFileSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_root = m_temp.path() + "/root";
        const QString r = m_root;
        // The tree mixes logical number order (a9, a10), names that differ only in case, a hidden
        // folder, five levels of depth, near-miss extensions in partial and a folder whose name
        // ends in .zip.
        for (const char* name : { "b.zip", "a10.zip", "a9.zip", "notes.txt", "Case/A.zip", "Case/a.zip",
                 "deep/l1/l2/l3/l4/x.Rar", ".hidden/.h.zip", "partial/x.r", "partial/x.z", "partial/x.txt",
                 "partial/y.ZIP", "partial/z.zip.txt", "folder.zip/note.txt" })
            MakeFile(r + "/" + name);
        QDir().mkpath(r + "/empty1");
        QDir().mkpath(r + "/empty2/inner");
        QDir().mkpath(r + "/loop");
        MakeFile(m_temp.path() + "/elsewhere/o.zip");
        // loop/up points back at the root. again, outside and zlink point to folders. link.zip
        // points to a file, and broken.zip points to nothing.
        MakeLink("..", r + "/loop/up");
        MakeLink("partial", r + "/again");
        MakeLink(m_temp.path() + "/elsewhere", r + "/outside");
        MakeLink(m_temp.path() + "/elsewhere", r + "/zlink");
        MakeLink("b.zip", r + "/link.zip");
        MakeLink("missing", r + "/broken.zip");
    }

    QStringList Found(const CXMTFileSearch& search) const
    {
        QStringList paths;
        for (const CXMTFileData& record : search.Results())
            paths << record.path.mid(m_root.size() + 1);
        return paths;
    }

    QTemporaryDir m_temp;
    QString m_root;
};

// outside/o.zip is found through one link, while zlink, which reaches the same folder, adds
// nothing, and neither do again or loop/up. Neither broken.zip nor anything below folder.zip is a
// result.
const QStringList kExpectedFiles { ".hidden/.h.zip", "a9.zip", "a10.zip", "b.zip", "Case/A.zip", "Case/a.zip",
    "deep/l1/l2/l3/l4/x.Rar", "link.zip", "outside/o.zip", "partial/x.r", "partial/x.z", "partial/y.ZIP" };

// empty1 and empty2/inner are left out, while empty2, which holds inner, is listed.
const QStringList kExpectedFolders { ".hidden", "Case", "deep", "deep/l1", "deep/l1/l2", "deep/l1/l2/l3",
    "deep/l1/l2/l3/l4", "empty2", "folder.zip", "loop", "outside", "partial" };

TEST_F(CXMTFileSearchTest, FindsEveryArchiveOnceInLogicalOrder)
{
    CXMTFileSearch search(2, "test");
    // Spaces and upper case in the extension list still match the same files as kArchives.
    search.SetExtensions(" .ZIP;.rar; ");
    std::atomic<bool> running = true;
    // With a trailing separator on the root, Found still strips cleanly, so the stored paths carry
    // no doubled separator.
    EXPECT_TRUE(search.Search(m_root + "/", running, true));
    EXPECT_EQ(Found(search), kExpectedFiles);

    QStringList folders;
    for (const QString& folder : search.Folders())
        folders << folder.mid(m_root.size() + 1);
    EXPECT_EQ(folders, kExpectedFolders);
    EXPECT_EQ(search.FolderCount(), kExpectedFolders.size());
}

TEST_F(CXMTFileSearchTest, ReportsFoldersOnTheCallingThreadAndFilesOnWorkers)
{
    std::mutex lock;
    QStringList folders;
    QStringList files;
    bool wrongThread = false;
    bool wrongTag = false;
    const std::thread::id caller = std::this_thread::get_id();
    CXMTFileSearch search(2, "test", [&](const CXMTFileData& record) {
        std::lock_guard guard(lock);
        const bool isFolder = QFileInfo(record.path).isDir();
        (isFolder ? folders : files) << record.path.mid(m_root.size() + 1);
        // Folders must be reported on the thread that called Search, and files on any other
        // thread.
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
    // The stored record keeps tag 0 even though the context was 42, so the context reaches only
    // the records passed to the callback.
    EXPECT_EQ(search.ResultAt(0)->tag, 0);
}

TEST_F(CXMTFileSearchTest, SearchingAgainReusesThePool)
{
    CXMTFileSearch search(2, "test");
    search.SetExtensions(kArchives);
    std::atomic<bool> running = true;
    search.Search(m_root, running, true);
    const QStringList first = Found(search);
    const int firstFolders = search.FolderCount();
    // A second search with reset gives the same list and folder count, with no duplicates from the
    // first run.
    search.Search(m_root, running, true);
    EXPECT_EQ(Found(search), first);
    EXPECT_EQ(search.FolderCount(), firstFolders);

    // Without reset the new root's files join the old ones, still in order.
    MakeFile(m_temp.path() + "/second/c.zip");
    search.Search(m_temp.path() + "/second", running, false);
    EXPECT_EQ(search.ResultCount(), first.size() + 1);
    EXPECT_TRUE(std::is_sorted(search.Results().begin(), search.Results().end(),
        [](const CXMTFileData& a, const CXMTFileData& b) { return CompareLogical(a.path, b.path) < 0; }));
}

TEST_F(CXMTFileSearchTest, ManyFoldersMergeIntoOneSortedList)
{
    QStringList expected;
    for (int folder = 0; folder < 40; ++folder) {
        for (const char* name : { "b.zip", "a10.zip", "a9.zip" }) {
            const QString path = QString("many/f%1/%2").arg(folder).arg(name);
            MakeFile(m_root + "/" + path);
            expected << path;
        }
    }
    // The expected order comes from the same comparison the results are checked against.
    std::sort(expected.begin(), expected.end(), LogicalLess());
    CXMTFileSearch search(4, "test");
    search.SetExtensions(kArchives);
    std::atomic<bool> running = true;
    search.Search(m_root + "/many", running, true);
    QStringList found;
    for (const CXMTFileData& record : search.Results())
        found << record.path.mid(m_root.size() + 1);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(found.mid(0, 3), (QStringList { "many/f0/a9.zip", "many/f0/a10.zip", "many/f0/b.zip" }));
    EXPECT_EQ(search.FolderCount(), 40);
}

TEST_F(CXMTFileSearchTest, ClearingRunningStopsTheSearch)
{
    for (int folder = 0; folder < 50; ++folder)
        MakeFile(QString("%1/many/f%2/x.zip").arg(m_root).arg(folder));
    std::atomic<bool> running = true;
    int foldersAfterStop = 0;
    // The first record reported clears running. Any folder reported after that counts as a
    // failure.
    CXMTFileSearch search(2, "test", [&](const CXMTFileData& record) {
        if (QFileInfo(record.path).isDir() && !running)
            ++foldersAfterStop;
        running = false;
    });
    search.SetExtensions(kArchives);
    search.Search(m_root + "/many", running, true);
    EXPECT_EQ(foldersAfterStop, 0);
    // At most the one folder whose report cleared the flag is counted.
    EXPECT_LE(search.FolderCount(), 1);
    EXPECT_LT(search.ResultCount(), 50);

    // The pool is not stopped by an interrupted search.
    search.SetCallback({});
    running = true;
    EXPECT_TRUE(search.Search(m_root + "/many", running, true));
    EXPECT_EQ(search.ResultCount(), 50);
    EXPECT_EQ(search.FolderCount(), 50);
}

TEST_F(CXMTFileSearchTest, EveryFolderJobPassesTheCheckPoint)
{
    std::atomic<bool> running = true;
    std::atomic<int> passed = 0;
    CXMTFileSearch search(2, "test");
    search.SetExtensions(kArchives);
    search.SetCheckPoint([&] { ++passed; });
    search.Search(m_root, running, true);
    // The non-empty folders (one of them reached through a link), the two
    // empty ones and the root; links to folders already entered are not jobs.
    EXPECT_EQ(passed, kExpectedFolders.size() + 2 + 1);

    // A stop at the first check point lists nothing at all.
    search.SetCheckPoint([&] { running = false; });
    running = true;
    EXPECT_FALSE(search.Search(m_root, running, true));
    EXPECT_EQ(search.FolderCount(), 0);
}

TEST_F(CXMTFileSearchTest, WithoutWorkersEndsAtOnce)
{
    CXMTFileSearch search(0, "none");
    search.SetExtensions(kArchives);
    std::atomic<bool> running = true;
    // With no workers, Search returns false and lists nothing.
    EXPECT_FALSE(search.Search(m_root, running, true));
    EXPECT_EQ(search.ResultCount(), 0);
}

TEST_F(CXMTFileSearchTest, ARootThatIsNoFolderYieldsNothing)
{
    CXMTFileSearch search(2, "test");
    search.SetExtensions(kArchives);
    std::atomic<bool> running = true;
    for (const QString& root :
        { m_root + "/notes.txt/below", m_root + "/b.zip", m_root + "/broken.zip", m_root + "/absent" }) {
        EXPECT_FALSE(search.Search(root, running, true)) << root.toStdString();
        EXPECT_EQ(search.ResultCount(), 0);
        EXPECT_EQ(search.FolderCount(), 0);
    }
    // An index past the end gives nullptr rather than a record.
    EXPECT_EQ(search.ResultAt(0), nullptr);
}

TEST_F(CXMTFileSearchTest, NonRecursiveSearchListsTheRootOnly)
{
    CXMTFileSearch search(2, "test");
    search.SetExtensions(kArchives);
    search.SetRecursive(false);
    std::atomic<bool> running = true;
    search.Search(m_root, running, true);
    // link.zip is listed at the top level, while no subfolder is entered or counted.
    EXPECT_EQ(Found(search), (QStringList { "a9.zip", "a10.zip", "b.zip", "link.zip" }));
    EXPECT_EQ(search.FolderCount(), 0);
}

TEST_F(CXMTFileSearchTest, RecordsFullSizeAndTimes)
{
    const QString big = m_root + "/big/five.zip";
    const qint64 fiveGiB = qint64(5) << 30;
    MakeFile(big, fiveGiB);
    // utimes takes the access time first and the modification time second, so modified must come
    // out as 1500000000, not 1600000000.
    const struct timeval times[2] = { { 1600000000, 0 }, { 1500000000, 0 } };
    ASSERT_EQ(utimes(QFile::encodeName(big).constData(), times), 0);

    CXMTFileSearch search(2, "test");
    search.SetExtensions(kArchives);
    std::atomic<bool> running = true;
    search.Search(m_root + "/big", running, true);
    ASSERT_EQ(search.ResultCount(), 1);
    const CXMTFileData* record = search.ResultAt(0);
    EXPECT_EQ(record->name, "five.zip");
    // 5 << 30 = 5368709120, which needs more than 32 bits, so this checks that the size is not
    // truncated.
    EXPECT_EQ(record->size, quint64(fiveGiB));
    EXPECT_EQ(record->modified, 1500000000);
    // utimes cannot set a creation time, so only a lower bound is checked.
    EXPECT_GE(record->created, 0);
}

} // namespace
