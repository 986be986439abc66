// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/cxsettings.h"

#include "settings/archivecoding.h"

#include "fixtures/imagebuilder.h"
#include "fixtures/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// An older version's settings file, with the byte offsets after some fields so
// that tests can cut it there.
struct OldFile
{
    // Holds the whole file as MakeOldSettingsFile writes it; tests cut it with left() or patch
    // integers inside it in place.
    QByteArray bytes;
    // Offset just past the "/old/place" string, so a cut here keeps LastLocationPath and a cut one
    // byte earlier leaves it unread.
    qsizetype afterLastLocation = 0;
    // Offset just past the ".nfo;" string, the last value before the sort column.
    qsizetype afterOtherTypes = 0;
    // Offset where the history count begins; a cut here keeps every value ExpectEveryImportedValue
    // checks but no history entry.
    qsizetype beforeHistory = 0;
};

// Writes the fields in the order the import reads them, using AppendArchiveUInt32 and
// AppendArchiveString, and records offsets on the way. ValuesOutsideTheirChoicesTakeTheDefaults
// counts four bytes per integer when it patches this layout, so the layout and that arithmetic
// must change together.
OldFile MakeOldSettingsFile()
{
    OldFile file;
    QByteArray& d = file.bytes;
    // Appends each value in the list in order; it captures d by reference so every call extends
    // the same buffer.
    const auto ints = [&d](std::initializer_list<quint32> values) {
        for (quint32 v : values)
            AppendArchiveUInt32(d, v);
    };
    ints({ 0x01020304 });
    AppendArchiveString(d, QStringLiteral("registration"));
    // MinimizeOnExit .. DisplayArchiveNameAs
    ints({ 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0 });
    AppendArchiveString(d, QStringLiteral("/old/place"));
    // Taken after the string, so any cut from here on has read the whole last-location value.
    file.afterLastLocation = d.size();
    // column widths, the third ignored
    ints({ 301, 302, 999, 304, 305, 306, 307, 308 });
    d.append(8, '\x7f');
    // AutoCheck .. ShowUnpackResults, then five ignored
    ints({ 0, 2, 0, 2, 1, 2, 0, 1, 0, 0, 9, 9, 9, 9, 9 });
    AppendArchiveString(d, QStringLiteral(".nfo;"));
    file.afterOtherTypes = d.size();
    // Sort column 3 and SortAscending 0, which the import turns into false.
    ints({ 3, 0 });
    // These eight bytes and the two 9s that follow are not checked by any expectation here; they
    // only have to be stepped over.
    d.append(8, '\x7f');
    ints({ 9, 9 });
    // IsZoomed 1, window width 1001, height 701, then the flag for forced extraction to a folder.
    ints({ 1, 1001, 701, 1 });
    AppendArchiveString(d, QStringLiteral("f1, f2"));
    ints({ 1 });
    AppendArchiveString(d, QStringLiteral("h1"));
    ints({ 1 });
    AppendArchiveString(d, QStringLiteral("m1"));
    // The history is a count followed by that many strings; everything before this offset is an
    // ordinary setting.
    file.beforeHistory = d.size();
    // Two entries, which StartUp lists in reverse order ("/old/Set 9" first) with the pictures
    // folder after them.
    ints({ 2 });
    AppendArchiveString(d, QStringLiteral("/old/Set 10"));
    AppendArchiveString(d, QStringLiteral("/old/Set 9"));
    return file;
}

