// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/causecodes.h"

#include <cerrno>

namespace {

struct CauseEntry
{
    int code;
    const char* text;
    // Because an entry without a reason takes the reason of the entry above it, moving a row can
    // change the reason keys of the rows that follow it.
    const char* reason = nullptr; // null: that of the entry before it
};

// The rows run in ascending code order, and reasons are inherited downwards. Codes 2 to 30 share
// "write-failed" from code 1, 204 and 205 take "archive-error" from 203, 207 takes "aborted", 219
// takes "write-failed" from 218, 228 and 229 take "unsupported-method", 503 and 504 take "damaged"
// from 500, and 507 takes it from 506. The first row must carry a reason, since there is no row
// above it to inherit from.
constexpr CauseEntry kCauseTexts[] = {
    { 1, "Not super-user.", "write-failed" },
    { 2, "No such file or directory." },
    { 4, "Interrupted system call." },
    { 5, "I/O error." },
    { 6, "No such device or address." },
    { 9, "Bad file number." },
    { 12, "Not enough space." },
    { 13, "Permission denied." },
    { 14, "Bad address." },
    { 17, "File exists." },
    { 18, "Cross-device link." },
    { 19, "No such device." },
    { 20, "Not a directory." },
    { 21, "Is a directory." },
    { 22, "Invalid argument." },
    { 23, "File table overflow." },
    { 24, "Too many open files." },
    { 27, "File too large." },
    { 28, "No space left on device." },
    { 29, "Illegal seek." },
    { 30, "Read-only file system." },
    { 201, "Damaged or not a zip file.", "damaged" },
    { 202, "Crc is mismatched.", "crc-mismatch" },
    { 203, "There is no spanned archive callback object set.", "archive-error" },
    { 204, "The volume size was not defined for a split archive." },
    { 205, "Volume change aborted in a segmented archive." },
    { 206, "Action aborted.", "aborted" },
    { 207, "Action aborted safely." },
    { 208, "The device selected for the spanned archive is not removable.", "archive-error" },
    { 209, "The limit of the maximum number of volumes has been reached." },
    { 210, "The limit of the maximum number of files in an archive has been reached." },
    { 211,
        "The filename, the comment or local or central extra field of the file added to the archive is "
        "too long." },
    { 212, "The file size is too large to be supported." },
    { 213, "An incorrect password set for the file being decrypted.", "encrypted" },
    { 214, "The directory with a non-zero size found while testing.", "archive-error" },
    { 215, "An internal error.", "internal" },
    { 216, "A file error occurred", "file-error" },
    { 218, "Error while removing a file", "write-failed" },
    { 219, "Error while renaming a file" },
    { 220, "Cannot create a file for the specified platform.", "archive-error" },
    { 221,
        "The central directory was not found in the archive (or you were trying to open not the last "
        "volume of a segmented archive).",
        "missing-volume" },
    { 222, "The Zip64 format has not been enabled for the library, but is required to use the archive.",
        "archive-error" },
    { 223,
        "WinZip AES encryption has not been enabled for the library, but is required to decompress the "
        "archive.",
        "encrypted" },
    { 224, "Locking or unlocking resources access was unsuccessful.", "internal" },
    { 225, "The entry's data is damaged and cannot be decompressed.", "damaged" },
    { 226, "The entry is encrypted and no password is given.", "encrypted" },
    { 227, "Compression method not supported (Zstandard)", "unsupported-method" },
    { 228, "Compression method not supported (XZ)" },
    { 229, "Compression method not supported" },
    { 500, "Zlib library error (end of stream).", "damaged" },
    { 503, "Zlib library error (stream error)." },
    { 504, "Zlib library error (data error)." },
    { 505, "Not enough memory.", "no-memory" },
    { 506, "Zlib library error (buffer error).", "damaged" },
    { 507, "Zlib library error (version error)." },
};

// The errno values that have a code of their own; the codes are the Linux
// (and C runtime) errno numbers.
constexpr int kErrnoCodes[] = { EPERM, ENOENT, EINTR, EIO, ENXIO, EBADF, ENOMEM, EACCES, EFAULT, EEXIST,
    EXDEV, ENODEV, ENOTDIR, EISDIR, EINVAL, ENFILE, EMFILE, EFBIG, ENOSPC, ESPIPE, EROFS };

} // namespace

// This is a linear search that returns on the first row with the code. A code that sits between
// rows, such as 217, has no text of its own.
QString CauseText(int code)
{
    for (const CauseEntry& entry : kCauseTexts) {
        if (entry.code == code)
            return QString::fromLatin1(entry.text);
    }
    return QStringLiteral("Unspecified error");
}

// The scan always starts at the first row and carries the last reason it saw forward.
// CauseReason(507) therefore passes 506 with "damaged" and returns that. A code with no row, such
// as 217, still returns "unspecified", even though 216 has a reason, because only an exact match
// returns.
QString CauseReason(int code)
{
    const char* reason = nullptr;
    for (const CauseEntry& entry : kCauseTexts) {
        reason = entry.reason ? entry.reason : reason;
        if (entry.code == code)
            return QString::fromLatin1(reason);
    }
    return QStringLiteral("unspecified");
}

// A listed errno is returned unchanged as the cause code, so the codes line up with the table only
// where errno numbers match its rows. On Linux ENOSPC is 28, which is "No space left on device.".
// An errno not in the list, such as ENAMETOOLONG, gives the fallback.
int CauseFromErrno(int systemError, int fallback)
{
    for (int code : kErrnoCodes) {
        if (code == systemError)
            return code;
    }
    return fallback;
}
