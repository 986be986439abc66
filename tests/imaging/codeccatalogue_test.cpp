// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/codeccatalogue.h"
#include "imaging/imagetype.h"

#include <gtest/gtest.h>

namespace {

// Each installed decoder is checked for the entry shape the rest of the code relies on: ICO is
// never offered, every extension list begins with a dot, every name ends in " Decoder", and the
// JPEG entry must be present, lossy, and list .jpg,.jpeg first.
TEST(CodecCatalogue, ListsInstalledDecodersWithoutIco)
{
    QList<CXCodecInfo> decoders;
    ASSERT_TRUE(EnumerateDecoders(decoders));
    bool jpegFound = false;
    for (const CXCodecInfo& info : decoders) {
        EXPECT_NE(info.mimeTypes, QStringLiteral("image/vnd.microsoft.icon"));
        EXPECT_FALSE(info.fileExtensions.contains(QStringLiteral(".ico")));
        // The streamed text names the extension list that broke the rule.
        EXPECT_TRUE(info.fileExtensions.startsWith(u'.')) << info.fileExtensions.toStdString();
        EXPECT_TRUE(info.friendlyName.endsWith(QStringLiteral(" Decoder")));
        if (info.mimeTypes == QStringLiteral("image/jpeg")) {
            jpegFound = true;
            EXPECT_EQ(info.friendlyName, QStringLiteral("JPEG Decoder"));
            EXPECT_TRUE(info.fileExtensions.startsWith(QStringLiteral(".jpg,.jpeg")));
            EXPECT_FALSE(info.lossless);
        }
    }
    EXPECT_TRUE(jpegFound);
}

// The joined list must be lowercase, end in a semicolon, and hold no commas or empty entries
// (";;"), so the comma-separated per-decoder lists seen above cannot appear in it unchanged.
TEST(CodecCatalogue, AllDecoderExtensionsIsAnExtensionList)
{
    const QString list = AllDecoderExtensions();
    // The trailing semicolon makes each match exact: ".tif;" is not satisfied by the ".tiff;"
    // entry, and ".jpg;" is not satisfied by ".jpeg;".
    for (const char* extension :
        { ".jpg;", ".jpeg;", ".png;", ".gif;", ".tif;", ".tiff;", ".bmp;", ".webp;" })
        EXPECT_TRUE(list.contains(QLatin1String(extension))) << extension;
    EXPECT_FALSE(list.contains(QStringLiteral(".ico")));
    EXPECT_FALSE(list.contains(u','));
    EXPECT_FALSE(list.contains(QStringLiteral(";;")));
    EXPECT_TRUE(list.endsWith(u';'));
    EXPECT_EQ(list, list.toLower());
}

// The filters come first and the other types after them, each entry lowercased and trimmed, so "
// .jpg; " plus ".TXT; " gives ".jpg;.txt;". Two empty inputs give an empty string, not a lone
// separator.
TEST(ComposePhotoExtensions, JoinsFiltersAndOtherTypes)
{
    const struct
    {
        const char* filters;
        const char* others;
        const char* expected;
    } cases[] = {
        { ".JPG;.PNG;", ".pdf;", ".jpg;.png;.pdf;" },
        { "  .jpg; ", ".TXT; ", ".jpg;.txt;" },
        { "", "", "" },
        { ".jpg;", "", ".jpg;" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComposePhotoExtensions(QLatin1String(c.filters), QLatin1String(c.others)),
            QLatin1String(c.expected))
            << c.filters << " + " << c.others;
    }
}

// Only the last suffix of the file name counts, in any case and after trimming spaces. Near
// variants such as .jfif and .jpe map to kImageTypeOther, as do a dot in a folder name
// ("/a.jpg/file"), a second suffix ("x.jpg.txt") and an empty path.
TEST(ImageTypeFromExtension, MapsExtensionsExactly)
{
    const struct
    {
        const char* path;
        ImageType type;
    } cases[] = {
        { "/A/B.JPG", kImageTypeJpeg },
        { "x.jpeg", kImageTypeJpeg },
        { "x.bmp", kImageTypeBmp },
        { "x.png", kImageTypePng },
        { "x.tif", kImageTypeTiff },
        { "x.tiff", kImageTypeTiff },
        { "x.gif", kImageTypeGif },
        { "x.jfif", kImageTypeOther },
        { "x.jpe", kImageTypeOther },
        { "noextension", kImageTypeOther },
        { "/a.jpg/file", kImageTypeOther },
        { " photo.GIF ", kImageTypeGif },
        { "x.jpg.txt", kImageTypeOther },
        { "", kImageTypeOther },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageTypeFromExtension(QLatin1String(c.path)), c.type) << c.path;
}

} // namespace
