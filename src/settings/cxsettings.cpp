// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/cxsettings.h"

#include "imaging/codeccatalogue.h"
#include "platform/knownfolders.h"
#include "settings/archivecoding.h"
#include "util/logicalorder.h"
#include "util/nameencoding.h"
#include "util/textformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr quint32 kFormatVersion = 2;
const QString kVersionName = QStringLiteral("_Version");
// History is stored as one binary value in the archive encoding: Save writes it with
// EncodeStringList, and Load keeps the current list when DecodeStringList rejects the bytes.
const QString kHistoryName = QStringLiteral("History");
// WriteModulePath writes this in a record of its own, holding the path from ProgramPath.
const QString kModulePathName = QStringLiteral("ModulePath");

// Uses the application file path once a QCoreApplication exists. Before that, it reads the target
// of the /proc/self/exe link, which names the running executable on Linux; where no such link
// exists, the result is an empty string.
QString ProgramPath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

// Brings user-typed names to one separator before splitting. The text is lower-cased, each pair of
// spaces is made one in a single pass (so four spaces become two), semicolons become commas, and
// SplitToUniqueList then splits on commas; e.g. "Pic;  Large" becomes "pic, large".
void ParseNameList(const QString& text, QStringList& out)
{
    QString list = text.toLower();
    list.replace(QStringLiteral("  "), QStringLiteral(" "));
    list.replace(u';', u',');
    SplitToUniqueList(list, out, QStringLiteral(","));
}

} // namespace

CXSettingsPaths CXSettingsPaths::Default()
{
    return { SettingsStore::DefaultFilePath(), ::DataFolder(), OldVersionFolder(), PicturesFolder() };
}

// Returns a reference, so the empty ImageFilters case hands back AllDecoderExtensions' result
// itself; Save writes settings through Text, so an empty filter is stored as that full extension
// list.
const QString& CXSettings::Text(SettingId id) const
{
    const QString& text = m_values[size_t(id)].text;
    // Finding the decoders loads every image plug-in, so it waits until the
    // filters are read: a scan that finds no archive never needs them.
    if (id == SettingId::ImageFilters && text.isEmpty())
        return AllDecoderExtensions();
    return text;
}

// Load assigns stored texts straight into m_values without this normalising, which is why it
// passes ImageFilters through SetImageFilters afterwards.
void CXSettings::SetText(SettingId id, const QString& text)
{
    QString& value = m_values[size_t(id)].text;
    if (id == SettingId::ImageFilters)
        value = text.toLower().trimmed();
    else if (id == SettingId::NameEncoding)
        value = CanonicalNameEncoding(text.trimmed()); // empty (automatic) for any other
    else
        value = text;
}

// Finds the name by exact match, checks the value against the setting's kind and applies it
// through SetText or SetNumber; on failure nothing changes, and the dirty flag is left alone
// either way. Example: ValidationLevel with "5" parses, fails IsAllowed and gives "ValidationLevel
// takes 0 (Level 1), 1 (Level 2) or 2 (Level 3), not "5"".
bool CXSettings::SetByName(const QString& name, const QString& value, QString* error)
{
    const SettingDescriptor* setting = FindSetting(name);
    if (!setting) {
        if (error)
            *error = QStringLiteral("there is no setting named \"%1\"").arg(name);
        return false;
    }
    if (setting->kind == SettingKind::Text) {
        if (setting->acceptsText && !setting->acceptsText(value)) {
            if (error)
                *error = QStringLiteral("%1 takes %2, not \"%3\"")
                             .arg(name, QString::fromUtf8(setting->textAllowed), value);
            return false;
        }
        SetText(setting->id, value);
    } else {
        // Switches also come here; IsAllowed accepts any number for them, so "7" turns a switch
        // on.
        bool ok = false;
        const int number = value.trimmed().toInt(&ok);
        if (!ok || !IsAllowed(*setting, number)) {
            // When the text is no number at all, the reason asks for a whole number even for an
            // enumerated setting.
            const QString allowed = ok ? DescribeAllowed(*setting) : QStringLiteral("a whole number");
            if (error)
                *error = QStringLiteral("%1 takes %2, not \"%3\"").arg(name, allowed, value);
            return false;
        }
        SetNumber(setting->id, number);
    }
    // Rebuilds the parsed lists so a changed folder-name text takes effect at once.
    ParseNameLists();
    return true;
}

