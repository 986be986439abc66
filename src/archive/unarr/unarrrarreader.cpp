// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/unarr/unarrrarreader.h"

#include "archive/causecodes.h"
#include "archive/entryfilters.h"
#include "archive/rar/rar4names.h"
#include "archive/rar/rarblocks.h"
#include "archive/rar/rarreader.h"
#include "archive/rar/rarresult.h"
#include "archive/unarr/unarrarchive.h"
#include "platform/fileidentity.h"
#include "util/nameencoding.h"

#include <QDateTime>

#include <unarr.h>

#include <cerrno>
#include <sys/stat.h>

namespace UnarrUtilities {

namespace {

// DOS date and time, read as local time like every RAR reader does.
qint64 DosTimeToSeconds(quint32 dos, bool extraSecond)
{
    const QDate date(int((dos >> 25) & 0x7f) + 1980, int((dos >> 21) & 0xf), int((dos >> 16) & 0x1f));
    const QTime time(int((dos >> 11) & 0x1f), int((dos >> 5) & 0x3f), int(dos & 0x1f) * 2);
    const QDateTime local(date, time);
    if (!local.isValid())
        return 0;
    return local.toSecsSinceEpoch() + (extraSecond ? 1 : 0);
}

// The name bytes before any zero byte: the whole name without the Unicode
// flag, the plain name before the packed Unicode part with it.
QByteArray PlainName(const QByteArray& field)
{
    const qsizetype zero = field.indexOf('\0');
    return zero < 0 ? field : field.left(zero);
}

// The names of all entries: the Unicode ones as stored, the others in
// nameEncoding, or when it is empty in the code page their bytes show together.
QStringList EntryNames(const QList<RarFileBlock>& files, const QString& nameEncoding)
{
    QList<QByteArray> legacy;
    for (const RarFileBlock& block : files) {
        if (!block.unicodeName)
            legacy.append(PlainName(block.rawName));
    }
    const NameEncodingChoice encoding = ChooseNameEncoding(legacy, nameEncoding);
    QStringList names;
    for (const RarFileBlock& block : files) {
        QString name = block.unicodeName ? DecodeRar4UnicodeName(block.rawName) : QString();
        if (name.isEmpty())
            name = DecodeName(PlainName(block.rawName), encoding.encoding);
        names.append(NormalizeEntryName(name));
    }
    return names;
}

class UnarrRarReader : public ArchiveReader
{
public:
    UnarrRarReader(UniqueFd file, RarBlockInfo blocks, std::unique_ptr<UnarrArchive> archive,
        const QString& nameEncoding)
        : m_file(std::move(file))
        , m_blocks(std::move(blocks))
        , m_names(EntryNames(m_blocks.files, nameEncoding))
        , m_archive(std::move(archive))
    {
    }

    bool NextEntry(ArchiveEntry& entry) override
    {
        if (!m_archive) {
            SetError(RARUtilities::RarError(kRarUnknownError));
            return false;
        }
        if (m_next >= m_blocks.files.size()) {
            // libunarr must see no entry beyond those of the block walk.
            const bool more = ar_parse_entry(m_archive->Get());
            SetError(RARUtilities::RarError(more ? kRarIncomplete : EndResult()));
            return false;
        }
        m_dataReady = false;
        const RarFileBlock& block = m_blocks.files[m_next];
        // libunarr gives every file block but no folder block; each must be
        // the one the block walk found at the same place.
        if (!block.directory) {
            ar_archive* archive = m_archive->Get();
            if (!ar_parse_entry(archive) || ar_entry_get_offset(archive) != block.offset
                || qint64(ar_entry_get_size(archive)) != block.unpackedSize) {
                SetError(RARUtilities::RarError(kRarIncomplete));
                return false;
            }
            m_dataReady = true;
        }
        entry = ArchiveEntry();
        entry.index = m_next;
        entry.name = m_names[m_next];
        entry.isLink = !block.windowsHost && (block.attributes & S_IFMT) == S_IFLNK;
        entry.isDirectory = block.directory || (AttributesNameFolder(block) && block.unpackedSize == 0);
        entry.hidden = block.windowsHost && (block.attributes & kRarAttributeHidden);
        entry.packedSize = block.packedSize;
        entry.size = block.unpackedSize;
        // RAR 4 headers give one time.
        entry.modified = DosTimeToSeconds(block.dosTime, block.extraSecond);
        entry.created = entry.modified;
        entry.hasCrc = block.hasCrc;
        entry.crc = block.crc;
        m_encrypted = block.encrypted;
        m_regularFile = !entry.isDirectory && !entry.isLink;
        ++m_next;
        return true;
    }

