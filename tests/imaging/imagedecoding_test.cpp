// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/imagedecoding.h"
#include "imaging/strictformats.h"

#include "fixtures/imagebuilder.h"
#include "fixtures/testenvironment.h"

#include "platform/mappedfile.h"
#include "platform/uniquefd.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// One row of the damage table: the format MakePhotoData encodes, the damage done to its bytes, and
// whether the result must still be accepted.
struct DamageCase
{
    const char* format;
    const char* damage; // "intact", "cut" or "flip"
    double cutAt; // fraction kept, for "cut"
    int flips; // bytes inverted, for "flip"
    // True only for the "intact" rows of kDamageCases.
    bool valid;
};

// Any damage name other than "cut" or "flip", including "intact", returns the bytes unchanged.
QByteArray Apply(const DamageCase& c, const QByteArray& data)
{
    const QString damage = QLatin1String(c.damage);
    if (damage == QLatin1String("cut"))
        return Truncated(data, c.cutAt);
    if (damage == QLatin1String("flip"))
        return WithFlippedBytes(data, c.flips, 11, data.size() / 4);
    return data;
}

// Builds the instance suffix gtest prints. Case names may hold only letters, digits and
// underscores, so cutAt is scaled by 1000 and truncated: {"png","cut",0.6} gives "png_cut600" and
// {"jpeg","flip",0,40} gives "jpeg_flip40".
std::string CaseName(const ::testing::TestParamInfo<DamageCase>& info)
{
    const DamageCase& c = info.param;
    std::string name = std::string(c.format) + "_" + c.damage;
    if (QLatin1String(c.damage) == QLatin1String("cut"))
        name += std::to_string(int(c.cutAt * 1000));
    if (QLatin1String(c.damage) == QLatin1String("flip"))
        name += std::to_string(c.flips);
    return name;
}

// The class is empty; it only gives TEST_P its parameter type.
class PhotoDamageTest : public ::testing::TestWithParam<DamageCase>
{
};

// Every damaged file is refused by both the full decode and the validator;
// every intact one decodes to its full size.
TEST_P(PhotoDamageTest, DecodesOnlyWholeFiles)
{
    const DamageCase& c = GetParam();
    const QByteArray data = Apply(c, MakePhotoData(QLatin1String(c.format)));
    // An empty input would be refused for being empty alone, which would hide whether the damage
    // itself is detected.
    ASSERT_FALSE(data.isEmpty());

    QImage image;
    QString loadError;
    // The full decode and the validator are checked separately against the same expectation, so
    // either one passing a damaged file fails the case.
    EXPECT_EQ(LoadImageFromData(data, image, &loadError), c.valid) << loadError.toStdString();
    QString validateError;
    EXPECT_EQ(ValidatePhotoData(data, &validateError), c.valid) << validateError.toStdString();
    if (c.valid) {
        // Every intact fixture must decode at the size MakePhotoData uses when given none, and in
        // the one premultiplied format LoadImageFromData hands back.
        EXPECT_EQ(image.size(), QSize(160, 120));
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    } else {
        // A refusal must leave the image null and fill both messages, not just return false.
        EXPECT_TRUE(image.isNull());
        EXPECT_FALSE(loadError.isEmpty());
        EXPECT_FALSE(validateError.isEmpty());
    }
}

// Cuts keep between 0.2% and 99.9% of a file, so losses at the very start and of only the last few
// bytes are both covered. Flips are listed for JPEG and PNG only.
const DamageCase kDamageCases[] = {
    { "jpeg", "intact", 0, 0, true },
    { "jpeg", "cut", 0.1, 0, false },
    { "jpeg", "cut", 0.6, 0, false },
    { "jpeg", "cut", 0.95, 0, false },
    { "jpeg", "cut", 0.999, 0, false },
    { "jpeg", "flip", 0, 40, false },
    { "jpeg", "flip", 0, 5, false },
    { "png", "intact", 0, 0, true },
    { "png", "cut", 0.1, 0, false },
    { "png", "cut", 0.6, 0, false },
    { "png", "cut", 0.999, 0, false },
    { "png", "flip", 0, 5, false },
    { "gif", "intact", 0, 0, true },
    { "gif", "cut", 0.1, 0, false },
    { "gif", "cut", 0.6, 0, false },
    { "gif", "cut", 0.999, 0, false },
    { "tiff", "intact", 0, 0, true },
    { "tiff", "cut", 0.1, 0, false },
    { "tiff", "cut", 0.6, 0, false },
    { "tiff", "cut", 0.999, 0, false },
    { "bmp", "intact", 0, 0, true },
    { "bmp", "cut", 0.002, 0, false },
    { "bmp", "cut", 0.1, 0, false },
    { "bmp", "cut", 0.6, 0, false },
    { "bmp", "cut", 0.999, 0, false },
    { "webp", "intact", 0, 0, true },
    { "webp", "cut", 0.1, 0, false },
    { "webp", "cut", 0.6, 0, false },
    { "webp", "cut", 0.999, 0, false },
};

