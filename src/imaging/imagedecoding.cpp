// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/imagedecoding.h"

#include "imaging/strictformats.h"
#include "platform/fileidentity.h"
#include "platform/mappedfile.h"

#include <QBuffer>
#include <QImageReader>

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt's default allocation limit (256 MB) would refuse large photos.
constexpr int kAllocationLimitMegabytes = 1024;

// Opens a photo file for a check, with its length; errno's text in error when
// it cannot be opened.
UniqueFd OpenPhotoFile(const QString& path, qint64& length, QString& error)
{
    UniqueFd fd = OpenRegularFile(path);
    struct stat info;
    // error takes errno's text whether the open or the fstat failed. The length comes from the
    // opened descriptor, so it describes the file actually opened.
    if (!fd.IsValid() || ::fstat(fd.Get(), &info) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return UniqueFd();
    }
    length = qint64(info.st_size);
    return fd;
}

bool DecodeWithQt(const QByteArray& data, QImage& out, QString& error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The limit is in megabytes. The reader refuses, with an error, an image whose decoded size
    // would pass 1024 MB.
    reader.setAllocationLimit(kAllocationLimitMegabytes);
    QImage image;
    if (!reader.read(&image)) {
        error = reader.errorString();
        return false;
    }
    // A read that succeeds but gives a null image after conversion could not get memory for the
    // premultiplied ARGB32 copy.
    out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) {
        error = QStringLiteral("Not enough memory to decode the image");
        return false;
    }
    return true;
}

bool Decode(const QByteArray& data, QImage* out, QString& error)
{
    // The format is taken from the bytes. JPEG goes only to the strict decoder and never reaches
    // Qt. GIF and BMP must pass their strict check and also Qt's decode.
    if (IsJpegData(data))
        return DecodeJpegStrict(data, out, error);
    if (IsGifData(data) && !CheckGifStrict(data, error))
        return false;
    if (IsBmpData(data) && !CheckBmpExtent(data, error))
        return false;
    QImage image;
    if (!DecodeWithQt(data, image, error))
        return false;
    // With out null, as in validation, the decoded image is dropped, but non-JPEG data has still
    // been fully decoded.
    if (out)
        *out = std::move(image);
    return true;
}

void SetError(QString* target, const QString& error)
{
    if (target)
        *target = error;
}

} // namespace

bool LoadImageFromData(const QByteArray& data, QImage& out, QString* error)
{
    // out is cleared first, so it is null after any failure.
    out = QImage();
    QString message;
    QImage image;
    if (!Decode(data, &image, message)) {
        SetError(error, message);
        return false;
    }
    out = std::move(image);
    return true;
}

bool LoadImageViaCodecs(const QString& path, QImage& out, QString* error)
{
    out = QImage();
    qint64 length = 0;
    QString message;
    const UniqueFd fd = OpenPhotoFile(path, length, message);
    const MappedFile file(fd.Get(), length);
    // When the open failed, message is already set. errno is read only when the file opened but
    // could not be mapped.
    if (fd.IsValid() && !file.IsMapped())
        message = QString::fromLocal8Bit(std::strerror(errno));
    if (!message.isEmpty()) {
        SetError(error, message);
        return false;
    }
    return LoadImageFromData(file.Bytes(), out, error);
}

bool ValidatePhotoData(const QByteArray& data, QString* error)
{
    QString message;
    const bool valid = Decode(data, nullptr, message);
    if (!valid)
        SetError(error, message);
    return valid;
}

bool ValidatePhotoFile(const QString& path, QString* error)
{
    qint64 length = 0;
    QString message;
    const UniqueFd fd = OpenPhotoFile(path, length, message);
    if (!fd.IsValid()) {
        SetError(error, message);
        return false;
    }
    // A path check reuses the descriptor check, so NoMemory also counts as not valid here.
    return CheckPhotoFile(fd.Get(), length, error) == PhotoCheck::Valid;
}

PhotoCheck CheckPhotoFile(int fd, qint64 length, QString* error)
{
    try {
        const MappedFile file(fd, length);
        if (!file.IsMapped()) {
            SetError(error, QString::fromLocal8Bit(std::strerror(errno)));
            // Only a mapping refused for lack of memory is NoMemory. Any other mapping failure
            // makes the photo Invalid.
            return errno == ENOMEM ? PhotoCheck::NoMemory : PhotoCheck::Invalid;
        }
        // Mapped pages past the end of a file that was cut short cannot be read.
        struct stat info;
        // If 1000 bytes were written but the file now holds 600, the check is Invalid instead of
        // reading the mapping past the end.
        if (::fstat(fd, &info) != 0 || qint64(info.st_size) < length) {
            SetError(error, QStringLiteral("The file is shorter than the photo written to it"));
            return PhotoCheck::Invalid;
        }
        const QByteArray data = file.Bytes();
        // JPEG goes through CheckJpegStrict, which reports a memory shortage by itself. Other
        // formats answer only Valid or Invalid unless bad_alloc is thrown.
        if (IsJpegData(data)) {
            QString message;
            bool noMemory = false;
            if (CheckJpegStrict(data, message, &noMemory))
                return PhotoCheck::Valid;
            SetError(error, message);
            return noMemory ? PhotoCheck::NoMemory : PhotoCheck::Invalid;
        }
        return ValidatePhotoData(data, error) ? PhotoCheck::Valid : PhotoCheck::Invalid;
    } catch (const std::bad_alloc&) {
        // A bad_alloc thrown anywhere in mapping or decoding becomes NoMemory, so the caller gets
        // an answer instead of an exception.
        SetError(error, QStringLiteral("Not enough memory to check the image"));
        return PhotoCheck::NoMemory;
    }
}