// Each test gets its own folder under TestHomeFolder, named with a fresh UUID, so no file left by
// one test can reach another; TearDown deletes the whole tree.
class OldSettingsImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = TestHomeFolder() + QStringLiteral("/import-") + QUuid::createUuid().toString(QUuid::Id128);
        m_paths = { m_root + QStringLiteral("/config/Pictrove.conf"), m_root + QStringLiteral("/data"),
            m_root + QStringLiteral("/PTV"), m_root + QStringLiteral("/Pictures") };
        // Only the data and old-version folders are made; the store file is left for CXSettings to
        // create.
        QDir().mkpath(m_paths.dataFolder);
        QDir().mkpath(m_paths.oldVersionFolder);
    }
    void TearDown() override { QDir(m_root).removeRecursively(); }

    // Builds a path inside the data folder, where ImportOldSettingsFile looks for Settings.dat and
    // leaves Settings.bak.
    QString DataFile(const char* name) const { return m_paths.dataFolder + u'/' + QLatin1String(name); }

    QString m_root;
    CXSettingsPaths m_paths;
};

// Checks every value MakeOldSettingsFile writes before the history against the number written,
// skipping the ignored 999 column width and the unread 9s.
void ExpectEveryImportedValue(const CXSettings& s)
{
    EXPECT_TRUE(s.MinimizeOnExit());
    EXPECT_FALSE(s.ShowTooltips());
    EXPECT_TRUE(s.MinimizeToTray());
    EXPECT_TRUE(s.AlwaysShowIcon());
    EXPECT_EQ(s.DblClickBehavior(), DoubleClickAction::OpenArchive);
    EXPECT_FALSE(s.ConfirmExit());
    EXPECT_FALSE(s.ConfirmCancelProcessing());
    EXPECT_FALSE(s.ConfirmCancelScanning());
    EXPECT_FALSE(s.ConfirmDeleteArchive());
    EXPECT_FALSE(s.AutoSizeArchiveNameColumn());
    EXPECT_EQ(s.DisplayArchiveNameAs(), ArchiveNameDisplay::FullPath);
    EXPECT_EQ(s.LastLocationPath(), QStringLiteral("/old/place"));
    EXPECT_EQ(s.Number(SettingId::ColumnArchivePathName), 301);
    EXPECT_EQ(s.Number(SettingId::ColumnArchiveType), 302);
    EXPECT_EQ(s.Number(SettingId::ColumnArchiveLastModified), 304);
    EXPECT_EQ(s.Number(SettingId::ColumnSmartExtraction), 305);
    EXPECT_EQ(s.Number(SettingId::ColumnArchiveFileSize), 306);
    EXPECT_EQ(s.Number(SettingId::ColumnArchivePhotos), 307);
    EXPECT_EQ(s.Number(SettingId::ColumnAutoMergeFolders), 308);
    EXPECT_FALSE(s.AutoCheck());
    EXPECT_EQ(s.AfterExtraction(), AfterExtractionAction::MoveToTrash);
    EXPECT_EQ(s.WhenToDelete(), DeleteWhen::AfterEach);
    EXPECT_EQ(s.ValidationLevel(), Validation::LoadsAsImage);
    EXPECT_TRUE(s.OverwritePhotos());
    EXPECT_EQ(s.ExtractTo(), ExtractTarget::Folder);
    EXPECT_FALSE(s.AutoRenameContainer());
    EXPECT_EQ(s.ContainerRenameAction(), LetterCase::Lower);
    EXPECT_FALSE(s.ShowScanResults());
    EXPECT_FALSE(s.ShowUnpackResults());
    EXPECT_EQ(s.OtherTypes(), QStringLiteral(".nfo;"));
    EXPECT_EQ(s.Number(SettingId::SortColumn), 3);
    EXPECT_FALSE(s.IsOn(SettingId::SortAscending));
    EXPECT_TRUE(s.IsZoomed());
    EXPECT_EQ(s.WindowWidth(), 1001);
    EXPECT_EQ(s.WindowHeight(), 701);
    EXPECT_TRUE(s.EnableForceExtract2Folder());
    EXPECT_EQ(s.Extract2FolderNames(), QStringLiteral("f1, f2"));
    EXPECT_TRUE(s.EnableForceExtract2Here());
    EXPECT_EQ(s.Extract2HereNames(), QStringLiteral("h1"));
    EXPECT_TRUE(s.EnableAutoMergeFolders());
    EXPECT_EQ(s.AutoMergeFolderNames(), QStringLiteral("m1"));
}