// Instances appear as Formats/PhotoDamageTest.DecodesOnlyWholeFiles/<suffix from CaseName>.
INSTANTIATE_TEST_SUITE_P(Formats, PhotoDamageTest, ::testing::ValuesIn(kDamageCases), CaseName);

// The validator's scaled JPEG decode must refuse exactly what the full decode
// refuses, for the same reason.
TEST(JpegFastPath, AgreesWithFullDecodeOnDamagedFiles)
{
    // DecodeJpegStrict runs twice on each sample, once with an image and once with nullptr; both
    // calls must return the same result with the same message.
    const QByteArray photo = EncodeImage(MakeTestImage(320, 240), "jpeg", 92);
    QList<QByteArray> samples;
    // Nineteen cuts from 50 to 950 permille in steps of 50, followed by cuts of one and two bytes,
    // give 21 truncated samples.
    for (int permille = 50; permille < 1000; permille += 50)
        samples.append(Truncated(photo, permille / 1000.0));
    samples.append(photo.left(photo.size() - 1));
    samples.append(photo.left(photo.size() - 2));
    // Twenty flipped samples follow; seed % 4 picks 1, 11, 21 or 31 flipped bytes, so seed 6 flips
    // 21.
    for (quint32 seed = 1; seed <= 20; ++seed)
        samples.append(WithFlippedBytes(photo, int(seed % 4) * 10 + 1, seed, 700));
    // After the loop, refused must reach at least all 21 truncated samples plus 15 of the 20
    // flipped ones.
    int refused = 0;
    for (const QByteArray& sample : samples) {
        QImage image;
        QString fullError, fastError;
        const bool full = DecodeJpegStrict(sample, &image, fullError);
        // With nullptr for the image, DecodeJpegStrict checks the data without keeping pixels,
        // which is the validator's path.
        const bool fast = DecodeJpegStrict(sample, nullptr, fastError);
        // The sample size printed on failure identifies which cut or flip disagreed.
        EXPECT_EQ(full, fast) << sample.size();
        EXPECT_EQ(fullError, fastError) << sample.size();
        refused += full ? 0 : 1;
    }
    // Every cut is refused; a flipped byte that lands in a marker's padding may not be.
    EXPECT_GE(refused, 21 + 15);
}

// CMYK and grayscale JPEGs take colour paths other than plain RGB. Both must decode and validate,
// and a CMYK file cut to 70% must still be refused.
TEST(JpegDecode, DecodesCmykAndGrayJpegs)
{
    QImage image;
    QString error;
    const QByteArray cmyk = EncodeCmykJpeg(64, 48);
    ASSERT_FALSE(cmyk.isEmpty());
    ASSERT_TRUE(LoadImageFromData(cmyk, image, &error)) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(64, 48));
    EXPECT_TRUE(ValidatePhotoData(cmyk));
    EXPECT_FALSE(ValidatePhotoData(Truncated(cmyk, 0.7)));

    const QByteArray gray
        = EncodeImage(MakeTestImage(64, 48).convertToFormat(QImage::Format_Grayscale8), "jpeg");
    ASSERT_TRUE(LoadImageFromData(gray, image, &error)) << error.toStdString();
    const QRgb pixel = image.pixel(10, 10);
    // A gray source must come back with equal red and green, so the single channel is copied to
    // every colour rather than landing in one of them.
    EXPECT_EQ(qRed(pixel), qGreen(pixel));
    EXPECT_TRUE(ValidatePhotoData(gray));
}

// A flat fill at quality 95 must keep each channel within 6 of its source. Because red (220) and
// blue (30) differ so much, a swapped channel order fails the check, and the opaque source must
// keep alpha 255.
TEST(JpegDecode, KeepsColours)
{
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(qRgb(220, 20, 30));
    QImage image;
    ASSERT_TRUE(LoadImageFromData(EncodeImage(red, "jpeg", 95), image));
    const QRgb pixel = image.pixel(16, 16);
    EXPECT_NEAR(qRed(pixel), 220, 6);
    EXPECT_NEAR(qGreen(pixel), 20, 6);
    EXPECT_NEAR(qBlue(pixel), 30, 6);
    EXPECT_EQ(qAlpha(pixel), 255);
}

// Each test gets a fresh photos folder below the test home, removed with everything in it
// afterwards.
class PhotoFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = TestHomeFolder() + QStringLiteral("/photos");
        QDir().mkpath(m_folder);
    }
    void TearDown() override { QDir(m_folder).removeRecursively(); }
    QString m_folder;
};

