// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/cxsettings.h"

#include "imaging/codeccatalogue.h"
#include "settings/archivecoding.h"

#include "fixtures/imagebuilder.h"
#include "fixtures/testenvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

enum Kind
{
    kInt,
    kText
};
// One row of kStored: kind selects ReadInt32 or ReadString in the checks, defaultValue is what a
// first start must write, and a nonzero choices marks an enumerated setting whose bad values are
// tested.
struct Stored
{
    const char* name;
    Kind kind;
    int defaultValue; // integers only
    int choices = 0; // an enumerated setting: its values are 0 to choices - 1
};

// Every persisted setting in its order, with its default and, for an
// enumerated one, the number of its values.
const Stored kStored[] = {
    { "MinimizeOnExit", kInt, 0 },
    { "ShowSplashscreen", kInt, 1 },
    { "ShowTooltips", kInt, 1 },
    { "MinimizeToTray", kInt, 0 },
    { "AlwaysShowIcon", kInt, 0 },
    { "DblClickBehavior", kInt, 0, 2 },
    { "ConfirmExit", kInt, 1 },
    { "ConfirmCancelProcessing", kInt, 1 },
    { "ConfirmCancelScanning", kInt, 1 },
    { "ConfirmDeleteArchive", kInt, 1 },
    { "AutoSizeArchiveNameColumn", kInt, 1 },
    { "DisplayArchiveNameAs", kInt, 2, 3 },
    { "LastLocationPath", kText, 0 },
    { "ColumnArchivePathName", kInt, 250 },
    { "ColumnArchiveType", kInt, 92 },
    { "ColumnArchiveFolders", kInt, 75 },
    { "ColumnArchiveLastModified", kInt, 138 },
    { "ColumnSmartExtraction", kInt, 120 },
    { "ColumnArchiveFileSize", kInt, 65 },
    { "ColumnArchivePhotos", kInt, 65 },
    { "ColumnAutoMergeFolders", kInt, 97 },
    { "ColumnResults", kInt, 140 },
    { "AutoCheck", kInt, 1 },
    { "AfterExtraction", kInt, 0, 3 },
    { "WhenToDelete", kInt, 1, 2 },
    { "ValidationLevel", kInt, 1, 3 },
    { "OverwritePhotos", kInt, 0 },
    { "CheckDiskSpaceBeforeUnpacking", kInt, 1 },
    { "ExtractTo", kInt, 0, 3 },
    { "AutoRenameContainer", kInt, 1 },
    { "ContainerRenameAction", kInt, 2, 3 },
    { "ShowScanResults", kInt, 1 },
    { "ShowUnpackResults", kInt, 1 },
    { "ImageFilters", kText, 0 },
    { "OtherTypes", kText, 0 },
    { "SortColumn", kInt, 0 },
    { "SortAscending", kInt, 1 },
    { "IsZoomed", kInt, 0 },
    { "WindowWidth", kInt, 744 },
    { "WindowHeight", kInt, 549 },
    { "EnableForceExtract2Folder", kInt, 0 },
    { "Extract2FolderSearchAction", kInt, 0, 3 },
    { "Extract2FolderNames", kText, 0 },
    { "EnableForceExtract2Here", kInt, 0 },
    { "Extract2HereSearchAction", kInt, 0, 3 },
    { "Extract2HereNames", kText, 0 },
    { "EnableAutoMergeFolders", kInt, 0 },
    { "AutoMergeSearchAction", kInt, 0, 3 },
    { "AutoMergeFolderNames", kText, 0 },
};

// A distinct value for each integer setting that it may hold: an enumerated
// setting takes its last value.
int StoredValue(int index)
{
    // Enumerated settings get their highest allowed value so the stored value still loads
    // unchanged; the rest get 1000 plus the index, e.g. 1021 for ColumnResults at index 21 and
    // 1039 for WindowHeight at index 39, while index 0 gets -1 to cover a negative value.
    if (kStored[index].choices > 0)
        return kStored[index].choices - 1;
    return index == 0 ? -1 : 1000 + index;
}

class CXSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh UUID-named folder for each test keeps every test's store and folders apart, and
        // TearDown removes the whole tree.
        m_root = TestHomeFolder() + QStringLiteral("/settings-") + QUuid::createUuid().toString(QUuid::Id128);
        // All four paths sit under m_root, so nothing the settings write lands outside the test
        // folder.
        m_paths
            = { m_root + QStringLiteral("/config/Lumenfold/Pictrove.conf"), m_root + QStringLiteral("/data"),
                  m_root + QStringLiteral("/PTV"), m_root + QStringLiteral("/Pictures") };
    }
    void TearDown() override { QDir(m_root).removeRecursively(); }

    QString StoreFile() const { return m_paths.storeFile; }
    QByteArray RawStore() const
    {
        QFile file(StoreFile());
        // Returns an empty array when the file can't be opened; tests use this to inspect the raw
        // text the store writes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Writes lines under a [General] group straight to the file, bypassing SettingsStore, so tests
    // can plant untyped, mistyped or out-of-range entries.
    void WriteRawStore(const QByteArray& lines)
    {
        QDir().mkpath(QFileInfo(StoreFile()).path());
        ASSERT_TRUE(WriteBytesToFile(StoreFile(), "[General]\n" + lines + "\n"));
    }

    QString m_root;
    CXSettingsPaths m_paths;
};

TEST_F(CXSettingsTest, FirstStartWritesEveryDefault)
{
    ASSERT_FALSE(QFile::exists(StoreFile()));
    {
        // With no store file this object counts as a first run, and once the block ends every
        // default is found written.
        CXSettings settings(m_paths);
        EXPECT_TRUE(settings.IsStoreAvailable());
        EXPECT_TRUE(settings.IsFirstRun());
    }
    const SettingsStore store(StoreFile());
    // A new store gets _Version 2; the loop then checks each integer default from kStored, while
    // text settings are checked only for presence and their values one by one below.
    EXPECT_EQ(store.ReadUInt32(QStringLiteral("_Version")), 2u);
    for (const Stored& s : kStored) {
        const QString name = QLatin1String(s.name);
        if (s.kind == kInt)
            EXPECT_EQ(store.ReadInt32(name), s.defaultValue) << s.name;
        else
            EXPECT_TRUE(store.ReadString(name).has_value()) << s.name;
    }
    EXPECT_EQ(store.ReadString(QStringLiteral("LastLocationPath")), m_paths.picturesFolder);
    EXPECT_EQ(store.ReadString(QStringLiteral("ImageFilters")), AllDecoderExtensions());
    EXPECT_EQ(store.ReadString(QStringLiteral("OtherTypes")), QString());
    EXPECT_EQ(store.ReadString(QStringLiteral("Extract2FolderNames")),
        QStringLiteral("pic, medium, large, photo, set, small, wallpaper"));
    EXPECT_EQ(store.ReadString(QStringLiteral("Extract2HereNames")), QStringLiteral("premium, standard"));
    EXPECT_EQ(store.ReadString(QStringLiteral("AutoMergeFolderNames")), QStringLiteral("premium, standard"));
    // A fresh History holds only the pictures folder, stored in the archive list encoding.
    EXPECT_EQ(store.ReadBinary(QStringLiteral("History")), EncodeStringList({ m_paths.picturesFolder }));
    // OSCheck is not written, even on a first start.
    EXPECT_FALSE(store.Contains(QStringLiteral("OSCheck")));
}

