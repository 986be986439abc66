// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract/photofilewriter.h"

#include <QByteArray>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

#include <libdeflate.h>

namespace {

// The process's umask, read without changing it (umask() would, for a moment,
// for every thread).
mode_t ProcessUmask()
{
    // The umask is parsed once per process from the "Umask:" line, which the kernel prints in
    // octal, so the text after the six-character key is read in base 8. When the file cannot be
    // opened or has no such line, 022 is used. Text that does not parse gives 0.
    static const mode_t mask = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("Umask:"))
                    return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
            }
        }
        return mode_t(022);
    }();
    return mask;
}

QByteArray NextTemporaryName()
{
    // The counter is shared by all threads and only goes up, so with the process id each call in
    // this process gives a new name, e.g. ".pictrove-4242-7.part". A name left by another process
    // can still collide; callers meet that with EEXIST and try the next name.
    static std::atomic<quint64> counter { 0 };
    return QByteArray(".pictrove-") + QByteArray::number(qint64(::getpid())) + '-'
        + QByteArray::number(++counter) + ".part";
}

} // namespace

bool PhotoFileWriter::Create(int folderFd, int& errorNumber)
{
    // Discarding first means a writer reused for the next photo drops the previous uncommitted
    // file and its temporary name before the count and CRC restart at zero.
    Discard();
    m_folder = folderFd;
    m_written = 0;
    m_crc = 0;
    // O_TMPFILE makes a file with no name in the folder. It gets a name only at Commit, and if the
    // process dies the kernel frees it with nothing left to tidy.
    m_file.Reset(::openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (m_file.IsValid()) {
        m_unnamed = true;
        return true;
    }
    // File systems without unnamed files answer one of these.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        errorNumber = errno;
        return false;
    }
    // Up to 100 hidden names are tried. O_EXCL makes taking a name atomic. Only EEXIST (a taken
    // name) leads to another try; any other error, or a hundredth collision, ends with that errno.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = NextTemporaryName();
        m_file.Reset(
            ::openat(folderFd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (m_file.IsValid()) {
            m_temporaryName = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    errorNumber = errno;
    return false;
}

bool PhotoFileWriter::Write(const char* data, qsizetype size, int& errorNumber)
{
    while (size > 0) {
        // A short write advances data and shrinks size, so the loop writes the rest. EINTR repeats
        // the same call. A return of 0 with bytes left sets no errno, so it is reported as ENOSPC.
        const ssize_t written = ::write(m_file.Get(), data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            errorNumber = written < 0 ? errno : ENOSPC;
            return false;
        }
        // The CRC is chained over exactly the bytes the kernel took, so after the loop it is the
        // CRC-32 of everything written since Create.
        m_crc = libdeflate_crc32(m_crc, data, size_t(written));
        data += written;
        size -= written;
        m_written += written;
    }
    return true;
}

bool PhotoFileWriter::Link(const QByteArray& name, int& errorNumber)
{
    // linkat with AT_EMPTY_PATH needs a privilege; the descriptor's /proc link
    // names the same unnamed file without one.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_file.Get());
    // AT_SYMLINK_FOLLOW makes linkat follow the /proc link to the open file itself. A name already
    // there fails with EEXIST, so Link never replaces anything.
    if (::linkat(AT_FDCWD, self.constData(), m_folder, name.constData(), AT_SYMLINK_FOLLOW) != 0) {
        errorNumber = errno;
        return false;
    }
    m_unnamed = false;
    return true;
}

bool PhotoFileWriter::NameTemporarily(int& errorNumber)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = NextTemporaryName();
        if (Link(name, errorNumber)) {
            m_temporaryName = name;
            return true;
        }
        // Only a taken name is worth another try. After 100 taken names, errorNumber still holds
        // EEXIST.
        if (errorNumber != EEXIST)
            return false;
    }
    return false;
}

bool PhotoFileWriter::RenameWithoutReplacing(const QByteArray& name, int& errorNumber)
{
    // RENAME_NOREPLACE moves the temporary name onto name in one step, but only while name is
    // free; otherwise it fails with EEXIST.
    if (::renameat2(m_folder, m_temporaryName.constData(), m_folder, name.constData(), RENAME_NOREPLACE) == 0)
        return true;
    errorNumber = errno;
    // EINVAL or ENOSYS means the file system or kernel lacks this rename. Every other error is
    // final.
    if (errorNumber != EINVAL && errorNumber != ENOSYS)
        return false;
    // Where the file system has no such rename, a hard link cannot replace a
    // name either; the temporary name then goes.
    if (::linkat(m_folder, m_temporaryName.constData(), m_folder, name.constData(), 0) != 0) {
        errorNumber = errno;
        return false;
    }
    ::unlinkat(m_folder, m_temporaryName.constData(), 0);
    return true;
}

bool PhotoFileWriter::Commit(const QString& name, qint64 modified, bool replace, int& errorNumber)
{
    // Both access and modification time become modified, in whole seconds, before any name
    // appears. No one sees the named file with the time of the write.
    const struct timespec times[2] = { { time_t(modified), 0 }, { time_t(modified), 0 } };
    // The file was made with mode 0600, so the usual create mode is set here: with umask 022, 0666
    // & ~022 gives 0644.
    if (::fchmod(m_file.Get(), 0666 & ~ProcessUmask()) != 0 || ::futimens(m_file.Get(), times) != 0) {
        errorNumber = errno;
        return false;
    }
    const QByteArray target = QFile::encodeName(name);
    // An unnamed file that replaces nothing is named by one linkat. A taken name fails with
    // EEXIST, so the caller can try "name (2).ext".
    if (m_unnamed && !replace)
        return Link(target, errorNumber);
    // An unnamed file cannot replace a name directly: it gets a temporary name
    // first, then takes the real one in a single rename.
    if (m_unnamed && !NameTemporarily(errorNumber))
        return false;
    // With replace, renameat moves the temporary name onto target in one step, replacing any file
    // of that name.
    if (replace) {
        if (::renameat(m_folder, m_temporaryName.constData(), m_folder, target.constData()) != 0) {
            errorNumber = errno;
            return false;
        }
    } else if (!RenameWithoutReplacing(target, errorNumber)) {
        // On failure the data keeps its temporary name and m_temporaryName, so a later Commit with
        // another name renames from it again.
        return false;
    }
    // The temporary name no longer exists, and clearing it keeps Discard (also run by the
    // destructor) from unlinking that name later.
    m_temporaryName.clear();
    return true;
}

void PhotoFileWriter::Discard()
{
    // Only a temporary name needs unlinking. An unnamed file is freed once m_file is closed by
    // Reset.
    if (!m_temporaryName.isEmpty())
        ::unlinkat(m_folder, m_temporaryName.constData(), 0);
    m_temporaryName.clear();
    m_unnamed = false;
    m_file.Reset();
}

bool FileCrc32(int fd, quint32& crc)
{
    // pread reads at an explicit offset, in 256 KiB pieces, and leaves the descriptor's file
    // position where it was.
    std::vector<char> buffer(256 * 1024);
    crc = 0;
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A read of zero bytes is the end of the file. An empty file gives CRC 0.
        if (n == 0)
            return true;
        crc = libdeflate_crc32(crc, buffer.data(), size_t(n));
        offset += n;
    }
}
