// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Checks of the formats whose Qt readers accept damaged files (a truncated or
// corrupt JPEG, a truncated GIF or BMP). Each returns false with a message in
// error when the data is not a whole, valid file of its format.

bool IsJpegData(const QByteArray& data);
bool IsGifData(const QByteArray& data);
bool IsBmpData(const QByteArray& data);

// Decodes a JPEG with TurboJPEG, every warning treated as an error. With out,
// the full image is decoded into it (32-bit, premultiplied ARGB); without, it
// is checked as CheckJpegStrict does.
bool DecodeJpegStrict(const QByteArray& data, QImage* out, QString& error);

// Checks a JPEG without keeping the image, every warning treated as an error:
// it is decoded at 1/8 of its size, one row at a time, which still reads and
// checks every coded block. The data is read where it is (a mapped file is not
// copied), so a photo of any size needs little memory. noMemory is set when
// the decoder ran out.
bool CheckJpegStrict(const QByteArray& data, QString& error, bool* noMemory = nullptr);

// Reads every frame of a GIF with giflib.
bool CheckGifStrict(const QByteArray& data, QString& error);

// Checks that the file holds all the pixel data its BMP header declares.
bool CheckBmpExtent(const QByteArray& data, QString& error);
