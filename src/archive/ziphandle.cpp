// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/ziphandle.h"

#include "archive/ziperrors.h"

#include <QFile>

namespace ZipUtilities {

ZipHandle OpenZipReadOnly(const QString& path, int& causeCode)
{
    // Opening through a file source keeps the errno of a failed open, which
    // zip_open would drop.
    zip_error_t error;
    zip_error_init(&error);
    const QByteArray encoded = QFile::encodeName(path);
    zip_source_t* source = zip_source_file_create(encoded.constData(), 0, -1, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        if (source)
            zip_source_free(source);
        causeCode = CauseCodeFromZipError(&error);
        zip_error_fini(&error);
        return ZipHandle();
    }
    zip_error_fini(&error);
    return ZipHandle(archive);
}

} // namespace ZipUtilities
