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
    ~PhotoFileWriter() { Discard(); }

    // Starts a new file in the folder. False with errno in errorNumber.
    bool Create(int folderFd, int& errorNumber);
    bool Write(const char* data, qsizetype size, int& errorNumber);
    // Gives the file mode 0666 less the umask and the modification (and
    // access) time, then names it; an existing file of that name is replaced.
    bool Commit(const QString& name, qint64 modified, int& errorNumber);
    // Drops a file that was not committed.
    void Discard();

    qint64 Written() const { return m_written; }
    // The written file, open for reading, once committed.
    UniqueFd TakeFile() { return std::move(m_file); }

private:
    bool Name(const QByteArray& temporaryName, int& errorNumber);

    UniqueFd m_file;
    int m_folder = -1;
    QByteArray m_temporaryName; // set while the data sits under a temporary name
    bool m_unnamed = false;
    qint64 m_written = 0;
};
