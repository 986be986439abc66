// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decoding of photos for validation. The format is recognised by the file's
// content, not its name. JPEG goes through TurboJPEG with warnings treated as
// errors, GIF must be read whole by giflib, a BMP must hold all the pixel data
// its header declares; every other format is read by Qt's image readers.
// Every function may be called from any thread.

// Decodes frame 0 of the file into a 32-bit premultiplied ARGB image. False,
// with out left null and a message in error when given, when the file is not a
// whole, valid image.
bool LoadImageViaCodecs(const QString& path, QImage& out, QString* error = nullptr);
bool LoadImageFromData(const QByteArray& data, QImage& out, QString* error = nullptr);

// True when the file decodes, as LoadImageViaCodecs would say, without keeping
// the image: a JPEG is decoded at 1/8 of its size, which reads and checks every
// coded block as the full decode does.
bool ValidatePhotoFile(const QString& path, QString* error = nullptr);
bool ValidatePhotoData(const QByteArray& data, QString* error = nullptr);

enum class PhotoCheck
{
    Valid,
    Invalid,
    NoMemory, // the check could not get the memory it needed
};

// Checks the first length bytes of an open file as ValidatePhotoFile does,
// without copying the photo onto the heap: the decoders read a read-only
// mapping of the file. A check that runs out of memory answers NoMemory
// instead of throwing.
PhotoCheck CheckPhotoFile(int fd, qint64 length, QString* error = nullptr);
