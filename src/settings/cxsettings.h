// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/settingsstore.h"

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

struct SettingChoices;

// Where the settings record keeps its file and finds its folders.
struct CXSettingsPaths
{
    QString storeFile; // the settings file
    QString dataFolder; // the program's data folder
    QString oldVersionFolder; // where an older version kept its settings file
    QString picturesFolder; // the default source folder

    static CXSettingsPaths Default();
};

// The program's one settings record: every user setting with its default, the
// source-folder history and the parsed folder-name lists, read from and written
// to the settings store as one record.
class CXSettings
{
public:
    enum class Access
    {
        ReadWrite,
        // Reads the store and applies the defaults but writes nothing: no file
        // is created, no ModulePath, no save, no import of an old settings file.
        ReadOnly,
    };

    // Fills every setting with its default. With ReadWrite access, a missing
    // settings file is created and filled with the defaults.
    explicit CXSettings(
        const CXSettingsPaths& paths = CXSettingsPaths::Default(), Access access = Access::ReadWrite);
    // Saves when the dirty flag is set.
    ~CXSettings();
    CXSettings(const CXSettings&) = delete;
    CXSettings& operator=(const CXSettings&) = delete;

    // Load, then create the data and temporary folders, bring an older version's
    // settings file into the data folder, import it and save.
    void StartUp();

    // Reads every stored value; a missing value or one of the wrong kind keeps
    // the current value, and an enumerated setting stored with a value it
    // does not have takes its default. True when the settings file could be read.
    bool Load();
    // Writes every setting and clears the dirty flag. True when written.
    bool Save();
    // Imports an older version's settings file from the data folder once.
    // True when the whole file was read.
    bool ImportOldSettingsFile();

    // Inserts the trimmed path at its logical place unless it is there already
    // (paths differing only in letter case are two entries). True when added.
    bool AddToHistory(const QString& path);
    // Adds the default location to the history.
    void ResetHistory();
    const QStringList& History() const { return m_history; }
    void SetHistory(const QStringList& history) { m_history = history; }

    // Rebuilds the parsed folder-name lists from their texts.
    void ParseNameLists();
    const QStringList& ParsedExtract2FolderNames() const { return m_parsedExtract2FolderNames; }
    const QStringList& ParsedExtract2HereNames() const { return m_parsedExtract2HereNames; }
    const QStringList& ParsedAutoMergeFolderNames() const { return m_parsedAutoMergeFolderNames; }