// Defaults come first so every value is set even when no file can be read. A ReadOnly object
// without a file leaves the store unavailable, so Load reads nothing and IsFirstRun stays true.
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

// Every descriptor gets both its default number and its default text whatever its kind; the
// history starts with only the pictures folder, which also becomes the last location.
void CXSettings::ApplyDefaults()
{
    for (const SettingDescriptor& setting : SettingDescriptors()) {
        Value& value = m_values[size_t(setting.id)];
        value.number = setting.defaultValue;
        value.text = QString::fromUtf8(setting.defaultText);
    }
    m_defaultLocation = m_paths.picturesFolder;
    SetLastLocationPath(m_defaultLocation);
    m_history.clear();
    AddToHistory(m_defaultLocation);
    // Checked only here, so a splash-screen or tooltip value stored in the settings file still
    // wins once Load runs.
    if (QFileInfo::exists(QuietStartMarkerFile())) {
        SetShowSplashscreen(false);
        SetShowTooltips(false);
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

// Load runs first so the imported old settings land on top of the stored ones. The folders must
// exist before BringOldSettingsFile copies into the data folder, and the final Save keeps what the
// import changed.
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
        for (const SettingDescriptor& setting : SettingDescriptors()) {
            const QString name = QLatin1String(setting.name);
            Value& value = m_values[size_t(setting.id)];
            if (setting.kind != SettingKind::Text) {
                if (const auto number = m_store.ReadInt32(name))
                    value.number = *number;
            } else if (const auto text = m_store.ReadString(name)) {
                value.text = *text;
            }
        }
        if (const auto bytes = m_store.ReadBinary(kHistoryName)) {
            if (auto history = DecodeStringList(*bytes))
                m_history = *history;
        }
        m_firstRun = false;
    }
    // These steps run even when nothing was read: invalid enumerated or out-of-range values fall
    // back to defaults, the raw filter text is normalised, ModulePath is written and the name
    // lists are rebuilt.
    KeepToChoices();
    SetImageFilters(m_values[size_t(SettingId::ImageFilters)].text);
    WriteModulePath();
    ParseNameLists();
    return readable;
}

// Also covers Number settings, whose value outside minimum..maximum takes the default; switches
// and texts are never reset because IsAllowed accepts any value for them.
void CXSettings::KeepToChoices()
{
    for (const SettingDescriptor& setting : SettingDescriptors()) {
        if (!IsAllowed(setting, Number(setting.id)))
            SetNumber(setting.id, setting.defaultValue);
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

// The flag is cleared before the access check, so a ReadOnly or storeless object does not retry
// from the destructor. Values follow the version in descriptor-table order, then the history.
bool CXSettings::Save()
{
    m_dirty = false;
    if (m_access == Access::ReadOnly || !m_storeAvailable)
        return false;
    SettingsRecord record;
    record.AddUInt32(kVersionName, kFormatVersion);
    for (const SettingDescriptor& setting : SettingDescriptors()) {
        const QString name = QLatin1String(setting.name);
        if (setting.kind != SettingKind::Text)
            record.AddInt32(name, Number(setting.id));
        else
            record.AddString(name, Text(setting.id));
    }
    record.AddBinary(kHistoryName, EncodeStringList(m_history));
    return m_store.Write(record);
}

// Ordering and the duplicate test come from InsertSortedUnique; a blank path is refused first.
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
    ParseNameList(Extract2FolderNames(), m_parsedExtract2FolderNames);
    ParseNameList(Extract2HereNames(), m_parsedExtract2HereNames);
    ParseNameList(AutoMergeFolderNames(), m_parsedAutoMergeFolderNames);
}

// Goes through Text, so an empty ImageFilters composes with every installed decoder's extensions.
QString ComposePhotoExtensions(const CXSettings& settings)
{
    return ComposePhotoExtensions(settings.ImageFilters(), settings.OtherTypes());
}
