// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/uniquefd.h"

#include <QString>
#include <QStringList>

#include <set>

class RunJournal;

// The folders photos are written into, reached from the archive's folder one
// component at a time without following symbolic links, so that nothing is
// ever written outside it. Missing folders are made on the way. Each folder
// is tidied of what killed runs left there the first time it is opened.
// Read-only, for a dry run, nothing is made or tidied: a missing folder fails
// with ENOENT.
class TargetFolders
{
public:
    enum class Access
    {
        Write,
        ReadOnly,
    };

    // journal, when given, hears each folder made.
    explicit TargetFolders(const QString& root, RunJournal* journal = nullptr, Access access = Access::Write);

    // A descriptor of the folder below the root reached through folders (owned
    // here, valid until the next call), or -1 with errorNumber set. link is set
    // when a symbolic link stood on the way.
    int Open(const QStringList& folders, int& errorNumber, bool& link);

private:
    QString m_root;
    RunJournal* m_journal;
    bool m_writes;
    UniqueFd m_rootFd;
    // The last folder opened: photos of one folder follow each other.
    QStringList m_lastFolders;
    UniqueFd m_last;
    std::set<QString> m_tidied;
};