TEST_F(CXSettingsTest, EverySettingMakesTheRoundTrip)
{
    // A distinct stored value for every setting, then load and save them back.
    SettingsRecord record;
    // Each text setting gets a distinct ".value N;" string built from its index.
    for (int i = 0; i < int(std::size(kStored)); ++i) {
        const QString name = QLatin1String(kStored[i].name);
        if (kStored[i].kind == kInt)
            record.AddInt32(name, StoredValue(i));
        else
            record.AddString(name, QStringLiteral(".value %1;").arg(i));
    }
    const QStringList history = { QStringLiteral("/media/Set 9"), QStringLiteral("/media/Set 10") };
    record.AddBinary(QStringLiteral("History"), EncodeStringList(history));
    {
        SettingsStore store(StoreFile());
        ASSERT_TRUE(store.Write(record));
    }
    CXSettings settings(m_paths);
    ASSERT_TRUE(settings.Load());
    EXPECT_FALSE(settings.IsFirstRun());
    // MinimizeOnExit holds -1, which reads back as true; DblClickBehavior holds 1, its last
    // choice, which reads back as OpenArchive.
    EXPECT_TRUE(settings.MinimizeOnExit());
    EXPECT_EQ(settings.DblClickBehavior(), DoubleClickAction::OpenArchive);
    EXPECT_EQ(settings.LastLocationPath(), QStringLiteral(".value 12;"));
    EXPECT_EQ(settings.Number(SettingId::ColumnResults), 1021);
    // ImageFilters comes back exactly as stored, so Load keeps text that SetImageFilters would
    // trim and lower-case (see SettersStoreTheirValues).
    EXPECT_EQ(settings.ImageFilters(), QStringLiteral(".value 33;"));
    EXPECT_EQ(settings.WindowHeight(), 1039);
    EXPECT_EQ(settings.AutoMergeFolderNames(), QStringLiteral(".value 48;"));
    EXPECT_EQ(settings.History(), history);

    // Removing the file before saving makes every value checked below come from Save, not from the
    // record written earlier.
    QFile::remove(StoreFile());
    ASSERT_TRUE(settings.Save());
    const SettingsStore store(StoreFile());
    for (int i = 0; i < int(std::size(kStored)); ++i) {
        const QString name = QLatin1String(kStored[i].name);
        if (kStored[i].kind == kInt)
            EXPECT_EQ(store.ReadInt32(name), StoredValue(i)) << kStored[i].name;
        else
            EXPECT_EQ(store.ReadString(name), QStringLiteral(".value %1;").arg(i)) << kStored[i].name;
    }
    EXPECT_EQ(store.ReadBinary(QStringLiteral("History")), EncodeStringList(history));
    // -1 is written as the unsigned 32-bit dword 4294967295.
    EXPECT_TRUE(RawStore().contains("MinimizeOnExit=dword:4294967295"));
}

TEST_F(CXSettingsTest, SettersStoreTheirValues)
{
    CXSettings settings(m_paths);
    settings.SetAutoCheck(false);
    settings.SetWindowWidth(1024);
    settings.SetImageFilters(QStringLiteral("  .JPG;.Png; "));
    settings.SetOtherTypes(QStringLiteral(" .PDF; "));
    settings.SetContainerRenameAction(LetterCase::Upper);
    ASSERT_TRUE(settings.Save());

    CXSettings reloaded(m_paths);
    reloaded.Load();
    EXPECT_FALSE(reloaded.AutoCheck());
    EXPECT_EQ(reloaded.WindowWidth(), 1024);
    // SetImageFilters trims and lower-cases its text, while OtherTypes is kept as given;
    // ComposePhotoExtensions lower-cases the other types and joins them after the filters.
    EXPECT_EQ(reloaded.ImageFilters(), QStringLiteral(".jpg;.png;"));
    EXPECT_EQ(reloaded.OtherTypes(), QStringLiteral(" .PDF; "));
    EXPECT_EQ(reloaded.ContainerRenameAction(), LetterCase::Upper);
    EXPECT_EQ(ComposePhotoExtensions(reloaded), QStringLiteral(".jpg;.png; .pdf;"));
}

TEST_F(CXSettingsTest, MissingOrWronglyTypedValuesKeepTheCurrentValue)
{
    // Each entry is broken in one way: AutoCheck lacks the dword: prefix, WindowWidth is a byte
    // array, ColumnResults overflows 32 bits, OtherTypes is an integer, ImageFilters is empty and
    // History is not binary; only ConfirmExit=dword:0 is well formed.
    WriteRawStore("AutoCheck=0\nWindowWidth=@ByteArray(1)\nColumnResults=dword:4294967296\n"
                  "OtherTypes=dword:3\nConfirmExit=dword:0\nImageFilters=\nHistory=not binary");
    CXSettings settings(m_paths);
    ASSERT_TRUE(settings.Load());
    // Every broken entry leaves the default in place, so only ConfirmExit changes; the empty
    // ImageFilters falls back to the full list of decoder extensions.
    EXPECT_TRUE(settings.AutoCheck());
    EXPECT_EQ(settings.WindowWidth(), 744);
    EXPECT_EQ(settings.Number(SettingId::ColumnResults), 140);
    EXPECT_EQ(settings.OtherTypes(), QString());
    EXPECT_FALSE(settings.ConfirmExit());
    EXPECT_EQ(settings.ImageFilters(), AllDecoderExtensions());
    EXPECT_EQ(settings.History(), QStringList { m_paths.picturesFolder });
}

