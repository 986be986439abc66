// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// The first length bytes of an open file, mapped read-only into memory: a
// photo of any size is checked without being copied onto the heap, and the
// kernel can drop its pages whenever memory runs short.
class MappedFile
{
public:
    // errno is set when the file cannot be mapped (ENOMEM: no address space).
    MappedFile(int fd, qint64 length);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // An empty file counts as mapped.
    bool IsMapped() const { return m_length == 0 || m_data != nullptr; }
    // The bytes, without a copy; valid while this object lives.
    QByteArray Bytes() const;

private:
    void* m_data = nullptr;
    qint64 m_length = 0;
};
