// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/settingsstore.h"
#include "settings/settingdescriptors.h"

#include <QString>
#include <QStringList>

#include <array>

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

    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty = true) { m_dirty = dirty; }
    bool IsFirstRun() const { return m_firstRun; }
    bool IsStoreAvailable() const { return m_storeAvailable; }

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

    // Any setting by its descriptor. A switch or a choice keeps the number it
    // is given; readers treat a number outside the choices as their types say.
    int Number(SettingId id) const { return m_values[size_t(id)].number; }
    void SetNumber(SettingId id, int value) { m_values[size_t(id)].number = value; }
    bool IsOn(SettingId id) const { return Number(id) != 0; }
    void SetOn(SettingId id, bool on) { SetNumber(id, on ? 1 : 0); }
    // Empty image filters read as every installed decoder's extensions.
    const QString& Text(SettingId id) const;
    // The image filters are kept lower-case and trimmed.
    void SetText(SettingId id, const QString& text);

    // The settings by name. Switches are stored as 0 (off) or any other value
    // (on); a value read is kept as it was stored.
    bool MinimizeOnExit() const { return IsOn(SettingId::MinimizeOnExit); }
    void SetMinimizeOnExit(bool on) { SetOn(SettingId::MinimizeOnExit, on); }
    bool ShowSplashscreen() const { return IsOn(SettingId::ShowSplashscreen); }
    void SetShowSplashscreen(bool on) { SetOn(SettingId::ShowSplashscreen, on); }
    bool ShowTooltips() const { return IsOn(SettingId::ShowTooltips); }
    void SetShowTooltips(bool on) { SetOn(SettingId::ShowTooltips, on); }
    bool MinimizeToTray() const { return IsOn(SettingId::MinimizeToTray); }
    void SetMinimizeToTray(bool on) { SetOn(SettingId::MinimizeToTray, on); }
    bool AlwaysShowIcon() const { return IsOn(SettingId::AlwaysShowIcon); }
    void SetAlwaysShowIcon(bool on) { SetOn(SettingId::AlwaysShowIcon, on); }
    DoubleClickAction DblClickBehavior() const
    {
        return Choice<DoubleClickAction>(SettingId::DblClickBehavior);
    }
    void SetDblClickBehavior(DoubleClickAction value) { SetNumber(SettingId::DblClickBehavior, int(value)); }
    bool ConfirmExit() const { return IsOn(SettingId::ConfirmExit); }
    void SetConfirmExit(bool on) { SetOn(SettingId::ConfirmExit, on); }
    bool ConfirmCancelProcessing() const { return IsOn(SettingId::ConfirmCancelProcessing); }
    void SetConfirmCancelProcessing(bool on) { SetOn(SettingId::ConfirmCancelProcessing, on); }
    bool ConfirmCancelScanning() const { return IsOn(SettingId::ConfirmCancelScanning); }
    void SetConfirmCancelScanning(bool on) { SetOn(SettingId::ConfirmCancelScanning, on); }
    bool ConfirmDeleteArchive() const { return IsOn(SettingId::ConfirmDeleteArchive); }
    void SetConfirmDeleteArchive(bool on) { SetOn(SettingId::ConfirmDeleteArchive, on); }
    bool AutoSizeArchiveNameColumn() const { return IsOn(SettingId::AutoSizeArchiveNameColumn); }
    ArchiveNameDisplay DisplayArchiveNameAs() const
    {
        return Choice<ArchiveNameDisplay>(SettingId::DisplayArchiveNameAs);
    }
    void SetDisplayArchiveNameAs(ArchiveNameDisplay value)
    {
        SetNumber(SettingId::DisplayArchiveNameAs, int(value));
    }
    const QString& LastLocationPath() const { return Text(SettingId::LastLocationPath); }
    void SetLastLocationPath(const QString& text) { SetText(SettingId::LastLocationPath, text); }
    bool AutoCheck() const { return IsOn(SettingId::AutoCheck); }
    void SetAutoCheck(bool on) { SetOn(SettingId::AutoCheck, on); }
    AfterExtractionAction AfterExtraction() const
    {
        return Choice<AfterExtractionAction>(SettingId::AfterExtraction);
    }
    void SetAfterExtraction(AfterExtractionAction value)
    {
        SetNumber(SettingId::AfterExtraction, int(value));
    }
    DeleteWhen WhenToDelete() const { return Choice<DeleteWhen>(SettingId::WhenToDelete); }
    void SetWhenToDelete(DeleteWhen value) { SetNumber(SettingId::WhenToDelete, int(value)); }
    Validation ValidationLevel() const { return Choice<Validation>(SettingId::ValidationLevel); }
    void SetValidationLevel(Validation value) { SetNumber(SettingId::ValidationLevel, int(value)); }
    bool OverwritePhotos() const { return IsOn(SettingId::OverwritePhotos); }
    void SetOverwritePhotos(bool on) { SetOn(SettingId::OverwritePhotos, on); }
    bool CheckDiskSpaceBeforeUnpacking() const { return IsOn(SettingId::CheckDiskSpaceBeforeUnpacking); }
    void SetCheckDiskSpaceBeforeUnpacking(bool on) { SetOn(SettingId::CheckDiskSpaceBeforeUnpacking, on); }
    ExtractTarget ExtractTo() const { return Choice<ExtractTarget>(SettingId::ExtractTo); }
    void SetExtractTo(ExtractTarget value) { SetNumber(SettingId::ExtractTo, int(value)); }
    bool AutoRenameContainer() const { return IsOn(SettingId::AutoRenameContainer); }
    void SetAutoRenameContainer(bool on) { SetOn(SettingId::AutoRenameContainer, on); }
    LetterCase ContainerRenameAction() const { return Choice<LetterCase>(SettingId::ContainerRenameAction); }
    void SetContainerRenameAction(LetterCase value)
    {
        SetNumber(SettingId::ContainerRenameAction, int(value));
    }
    bool ShowScanResults() const { return IsOn(SettingId::ShowScanResults); }
    bool ShowUnpackResults() const { return IsOn(SettingId::ShowUnpackResults); }
    const QString& ImageFilters() const { return Text(SettingId::ImageFilters); }
    void SetImageFilters(const QString& text) { SetText(SettingId::ImageFilters, text); }
    const QString& OtherTypes() const { return Text(SettingId::OtherTypes); }
    void SetOtherTypes(const QString& text) { SetText(SettingId::OtherTypes, text); }
    bool IsZoomed() const { return IsOn(SettingId::IsZoomed); }
    void SetIsZoomed(bool on) { SetOn(SettingId::IsZoomed, on); }
    int WindowWidth() const { return Number(SettingId::WindowWidth); }
    void SetWindowWidth(int value) { SetNumber(SettingId::WindowWidth, value); }
    int WindowHeight() const { return Number(SettingId::WindowHeight); }
    void SetWindowHeight(int value) { SetNumber(SettingId::WindowHeight, value); }
    bool EnableForceExtract2Folder() const { return IsOn(SettingId::EnableForceExtract2Folder); }
    void SetEnableForceExtract2Folder(bool on) { SetOn(SettingId::EnableForceExtract2Folder, on); }
    SearchAction Extract2FolderSearchAction() const
    {
        return Choice<SearchAction>(SettingId::Extract2FolderSearchAction);
    }
    const QString& Extract2FolderNames() const { return Text(SettingId::Extract2FolderNames); }
    void SetExtract2FolderNames(const QString& text) { SetText(SettingId::Extract2FolderNames, text); }
    bool EnableForceExtract2Here() const { return IsOn(SettingId::EnableForceExtract2Here); }
    void SetEnableForceExtract2Here(bool on) { SetOn(SettingId::EnableForceExtract2Here, on); }
    SearchAction Extract2HereSearchAction() const
    {
        return Choice<SearchAction>(SettingId::Extract2HereSearchAction);
    }
    const QString& Extract2HereNames() const { return Text(SettingId::Extract2HereNames); }
    void SetExtract2HereNames(const QString& text) { SetText(SettingId::Extract2HereNames, text); }
    bool EnableAutoMergeFolders() const { return IsOn(SettingId::EnableAutoMergeFolders); }
    void SetEnableAutoMergeFolders(bool on) { SetOn(SettingId::EnableAutoMergeFolders, on); }
    SearchAction AutoMergeSearchAction() const
    {
        return Choice<SearchAction>(SettingId::AutoMergeSearchAction);
    }
    const QString& AutoMergeFolderNames() const { return Text(SettingId::AutoMergeFolderNames); }
    void SetAutoMergeFolderNames(const QString& text) { SetText(SettingId::AutoMergeFolderNames, text); }

private:
    struct Value
    {
        int number = 0;
        QString text;
    };

    template <typename Enum> Enum Choice(SettingId id) const { return Enum(Number(id)); }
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
    std::array<Value, size_t(SettingId::Count)> m_values;
    QStringList m_history;

    QStringList m_parsedExtract2FolderNames;
    QStringList m_parsedExtract2HereNames;
    QStringList m_parsedAutoMergeFolderNames;
};

// The extension list a scan run uses: ImageFilters and OtherTypes composed
// (codeccatalogue.h).
QString ComposePhotoExtensions(const CXSettings& settings);
