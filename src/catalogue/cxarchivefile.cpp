// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/cxarchivefile.h"

#include "platform/filefacts.h"
#include "util/paths.h"

// The delegated constructor first sets the path, names, type and photos -1 with zeroed facts.
// Created, modified and size are overwritten only when ReadFileFacts succeeds, so an unreadable
// file keeps 0 for all three.
CXArchiveFile::CXArchiveFile(const QString& path)
    : CXArchiveFile(path, FileFacts())
{
    FileFacts facts;
    if (ReadFileFacts(path, facts)) {
        m_created = facts.created;
        m_modified = facts.modified;
        m_size = facts.size;
    }
}

CXArchiveFile::CXArchiveFile(const QString& path, const FileFacts& facts)
    : m_path(path)
    , m_folder(PathFolder(path, true))
    , m_fileName(PathFileTitle(path, true))
    , m_created(facts.created)
    , m_size(facts.size)
    , m_photos(-1)
    , m_archiveType(ClassifyArchive(path))
    , m_modified(facts.modified)
{
}

// The record's own path always comes first, so the list is never empty, even for a record without
// volumes.
QStringList ArchiveFiles(const CXArchiveFile& record)
{
    return QStringList { record.GetPath() } + record.GetVolumes();
}

// All or nothing: if any one file cannot be reached, the result is an empty vector, not the
// identities gathered so far.
std::vector<FileIdentity> CurrentArchiveIdentity(const CXArchiveFile& record)
{
    std::vector<FileIdentity> identity;
    for (const QString& path : ArchiveFiles(record)) {
        const std::optional<FileIdentity> file = IdentityAt(path, true);
        if (!file)
            return {};
        identity.push_back(*file);
    }
    return identity;
}
