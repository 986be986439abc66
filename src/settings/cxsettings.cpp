// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/cxsettings.h"

#include "imaging/codeccatalogue.h"
#include "platform/knownfolders.h"
#include "settings/archivecoding.h"
#include "util/logicalorder.h"
#include "util/textformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr quint32 kFormatVersion = 2;
const QString kVersionName = QStringLiteral("_Version");
const QString kHistoryName = QStringLiteral("History");
const QString kModulePathName = QStringLiteral("ModulePath");

QString ProgramPath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

void ParseNameList(const QString& text, QStringList& out)
{
    QString list = text.toLower();
    list.replace(QStringLiteral("  "), QStringLiteral(" "));
    list.replace(u';', u',');
    SplitToUniqueList(list, out, QStringLiteral(","));
}

} // namespace

// The values an enumerated setting may take: 0 up to the number of labels less
// one. A stored value outside them falls back to the default.
struct SettingChoices
{
    int defaultValue;
    QStringList labels; // as the option lists show them
};

namespace {

const SettingChoices kDblClickChoices { 0, { "Open Containing Folder", "Open Archive" } };
const SettingChoices kNameDisplayChoices { 2, { "Full Pathname", "Relative Pathname", "Filename" } };
const SettingChoices kAfterExtractionChoices { 0,
    { "Do Nothing", "Delete Archive (Permanentely delete)", "Delete Archive (Move to Trash)" } };
const SettingChoices kWhenToDeleteChoices { 1,
    { "After processing each archive", "After processing all archive(s)" } };
const SettingChoices kValidationChoices { 1, { "Level 1", "Level 2", "Level 3" } };
const SettingChoices kExtractToChoices { 0,
    { "Use Zeziz Edaridezoz", "Extract to here", "Extract to folder" } };
const SettingChoices kLetterCaseChoices { 2, { "UPPER CASE", "lower case", "Title Case" } };
const SettingChoices kSearchActionChoices { 0,
    { "Search Archive Pathname", "Search Archive's Internal Folders", "Search Both" } };

bool IsChoice(const SettingChoices& choices, int value)
{
    return value >= 0 && value < choices.labels.size();
}

// "0 (Do Nothing), 1 (...) or 2 (...)"
QString DescribeChoices(const SettingChoices& choices)
{
    QStringList values;
    for (int value = 0; value < choices.labels.size(); ++value)
        values << QStringLiteral("%1 (%2)").arg(value).arg(choices.labels[value]);
    const QString last = values.takeLast();
    return values.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace

CXSettingsPaths CXSettingsPaths::Default()
{
    return { SettingsStore::DefaultFilePath(), ::DataFolder(), OldVersionFolder(), PicturesFolder() };
}

const std::vector<CXSettings::PersistedSetting>& CXSettings::Persisted()
{
    static const std::vector<PersistedSetting> kSettings = {
        { "MinimizeOnExit", &CXSettings::m_minimizeOnExit },
        { "ShowSplashscreen", &CXSettings::m_showSplashscreen },
        { "ShowTooltips", &CXSettings::m_showTooltips },
        { "MinimizeToTray", &CXSettings::m_minimizeToTray },
        { "AlwaysShowIcon", &CXSettings::m_alwaysShowIcon },
        { "DblClickBehavior", &CXSettings::m_dblClickBehavior, &kDblClickChoices },
        { "ConfirmExit", &CXSettings::m_confirmExit },
        { "ConfirmCancelProcessing", &CXSettings::m_confirmCancelProcessing },
        { "ConfirmCancelScanning", &CXSettings::m_confirmCancelScanning },
        { "ConfirmDeleteArchive", &CXSettings::m_confirmDeleteArchive },
        { "AutoSizeArchiveNameColumn", &CXSettings::m_autoSizeArchiveNameColumn },
        { "DisplayArchiveNameAs", &CXSettings::m_displayArchiveNameAs, &kNameDisplayChoices },
        { "LastLocationPath", &CXSettings::m_lastLocationPath },
        { "ColumnArchivePathName", &CXSettings::m_columnArchivePathName },
        { "ColumnArchiveType", &CXSettings::m_columnArchiveType },
        { "ColumnArchiveFolders", &CXSettings::m_columnArchiveFolders },
        { "ColumnArchiveLastModified", &CXSettings::m_columnArchiveLastModified },
        { "ColumnSmartExtraction", &CXSettings::m_columnSmartExtraction },
        { "ColumnArchiveFileSize", &CXSettings::m_columnArchiveFileSize },
        { "ColumnArchivePhotos", &CXSettings::m_columnArchivePhotos },
        { "ColumnAutoMergeFolders", &CXSettings::m_columnAutoMergeFolders },
        { "ColumnResults", &CXSettings::m_columnResults },
        { "AutoCheck", &CXSettings::m_autoCheck },
        { "AfterExtraction", &CXSettings::m_afterExtraction, &kAfterExtractionChoices },
        { "WhenToDelete", &CXSettings::m_whenToDelete, &kWhenToDeleteChoices },
        { "ValidationLevel", &CXSettings::m_validationLevel, &kValidationChoices },
        { "OverwritePhotos", &CXSettings::m_overwritePhotos },
        { "CheckDiskSpaceBeforeUnpacking", &CXSettings::m_checkDiskSpaceBeforeUnpacking },
        { "ExtractTo", &CXSettings::m_extractTo, &kExtractToChoices },
        { "AutoRenameContainer", &CXSettings::m_autoRenameContainer },
        { "ContainerRenameAction", &CXSettings::m_containerRenameAction, &kLetterCaseChoices },
        { "ShowScanResults", &CXSettings::m_showScanResults },
        { "ShowUnpackResults", &CXSettings::m_showUnpackResults },
        { "ImageFilters", &CXSettings::m_imageFilters },
        { "OtherTypes", &CXSettings::m_otherTypes },
        { "SortColumn", &CXSettings::m_sortColumn },
        { "SortAscending", &CXSettings::m_sortAscending },
        { "IsZoomed", &CXSettings::m_isZoomed },
        { "WindowWidth", &CXSettings::m_windowWidth },
        { "WindowHeight", &CXSettings::m_windowHeight },
        { "EnableForceExtract2Folder", &CXSettings::m_enableForceExtract2Folder },
        { "Extract2FolderSearchAction", &CXSettings::m_extract2FolderSearchAction, &kSearchActionChoices },
        { "Extract2FolderNames", &CXSettings::m_extract2FolderNames },
        { "EnableForceExtract2Here", &CXSettings::m_enableForceExtract2Here },
        { "Extract2HereSearchAction", &CXSettings::m_extract2HereSearchAction, &kSearchActionChoices },
        { "Extract2HereNames", &CXSettings::m_extract2HereNames },
        { "EnableAutoMergeFolders", &CXSettings::m_enableAutoMergeFolders },
        { "AutoMergeSearchAction", &CXSettings::m_autoMergeSearchAction, &kSearchActionChoices },
        { "AutoMergeFolderNames", &CXSettings::m_autoMergeFolderNames },
    };
    return kSettings;
}

QStringList CXSettings::SettingNames()
{
    QStringList names;
    for (const PersistedSetting& setting : Persisted())
        names << QLatin1String(setting.name);
    return names;
}

bool CXSettings::SetByName(const QString& name, const QString& value, QString* error)
{
    for (const PersistedSetting& setting : Persisted()) {
        if (name != QLatin1String(setting.name))
            continue;
        if (auto* member = std::get_if<int CXSettings::*>(&setting.member)) {
            bool ok = false;
            const int number = value.trimmed().toInt(&ok);
            if (!ok) {
                if (error)
                    *error = QStringLiteral("%1 takes a whole number, not \"%2\"").arg(name, value);
                return false;
            }
            if (setting.choices && !IsChoice(*setting.choices, number)) {
                if (error)
                    *error = QStringLiteral("%1 takes %2, not \"%3\"")
                                 .arg(name, DescribeChoices(*setting.choices), value);
                return false;
            }
            this->*(*member) = number;
        } else {
            this->*std::get<QString CXSettings::*>(setting.member) = value;
        }
        if (name == QLatin1String("ImageFilters"))
            SetImageFilters(m_imageFilters);
        ParseNameLists();
        return true;
    }
    if (error)
        *error = QStringLiteral("there is no setting named \"%1\"").arg(name);
    return false;
}

CXSettings::CXSettings(const CXSettingsPaths& paths, Access access)
    : m_paths(paths)
    , m_access(access)
    , m_store(paths.storeFile)
{
    ApplyDefaults();
    if (m_store.Exists()) {
        m_storeAvailable = true;
    } else if (m_access == Access::ReadWrite && m_store.Create()) {
        m_storeAvailable = true;
        Save();
    }
}

CXSettings::~CXSettings()
{
    if (m_dirty)
        Save();
}

void CXSettings::ApplyDefaults()
{
    m_defaultLocation = m_paths.picturesFolder;
    m_lastLocationPath = m_defaultLocation;
    m_imageFilters = AllDecoderExtensions();
    m_history.clear();
    AddToHistory(m_defaultLocation);
    if (QFileInfo::exists(QuietStartMarkerFile())) {
        m_showSplashscreen = 0;
        m_showTooltips = 0;
    }
}

QString CXSettings::TempFolder() const
{
    return m_paths.dataFolder + QStringLiteral("/Temp");
}

QString CXSettings::HelpFolder() const
{
    return QFileInfo(ProgramPath()).absolutePath() + QStringLiteral("/help");
}

QString CXSettings::OldSettingsFile() const
{
    return m_paths.dataFolder + u'/' + QLatin1String(kOldSettingsFileName);
}

QString CXSettings::QuietStartMarkerFile() const
{
    return m_paths.dataFolder + QStringLiteral("/QuietStart");
}

void CXSettings::StartUp()
{
    Load();
    if (m_access == Access::ReadOnly)
        return;
    QDir().mkpath(m_paths.dataFolder);
    QDir().mkpath(TempFolder());
    BringOldSettingsFile();
    ImportOldSettingsFile();
    Save();
}

bool CXSettings::Load()
{
    const bool readable = m_storeAvailable && m_store.Exists();
    if (readable) {
        for (const PersistedSetting& setting : Persisted()) {
            const QString name = QLatin1String(setting.name);
            if (auto* member = std::get_if<int CXSettings::*>(&setting.member)) {
                if (const auto value = m_store.ReadInt32(name))
                    this->*(*member) = *value;
            } else if (const auto value = m_store.ReadString(name)) {
                this->*std::get<QString CXSettings::*>(setting.member) = *value;
            }
        }
        if (const auto bytes = m_store.ReadBinary(kHistoryName)) {
            if (auto history = DecodeStringList(*bytes))
                m_history = *history;
        }
        m_firstRun = false;
    }
    KeepToChoices();
    SetImageFilters(m_imageFilters);
    if (m_imageFilters.isEmpty())
        m_imageFilters = AllDecoderExtensions();
    WriteModulePath();
    ParseNameLists();
    return readable;
}

void CXSettings::KeepToChoices()
{
    for (const PersistedSetting& setting : Persisted()) {
        auto* member = std::get_if<int CXSettings::*>(&setting.member);
        if (member && setting.choices && !IsChoice(*setting.choices, this->*(*member)))
            this->*(*member) = setting.choices->defaultValue;
    }
}

void CXSettings::WriteModulePath()
{
    if (m_access == Access::ReadOnly || !m_storeAvailable)
        return;
    SettingsRecord record;
    record.AddString(kModulePathName, ProgramPath());
    m_store.Write(record);
}

bool CXSettings::Save()
{
    m_dirty = false;
    if (m_access == Access::ReadOnly || !m_storeAvailable)
        return false;
    SettingsRecord record;
    record.AddUInt32(kVersionName, kFormatVersion);
    for (const PersistedSetting& setting : Persisted()) {
        const QString name = QLatin1String(setting.name);
        if (auto* member = std::get_if<int CXSettings::*>(&setting.member))
            record.AddInt32(name, this->*(*member));
        else
            record.AddString(name, this->*std::get<QString CXSettings::*>(setting.member));
    }
    record.AddBinary(kHistoryName, EncodeStringList(m_history));
    return m_store.Write(record);
}

bool CXSettings::AddToHistory(const QString& path)
{
    const QString entry = path.trimmed();
    if (entry.isEmpty())
        return false;
    return InsertSortedUnique(m_history, entry);
}

void CXSettings::ResetHistory()
{
    AddToHistory(m_defaultLocation);
}

void CXSettings::ParseNameLists()
{
    ParseNameList(m_extract2FolderNames, m_parsedExtract2FolderNames);
    ParseNameList(m_extract2HereNames, m_parsedExtract2HereNames);
    ParseNameList(m_autoMergeFolderNames, m_parsedAutoMergeFolderNames);
}

QString ComposePhotoExtensions(const CXSettings& settings)
{
    return ComposePhotoExtensions(settings.ImageFilters(), settings.OtherTypes());
}
