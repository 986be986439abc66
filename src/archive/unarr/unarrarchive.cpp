// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/unarr/unarrarchive.h"

#include "archive/causecodes.h"
#include "archive/unarr/unarrdiagnostics.h"

#include <unarr.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

namespace {

constexpr qint64 kPieceSize = 256 * 1024;

} // namespace

std::unique_ptr<UnarrArchive> UnarrArchive::Open(int fd, Format format)
{
    SilenceUnarrDiagnostics();
    std::unique_ptr<UnarrArchive> archive(new UnarrArchive);
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
    archive->m_stream = ar_open_file(path.constData());
    if (!archive->m_stream)
        return nullptr;
    archive->m_archive = format == Format::Rar ? ar_open_rar_archive(archive->m_stream)
                                               : ar_open_zip_archive(archive->m_stream, false);
    if (!archive->m_archive)
        return nullptr;
    return archive;
}

UnarrArchive::~UnarrArchive()
{
    if (m_archive)
        ar_close_archive(m_archive);
    if (m_stream)
        ar_close(m_stream);
}

EntryReadResult UnarrArchive::ReadCurrent(qint64 size, quint32 crc, const DataSink& sink)
{
    std::vector<char> buffer(size_t(std::clamp<qint64>(size, 1, kPieceSize)));
    const auto* bytes = reinterpret_cast<const Bytef*>(buffer.data());
    uLong ownCrc = crc32(0, nullptr, 0);
    for (qint64 left = size; left > 0;) {
        // libunarr checks the CRC-32 in the call that gives the last byte, so
        // that byte is asked for alone: a failure there with the data's own
        // CRC-32 wrong is a mismatch, any other failure damaged data.
        const qint64 piece = left == 1 ? 1 : std::min(left - 1, kPieceSize);
        if (!ar_entry_uncompress(m_archive, buffer.data(), size_t(piece))) {
            const bool crcFails = left == 1 && crc32(ownCrc, bytes, 1) != crc;
            return { false, crcFails ? kCauseCrcMismatch : kCauseDataDamaged };
        }
        ownCrc = crc32(ownCrc, bytes, uInt(piece));
        if (!sink(buffer.data(), qsizetype(piece)))
            return { false, 0 };
        left -= piece;
    }
    return {};
}
