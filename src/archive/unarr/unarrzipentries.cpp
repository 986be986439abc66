// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/unarr/unarrzipentries.h"

#include "archive/causecodes.h"
#include "archive/unarr/unarrarchive.h"

#include <unarr.h>

// Only stores the descriptor; libunarr opens nothing until the first Read.
UnarrZipEntries::UnarrZipEntries(int fd)
    : m_fd(fd)
{
}

UnarrZipEntries::~UnarrZipEntries() = default;

// The mask holds the DOS directory attribute (0x10) and, in the upper 16 bits, the Unix directory
// type (040000 << 16); either bit, on a record with no packed data, marks it as left out.
bool UnarrZipEntries::Skipped(quint64 packedSize, int hostSystem, quint32 externalAttributes)
{
    constexpr int kHostDos = 0;
    constexpr int kHostUnix = 3;
    return packedSize == 0 && (hostSystem == kHostDos || hostSystem == kHostUnix)
        && (externalAttributes & 0x40000010);
}

// Opening is tried once: after a failure m_archive stays empty and later calls return false
// without trying again.
bool UnarrZipEntries::Open()
{
    if (m_tried)
        return bool(m_archive);
    m_tried = true;
    m_archive = UnarrArchive::Open(m_fd, UnarrArchive::Format::Zip);
    if (!m_archive)
        return false;
    // Each parsed entry's offset is kept in listing order, so an ordinal indexes m_offsets
    // directly.
    while (ar_parse_entry(m_archive->Get()))
        m_offsets.push_back(ar_entry_get_offset(m_archive->Get()));
    return true;
}

EntryReadResult UnarrZipEntries::Read(qint64 ordinal, qint64 size, quint32 crc, const DataSink& sink)
{
    if (!Open())
        return { false, kCauseDamaged };
    ar_archive* archive = m_archive->Get();
    // An ordinal of -1 or past the list, or a size other than the caller's, means this record is
    // not the one libzip numbered, so it is reported as damaged rather than read.
    if (ordinal < 0 || size_t(ordinal) >= m_offsets.size() || !ar_parse_entry_at(archive, m_offsets[ordinal])
        || qint64(ar_entry_get_size(archive)) != size)
        return { false, kCauseDamaged };
    return m_archive->ReadCurrent(size, crc, sink);
}