TEST_F(OldSettingsImportTest, StartUpImportsTheOldVersionsFileOnce)
{
    ASSERT_TRUE(WriteBytesToFile(
        m_paths.oldVersionFolder + QStringLiteral("/Settings.dat"), MakeOldSettingsFile().bytes));
    {
        // Values the old file does not hold keep what the store gave.
        CXSettings first(m_paths);
        first.SetNumber(SettingId::ColumnArchiveFolders, 77);
        first.SetShowSplashscreen(false);
        first.Save();
    }
    {
        CXSettings settings(m_paths);
        // StartUp brings in the file from the old-version folder; afterwards the data folder holds
        // Settings.bak and no Settings.dat.
        settings.StartUp();
        ExpectEveryImportedValue(settings);
        EXPECT_EQ(settings.Number(SettingId::ColumnArchiveFolders), 77);
        EXPECT_FALSE(settings.ShowSplashscreen());
        // The pictures folder comes after the imported entries.
        EXPECT_EQ(settings.History(),
            (QStringList {
                QStringLiteral("/old/Set 9"), QStringLiteral("/old/Set 10"), m_paths.picturesFolder }));
        EXPECT_TRUE(QFileInfo(m_paths.dataFolder + QStringLiteral("/Temp")).isDir());
        EXPECT_FALSE(QFile::exists(DataFile("Settings.dat")));
        EXPECT_TRUE(QFile::exists(DataFile("Settings.bak")));
        // A width differing from the imported 1001; if the next start imported again, the reload
        // would show 1001 instead of 640.
        settings.SetWindowWidth(640);
        settings.Save();
    }
    CXSettings reloaded(m_paths);
    reloaded.StartUp();
    EXPECT_EQ(reloaded.LastLocationPath(), QStringLiteral("/old/place"));
    // The old version's file is still in its folder; it is not brought in again.
    EXPECT_FALSE(QFile::exists(DataFile("Settings.dat")));
    EXPECT_EQ(reloaded.WindowWidth(), 640);
}

TEST_F(OldSettingsImportTest, AShortFileKeepsWhatWasReadAndIsNotRenamed)
{
    const OldFile file = MakeOldSettingsFile();
    // The cuts: an empty file, a partial first integer, inside the last-location string, exactly
    // after it, after ".nfo;", before the history, and one byte short of the end, which falls
    // inside the last history string.
    const qsizetype cuts[] = { 0, 3, file.afterLastLocation - 1, file.afterLastLocation, file.afterOtherTypes,
        file.beforeHistory, file.bytes.size() - 1 };
    for (const qsizetype cut : cuts) {
        SCOPED_TRACE(cut);
        // Removing the store gives every cut the same defaults to start from instead of the
        // previous cut's saved values.
        QFile::remove(m_paths.storeFile);
        ASSERT_TRUE(WriteBytesToFile(DataFile("Settings.dat"), file.bytes.left(cut)));
        CXSettings settings(m_paths);
        // A cut file never counts as imported, and it is neither renamed nor copied to
        // Settings.bak.
        EXPECT_FALSE(settings.ImportOldSettingsFile());
        EXPECT_TRUE(QFile::exists(DataFile("Settings.dat")));
        EXPECT_FALSE(QFile::exists(DataFile("Settings.bak")));
        // For example, with cut = afterLastLocation - 1 the string is incomplete and the path
        // stays at its default, while cut = afterLastLocation keeps "/old/place".
        EXPECT_EQ(settings.LastLocationPath() == QStringLiteral("/old/place"), cut >= file.afterLastLocation);
        EXPECT_EQ(settings.OtherTypes() == QStringLiteral(".nfo;"), cut >= file.afterOtherTypes);
        EXPECT_EQ(settings.AutoMergeFolderNames() == QStringLiteral("m1"), cut >= file.beforeHistory);
        // 744 is the width a fresh CXSettings holds; 1001 appears only when the cut reaches the
        // history.
        EXPECT_EQ(settings.WindowWidth(), cut >= file.beforeHistory ? 1001 : 744);
        // Holds even for the empty file, so the pictures folder does not depend on the import.
        EXPECT_TRUE(settings.History().contains(m_paths.picturesFolder));

        // The next start does not import the same file over later settings.
        settings.SetOtherTypes(QStringLiteral(".later;"));
        settings.Save();
        CXSettings next(m_paths);
        next.StartUp();
        EXPECT_EQ(next.OtherTypes(), QStringLiteral(".later;"));
    }
}

