// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/imagetype.h"

// Lower-cases and trims the whole path, then matches the text from the last dot exactly; for
// example " Dir/IMG.JPEG" gives ".jpeg" and so kImageTypeJpeg.
ImageType ImageTypeFromExtension(const QString& path)
{
    const QString text = path.trimmed().toLower();
    const qsizetype slash = text.lastIndexOf(u'/');
    const qsizetype dot = text.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder, as in "a.b/photo", so the file has no
    // extension; lastIndexOf gives -1 when either is absent.
    if (dot < 0 || dot < slash)
        return kImageTypeOther;
    const QStringView extension = QStringView(text).mid(dot);
    if (extension == u".jpg" || extension == u".jpeg")
        return kImageTypeJpeg;
    if (extension == u".bmp")
        return kImageTypeBmp;
    if (extension == u".png")
        return kImageTypePng;
    if (extension == u".tif" || extension == u".tiff")
        return kImageTypeTiff;
    if (extension == u".gif")
        return kImageTypeGif;
    return kImageTypeOther;
}
