// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/ziperrors.h"

#include <cerrno>

#include <zlib.h>

namespace ZipUtilities {

namespace {

// Pairs a cause code with the text GetErrorText prints for it.
struct CauseText
{
    int code;
    const char* text;
};

// GetErrorText scans this table in order, so a code without a row, such as 3 or 217, gives
// "Unspecified error". Rows 1-30 hold the errno texts, so FromErrno results and the plain ENOENT,
// EEXIST, EINVAL and EROFS returns print through this same table.
constexpr CauseText kCauseTexts[] = {
    { 1, "Not super-user." },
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
    { 201, "Damaged or not a zip file." },
    { 202, "Crc is mismatched." },
    { 203, "There is no spanned archive callback object set." },
    { 204, "The volume size was not defined for a split archive." },
    { 205, "Volume change aborted in a segmented archive." },
    { 206, "Action aborted." },
    { 207, "Action aborted safely." },
    { 208, "The device selected for the spanned archive is not removable." },
    { 209, "The limit of the maximum number of volumes has been reached." },
    { 210, "The limit of the maximum number of files in an archive has been reached." },
    { 211,
        "The filename, the comment or local or central extra field of the file added to the archive is "
        "too long." },
    { 212, "The file size is too large to be supported." },
    { 213, "An incorrect password set for the file being decrypted." },
    { 214, "The directory with a non-zero size found while testing." },
    { 215, "An internal error." },
    { 216, "A file error occurred" },
    { 218, "Error while removing a file" },
    { 219, "Error while renaming a file" },
    { 220, "Cannot create a file for the specified platform." },
    { 221,
        "The central directory was not found in the archive (or you were trying to open not the last "
        "volume of a segmented archive)." },
    { 222, "The Zip64 format has not been enabled for the library, but is required to use the archive." },
    { 223,
        "WinZip AES encryption has not been enabled for the library, but is required to decompress the "
        "archive." },
    { 224, "Locking or unlocking resources access was unsuccessful." },
    { 500, "Zlib library error (end of stream)." },
    { 503, "Zlib library error (stream error)." },
    { 504, "Zlib library error (data error)." },
    { 505, "Not enough memory." },
    { 506, "Zlib library error (buffer error)." },
    { 507, "Zlib library error (version error)." },
};

// Named cause codes used by the mappings below; each one has a row in kCauseTexts.
constexpr int kDamaged = 201;
constexpr int kCrcMismatch = 202;
constexpr int kAborted = 206;
constexpr int kBadPassword = 213;
constexpr int kInternal = 215;
constexpr int kFileError = 216;
constexpr int kRemoveFailed = 218;
constexpr int kRenameFailed = 219;
constexpr int kMultiVolume = 221;
constexpr int kEncryptionNotEnabled = 223;
constexpr int kLockFailed = 224;
constexpr int kZlibDataError = 504;
constexpr int kNoMemory = 505;

// The errno values that have a code of their own; the codes are the Linux
// (and C runtime) errno numbers.
constexpr int kErrnoCodes[] = { EPERM, ENOENT, EINTR, EIO, ENXIO, EBADF, ENOMEM, EACCES, EFAULT, EEXIST,
    EXDEV, ENODEV, ENOTDIR, EISDIR, EINVAL, ENFILE, EMFILE, EFBIG, ENOSPC, ESPIPE, EROFS };

// A system error keeps its errno when that has a code, else the fallback.
int FromErrno(int systemError, int fallback)
{
    // Returns the errno itself, not a table index: an EACCES failure comes back as EACCES. A
    // systemError of 0 (no system error) matches no entry and takes the fallback, because errno
    // macros are never 0.
    for (int code : kErrnoCodes) {
        if (code == systemError)
            return code;
    }
    return fallback;
}

// Maps the zlib status that libzip gives with ZIP_ER_ZLIB onto the 500-range codes. Z_MEM_ERROR
// shares 505 with ZIP_ER_MEMORY, and any other status, Z_DATA_ERROR included, becomes 504.
int FromZlib(int zlibError)
{
    switch (zlibError) {
    case Z_STREAM_END:
        return 500;
    case Z_STREAM_ERROR:
        return 503;
    case Z_MEM_ERROR:
        return kNoMemory;
    case Z_BUF_ERROR:
        return 506;
    case Z_VERSION_ERROR:
        return 507;
    default:
        return kZlibDataError;
    }
}

} // namespace

// The first matching row wins; the text is converted from Latin-1 on each call.
QString GetErrorText(int code)
{
    for (const CauseText& entry : kCauseTexts) {
        if (entry.code == code)
            return QString::fromLatin1(entry.text);
    }
    return QStringLiteral("Unspecified error");
}

// File-level failures keep the errno libzip recorded when FromErrno knows it, so an open refused
// with EACCES reports EACCES rather than kFileError. Without a known errno, a seek falls back to
// ESPIPE and a read or write falls back to EIO.
int CauseCodeFromZipError(int zipError, int systemError)
{
    switch (zipError) {
    case ZIP_ER_OK:
        return 0;
    case ZIP_ER_MULTIDISK:
        return kMultiVolume;
    case ZIP_ER_RENAME:
        return FromErrno(systemError, kRenameFailed);
    case ZIP_ER_CLOSE:
    case ZIP_ER_OPEN:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_TELL:
        return FromErrno(systemError, kFileError);
    case ZIP_ER_SEEK:
        return FromErrno(systemError, ESPIPE);
    case ZIP_ER_READ:
    case ZIP_ER_WRITE:
        return FromErrno(systemError, EIO);
    case ZIP_ER_REMOVE:
        return FromErrno(systemError, kRemoveFailed);
    case ZIP_ER_CRC:
        return kCrcMismatch;
    case ZIP_ER_NOENT:
        return ENOENT;
    case ZIP_ER_EXISTS:
        return EEXIST;
    // Here systemError holds the zlib status rather than an errno, so it goes through FromZlib
    // instead of FromErrno.
    case ZIP_ER_ZLIB:
        return FromZlib(systemError);
    case ZIP_ER_MEMORY:
        return kNoMemory;
    // This reader cannot decompress LZMA, XZ, Zstandard or PPMd entries; an
    // entry it cannot decompress is, to the reader, not a valid zip entry.
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_EOF:
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
        return kDamaged;
    // Corrupt compressed data gets the same code that FromZlib gives for a zlib data error.
    case ZIP_ER_COMPRESSED_DATA:
        return kZlibDataError;
    case ZIP_ER_INVAL:
        return EINVAL;
    case ZIP_ER_RDONLY:
        return EROFS;
    case ZIP_ER_ENCRNOTSUPP:
        return kEncryptionNotEnabled;
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return kBadPassword;
    case ZIP_ER_INUSE:
        return kLockFailed;
    case ZIP_ER_CANCELLED:
        return kAborted;
    // Every libzip code not named above also lands here, so an unknown error reads as an internal
    // error.
    case ZIP_ER_ZIPCLOSED:
    case ZIP_ER_CHANGED:
    case ZIP_ER_INTERNAL:
    case ZIP_ER_DELETED:
    case ZIP_ER_OPNOTSUPP:
    default:
        return kInternal;
    }
}

// The system part is read only when libzip's error type is not ZIP_ET_NONE. Otherwise it is forced
// to 0, so the FromErrno cases take their fallback.
int CauseCodeFromZipError(const zip_error_t* error)
{
    const int zipError = zip_error_code_zip(error);
    const int systemError = zip_error_system_type(error) == ZIP_ET_NONE ? 0 : zip_error_code_system(error);
    return CauseCodeFromZipError(zipError, systemError);
}

} // namespace ZipUtilities
