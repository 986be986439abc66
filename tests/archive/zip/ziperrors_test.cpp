// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/causecodes.h"
#include "archive/zip/ziperrors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <zlib.h>

using namespace ZipUtilities;

namespace {

// Checks how libzip error codes map onto the program's numeric cause codes, alone or paired with
// the system or zlib error libzip reports, and the text each cause code shows. One table of cases
// drives two tests. The first calls the two-int CauseCodeFromZipError and compares its result. The
// second requires every nonzero cause in the table to have text of its own. Further tests go
// through the zip_error_t overload and compare exact texts, including those of codes with no
// entry.
struct MapCase
{
    int zipError;
    // The paired error, 0 for none. For ZIP_ER_ZLIB it holds a zlib return code, not an errno, so
    // Z_NEED_DICT lands on the same 504 as Z_DATA_ERROR.
    int systemError;
    // A given system error mostly overrides the cause of the bare code: ZIP_ER_OPEN alone gives
    // 216, with EACCES 13. EBUSY still gives 216, and an unknown code such as 9999 falls to 215.
    int cause;
};

// Every libzip error, alone and with the system or zlib error libzip gives.
const MapCase kMapCases[] = {
    { ZIP_ER_OK, 0, 0 },
    { ZIP_ER_MULTIDISK, 0, 221 },
    { ZIP_ER_RENAME, 0, 219 },
    { ZIP_ER_RENAME, EXDEV, 18 },
    { ZIP_ER_CLOSE, 0, 216 },
    { ZIP_ER_CLOSE, ENOSPC, 28 },
    { ZIP_ER_SEEK, 0, 29 },
    { ZIP_ER_SEEK, EINVAL, 22 },
    { ZIP_ER_READ, 0, 5 },
    { ZIP_ER_READ, EISDIR, 21 },
    { ZIP_ER_READ, EIO, 5 },
    { ZIP_ER_WRITE, 0, 5 },
    { ZIP_ER_WRITE, EROFS, 30 },
    { ZIP_ER_CRC, 0, 202 },
    { ZIP_ER_ZIPCLOSED, 0, 215 },
    { ZIP_ER_NOENT, 0, 2 },
    { ZIP_ER_EXISTS, 0, 17 },
    { ZIP_ER_OPEN, 0, 216 },
    { ZIP_ER_OPEN, ENOENT, 2 },
    { ZIP_ER_OPEN, EACCES, 13 },
    { ZIP_ER_OPEN, EMFILE, 24 },
    { ZIP_ER_OPEN, EBUSY, 216 },
    { ZIP_ER_TMPOPEN, 0, 216 },
    { ZIP_ER_TMPOPEN, ENOSPC, 28 },
    { ZIP_ER_ZLIB, Z_STREAM_END, 500 },
    { ZIP_ER_ZLIB, Z_STREAM_ERROR, 503 },
    { ZIP_ER_ZLIB, Z_DATA_ERROR, 504 },
    { ZIP_ER_ZLIB, Z_MEM_ERROR, 505 },
    { ZIP_ER_ZLIB, Z_BUF_ERROR, 506 },
    { ZIP_ER_ZLIB, Z_VERSION_ERROR, 507 },
    { ZIP_ER_ZLIB, Z_NEED_DICT, 504 },
    { ZIP_ER_MEMORY, 0, 505 },
    { ZIP_ER_CHANGED, 0, 215 },
    { ZIP_ER_COMPNOTSUPP, 0, 229 },
    { ZIP_ER_EOF, 0, 201 },
    { ZIP_ER_INVAL, 0, 22 },
    { ZIP_ER_NOZIP, 0, 201 },
    { ZIP_ER_INTERNAL, 0, 215 },
    { ZIP_ER_INCONS, 0, 201 },
    { ZIP_ER_REMOVE, 0, 218 },
    { ZIP_ER_REMOVE, EPERM, 1 },
    { ZIP_ER_DELETED, 0, 215 },
    { ZIP_ER_ENCRNOTSUPP, 0, 223 },
    { ZIP_ER_RDONLY, 0, 30 },
    { ZIP_ER_NOPASSWD, 0, 213 },
    { ZIP_ER_WRONGPASSWD, 0, 213 },
    { ZIP_ER_OPNOTSUPP, 0, 215 },
    { ZIP_ER_INUSE, 0, 224 },
    { ZIP_ER_TELL, 0, 216 },
    { ZIP_ER_TELL, EBADF, 9 },
    { ZIP_ER_COMPRESSED_DATA, 0, 504 },
    { ZIP_ER_CANCELLED, 0, 206 },
    { 9999, 0, 215 },
};

TEST(ZipErrors, EveryLibzipErrorMapsOntoItsCauseCode)
{
    for (const MapCase& entry : kMapCases) {
        // Every case runs inside one test, so each failure is tagged with its pair.
        SCOPED_TRACE(
            testing::Message() << "zip error " << entry.zipError << ", system " << entry.systemError);
        EXPECT_EQ(CauseCodeFromZipError(entry.zipError, entry.systemError), entry.cause);
    }
}

TEST(ZipErrors, EveryMappedCauseHasItsOwnText)
{
    for (const MapCase& entry : kMapCases) {
        // ZIP_ER_OK maps to 0, which reads as the fallback text in TextsAsTabled, so it is
        // skipped.
        if (entry.cause != 0) {
            EXPECT_NE(CauseText(entry.cause), QStringLiteral("Unspecified error")) << entry.cause;
        }
    }
}

TEST(ZipErrors, ErrorRecordGivesSystemErrorOnlyWhereLibzipHasOne)
{
    zip_error_t error;
    zip_error_init_with_code(&error, ZIP_ER_OPEN);
    error.sys_err = EACCES;
    EXPECT_EQ(CauseCodeFromZipError(&error), 13);
    zip_error_fini(&error);

    // ZIP_ER_NOZIP carries no system error: a stray value must not leak in.
    zip_error_init_with_code(&error, ZIP_ER_NOZIP);
    error.sys_err = EACCES;
    EXPECT_EQ(CauseCodeFromZipError(&error), 201);
    zip_error_fini(&error);

    zip_error_init_with_code(&error, ZIP_ER_ZLIB);
    // For ZIP_ER_ZLIB the record's sys_err carries the zlib code, which gives the same 506 as in
    // the table.
    error.sys_err = Z_BUF_ERROR;
    EXPECT_EQ(CauseCodeFromZipError(&error), 506);
    zip_error_fini(&error);
}

TEST(ZipErrors, TextsAsTabled)
{
    const std::pair<int, const char*> cases[] = {
        { 1, "Not super-user." },
        { 30, "Read-only file system." },
        { 201, "Damaged or not a zip file." },
        { 216, "A file error occurred" },
        { 224, "Locking or unlocking resources access was unsuccessful." },
        { 505, "Not enough memory." },
        { 507, "Zlib library error (version error)." },
        { 0, "Unspecified error" },
        { -1, "Unspecified error" },
        { 3, "Unspecified error" },
        { 217, "Unspecified error" },
        { 501, "Unspecified error" },
    };
    // Codes 0, -1, 3, 217 and 501 fall in gaps of the text table and all read the fallback. Texts
    // are compared exactly, so the 216 text is tabled without a full stop.
    for (const auto& [code, text] : cases)
        EXPECT_EQ(CauseText(code), QString::fromLatin1(text)) << code;
}

} // namespace
