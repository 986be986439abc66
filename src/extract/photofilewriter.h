// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/uniquefd.h"

#include <QString>

// Writes one photo so that it appears under its real name only when whole: the
// data goes to an unnamed file in the target folder (or, where the file system
// cannot make one, a hidden temporary name), which is named only at Commit. A
// process that dies half-way leaves no photo behind under the real name.
class PhotoFileWriter
{
public:
    PhotoFileWriter() = default;
    PhotoFileWriter(const PhotoFileWriter&) = delete;
    PhotoFileWriter& operator=(const PhotoFileWriter&) = delete;
    virtual ~PhotoFileWriter() { Discard(); }

    // Starts a new file in the folder. False with errno in errorNumber.
    bool Create(int folderFd, int& errorNumber);
    // Appends to the file. Virtual so that a test can stand in a writer that
    // fails, or dies, at a byte of its choosing.
    virtual bool Write(const char* data, qsizetype size, int& errorNumber);
    // Gives the file mode 0666 less the umask and the modification (and
    // access) time, then names it. With replace an existing file of that name
    // is replaced in one rename; without, the name is taken only while it is
    // free, and a name already there fails with EEXIST (Commit may then be
    // called again with another name).
    bool Commit(const QString& name, qint64 modified, bool replace, int& errorNumber);
    // Drops a file that was not committed.
    void Discard();

    qint64 Written() const { return m_written; }
    // The CRC-32 of the bytes written.
    quint32 Crc() const { return m_crc; }
    // The file, open for reading and writing.
    int File() const { return m_file.Get(); }
    // The written file, open for reading, once committed.
    UniqueFd TakeFile() { return std::move(m_file); }

private:
    // Gives the unnamed file a name; fails with EEXIST when the name is taken.
    bool Link(const QByteArray& name, int& errorNumber);
    bool NameTemporarily(int& errorNumber);
    bool RenameWithoutReplacing(const QByteArray& name, int& errorNumber);

    UniqueFd m_file;
    int m_folder = -1;
    QByteArray m_temporaryName; // set while the data sits under a temporary name
    bool m_unnamed = false;
    qint64 m_written = 0;
    quint32 m_crc = 0;
};

// The CRC-32 of a whole file read from its descriptor in pieces, as zlib's
// crc32 counts it. False when it cannot be read.
bool FileCrc32(int fd, quint32& crc);
