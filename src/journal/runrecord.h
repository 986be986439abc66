// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// One event of a run's journal, as read back.
struct JournalEvent
{
    enum Kind
    {
        PhotoWritten,
        FolderCreated,
        Trashed,
        Deleted,
    } kind
        = PhotoWritten;
    QString path;
    // A photo: as written. A trashed file: as it went to the Trash (-1: unknown).
    qint64 size = -1;
    qint64 modified = -1;
    quint32 crc = 0;
    bool archive = false; // a trashed archive, else a file a photo replaced
    QString inTrash;
    QString trashInfo;
};

// A run's journal read back. A journal is outside input: undo checks every
// path it names before acting on it.
struct RunRecord
{
    QString name; // the journal's file name without ".jsonl"
    QString path;
    QString sourceFolder;
    QDateTime started;
    QString result; // from its ended event; empty when the run never ended (killed)
    bool undone = false;
    std::vector<JournalEvent> events; // in the order they happened
    // Lines that could not be read; a last line cut off mid-way (a run killed
    // while writing it) is counted apart.
    int unreadableLines = 0;
    bool cutShort = false;

    int Count(JournalEvent::Kind kind) const;
};

// Reads one journal. False, with error, when it is not a journal of a run
// (no started event naming the source folder).
bool ReadRunRecord(const QString& path, RunRecord& record, QString* error = nullptr);

// The journals in folder, newest first, read whole; unreadable ones are left out.
std::vector<RunRecord> ListRunRecords(const QString& folder);

// The journal of the run named name (its file name, with or without ".jsonl")
// in folder; the newest when name is empty. False with error when none.
bool FindRunRecord(const QString& folder, const QString& name, RunRecord& record, QString* error);
