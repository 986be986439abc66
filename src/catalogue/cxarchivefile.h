// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "archive/archivetype.h"
#include "catalogue/cxarchiveitem.h"
#include "platform/filefacts.h"
#include "platform/fileidentity.h"
#include "settings/settingtypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// One catalogued archive: its file facts, what the scan's analysis found and
// what the last unpack run did to it. Times are seconds since 1970.
class CXArchiveFile
{
public:
    // A reset record: empty texts, zero numbers, archive type "other".
    CXArchiveFile() = default;
    // Reads the file's facts; a file that cannot be read keeps created,
    // modified and size 0 but is still a valid record. photos starts at -1.
    explicit CXArchiveFile(const QString& path);
    // With the facts read already.
    CXArchiveFile(const QString& path, const FileFacts& facts);

    const QString& GetPath() const { return m_path; }
    // The folder with its trailing "/".
    const QString& GetFolder() const { return m_folder; }
    const QString& GetFileName() const { return m_fileName; }
    // Birth time where the file system keeps one, else 0.
    qint64 GetCreated() const { return m_created; }
    // Last-write time, read with the other facts; shown as "Last Modified".
    qint64 GetModified() const { return m_modified; }
    quint64 GetFileSize() const { return m_size; }
    int GetPhotos() const { return m_photos; }
    int GetArchiveType() const { return m_archiveType; }
    // The analysis' verdict: Here or Folder.
    ExtractTarget GetExtractTo() const { return m_extractTo; }
    int GetFolderCount() const { return m_folderCount; }
    quint64 GetPhotoBytes() const { return m_photoBytes; }
    quint64 GetPhotoPackedBytes() const { return m_photoPackedBytes; }
    const QList<CXArchiveItem>& GetResults() const { return m_results; }
    int GetDuplicatesSkipped() const { return m_duplicatesSkipped; }
    int GetErrorCount() const { return m_errorCount; }
    int GetPhotosExtracted() const { return m_photosExtracted; }
    quint64 GetBytesExtracted() const { return m_bytesExtracted; }
    int GetRemoved() const { return m_removed; }
    // The last unpack run was stopped while it worked on this archive.
    bool GetStopped() const { return m_stopped; }
    int GetMergeMatched() const { return m_mergeMatched; }
    int GetAutoMerge() const { return m_autoMerge; }
    const QStringList& GetMergeFolders() const { return m_mergeFolders; }
    // Further volumes of a multi-volume set, after the first (this record).
    const QStringList& GetVolumes() const { return m_volumes; }
    // The identity of each of the archive's files (the record's path, then
    // its further volumes) as the last extraction read them; empty when the
    // archive was not read whole. Only the files that still have it are removed.
    const std::vector<FileIdentity>& GetReadIdentity() const { return m_readIdentity; }
    // What the last unpack run has to say about the archive as a whole: why it
    // could not be read, or why it was kept when the settings asked to remove
    // it. Empty when there is nothing to say.
    const QString& GetArchiveMessage() const { return m_archiveMessage; }
    // What the scan read the names stored without a Unicode flag as: an
    // encoding util/nameencoding.h offers, or empty for automatic.
    const QString& GetNameEncoding() const { return m_nameEncoding; }

    void SetPhotos(int photos) { m_photos = photos; }
    void SetExtractTo(ExtractTarget extractTo) { m_extractTo = extractTo; }
    void SetFolderCount(int folderCount) { m_folderCount = folderCount; }
    void SetPhotoBytes(quint64 bytes) { m_photoBytes = bytes; }
    void SetPhotoPackedBytes(quint64 bytes) { m_photoPackedBytes = bytes; }
    void SetMergeMatched(int mergeMatched) { m_mergeMatched = mergeMatched; }
    void SetAutoMerge(int autoMerge) { m_autoMerge = autoMerge; }
    void SetRemoved(int removed) { m_removed = removed; }
    void SetStopped(bool stopped) { m_stopped = stopped; }
    void SetDuplicatesSkipped(int count) { m_duplicatesSkipped = count; }
    void SetErrorCount(int count) { m_errorCount = count; }
    void SetPhotosExtracted(int count) { m_photosExtracted = count; }
    void SetBytesExtracted(quint64 bytes) { m_bytesExtracted = bytes; }
    void AppendMergeFolder(const QString& name) { m_mergeFolders.append(name); }
    void AppendResult(const CXArchiveItem& item) { m_results.append(item); }
    // Forgets what the last unpack run recorded: the photos' results, the
    // archive's message and the identity it was read with.
    void ClearResults()
    {
        m_results.clear();
        m_archiveMessage.clear();
        m_readIdentity.clear();
        m_stopped = false;
    }
    void AppendVolume(const QString& path) { m_volumes.append(path); }
    void SetReadIdentity(std::vector<FileIdentity> identity) { m_readIdentity = std::move(identity); }
    void SetArchiveMessage(const QString& message) { m_archiveMessage = message; }
    void SetNameEncoding(const QString& encoding) { m_nameEncoding = encoding; }

private:
    QString m_path;
    QString m_folder;
    QString m_fileName;
    qint64 m_created = 0;
    quint64 m_size = 0;
    int m_photos = 0;
    int m_archiveType = kArchiveOther;
    ExtractTarget m_extractTo = ExtractTarget::Analysis;
    int m_folderCount = 0;
    quint64 m_photoBytes = 0;
    quint64 m_photoPackedBytes = 0;
    QList<CXArchiveItem> m_results;
    int m_duplicatesSkipped = 0;
    int m_errorCount = 0;
    int m_photosExtracted = 0;
    quint64 m_bytesExtracted = 0;
    int m_removed = 0;
    bool m_stopped = false;
    int m_mergeMatched = 0;
    int m_autoMerge = 0;
    QStringList m_mergeFolders;
    qint64 m_modified = 0;
    QStringList m_volumes;
    std::vector<FileIdentity> m_readIdentity;
    QString m_archiveMessage;
    QString m_nameEncoding;
};

// Every file of the archive: the record's path and, for a multi-volume set,
// its further volumes.
QStringList ArchiveFiles(const CXArchiveFile& record);

// The identity of each of the archive's files now, links followed, in
// ArchiveFiles order; empty when one of them cannot be reached.
std::vector<FileIdentity> CurrentArchiveIdentity(const CXArchiveFile& record);
