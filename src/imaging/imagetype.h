// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The photo type an extension stands for.
enum ImageType
{
    kImageTypeOther = -1,
    kImageTypeJpeg = 0,
    kImageTypeBmp = 1,
    kImageTypePng = 2,
    kImageTypeTiff = 3,
    kImageTypeGif = 4,
};

// The type of the path's extension (from the last dot of its last component),
// compared exactly after lower-casing and trimming the path.
ImageType ImageTypeFromExtension(const QString& path);
