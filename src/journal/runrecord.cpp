// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/runrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Fills event from one parsed line. It returns false for an unknown kind, a photo whose CRC or
// size is missing or out of range, or an empty path; the caller counts such a line as unreadable.
bool ParseEvent(const QJsonObject& line, JournalEvent& event)
{
    const QString kind = line.value("event").toString();
    event.path = line.value("path").toString();
    if (kind == QLatin1String("photo")) {
        event.kind = JournalEvent::PhotoWritten;
        // toInteger(-1) gives -1 when the key is missing or is not a whole number.
        event.size = line.value("size").toInteger(-1);
        event.modified = line.value("mtime").toInteger(-1);
        const qint64 crc = line.value("crc").toInteger(-1);
        // The CRC has to fit in 32 bits: 4294967295 passes, but 4294967296 or a missing value (-1)
        // rejects the line.
        if (crc < 0 || crc > 0xffffffffLL || event.size < 0)
            return false;
        event.crc = quint32(crc);
    } else if (kind == QLatin1String("folder")) {
        event.kind = JournalEvent::FolderCreated;
    } else if (kind == QLatin1String("trashed")) {
        event.kind = JournalEvent::Trashed;
        event.archive = line.value("kind").toString() == QLatin1String("archive");
        event.inTrash = line.value("trash").toString();
        event.trashInfo = line.value("trashinfo").toString();
        // A trashed event may carry null for size and mtime, which read back as -1 (unknown);
        // unlike a photo, the line is still kept.
        event.size = line.value("size").toInteger(-1);
        event.modified = line.value("mtime").toInteger(-1);
    } else if (kind == QLatin1String("deleted")) {
        event.kind = JournalEvent::Deleted;
    } else {
        return false;
    }
    return !event.path.isEmpty();
}

} // namespace

int RunRecord::Count(JournalEvent::Kind kind) const
{
    return int(std::count_if(
        events.begin(), events.end(), [kind](const JournalEvent& event) { return event.kind == kind; }));
}

bool ReadRunRecord(const QString& path, RunRecord& record, QString* error)
{
    // The record is reset first, so a failed read leaves no data from an earlier journal in it.
    record = RunRecord();
    record.path = path;
    record.name = QFileInfo(path).completeBaseName();
    QFile file(path);
    // A symbolic link is refused, just as the journal writer opens its files with O_NOFOLLOW.
    if (QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 cannot be read").arg(path);
        return false;
    }
    const QByteArray data = file.readAll();
    // split always returns at least one piece, so takeLast is safe even on an empty file. For
    // example "a\nb\n" gives "a", "b" and "": the last piece is empty and the run is not cut
    // short. "a\nb" leaves "b" unfinished.
    QList<QByteArray> lines = data.split('\n');
    // The text after the last line break is a line the run never finished.
    const QByteArray unfinished = lines.takeLast();
    bool started = false;
    for (const QByteArray& text : lines) {
        // Text that is not a JSON object gives an empty object, whose kind is empty; after the
        // first line that counts as an unreadable line.
        const QJsonObject line = QJsonDocument::fromJson(text).object();
        const QString kind = line.value("event").toString();
        // Only the first line decides whether this is a journal at all. A first line that is not a
        // started event with a source folder stops the read and makes the whole file fail.
        if (!started) {
            // Everything hangs on the source folder of the first line.
            record.sourceFolder = line.value("source").toString();
            record.started = QDateTime::fromString(line.value("time").toString(), Qt::ISODateWithMs);
            started = kind == QLatin1String("started") && !record.sourceFolder.isEmpty();
            if (!started)
                break;
            continue;
        }
        JournalEvent event;
        // ended and undone lines set fields of the record and are not added to events.
        if (kind == QLatin1String("ended"))
            record.result = line.value("result").toString();
        else if (kind == QLatin1String("undone"))
            record.undone = true;
        else if (ParseEvent(line, event))
            record.events.push_back(event);
        else
            ++record.unreadableLines;
    }
    if (!started) {
        if (error)
            *error = QStringLiteral("%1 is not the journal of a run").arg(path);
        return false;
    }
    record.cutShort = !unfinished.isEmpty();
    return true;
}

std::vector<RunRecord> ListRunRecords(const QString& folder)
{
    std::vector<RunRecord> runs;
    // The reversed name order puts the newest first, but it is only a starting point for the sort
    // below.
    const QStringList names = QDir(folder).entryList(
        { QStringLiteral("*.jsonl") }, QDir::Files | QDir::Hidden, QDir::Name | QDir::Reversed);
    for (const QString& name : names) {
        RunRecord record;
        if (ReadRunRecord(QDir(folder).filePath(name), record))
            runs.push_back(std::move(record));
    }
    // By start time: a second run of the same second has a longer name
    // ("…Z-2") that sorts before the first one's.
    std::stable_sort(runs.begin(), runs.end(), [](const RunRecord& a, const RunRecord& b) {
        // Runs with the same start time fall to the name length; for example "…Z-2" (longer) comes
        // before "…Z". stable_sort keeps the name order of any full tie.
        if (a.started != b.started)
            return a.started > b.started;
        return a.name.size() > b.name.size();
    });
    return runs;
}

bool FindRunRecord(const QString& folder, const QString& name, RunRecord& record, QString* error)
{
    // With no name, the first entry of the sorted list is the newest run.
    if (name.isEmpty()) {
        std::vector<RunRecord> runs = ListRunRecords(folder);
        if (runs.empty()) {
            *error = QStringLiteral("no run has been recorded in %1").arg(folder);
            return false;
        }
        record = std::move(runs.front());
        return true;
    }
    // The ".jsonl" ending is optional; for example "run" and "run.jsonl" name the same file.
    QString file = name.endsWith(QLatin1String(".jsonl")) ? name : name + QStringLiteral(".jsonl");
    // A run is named, never a path: only the journals folder is read.
    if (file.contains(QLatin1Char('/')) || file.startsWith(QLatin1Char('.'))) {
        *error = QStringLiteral("no run named \"%1\"").arg(name);
        return false;
    }
    // The existence check only chooses the message; ReadRunRecord reports the other failures.
    if (!QFileInfo::exists(QDir(folder).filePath(file))) {
        *error = QStringLiteral("no run named \"%1\" (see undo --list)").arg(name);
        return false;
    }
    return ReadRunRecord(QDir(folder).filePath(file), record, error);
}
