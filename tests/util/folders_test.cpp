// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates an empty file and names the path in the message if it cannot.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Each test gets a fresh temporary folder that is removed along with the fixture.
class FoldersTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    QString Path(const QString& name) const { return m_dir.filePath(name); }
};

TEST_F(FoldersTest, ListFilesByExtensionSortsAndSkipsFolders)
{
    for (const char* name : { "b10.zip", "b2.RAR", "B2.rar", "note.txt", "x.r" })
        Touch(Path(name));
    QDir(m_dir.path()).mkdir("folder.zip");

    QStringList names;
    // Extensions are split at ';', trimmed of blanks and matched regardless of case; the count is
    // 4, leaving out note.txt and the folder folder.zip, and the names are in logical order, so
    // B2.rar comes before b2.RAR and b2 before b10.
    EXPECT_EQ(ListFilesByExtension(m_dir.path() + "/", " .ZIP;.rar; ", names, true), 4);
    EXPECT_EQ(names, (QStringList { "B2.rar", "b2.RAR", "b10.zip", "x.r" }));

    QStringList paths;
    // With false the list holds full paths rather than bare names, and the folder path works
    // without a trailing slash.
    ListFilesByExtension(m_dir.path(), ".zip;", paths, false);
    EXPECT_EQ(paths, QStringList { Path("b10.zip") });
}

TEST_F(FoldersTest, MissingFolderGivesEmptyList)
{
    QStringList names { "stale" };
    EXPECT_EQ(ListFilesByExtension(Path("missing"), ".zip;", names, true), 0);
    // The stale entry is gone: the list is cleared even when the folder is missing.
    EXPECT_TRUE(names.isEmpty());
    EXPECT_FALSE(FolderHasSubfolder(Path("missing")));
}

TEST_F(FoldersTest, SubfolderIncludesLinksToFoldersButNotFiles)
{
    Touch(Path("file"));
    EXPECT_FALSE(FolderHasSubfolder(m_dir.path()));
    // A symbolic link to a file is not a subfolder, but a link to a folder is.
    ASSERT_TRUE(QFile::link(Path("file"), Path("link-to-file")));
    EXPECT_FALSE(FolderHasSubfolder(m_dir.path()));

    QTemporaryDir other;
    ASSERT_TRUE(QFile::link(other.path(), Path("link-to-folder")));
    EXPECT_TRUE(FolderHasSubfolder(m_dir.path()));
}

} // namespace
