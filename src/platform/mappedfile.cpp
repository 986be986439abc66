// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mappedfile.h"

#include <sys/mman.h>

MappedFile::MappedFile(int fd, qint64 length)
    : m_length(length > 0 ? length : 0)
{
    if (m_length == 0)
        return;
    void* data = ::mmap(nullptr, size_t(m_length), PROT_READ, MAP_PRIVATE, fd, 0);
    // On failure m_data stays null, so IsMapped() is false and Bytes() is empty, with errno left
    // as mmap set it.
    if (data == MAP_FAILED)
        return;
    // The decoders read the photo from start to end.
    ::madvise(data, size_t(m_length), MADV_SEQUENTIAL);
    m_data = data;
}

MappedFile::~MappedFile()
{
    if (m_data)
        ::munmap(m_data, size_t(m_length));
}

QByteArray MappedFile::Bytes() const
{
    if (!m_data)
        return QByteArray();
    // fromRawData wraps the mapping without copying, so the returned array must not be used after
    // this object is destroyed.
    return QByteArray::fromRawData(static_cast<const char*>(m_data), qsizetype(m_length));
}