    // Sets one persisted setting by its stored name from text, for command-line
    // overrides. False with a reason for an unknown name or a value of the
    // wrong kind (a number setting takes a whole number, an enumerated one
    // only its values; the reason names them).
    bool SetByName(const QString& name, const QString& value, QString* error);
    // The names SetByName accepts, in the order they are written.
    static QStringList SettingNames();

    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty = true) { m_dirty = dirty; }
    bool IsFirstRun() const { return m_firstRun; }
    bool IsStoreAvailable() const { return m_storeAvailable; }
    bool IsReadOnly() const { return m_access == Access::ReadOnly; }

    const QString& DefaultLocation() const { return m_defaultLocation; }
    const QString& DataFolder() const { return m_paths.dataFolder; }
    QString TempFolder() const;
    // The folder of the help topics, "help" beside the program.
    QString HelpFolder() const;
    // The older version's settings file inside the data folder.
    QString OldSettingsFile() const;
    // A file in the data folder whose presence turns the splash screen and the
    // tooltips off by default.
    QString QuietStartMarkerFile() const;

    // The settings, under their stored names. Bool settings are stored as
    // 0 (off) or any other value (on); a value read is kept as it was stored.
    bool MinimizeOnExit() const { return m_minimizeOnExit != 0; }
    void SetMinimizeOnExit(bool on) { m_minimizeOnExit = on ? 1 : 0; }
    bool ShowSplashscreen() const { return m_showSplashscreen != 0; }
    void SetShowSplashscreen(bool on) { m_showSplashscreen = on ? 1 : 0; }
    bool ShowTooltips() const { return m_showTooltips != 0; }
    void SetShowTooltips(bool on) { m_showTooltips = on ? 1 : 0; }
    bool MinimizeToTray() const { return m_minimizeToTray != 0; }
    void SetMinimizeToTray(bool on) { m_minimizeToTray = on ? 1 : 0; }
    bool AlwaysShowIcon() const { return m_alwaysShowIcon != 0; }
    void SetAlwaysShowIcon(bool on) { m_alwaysShowIcon = on ? 1 : 0; }
    int DblClickBehavior() const { return m_dblClickBehavior; }
    void SetDblClickBehavior(int value) { m_dblClickBehavior = value; }
    bool ConfirmExit() const { return m_confirmExit != 0; }
    void SetConfirmExit(bool on) { m_confirmExit = on ? 1 : 0; }
    bool ConfirmCancelProcessing() const { return m_confirmCancelProcessing != 0; }
    void SetConfirmCancelProcessing(bool on) { m_confirmCancelProcessing = on ? 1 : 0; }
    bool ConfirmCancelScanning() const { return m_confirmCancelScanning != 0; }
    void SetConfirmCancelScanning(bool on) { m_confirmCancelScanning = on ? 1 : 0; }
    bool ConfirmDeleteArchive() const { return m_confirmDeleteArchive != 0; }
    void SetConfirmDeleteArchive(bool on) { m_confirmDeleteArchive = on ? 1 : 0; }
    bool AutoSizeArchiveNameColumn() const { return m_autoSizeArchiveNameColumn != 0; }
    void SetAutoSizeArchiveNameColumn(bool on) { m_autoSizeArchiveNameColumn = on ? 1 : 0; }
    int DisplayArchiveNameAs() const { return m_displayArchiveNameAs; }
    void SetDisplayArchiveNameAs(int value) { m_displayArchiveNameAs = value; }
    const QString& LastLocationPath() const { return m_lastLocationPath; }
    void SetLastLocationPath(const QString& text) { m_lastLocationPath = text; }
    int ColumnArchivePathName() const { return m_columnArchivePathName; }
    void SetColumnArchivePathName(int value) { m_columnArchivePathName = value; }
    int ColumnArchiveType() const { return m_columnArchiveType; }
    void SetColumnArchiveType(int value) { m_columnArchiveType = value; }
    int ColumnArchiveFolders() const { return m_columnArchiveFolders; }
    void SetColumnArchiveFolders(int value) { m_columnArchiveFolders = value; }
    int ColumnArchiveLastModified() const { return m_columnArchiveLastModified; }
    void SetColumnArchiveLastModified(int value) { m_columnArchiveLastModified = value; }
    int ColumnSmartExtraction() const { return m_columnSmartExtraction; }
    void SetColumnSmartExtraction(int value) { m_columnSmartExtraction = value; }
    int ColumnArchiveFileSize() const { return m_columnArchiveFileSize; }
    void SetColumnArchiveFileSize(int value) { m_columnArchiveFileSize = value; }
    int ColumnArchivePhotos() const { return m_columnArchivePhotos; }
    void SetColumnArchivePhotos(int value) { m_columnArchivePhotos = value; }
    int ColumnAutoMergeFolders() const { return m_columnAutoMergeFolders; }
    void SetColumnAutoMergeFolders(int value) { m_columnAutoMergeFolders = value; }
    int ColumnResults() const { return m_columnResults; }
    void SetColumnResults(int value) { m_columnResults = value; }
    bool AutoCheck() const { return m_autoCheck != 0; }
    void SetAutoCheck(bool on) { m_autoCheck = on ? 1 : 0; }
    int AfterExtraction() const { return m_afterExtraction; }
    void SetAfterExtraction(int value) { m_afterExtraction = value; }
    int WhenToDelete() const { return m_whenToDelete; }
    void SetWhenToDelete(int value) { m_whenToDelete = value; }
    int ValidationLevel() const { return m_validationLevel; }
    void SetValidationLevel(int value) { m_validationLevel = value; }
    bool OverwritePhotos() const { return m_overwritePhotos != 0; }
    void SetOverwritePhotos(bool on) { m_overwritePhotos = on ? 1 : 0; }
    bool CheckDiskSpaceBeforeUnpacking() const { return m_checkDiskSpaceBeforeUnpacking != 0; }
    void SetCheckDiskSpaceBeforeUnpacking(bool on) { m_checkDiskSpaceBeforeUnpacking = on ? 1 : 0; }
    int ExtractTo() const { return m_extractTo; }
    void SetExtractTo(int value) { m_extractTo = value; }
    bool AutoRenameContainer() const { return m_autoRenameContainer != 0; }
    void SetAutoRenameContainer(bool on) { m_autoRenameContainer = on ? 1 : 0; }
    int ContainerRenameAction() const { return m_containerRenameAction; }
    void SetContainerRenameAction(int value) { m_containerRenameAction = value; }
    bool ShowScanResults() const { return m_showScanResults != 0; }
    void SetShowScanResults(bool on) { m_showScanResults = on ? 1 : 0; }
    bool ShowUnpackResults() const { return m_showUnpackResults != 0; }
    void SetShowUnpackResults(bool on) { m_showUnpackResults = on ? 1 : 0; }
    const QString& ImageFilters() const { return m_imageFilters; }
    // Kept lower-case and trimmed.
    void SetImageFilters(const QString& text) { m_imageFilters = text.toLower().trimmed(); }
    const QString& OtherTypes() const { return m_otherTypes; }
    void SetOtherTypes(const QString& text) { m_otherTypes = text; }
    int SortColumn() const { return m_sortColumn; }
    void SetSortColumn(int value) { m_sortColumn = value; }
    bool SortAscending() const { return m_sortAscending != 0; }
    void SetSortAscending(bool on) { m_sortAscending = on ? 1 : 0; }
    bool IsZoomed() const { return m_isZoomed != 0; }
    void SetIsZoomed(bool on) { m_isZoomed = on ? 1 : 0; }
    int WindowWidth() const { return m_windowWidth; }
    void SetWindowWidth(int value) { m_windowWidth = value; }
    int WindowHeight() const { return m_windowHeight; }
    void SetWindowHeight(int value) { m_windowHeight = value; }
    bool EnableForceExtract2Folder() const { return m_enableForceExtract2Folder != 0; }
    void SetEnableForceExtract2Folder(bool on) { m_enableForceExtract2Folder = on ? 1 : 0; }
    int Extract2FolderSearchAction() const { return m_extract2FolderSearchAction; }
    void SetExtract2FolderSearchAction(int value) { m_extract2FolderSearchAction = value; }
    const QString& Extract2FolderNames() const { return m_extract2FolderNames; }
    void SetExtract2FolderNames(const QString& text) { m_extract2FolderNames = text; }
    bool EnableForceExtract2Here() const { return m_enableForceExtract2Here != 0; }
    void SetEnableForceExtract2Here(bool on) { m_enableForceExtract2Here = on ? 1 : 0; }
    int Extract2HereSearchAction() const { return m_extract2HereSearchAction; }
    void SetExtract2HereSearchAction(int value) { m_extract2HereSearchAction = value; }
    const QString& Extract2HereNames() const { return m_extract2HereNames; }
    void SetExtract2HereNames(const QString& text) { m_extract2HereNames = text; }
    bool EnableAutoMergeFolders() const { return m_enableAutoMergeFolders != 0; }
    void SetEnableAutoMergeFolders(bool on) { m_enableAutoMergeFolders = on ? 1 : 0; }
    int AutoMergeSearchAction() const { return m_autoMergeSearchAction; }
    void SetAutoMergeSearchAction(int value) { m_autoMergeSearchAction = value; }
    const QString& AutoMergeFolderNames() const { return m_autoMergeFolderNames; }
    void SetAutoMergeFolderNames(const QString& text) { m_autoMergeFolderNames = text; }

