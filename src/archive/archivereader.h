// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The one interface every archive backend (archive/zip, archive/rar, ...)
// offers. A reader is one archive opened read-only; archive/backends opens
// the reader that fits a path. Nothing here ever writes to an archive.

// The facts of one archive entry, as every backend gives them. Times are
// seconds since 1970.
struct ArchiveEntry
{
    qint64 index = 0; // position in the archive's stored order
    QString name; // "/" as separator, letter case unchanged
    // A folder, by its name or attributes; an entry with data is a file
    // whatever its attributes say.
    bool isDirectory = false;
    bool isLink = false; // a symbolic link (or junction): never written
    bool hidden = false; // the DOS/Windows hidden attribute
    qint64 packedSize = 0;
    qint64 size = 0; // the declared size: never more is read
    qint64 created = 0; // 0 when the archive records none
    qint64 modified = 0;
    bool hasCrc = false;
    quint32 crc = 0; // CRC-32 of the data, as the archive stores it
    // A hard link or file copy: the data is that of this earlier entry.
    QString copyOf;
};

// Takes a piece of an entry's data; false stops the reading.
using DataSink = std::function<bool(const char* data, qsizetype size)>;

// How an entry's data was read: ok, or the backend's failure with its cause
// code (causecodes.h; 0 when it gives none).
struct EntryReadResult
{
    bool ok = true;
    int causeCode = 0;
};

// How a walk over the entries ended.
enum class ArchiveEnd
{
    Whole, // at the archive's end: every entry was seen
    // At the end of the file, without the end-of-archive block that shows
    // the archive whole (RAR 4): the entries can be read, the archive is kept.
    NoEndBlock,
    Incomplete, // cut short, or a damaged block on the way
    Unreadable, // the archive could not be opened, or read on
};

// Why an archive could not be opened or read whole: how far the reading came,
// the backend's own number and the reason as the backend words it (empty
// where the code alone tells it: ZIP cause codes, see causecodes.h).
struct ArchiveError
{
    ArchiveEnd end = ArchiveEnd::Unreadable;
    int code = 0;
    QString text;
    // The stable key of the cause ("not-an-archive", "encrypted", ...);
    // empty where the end alone tells it.
    QString reason;
};

// Where the archive formats have grown different rules; each backend declares
// the ones its archives follow (archive/backends).
struct ArchiveConventions
{
    enum class FolderNaming
    {
        // A folder is named by an entry directly inside it or by a directory
        // entry one level down; hidden folders count (ZIP).
        TopLevel,
        // Besides that, every directory entry names a folder at any depth, its
        // name without "/" and with "." as " "; hidden folders do not count (RAR).
        EveryFolder,
    };
    FolderNaming folderNaming = FolderNaming::TopLevel;
    // The photos are listed first and extracted in logical name order, each
    // read by its index, and the archive is opened afresh after an entry's
    // failure (ZIP). Otherwise they are extracted during one walk in stored
    // order (RAR).
    bool extractInNameOrder = false;
    // A photo that cannot be written is recorded with the cause code of the
    // system's error (ZIP); otherwise without one.
    bool writeCauseCodes = false;
    // An archive that no longer opens when it is to be extracted is shown to
    // the user as "Error: ..." (ZIP); otherwise it is recorded as the
    // archive's failure in its results.
    bool noticeWhenUnopenable = false;
};

// A file's place in a multi-volume set, which is read through its first volume.
struct VolumeSet
{
    bool laterVolume = false; // a volume after the first: never read on its own
    QStringList laterVolumes; // of the first volume: the volumes after it, in order
};

// One archive opened read-only. It is read strictly forwards: NextEntry gives
// each entry in stored order, and ReadData the data of the entry it gave last
// (an entry whose data is not read is skipped). A reader is used by one thread.
class ArchiveReader
{
public:
    virtual ~ArchiveReader() = default;

    // The next entry. False after the last one or when the walk cannot go
    // on; End() and Error() then say which.
    virtual bool NextEntry(ArchiveEntry& entry) = 0;
    // Hands the data of the entry NextEntry gave last to sink in pieces,
    // checking it against the declared size and checksum where the backend
    // does. Only for readers opened to extract.
    virtual EntryReadResult ReadData(const DataSink& sink) = 0;
    // The data of an entry given earlier, by its index: for the backends that
    // extract in name order (ArchiveConventions::extractInNameOrder).
    virtual EntryReadResult ReadDataAt(qint64 index, const DataSink& sink) = 0;
    // The entries whose data ReadDataAt will probably be asked for, in that
    // order: a reader may prepare the next ones on other processors while the
    // caller takes one. A hint only; any entry can still be read.
    virtual void ExpectReads(std::vector<qint64> indexes) { (void)indexes; }
    // Releases the archive's files; later calls fail.
    virtual void Close() = 0;

    // How the walk ended, once NextEntry has returned false.
    ArchiveEnd End() const { return m_error.end; }
    const ArchiveError& Error() const { return m_error; }

protected:
    void SetError(ArchiveError error) { m_error = std::move(error); }

private:
    ArchiveError m_error { ArchiveEnd::Whole, 0, QString(), QString() };
};
