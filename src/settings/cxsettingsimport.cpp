// SPDX-License-Identifier: GPL-3.0-or-later
// The one-time import of the settings file an older version of the program wrote.
#include "settings/cxsettings.h"

#include "platform/knownfolders.h"
#include "settings/archivecoding.h"

#include <QFile>
#include <QFileInfo>

#include <variant>

namespace {

// Holds the stamp of an old settings file that was applied but not moved to its ".bak", so a later
// start can tell it was already imported.
const QString kImportedOldSettingsName = QStringLiteral("ImportedOldSettingsFile");

// A run of bytes in the old file with no setting here, passed over by ArchiveDecoder::Skip; the
// count is in bytes.
struct SkipBytes
{
    int count;
};
// A string in the old file that is read and thrown away.
struct SkipString
{
};
using OldField = std::variant<SettingId, SkipBytes, SkipString>;

// Reads one field in its encoding: a text setting as an archive string, any other as 32 bits taken
// as signed, so 0xFFFFFFFF becomes -1. The setting changes only when the read succeeds, and false
// ends the walk through the layout.
bool ReadField(ArchiveDecoder& reader, const OldField& field, CXSettings& settings)
{
    if (const auto* id = std::get_if<SettingId>(&field)) {
        if (DescriptorOf(*id).kind == SettingKind::Text) {
            const auto value = reader.ReadString();
            if (value)
                settings.SetText(*id, *value);
            return value.has_value();
        }
        const auto value = reader.ReadUInt32();
        if (value)
            settings.SetNumber(*id, qint32(*value));
        return value.has_value();
    }
    if (const auto* skip = std::get_if<SkipBytes>(&field))
        return reader.Skip(skip->count);
    return reader.ReadString().has_value();
}

// Same folder, name up to its last dot, then ".bak": "/d/a.b.cfg" gives "/d/a.b.bak".
QString BackupPath(const QString& path)
{
    const QFileInfo info(path);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".bak");
}

} // namespace

// Copies the older version's file into the data folder, unless the data folder
// holds it already or holds its ".bak", the sign that it was imported before.
void CXSettings::BringOldSettingsFile()
{
    const QString source = m_paths.oldVersionFolder + u'/' + QLatin1String(kOldSettingsFileName);
    const QString target = OldSettingsFile();
    if (!QFileInfo(source).isFile() || QFileInfo::exists(target) || QFileInfo::exists(BackupPath(target)))
        return;
    // A failed copy is not reported; the import then finds no file and returns false.
    QFile::copy(source, target);
}

// Joins size and last-modified milliseconds, e.g. "2048 123456789"; a change to either makes the
// file count as new, and an equal stamp below means it was applied before.
QString CXSettings::ImportedFileStamp(const QString& path) const
{
    const QFileInfo info(path);
    return QStringLiteral("%1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

bool CXSettings::ImportOldSettingsFile()
{
    if (m_access == Access::ReadOnly)
        return false;
    const QString path = OldSettingsFile();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QString stamp = ImportedFileStamp(path);
    if (m_storeAvailable && m_store.ReadString(kImportedOldSettingsName) == stamp)
        return false;
    const QByteArray data = file.readAll();
    file.close();

    // A partial read keeps the values read so far, and KeepToChoices then resets any enumerated
    // value the old file gave outside its choices.
    const bool whole = ReadOldSettings(data);
    KeepToChoices();
    // A wholly read file that can be renamed ends as ".bak", which also stops BringOldSettingsFile
    // from copying it again.
    if (whole && QFile::rename(path, BackupPath(path)))
        return true;
    // The file stays where it is; remember it so the next start does not import
    // it over the settings the user has made since.
    if (m_storeAvailable) {
        SettingsRecord record;
        record.AddString(kImportedOldSettingsName, stamp);
        m_store.Write(record);
    }
    return whole;
}

// Assigns the values in the file's order; a file that ends early keeps what was
// read up to that point.
bool CXSettings::ReadOldSettings(const QByteArray& data)
{
    // Each entry stands for the next field of the old file in order. Adding, dropping or moving an
    // entry shifts every later read.
    const std::vector<OldField> layout = {
        SkipBytes { 4 },
        SkipString {},
        SettingId::MinimizeOnExit,
        SettingId::ShowTooltips,
        SettingId::MinimizeToTray,
        SettingId::AlwaysShowIcon,
        SettingId::DblClickBehavior,
        SettingId::ConfirmExit,
        SettingId::ConfirmCancelProcessing,
        SettingId::ConfirmCancelScanning,
        SettingId::ConfirmDeleteArchive,
        SettingId::AutoSizeArchiveNameColumn,
        SettingId::DisplayArchiveNameAs,
        SettingId::LastLocationPath,
        SettingId::ColumnArchivePathName,
        SettingId::ColumnArchiveType,
        SkipBytes { 4 },
        SettingId::ColumnArchiveLastModified,
        SettingId::ColumnSmartExtraction,
        SettingId::ColumnArchiveFileSize,
        SettingId::ColumnArchivePhotos,
        SettingId::ColumnAutoMergeFolders,
        SkipBytes { 8 },
        SettingId::AutoCheck,
        SettingId::AfterExtraction,
        SettingId::WhenToDelete,
        SettingId::ValidationLevel,
        SettingId::OverwritePhotos,
        SettingId::ExtractTo,
        SettingId::AutoRenameContainer,
        SettingId::ContainerRenameAction,
        SettingId::ShowScanResults,
        SettingId::ShowUnpackResults,
        SkipBytes { 5 * 4 },
        SettingId::OtherTypes,
        SettingId::SortColumn,
        SettingId::SortAscending,
        SkipBytes { 8 + 2 * 4 },
        SettingId::IsZoomed,
        SettingId::WindowWidth,
        SettingId::WindowHeight,
        SettingId::EnableForceExtract2Folder,
        SettingId::Extract2FolderNames,
        SettingId::EnableForceExtract2Here,
        SettingId::Extract2HereNames,
        SettingId::EnableAutoMergeFolders,
        SettingId::AutoMergeFolderNames,
    };
    ArchiveDecoder reader(data);
    for (const OldField& field : layout) {
        if (!ReadField(reader, field, *this))
            return false;
    }
    // After the layout comes the history: a 32-bit count and that many strings. Each string goes
    // through AddToHistory, so blanks and duplicates are dropped, and the entries join the current
    // history rather than replacing it.
    const auto count = reader.ReadUInt32();
    if (!count)
        return false;
    for (quint32 i = 0; i < *count; ++i) {
        const auto path = reader.ReadString();
        if (!path)
            return false;
        AddToHistory(*path);
    }
    return true;
}
