// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/codeccatalogue.h"

#include <QImageReader>
#include <QMimeDatabase>

namespace {

const QString kIconMimeType = QStringLiteral("image/vnd.microsoft.icon");

bool IsLossless(const QString& format)
{
    // Only the two JPEG names count as lossy. Every other format Qt reads is reported lossless.
    return format != QLatin1String("jpeg") && format != QLatin1String("jpg");
}

bool IsMultiframe(const QString& format)
{
    static const QStringList kAnimated
        = { QStringLiteral("gif"), QStringLiteral("mng"), QStringLiteral("tiff"), QStringLiteral("webp") };
    // The answer depends on the format name alone, so a GIF or TIFF with one frame still counts as
    // multiframe.
    return kAnimated.contains(format);
}

// The longest of Qt's names for the format ("jpeg" rather than "jpg").
QString FormatName(const QList<QByteArray>& formats)
{
    QString name;
    for (const QByteArray& format : formats) {
        // Only a strictly longer name wins, so among names of equal length the first Qt lists
        // stays. "jpg" then "jpeg" gives "jpeg". No formats gives an empty name, and the caller
        // skips that type.
        if (format.size() > name.size())
            name = QString::fromLatin1(format).toLower();
    }
    return name;
}

} // namespace

bool EnumerateDecoders(QList<CXCodecInfo>& out)
{
    out.clear();
    const QMimeDatabase mimeDatabase;
    for (const QByteArray& mimeName : QImageReader::supportedMimeTypes()) {
        const QString mimeType = QString::fromLatin1(mimeName);
        // ICO's MIME type is left out of the list.
        if (mimeType == kIconMimeType)
            continue;
        const QList<QByteArray> formats = QImageReader::imageFormatsForMimeType(mimeName);
        const QString format = FormatName(formats);
        if (format.isEmpty())
            continue;
        // The MIME database knows the usual extensions; for a type it does not
        // know, Qt's own format names serve.
        QStringList suffixes = mimeDatabase.mimeTypeForName(mimeType).suffixes();
        if (suffixes.isEmpty()) {
            for (const QByteArray& name : formats)
                suffixes.append(QString::fromLatin1(name).toLower());
        }
        CXCodecInfo info;
        info.lossless = IsLossless(format);
        info.multiframe = IsMultiframe(format);
        info.containerFormat = format;
        info.friendlyName = format.toUpper() + QStringLiteral(" Decoder");
        // Suffixes jpg, jpeg and jpe give ".jpg,.jpeg,.jpe".
        info.fileExtensions = u'.' + suffixes.join(QStringLiteral(",."));
        info.mimeTypes = mimeType;
        out.append(info);
    }
    return !out.isEmpty();
}

const QString& AllDecoderExtensions()
{
    // The list is built on the first call only. C++ makes a function-local static's initialisation
    // thread-safe.
    static const QString extensions = [] {
        QList<CXCodecInfo> decoders;
        EnumerateDecoders(decoders);
        QString list;
        for (const CXCodecInfo& info : decoders)
            list += info.fileExtensions + u',';
        // Each entry ends in a comma, and every comma becomes a semicolon. ".jpg,.jpeg" and ".png"
        // give ".jpg;.jpeg;.png;", with a trailing semicolon.
        return list.toLower().replace(u',', u';').replace(QStringLiteral(";;"), QStringLiteral(";"));
    }();
    return extensions;
}

QString ComposePhotoExtensions(const QString& imageFilters, const QString& otherTypes)
{
    // " .JPG;.PNG " and ";.RAW" give ".jpg;.png" after the first lower-casing and trim, then
    // ".jpg;.png;.raw" after the last.
    return (imageFilters.toLower().trimmed() + otherTypes).trimmed().toLower();
}