// Every enumerated setting, stored or set on the command line with a value
// outside its choices: the stored one takes the default (and the next save
// writes the default back); the one from the command line is refused.
TEST_F(CXSettingsTest, EnumeratedSettingsKeepToTheirChoices)
{
    for (const Stored& stored : kStored) {
        if (stored.choices == 0)
            continue;
        const QString name = QLatin1String(stored.name);
        // -1 lies below the range and choices is one past it; 7 and 99 lie beyond every enumerated
        // setting here, none of which has more than 3 choices.
        for (const int bad : { -1, stored.choices, 7, 99 }) {
            SettingsRecord record;
            record.AddInt32(name, bad);
            // The record holds only this setting, so all the others load their defaults.
            ASSERT_TRUE(SettingsStore(StoreFile()).Write(record));
            CXSettings settings(m_paths);
            ASSERT_TRUE(settings.Load());
            // The save must replace the out-of-range stored value with the default.
            ASSERT_TRUE(settings.Save());
            EXPECT_EQ(SettingsStore(StoreFile()).ReadInt32(name), stored.defaultValue)
                << stored.name << " " << bad;

            QString error;
            // The error names the allowed values, starting with 0 and ending with choices - 1,
            // each followed by a parenthesised part, and ends by quoting the refused text.
            EXPECT_FALSE(settings.SetByName(name, QString::number(bad), &error)) << stored.name << " " << bad;
            EXPECT_TRUE(error.startsWith(name + " takes 0 (")) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral(" or %1 (").arg(stored.choices - 1)))
                << error.toStdString();
            EXPECT_TRUE(error.endsWith(QStringLiteral("not \"%1\"").arg(bad))) << error.toStdString();
        }
        CXSettings settings(m_paths);
        for (int good = 0; good < stored.choices; ++good)
            EXPECT_TRUE(settings.SetByName(name, QString::number(good), nullptr))
                << stored.name << " " << good;
        // Removing the store gives the next enumerated setting a clean start.
        QFile::remove(StoreFile());
    }
}

TEST_F(CXSettingsTest, AMalformedHistoryKeepsTheList)
{
    const QByteArray valid = EncodeStringList({ QStringLiteral("/a"), QStringLiteral("/b") });
    // Three broken encodings: one byte short, one byte too many, and a count with no strings after
    // it.
    for (const QByteArray& bad : { valid.left(valid.size() - 1), valid + 'x', QByteArray::fromHex("0500") }) {
        SettingsRecord record;
        record.AddBinary(QStringLiteral("History"), bad);
        SettingsStore(StoreFile()).Write(record);
        CXSettings settings(m_paths);
        // The entry added before Load must survive, because a failed decode leaves the list held
        // in memory as it was.
        settings.AddToHistory(QStringLiteral("/kept"));
        settings.Load();
        EXPECT_EQ(settings.History(), (QStringList { QStringLiteral("/kept"), m_paths.picturesFolder }));
    }
}

TEST_F(CXSettingsTest, LoadWritesModulePathAndNeverOSCheck)
{
    WriteRawStore("OSCheck=dword:0");
    CXSettings settings(m_paths);
    // Construction alone doesn't write ModulePath; after Load and Save it holds the running
    // executable's path, while the planted OSCheck is left as it was.
    EXPECT_FALSE(RawStore().contains("ModulePath"));
    settings.Load();
    settings.Save();
    const SettingsStore store(StoreFile());
    EXPECT_EQ(store.ReadString(QStringLiteral("ModulePath")), QCoreApplication::applicationFilePath());
    EXPECT_EQ(store.ReadUInt32(QStringLiteral("OSCheck")), 0u);
    EXPECT_EQ(store.ReadUInt32(QStringLiteral("_Version")), 2u);
}

