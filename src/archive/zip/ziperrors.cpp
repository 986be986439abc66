// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/zip/ziperrors.h"

#include "archive/causecodes.h"

#include <cerrno>

#include <zlib.h>

namespace ZipUtilities {

namespace {

// The zlib result libzip gives with ZIP_ER_ZLIB; Z_DATA_ERROR and any code not listed become
// kCauseZlibDataError.
int FromZlib(int zlibError)
{
    switch (zlibError) {
    case Z_STREAM_END:
        return 500;
    case Z_STREAM_ERROR:
        return 503;
    case Z_MEM_ERROR:
        return kCauseNoMemory;
    case Z_BUF_ERROR:
        return 506;
    case Z_VERSION_ERROR:
        return 507;
    default:
        return kCauseZlibDataError;
    }
}

} // namespace

int CauseCodeFromZipError(int zipError, int systemError)
{
    // Each ZIP_ER_* code maps to one cause; a file operation's failure hands the system error and
    // that operation's own default to CauseFromErrno.
    switch (zipError) {
    case ZIP_ER_OK:
        return 0;
    case ZIP_ER_MULTIDISK:
        return kCauseMultiVolume;
    case ZIP_ER_RENAME:
        return CauseFromErrno(systemError, kCauseRenameFailed);
    case ZIP_ER_CLOSE:
    case ZIP_ER_OPEN:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_TELL:
        return CauseFromErrno(systemError, kCauseFileError);
    case ZIP_ER_SEEK:
        return CauseFromErrno(systemError, ESPIPE);
    case ZIP_ER_READ:
    case ZIP_ER_WRITE:
        return CauseFromErrno(systemError, EIO);
    case ZIP_ER_REMOVE:
        return CauseFromErrno(systemError, kCauseRemoveFailed);
    case ZIP_ER_CRC:
        return kCauseCrcMismatch;
    case ZIP_ER_NOENT:
        // Some libzip errors map straight to errno values, which serve as cause codes here.
        return ENOENT;
    case ZIP_ER_EXISTS:
        return EEXIST;
    case ZIP_ER_ZLIB:
        // With ZIP_ER_ZLIB the second number is zlib's result, not an errno.
        return FromZlib(systemError);
    case ZIP_ER_MEMORY:
        return kCauseNoMemory;
    // The reader names the method of an entry it cannot decompress before
    // libzip is asked (UnsupportedMethodCause).
    case ZIP_ER_COMPNOTSUPP:
        return kCauseMethodUnsupported;
    // A short read, a file that is not a ZIP and an inconsistent directory are all reported as a
    // damaged archive.
    case ZIP_ER_EOF:
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
        return kCauseDamaged;
    case ZIP_ER_COMPRESSED_DATA:
        return kCauseZlibDataError;
    case ZIP_ER_INVAL:
        return EINVAL;
    case ZIP_ER_RDONLY:
        return EROFS;
    case ZIP_ER_ENCRNOTSUPP:
        return kCauseEncryptionNotEnabled;
    case ZIP_ER_NOPASSWD:
    // A missing password counts as a bad one, since no password is ever given.
    case ZIP_ER_WRONGPASSWD:
        return kCauseBadPassword;
    case ZIP_ER_INUSE:
        return kCauseLockFailed;
    case ZIP_ER_CANCELLED:
        return kCauseAborted;
    case ZIP_ER_ZIPCLOSED:
    case ZIP_ER_CHANGED:
    case ZIP_ER_INTERNAL:
    case ZIP_ER_DELETED:
    case ZIP_ER_OPNOTSUPP:
    // Closed, changed or deleted archives, unsupported operations, libzip's own failures and any
    // unknown code are internal errors.
    default:
        return kCauseInternal;
    }
}

int CauseCodeFromZipError(const zip_error_t* error)
{
    const int zipError = zip_error_code_zip(error);
    // The system code is read only when libzip says it has one, so ZIP_ET_NONE always passes 0.
    const int systemError = zip_error_system_type(error) == ZIP_ET_NONE ? 0 : zip_error_code_system(error);
    return CauseCodeFromZipError(zipError, systemError);
}

} // namespace ZipUtilities
