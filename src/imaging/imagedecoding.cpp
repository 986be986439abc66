// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/imagedecoding.h"

#include "imaging/strictformats.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {

// Qt's default allocation limit (256 MB) would refuse large photos.
constexpr int kAllocationLimitMegabytes = 1024;

bool ReadFileData(const QString& path, QByteArray& data, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool DecodeWithQt(const QByteArray& data, QImage& out, QString& error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMegabytes);
    QImage image;
    if (!reader.read(&image)) {
        error = reader.errorString();
        return false;
    }
    out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) {
        error = QStringLiteral("Not enough memory to decode the image");
        return false;
    }
    return true;
}

bool Decode(const QByteArray& data, QImage* out, QString& error)
{
    if (IsJpegData(data))
        return DecodeJpegStrict(data, out, error);
    if (IsGifData(data) && !CheckGifStrict(data, error))
        return false;
    if (IsBmpData(data) && !CheckBmpExtent(data, error))
        return false;
    QImage image;
    if (!DecodeWithQt(data, image, error))
        return false;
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
    QByteArray data;
    QString message;
    if (!ReadFileData(path, data, message)) {
        SetError(error, message);
        return false;
    }
    return LoadImageFromData(data, out, error);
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
    QByteArray data;
    QString message;
    if (!ReadFileData(path, data, message)) {
        SetError(error, message);
        return false;
    }
    return ValidatePhotoData(data, error);
}
