// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dirlisting.h"

#include <QByteArrayView>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

DirEntryType TypeFromMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return DirEntryType::Directory;
    if (S_ISREG(mode))
        return DirEntryType::File;
    return DirEntryType::Other;
}

struct DirCloser
{
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

bool ListDirectory(const QString& folder, const std::function<bool(const DirEntry&)>& visit)
{
    // O_DIRECTORY makes open fail on anything but a folder, and O_CLOEXEC keeps the descriptor out
    // of programs started later.
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 && ListOpenDirectory(fd, visit);
}

bool ListOpenDirectory(int fd, const std::function<bool(const DirEntry&)>& visit)
{
    // On success the DIR owns fd and closedir closes it; on failure fd is closed here, so the
    // caller's fd is consumed either way.
    std::unique_ptr<DIR, DirCloser> dir(fdopendir(fd));
    if (!dir) {
        close(fd);
        return false;
    }
    // One entry is reused: isSymlink is reset each round and every other field is overwritten.
    DirEntry entry;
    while (const dirent* raw = readdir(dir.get())) {
        const char* name = raw->d_name;
        // Skips exactly "." and ".."; names such as ".hidden" or "..x" are kept.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        unsigned char type = raw->d_type;
        entry.isSymlink = false;
        struct stat st;
        if (type == DT_UNKNOWN) {
            // Some file systems report DT_UNKNOWN; fstatat relative to fd without following links
            // then gives the type, a link included.
            if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // vanished since readdir
            type = S_ISLNK(st.st_mode)
                ? DT_LNK
                : (S_ISDIR(st.st_mode) ? DT_DIR : (S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN));
        }
        if (type == DT_LNK) {
            entry.isSymlink = true;
            // A second fstatat follows the link; when it fails, as for a dangling link, the entry
            // is Other.
            entry.type = fstatat(fd, name, &st, 0) == 0 ? TypeFromMode(st.st_mode) : DirEntryType::Other;
        } else {
            entry.type = type == DT_DIR ? DirEntryType::Directory
                                        : (type == DT_REG ? DirEntryType::File : DirEntryType::Other);
        }
        entry.name = QFile::decodeName(name);
        // Checked on the raw bytes, since decodeName has already replaced invalid sequences.
        entry.nameDecodes = QByteArrayView(name).isValidUtf8();
        if (!visit(entry))
            break;
    }
    // True also when visit stopped early or readdir ended.
    return true;
}