// The format is taken from the bytes, not from the .jpg name: text and empty files are refused, a
// PNG is accepted, and a missing file fails validation.
TEST_F(PhotoFileTest, RecognisesTheFormatByContent)
{
    const QString textAsJpeg = m_folder + QStringLiteral("/notes.jpg");
    ASSERT_TRUE(WriteBytesToFile(textAsJpeg, "This is a text file, not a photo.\n"));
    const QString pngAsJpeg = m_folder + QStringLiteral("/really-png.jpg");
    ASSERT_TRUE(WriteBytesToFile(pngAsJpeg, MakePhotoData(QStringLiteral("png"))));
    const QString empty = m_folder + QStringLiteral("/empty.jpg");
    ASSERT_TRUE(WriteBytesToFile(empty, {}));

    QImage image;
    QString error;
    EXPECT_FALSE(LoadImageViaCodecs(textAsJpeg, image, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ValidatePhotoFile(textAsJpeg));
    EXPECT_FALSE(LoadImageViaCodecs(empty, image));
    EXPECT_FALSE(ValidatePhotoFile(empty));
    EXPECT_FALSE(ValidatePhotoFile(m_folder + QStringLiteral("/missing.jpg")));
    EXPECT_TRUE(LoadImageViaCodecs(pngAsJpeg, image));
    EXPECT_TRUE(ValidatePhotoFile(pngAsJpeg));
}

TEST(BmpExtent, RefusesAHeaderDeclaringMoreThanTheFileHolds)
{
    QByteArray bmp = MakePhotoData(QStringLiteral("bmp"), 16, 16);
    QString error;
    ASSERT_TRUE(CheckBmpExtent(bmp, error));
    // Claims 17 rows where 16 are stored.
    bmp[22] = 17;
    // Offset 22 is the low byte of the height field in the BMP info header, which begins after the
    // 14-byte file header. Setting it to 17 claims one more row than the pixel data holds.
    EXPECT_FALSE(CheckBmpExtent(bmp, error));
    // Padding of odd widths: 3 pixels of 24 bits take 12 bytes a row.
    const QByteArray narrow = EncodeImage(MakeTestImage(3, 5).convertToFormat(QImage::Format_RGB888), "bmp");
    // A 3-pixel row of 24 bits is 9 bytes padded to 12, so 5 rows need 60 bytes of pixels.
    // Dropping a single byte must already be refused, which shows the padding is counted.
    EXPECT_TRUE(CheckBmpExtent(narrow, error)) << error.toStdString();
    EXPECT_FALSE(CheckBmpExtent(narrow.left(narrow.size() - 1), error));
}

} // namespace

// A photo cut short by another program, before its check or while the check
// reads it through its mapping, fails the check; the program carries on.
TEST_F(PhotoFileTest, APhotoCutShortFailsItsCheck)
{
    // The photo must exceed four 4096-byte pages so that both the one-page cut and the half-size
    // cut fall inside it.
    const QByteArray photo = MakePhotoData("jpeg", 1600, 1200);
    ASSERT_GT(photo.size(), 4 * 4096);
    const QString path = m_folder + "/cut.jpg";
    ASSERT_TRUE(WriteBytesToFile(path, photo));
    // The file is opened read-write so that the same descriptor can be truncated, restored and
    // checked.
    const UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(fd.IsValid());
    // Writing the whole photo at offset 0 also grows the file back to its full length after a cut.
    const auto restore
        = [&] { return ::pwrite(fd.Get(), photo.constData(), size_t(photo.size()), 0) == photo.size(); };
    // The cuts are to nothing, to one page and to half the file.
    for (const qint64 keep : { qint64(0), qint64(4096), photo.size() / 2 }) {
        // Before the check.
        ASSERT_EQ(::ftruncate(fd.Get(), keep), 0);
        // CheckPhotoFile is told the full size while the file now holds only keep bytes.
        EXPECT_EQ(CheckPhotoFile(fd.Get(), photo.size()), PhotoCheck::Invalid) << keep;

        // While the check reads the mapping.
        ASSERT_TRUE(restore());
        // The mapping is made at full length while the file is whole. After the truncation below,
        // reading pages past the new end raises SIGBUS on POSIX systems, and the check must still
        // end in a refusal with a message.
        const MappedFile mapped(fd.Get(), photo.size());
        ASSERT_TRUE(mapped.IsMapped());
        ASSERT_EQ(::ftruncate(fd.Get(), keep), 0);
        QString message;
        EXPECT_FALSE(CheckJpegStrict(mapped.Bytes(), message)) << keep;
        EXPECT_FALSE(message.isEmpty()) << keep;
        // The file is restored each round, because the next cut and the final Valid check start
        // from the whole file.
        ASSERT_TRUE(restore());
    }
    // Checks go on as before.
    EXPECT_EQ(CheckPhotoFile(fd.Get(), photo.size()), PhotoCheck::Valid);
}
