// SPDX-License-Identifier: GPL-3.0-or-later
// The one-time import of the settings file an older version of the program wrote.
#include "settings/cxsettings.h"

#include "platform/knownfolders.h"
#include "settings/archivecoding.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kImportedOldSettingsName = QStringLiteral("ImportedOldSettingsFile");

struct SkipBytes
{
    int count;
};
struct SkipString
{
};
using OldField = std::variant<int*, QString*, SkipBytes, SkipString>;

bool ReadField(ArchiveDecoder& reader, const OldField& field)
{
    if (const auto* target = std::get_if<int*>(&field)) {
        const auto value = reader.ReadUInt32();
        if (value)
            **target = qint32(*value);
        return value.has_value();
    }
    if (const auto* target = std::get_if<QString*>(&field)) {
        const auto value = reader.ReadString();
        if (value)
            **target = *value;
        return value.has_value();
    }
    if (const auto* skip = std::get_if<SkipBytes>(&field))
        return reader.Skip(skip->count);
    return reader.ReadString().has_value();
}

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
    QFile::copy(source, target);
}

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

    const bool whole = ReadOldSettings(data);
    KeepToChoices();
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
    const std::vector<OldField> layout = {
        SkipBytes { 4 },
        SkipString {},
        &m_minimizeOnExit,
        &m_showTooltips,
        &m_minimizeToTray,
        &m_alwaysShowIcon,
        &m_dblClickBehavior,
        &m_confirmExit,
        &m_confirmCancelProcessing,
        &m_confirmCancelScanning,
        &m_confirmDeleteArchive,
        &m_autoSizeArchiveNameColumn,
        &m_displayArchiveNameAs,
        &m_lastLocationPath,
        &m_columnArchivePathName,
        &m_columnArchiveType,
        SkipBytes { 4 },
        &m_columnArchiveLastModified,
        &m_columnSmartExtraction,
        &m_columnArchiveFileSize,
        &m_columnArchivePhotos,
        &m_columnAutoMergeFolders,
        SkipBytes { 8 },
        &m_autoCheck,
        &m_afterExtraction,
        &m_whenToDelete,
        &m_validationLevel,
        &m_overwritePhotos,
        &m_extractTo,
        &m_autoRenameContainer,
        &m_containerRenameAction,
        &m_showScanResults,
        &m_showUnpackResults,
        SkipBytes { 5 * 4 },
        &m_otherTypes,
        &m_sortColumn,
        &m_sortAscending,
        SkipBytes { 8 + 2 * 4 },
        &m_isZoomed,
        &m_windowWidth,
        &m_windowHeight,
        &m_enableForceExtract2Folder,
        &m_extract2FolderNames,
        &m_enableForceExtract2Here,
        &m_extract2HereNames,
        &m_enableAutoMergeFolders,
        &m_autoMergeFolderNames,
    };
    ArchiveDecoder reader(data);
    for (const OldField& field : layout) {
        if (!ReadField(reader, field))
            return false;
    }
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
