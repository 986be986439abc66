// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/uniquefd.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <mutex>

// The folder the journals of unpack runs are kept in: "runs" in the data folder.
QString JournalFolder();

// What a trashed file was before it went to the Trash.
enum class TrashedKind
{
    Archive, // an archive (or one volume of it) removed after its extraction
    ReplacedFile, // a file Overwrite Photos replaced with a photo
};

// The journal of one unpack run: one JSON object per line, each line written
// to the file as the event happens, so that a run that is killed leaves every
// event before it on disk. Events before Open, or after a write failed, are
// dropped; Failed then says so. Safe to call from several threads.
class RunJournal
{
public:
    // Starts a new journal "<start time>.jsonl" in folder (made when missing)
    // with the run's started event, after dropping old journals (Prune).
    bool Open(
        const QString& sourceFolder, const QJsonObject& settings, const QString& folder = JournalFolder());
    bool IsOpen() const;
    // True when the journal could not be made or a line could not be written.
    bool Failed() const;
    QString Path() const;

    void FolderCreated(const QString& path);
    // A photo written at path; size, CRC-32 and modification time of the file
    // as written. replacedInTrash names where the file it replaced went.
    void PhotoWritten(const QString& path, qint64 size, quint32 crc, qint64 modified,
        const QString& replacedInTrash = QString());
    // A file moved to the Trash: its path, and its name inside the Trash.
    void Trashed(TrashedKind kind, const QString& path, const QString& inTrash);
    void ArchiveDeleted(const QString& path);
    // The run's end: "completed", "stopped" or "aborted".
    void Ended(const QString& result);

private:
    void Append(QJsonObject event);

    mutable std::mutex m_lock;
    UniqueFd m_file;
    QString m_path;
    bool m_failed = false;
};

// Drops the journals in folder that are both older than 30 days and not among
// the 20 newest: whichever rule keeps more wins.
void PruneJournals(const QString& folder, const QDateTime& now);

// Appends one event line to an existing journal (the undo's own record).
bool AppendJournalEvent(const QString& path, const QJsonObject& event);

// The time form the journal's events carry.
QString JournalTime(const QDateTime& time);