private:
    struct PersistedSetting
    {
        const char* name;
        std::variant<int CXSettings::*, QString CXSettings::*> member;
        // Set for an enumerated setting: the values it may take.
        const SettingChoices* choices = nullptr;
    };
    // The persisted settings in the order they are written.
    static const std::vector<PersistedSetting>& Persisted();

    void ApplyDefaults();
    // Gives every enumerated setting whose value is not one of its choices
    // its default (values read from a file are outside input).
    void KeepToChoices();
    void WriteModulePath();
    void BringOldSettingsFile();
    QString ImportedFileStamp(const QString& path) const;
    bool ReadOldSettings(const QByteArray& data);

    CXSettingsPaths m_paths;
    Access m_access;
    SettingsStore m_store;
    QString m_defaultLocation;
    bool m_firstRun = true;
    bool m_storeAvailable = false;
    bool m_dirty = false;

    int m_minimizeOnExit = 0;
    int m_showSplashscreen = 1;
    int m_showTooltips = 1;
    int m_minimizeToTray = 0;
    int m_alwaysShowIcon = 0;
    int m_dblClickBehavior = 0;
    int m_confirmExit = 1;
    int m_confirmCancelProcessing = 1;
    int m_confirmCancelScanning = 1;
    int m_confirmDeleteArchive = 1;
    int m_autoSizeArchiveNameColumn = 1;
    int m_displayArchiveNameAs = 2;
    QString m_lastLocationPath;
    int m_columnArchivePathName = 250;
    int m_columnArchiveType = 92;
    int m_columnArchiveFolders = 75;
    int m_columnArchiveLastModified = 138;
    int m_columnSmartExtraction = 120;
    int m_columnArchiveFileSize = 65;
    int m_columnArchivePhotos = 65;
    int m_columnAutoMergeFolders = 97;
    int m_columnResults = 140;
    int m_autoCheck = 1;
    int m_afterExtraction = 0;
    int m_whenToDelete = 1;
    int m_validationLevel = 1;
    int m_overwritePhotos = 0;
    int m_checkDiskSpaceBeforeUnpacking = 1;
    int m_extractTo = 0;
    int m_autoRenameContainer = 1;
    int m_containerRenameAction = 2;
    int m_showScanResults = 1;
    int m_showUnpackResults = 1;
    QString m_imageFilters;
    QString m_otherTypes;
    int m_sortColumn = 0;
    int m_sortAscending = 1;
    int m_isZoomed = 0;
    int m_windowWidth = 744;
    int m_windowHeight = 549;
    int m_enableForceExtract2Folder = 0;
    int m_extract2FolderSearchAction = 0;
    QString m_extract2FolderNames = QStringLiteral("pic, medium, large, photo, set, small, wallpaper");
    int m_enableForceExtract2Here = 0;
    int m_extract2HereSearchAction = 0;
    QString m_extract2HereNames = QStringLiteral("premium, standard");
    int m_enableAutoMergeFolders = 0;
    int m_autoMergeSearchAction = 0;
    QString m_autoMergeFolderNames = QStringLiteral("premium, standard");
    QStringList m_history;

    QStringList m_parsedExtract2FolderNames;
    QStringList m_parsedExtract2HereNames;
    QStringList m_parsedAutoMergeFolderNames;
};

// The extension list a scan run uses: ImageFilters and OtherTypes composed
// (codeccatalogue.h).
QString ComposePhotoExtensions(const CXSettings& settings);