TEST_F(CXSettingsTest, HistoryKeepsLogicalOrderAndLetterCase)
{
    CXSettings settings(m_paths);
    settings.SetHistory({});
    EXPECT_TRUE(settings.AddToHistory(QStringLiteral("/media/Set 10")));
    // Entries are trimmed, so the padded path is stored as /media/Set 9 and the same path given
    // again is refused as a duplicate; a blank entry is refused too.
    EXPECT_TRUE(settings.AddToHistory(QStringLiteral("  /media/Set 9 ")));
    EXPECT_FALSE(settings.AddToHistory(QStringLiteral("/media/Set 9")));
    EXPECT_TRUE(settings.AddToHistory(QStringLiteral("/Photos")));
    // Duplicates are compared with letter case, so /Photos and /photos both stay.
    EXPECT_TRUE(settings.AddToHistory(QStringLiteral("/photos")));
    EXPECT_FALSE(settings.AddToHistory(QStringLiteral("   ")));
    // Set 9 comes before Set 10 although it was added later: the list is sorted with digit runs
    // compared by value, not kept in the order entries were added.
    EXPECT_EQ(settings.History(),
        (QStringList { QStringLiteral("/media/Set 9"), QStringLiteral("/media/Set 10"),
            QStringLiteral("/Photos"), QStringLiteral("/photos") }));
    settings.SetHistory({});
    // ResetHistory on an empty list restores the single pictures-folder entry.
    settings.ResetHistory();
    EXPECT_EQ(settings.History(), QStringList { m_paths.picturesFolder });
}

TEST_F(CXSettingsTest, ParsesTheFolderNameLists)
{
    CXSettings settings(m_paths);
    // Either ; or , separates names; entries are trimmed and lower-cased, empty ones are dropped,
    // and a repeated name such as premium is kept once.
    settings.SetExtract2FolderNames(QStringLiteral("Premium;  Standard ,premium"));
    settings.SetExtract2HereNames(QStringLiteral("A;;b ,  ,Set   One"));
    // An empty text gives an empty parsed list.
    settings.SetAutoMergeFolderNames(QString());
    settings.ParseNameLists();
    EXPECT_EQ(settings.ParsedExtract2FolderNames(),
        (QStringList { QStringLiteral("premium"), QStringLiteral("standard") }));
    EXPECT_EQ(settings.ParsedExtract2HereNames(),
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("set  one") }));
    EXPECT_TRUE(settings.ParsedAutoMergeFolderNames().isEmpty());
}

TEST_F(CXSettingsTest, DestructionSavesOnlyWhenDirty)
{
    {
        CXSettings settings(m_paths);
        // A setter alone doesn't mark the settings dirty, so destruction saves nothing and the
        // store keeps the default 744.
        settings.SetWindowWidth(801);
    }
    EXPECT_EQ(SettingsStore(StoreFile()).ReadInt32(QStringLiteral("WindowWidth")), 744);
    {
        CXSettings settings(m_paths);
        settings.SetWindowWidth(802);
        // SetDirty makes destruction save the pending value.
        settings.SetDirty();
    }
    EXPECT_EQ(SettingsStore(StoreFile()).ReadInt32(QStringLiteral("WindowWidth")), 802);
    CXSettings settings(m_paths);
    settings.SetDirty();
    settings.Save();
    // Save clears the dirty flag.
    EXPECT_FALSE(settings.IsDirty());
}

