// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class CXArchiveFile;

// What the last unpack run did with one archive, as its row in the list
// shows it: a kind for the icon, the words, and the first reason when
// something went wrong.
struct ArchiveOutcome
{
    enum class Kind
    {
        Extracted,
        ExtractedWithErrors,
        Failed,
        SkippedDuplicates,
        Stopped,
        Removed,
    };
    Kind kind = Kind::Extracted;
    QString text;
    QString reason;
    // The folder the archive's photos went to; empty when none was made.
    QString folder;
};

// The outcome of an archive the run worked on. extractedWhole: the archive
// was read whole and every photo is on disk; toTrash: removed archives went
// to the Trash.
ArchiveOutcome OutcomeOf(const CXArchiveFile& record, bool extractedWhole, bool toTrash);

// The one folder that holds every folder of folders: the folder itself when
// all are the same, else the deepest folder above them all. Empty for none.
QString CommonFolder(const QStringList& folders);
