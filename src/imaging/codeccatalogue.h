// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// One installed image decoder. Qt's image readers stand in for the platform's
// codec components: there is one entry per MIME type Qt can read.
struct CXCodecInfo
{
    bool lossless = false; // the format stores pixels without loss
    bool multiframe = false; // the format can hold more than one frame
    QString containerFormat; // Qt's name of the format, e.g. "jpeg"
    QString friendlyName; // e.g. "JPEG Decoder"
    QString fileExtensions; // each with its dot, separated by ",": ".jpg,.jpeg,.jpe"
    QString mimeTypes; // e.g. "image/jpeg"
};

// The installed decoders in Qt's order of MIME types, ICO left out.
// False (with an empty list) when Qt offers none.
bool EnumerateDecoders(QList<CXCodecInfo>& out);

// Every listed decoder's extensions as one extension list: ".bmp;.dib;.gif;...".
// Found once per process.
const QString& AllDecoderExtensions();

// The extension list a scan run uses: the image filters lower-cased and trimmed,
// the other types appended, the whole trimmed and lower-cased.
QString ComposePhotoExtensions(const QString& imageFilters, const QString& otherTypes);