TEST_F(OldSettingsImportTest, ARenameBlockedByABakFileLeavesTheFileAndImportsItOnce)
{
    ASSERT_TRUE(WriteBytesToFile(DataFile("Settings.dat"), MakeOldSettingsFile().bytes));
    // Any existing Settings.bak blocks the rename, and its contents must survive untouched
    // (checked below).
    ASSERT_TRUE(WriteBytesToFile(DataFile("Settings.bak"), "earlier backup"));
    {
        CXSettings settings(m_paths);
        settings.StartUp();
        // The values still come in even though the rename fails.
        ExpectEveryImportedValue(settings);
        EXPECT_TRUE(QFile::exists(DataFile("Settings.dat")));
        settings.SetWindowWidth(555);
        settings.Save();
    }
    QFile backup(DataFile("Settings.bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), QByteArray("earlier backup"));

    CXSettings next(m_paths);
    next.StartUp();
    EXPECT_EQ(next.WindowWidth(), 555);
    // Even a direct call refuses the file once it has been imported, leaving the saved width of
    // 555 in place.
    EXPECT_FALSE(next.ImportOldSettingsFile());
    EXPECT_EQ(next.WindowWidth(), 555);
}

// The old file is outside input like the store: an enumerated value outside
// its choices takes the default.
TEST_F(OldSettingsImportTest, ValuesOutsideTheirChoicesTakeTheDefaults)
{
    OldFile file = MakeOldSettingsFile();
    // AfterExtraction, WhenToDelete and ValidationLevel follow the column
    // widths (eight integers), eight ignored bytes and AutoCheck.
    const qsizetype afterExtraction = file.afterLastLocation + 8 * 4 + 8 + 4;
    const quint32 values[] = { 7, 0xFFFFFFFF, 99 };
    for (int i = 0; i < 3; ++i)
        qToLittleEndian(values[i], file.bytes.data() + afterExtraction + 4 * i);
    ASSERT_TRUE(WriteBytesToFile(DataFile("Settings.dat"), file.bytes));
    CXSettings settings(m_paths);
    // Out-of-range values do not make the import fail; only those fields fall back.
    EXPECT_TRUE(settings.ImportOldSettingsFile());
    EXPECT_EQ(settings.AfterExtraction(), AfterExtractionAction::DoNothing);
    EXPECT_EQ(settings.WhenToDelete(), DeleteWhen::AfterAll);
    EXPECT_EQ(settings.ValidationLevel(), Validation::SizeMatches);
    // ExtractTo, which follows the patched integers, still reads 2 (Folder), showing the patch
    // stayed inside its twelve bytes.
    EXPECT_EQ(settings.ExtractTo(), ExtractTarget::Folder);
}

TEST_F(OldSettingsImportTest, AFileThatCannotBeOpenedChangesNothing)
{
    // A folder at the file's path gives a Settings.dat that exists but cannot be read as a file.
    QDir().mkpath(DataFile("Settings.dat"));
    CXSettings settings(m_paths);
    EXPECT_FALSE(settings.ImportOldSettingsFile());
    EXPECT_EQ(settings.WindowWidth(), 744);
    EXPECT_TRUE(QFileInfo(DataFile("Settings.dat")).isDir());
}

} // namespace