TEST_F(CXSettingsTest, TheMarkerFileTurnsSplashAndTooltipsOff)
{
    QDir().mkpath(m_paths.dataFolder);
    // A read-only instance is used as a probe for the marker's path without writing a store; the
    // marker has to sit in the data folder.
    CXSettings probe(m_paths, CXSettings::Access::ReadOnly);
    ASSERT_EQ(QFileInfo(probe.QuietStartMarkerFile()).path(), m_paths.dataFolder);
    ASSERT_TRUE(WriteBytesToFile(probe.QuietStartMarkerFile(), {}));
    CXSettings settings(m_paths);
    EXPECT_FALSE(settings.ShowSplashscreen());
    EXPECT_FALSE(settings.ShowTooltips());
    // The change is also persisted: the store holds 0 for ShowTooltips.
    EXPECT_EQ(SettingsStore(StoreFile()).ReadInt32(QStringLiteral("ShowTooltips")), 0);
}

TEST_F(CXSettingsTest, WorksWithDefaultsWhenTheStoreCannotBeMade)
{
    QDir().mkpath(m_root);
    // A plain file where the config folder should be makes the store impossible to create.
    ASSERT_TRUE(WriteBytesToFile(m_root + QStringLiteral("/config"), "a file, not a folder"));
    CXSettings settings(m_paths);
    EXPECT_FALSE(settings.IsStoreAvailable());
    EXPECT_FALSE(settings.Load());
    // Without a store everything runs on defaults; Save fails but still clears the dirty flag.
    EXPECT_TRUE(settings.IsFirstRun());
    EXPECT_EQ(settings.WindowWidth(), 744);
    EXPECT_EQ(settings.ImageFilters(), AllDecoderExtensions());
    settings.SetDirty();
    EXPECT_FALSE(settings.Save());
    EXPECT_FALSE(settings.IsDirty());
}

TEST_F(CXSettingsTest, ReadOnlyAccessWritesNothing)
{
    {
        CXSettings settings(m_paths, CXSettings::Access::ReadOnly);
        // A read-only start-up writes no store and creates no data folder, and a dirty destruction
        // saves nothing.
        settings.StartUp();
        EXPECT_EQ(settings.WindowWidth(), 744);
        settings.SetDirty();
    }
    EXPECT_FALSE(QFile::exists(StoreFile()));
    EXPECT_FALSE(QFile::exists(m_paths.dataFolder));

    // The store has an empty ImageFilters and an old Settings.dat waits in the old-version folder:
    // read-only access still reads the store and fills in the fallback in memory, yet refuses the
    // import and leaves every byte of the file unchanged.
    WriteRawStore("WindowWidth=dword:900\nImageFilters=");
    QDir().mkpath(m_paths.oldVersionFolder);
    ASSERT_TRUE(WriteBytesToFile(m_paths.oldVersionFolder + QStringLiteral("/Settings.dat"), "old"));
    const QByteArray before = RawStore();
    {
        CXSettings settings(m_paths, CXSettings::Access::ReadOnly);
        settings.StartUp();
        EXPECT_EQ(settings.WindowWidth(), 900);
        EXPECT_EQ(settings.ImageFilters(), AllDecoderExtensions());
        EXPECT_FALSE(settings.ImportOldSettingsFile());
        settings.SetDirty();
    }
    EXPECT_EQ(RawStore(), before);
    EXPECT_FALSE(QFile::exists(m_paths.dataFolder));
}

} // namespace

namespace {

// The table is looked up by id, so every descriptor must sit at its id's place.
TEST(SettingDescriptors, StandAtTheirIdsAndDescribeSoundSettings)
{
    const std::vector<SettingDescriptor>& all = SettingDescriptors();
    // Count sizes the table, and each id must equal its index because lookups index the table by
    // id.
    ASSERT_EQ(all.size(), size_t(SettingId::Count));
    QStringList names;
    for (size_t i = 0; i < all.size(); ++i) {
        const SettingDescriptor& setting = all[i];
        EXPECT_EQ(size_t(setting.id), i) << setting.name;
        EXPECT_FALSE(names.contains(setting.name)) << setting.name;
        names << setting.name;
        // Only Choice settings carry a choices list, and each non-text default must pass
        // IsAllowed; text defaults are not checked.
        EXPECT_EQ(setting.kind == SettingKind::Choice, !setting.choices.isEmpty()) << setting.name;
        if (setting.kind != SettingKind::Text)
            EXPECT_TRUE(IsAllowed(setting, setting.defaultValue)) << setting.name;
    }
}

} // namespace