    EntryReadResult ReadData(const DataSink& sink) override
    {
        const bool ready = m_dataReady;
        m_dataReady = false;
        if (!ready || !m_regularFile || !m_archive)
            return { false, 0 };
        if (m_encrypted)
            return { false, kCauseEncryptedEntry };
        const qsizetype current = m_next - 1;
        if (m_blocks.solid)
            CatchUp(current);
        const RarFileBlock& block = m_blocks.files[current];
        const EntryReadResult result = m_archive->ReadCurrent(block.unpackedSize, block.crc, sink);
        if (result.ok)
            m_decodedThrough = current;
        return result;
    }

    EntryReadResult ReadDataAt(qint64, const DataSink&) override { return { false, 0 }; }

    void Close() override
    {
        m_archive.reset();
        m_file = UniqueFd();
    }

private:
    // To reach an entry after one it did not decompress, libunarr starts a
    // solid archive afresh from its first entry; skipping photos would then
    // cost the whole archive again for every photo. Instead the entries
    // since the last one decompressed are decompressed and dropped here, and
    // the walk is back at the current one. A failure leaves it to libunarr.
    void CatchUp(qsizetype current)
    {
        qsizetype from = m_decodedThrough + 1;
        while (from < current && m_blocks.files[from].directory)
            ++from;
        if (from >= current)
            return;
        ar_archive* archive = m_archive->Get();
        if (!ar_parse_entry_at(archive, m_blocks.files[from].offset))
            return;
        for (qsizetype i = from; i < current; ++i) {
            const RarFileBlock& skipped = m_blocks.files[i];
            if (skipped.directory)
                continue;
            if (skipped.encrypted || ar_entry_get_offset(archive) != skipped.offset
                || !m_archive
                        ->ReadCurrent(
                            skipped.unpackedSize, skipped.crc, [](const char*, qsizetype) { return true; })
                        .ok
                || !ar_parse_entry(archive))
                break;
        }
        if (ar_entry_get_offset(archive) != m_blocks.files[current].offset)
            ar_parse_entry_at(archive, m_blocks.files[current].offset);
    }

    // How the walk ended, by the blocks: only an end-of-archive block shows
    // the archive whole.
    int EndResult() const
    {
        if (m_blocks.ending == RarEnding::EndBlock && !m_blocks.moreVolumes)
            return kRarEndArchive;
        if (m_blocks.ending == RarEnding::FileEnd)
            return kRarNoEndBlock;
        return kRarIncomplete;
    }

    UniqueFd m_file;
    RarBlockInfo m_blocks;
    QStringList m_names;
    std::unique_ptr<UnarrArchive> m_archive;
    qsizetype m_next = 0;
    qsizetype m_decodedThrough = -1; // the last entry whose data was decompressed
    bool m_dataReady = false;
    bool m_encrypted = false;
    bool m_regularFile = false;
};

} // namespace

bool IsSingleRar4(const QString& path)
{
    const RarBlockInfo info = ReadRarBlocks({ path }, true);
    return info.format == RarFormat::Rar4 && !info.volume;
}

std::unique_ptr<ArchiveReader> OpenUnarrRarReader(
    const QString& path, ArchiveError& error, const QString& nameEncoding)
{
    UniqueFd file = OpenRegularFile(path);
    if (!file.IsValid()) {
        error = RARUtilities::RarError(MapArchiveFailure(RarStage::Open, errno));
        return nullptr;
    }
    const QString ownPath = QStringLiteral("/proc/self/fd/%1").arg(file.Get());
    RarBlockInfo blocks = ReadRarBlocks({ ownPath });
    if (blocks.format != RarFormat::Rar4) {
        error = RARUtilities::RarError(kRarBadArchive);
        return nullptr;
    }
    if (blocks.headerEncrypted) {
        error = RARUtilities::RarError(kRarMissingPassword);
        return nullptr;
    }
    // An archive whose blocks end before a first entry is not read at all:
    // it says nothing about what it held.
    if (blocks.files.isEmpty() && blocks.ending == RarEnding::Broken) {
        error = RARUtilities::RarError(kRarBadData);
        return nullptr;
    }
    auto archive = UnarrArchive::Open(file.Get(), UnarrArchive::Format::Rar);
    if (!archive) {
        error = RARUtilities::RarError(kRarBadArchive);
        return nullptr;
    }
    return std::make_unique<UnarrRarReader>(
        std::move(file), std::move(blocks), std::move(archive), nameEncoding);
}

} // namespace UnarrUtilities
