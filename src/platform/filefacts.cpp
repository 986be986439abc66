// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filefacts.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

bool ReadFileFacts(const QString& path, FileFacts& facts)
{
    struct statx info = {};
    // statx sets STATX_BTIME in stx_mask only when it gave a birth time, which decides created
    // below; flags 0 follows symbolic links, and only whole seconds are kept.
    const unsigned int wanted = STATX_BTIME | STATX_MTIME | STATX_SIZE;
    if (statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, wanted, &info) != 0)
        return false;
    facts.created = (info.stx_mask & STATX_BTIME) ? qint64(info.stx_btime.tv_sec) : 0;
    facts.modified = qint64(info.stx_mtime.tv_sec);
    facts.size = quint64(info.stx_size);
    return true;
}
