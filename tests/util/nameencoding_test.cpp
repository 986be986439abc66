// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/nameencoding.h"

#include "fixtures/rawzip.h"
#include "fixtures/testenvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <iconv.h>
#include <zip.h>

#include <algorithm>
#include <iostream>
#include <vector>

namespace {

// The bytes of text in a code page, as an archiver on Windows writes them.
QByteArray Encode(const QString& text, const char* codePage)
{
    const QByteArray utf8 = text.toUtf8();
    // iconv_open takes the target first, so this converter turns UTF-8 into the code page; it
    // returns (iconv_t)-1 when iconv does not know the name.
    iconv_t cd = iconv_open(codePage, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv cannot write " << codePage;
        return QByteArray();
    }
    // Four output bytes per input byte plus 16 leaves room for one iconv call to convert the whole
    // name; running out of room would also return -1 and be reported below.
    QByteArray out(utf8.size() * 4 + 16, '\0');
    // iconv takes non-const input pointers but only reads through them.
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* outPos = out.data();
    size_t outLeft = size_t(out.size());
    // iconv advances in and outPos and lowers both counts as it converts.
    const size_t result = iconv(cd, &in, &inLeft, &outPos, &outLeft);
    iconv_close(cd);
    // -1 means some character could not be written in the code page; ADD_FAILURE marks the test
    // failed and the empty result goes back to the caller.
    if (result == size_t(-1)) {
        ADD_FAILURE() << text.toStdString() << " is not in " << codePage;
        return QByteArray();
    }
    // outPos points just past the last byte written, so this keeps exactly the converted bytes.
    out.truncate(outPos - out.data());
    return out;
}

// The names as libzip reads them without conversion from an archive written
// on Windows: NTFS host, no UTF-8 flag.
QList<QByteArray> RawNamesThroughZip(const QList<QByteArray>& names)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("names.zip"));
    RawZip zip;
    for (const QByteArray& name : names) {
        RawZipEntry entry;
        entry.name = name;
        // Names ending in '/' are folders and get no data; every other entry gets a small body.
        entry.data = name.endsWith('/') ? QByteArray() : QByteArray("photo");
        entry.flags = 0;
        entry.host = 10;
        zip.Add(entry);
    }
    QList<QByteArray> read;
    // If writing or opening fails the list comes back short, and the caller's comparison with the
    // written names catches that.
    if (!zip.Write(path, false))
        return read;
    int error = 0;
    zip_t* archive = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return read;
    // ZIP_FL_ENC_RAW asks libzip for the stored bytes without conversion, so the names come back
    // as they were written.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        read.append(QByteArray(zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW)));
    zip_close(archive);
    return read;
}

// One row of kCases: SCOPED_TRACE shows the label, the names are written in codePage, and detected
// differs from the code page where detection keeps CP437.
struct Case
{
    const char* label;
    const char* codePage; // the iconv name the names are written in
    std::vector<const char*> names;
    const char* detected; // what detection answers
};

// Real names of photo archives as people write them: a folder name and
// photos named by the camera (mostly ASCII, the hard case), and single short
// names. Where detection keeps CP437 the row says why.
const Case kCases[] = {
    // Japanese, Shift-JIS as Windows writes it.
    { "ja corpus names", "CP932", { "表だよ/", "表だよ/一覧表.txt", "表だよ/漢字.txt" }, "CP932" },
    { "ja photo set", "CP932",
        { "北海道旅行/", "北海道旅行/IMG_0001.jpg", "北海道旅行/IMG_0002.jpg", "北海道旅行/IMG_0003.jpg",
            "北海道旅行/IMG_0004.jpg", "北海道旅行/IMG_0005.jpg" },
        "CP932" },
    { "ja katakana folder", "CP932",
        { "ハワイ旅行/ビーチ.jpg", "ハワイ旅行/夕日.jpg", "ハワイ旅行/ホテルの部屋.jpg" }, "CP932" },
    { "ja nested folders", "CP932",
        { "家族写真/2019年 夏休み/DSC01234.JPG", "家族写真/2019年 夏休み/DSC01235.JPG",
            "家族写真/お正月/DSC00001.JPG" },
        "CP932" },
    { "ja kana", "CP932", { "おばあちゃんの誕生日/ケーキ.jpg", "おばあちゃんの誕生日/みんなで.jpg" },
        "CP932" },
    { "ja brackets and full-width digits", "CP932",
        { "【京都】紅葉狩り（２０１８）/IMG_2345.JPG", "【京都】紅葉狩り（２０１８）/IMG_2346.JPG" },
        "CP932" },
    { "ja one short name", "CP932", { "写真.jpg" }, "CP932" },
    // Two bytes: CP866 reads them as the Cyrillic "\u041D\u045E" as plausibly.
    { "ja one kanji", "CP932", { "桜.jpg" }, "CP437" },

    // Simplified Chinese, GBK (CP936).
    { "zh-cn photo set", "GBK",
        { "北京旅游/IMG_0001.jpg", "北京旅游/IMG_0002.jpg", "北京旅游/IMG_0003.jpg",
            "北京旅游/IMG_0004.jpg" },
        "GBK" },
    { "zh-cn nested folders", "GBK",
        { "我的照片/2019年春节/DSC_0001.JPG", "我的照片/2019年春节/DSC_0002.JPG",
            "我的照片/国庆节/DSC_0100.JPG" },
        "GBK" },
    { "zh-cn names", "GBK", { "家庭聚会/生日快乐.jpg", "家庭聚会/全家福.jpg", "家庭聚会/小明和奶奶.jpg" },
        "GBK" },
    { "zh-cn one short name", "GBK", { "照片.jpg" }, "GBK" },
    // Both characters lie in rows GBK and Big5 both hold common characters in.
    { "zh-cn the Great Wall", "GBK", { "长城.jpg" }, "CP437" },

    // Traditional Chinese, Big5 (CP950).
    { "zh-tw photo set", "CP950",
        { "台北旅遊照片/IMG_0001.jpg", "台北旅遊照片/IMG_0002.jpg", "台北旅遊照片/IMG_0003.jpg" }, "BIG5" },
    { "zh-tw names", "CP950", { "臺灣風景/日月潭.jpg", "臺灣風景/阿里山日出.jpg", "臺灣風景/太魯閣.jpg" },
        "BIG5" },
    { "zh-tw one short name", "CP950", { "照片.jpg" }, "BIG5" },

    // Korean, CP949 (a superset of EUC-KR).
    { "ko photo set", "CP949",
        { "제주도 여행 사진/IMG_0001.jpg", "제주도 여행 사진/IMG_0002.jpg", "제주도 여행 사진/IMG_0003.jpg" },
        "CP949" },
    { "ko nested folders", "CP949", { "가족사진/할머니 생신/DSC_0001.JPG", "가족사진/돌잔치/DSC_0002.JPG" },
        "CP949" },
    { "ko syllable only CP949 has", "CP949", { "똠방각하/포스터.jpg" }, "CP949" },
    { "ko one short name", "CP949", { "사진.jpg" }, "CP949" },

    // Russian, Windows-1251 and the DOS code page 866 that ZIP tools on Windows write.
    { "ru 1251 photo set", "CP1251",
        { "Фотографии с моря/IMG_0001.jpg", "Фотографии с моря/IMG_0002.jpg",
            "Фотографии с моря/IMG_0003.jpg" },
        "CP1251" },
    { "ru 1251 names", "CP1251", { "Отпуск 2019/Пляж.jpg", "Отпуск 2019/Закат над морем.jpg" }, "CP1251" },
    { "ru 1251 one short name", "CP1251", { "Лето.jpg" }, "CP1251" },
    { "ru 866 photo set", "CP866",
        { "Фотографии с моря/IMG_0001.jpg", "Фотографии с моря/IMG_0002.jpg",
            "Фотографии с моря/IMG_0003.jpg" },
        "CP866" },
    { "ru 866 names", "CP866", { "Отпуск 2019/Пляж.jpg", "Отпуск 2019/Закат над морем.jpg" }, "CP866" },
    { "ru 866 one short name", "CP866", { "Лето.jpg" }, "CP866" },

    // Western European, Windows-1252 and CP437.
    { "fr 1252", "CP1252",
        { "Vacances été 2019/Plage à Nice.jpg", "Vacances été 2019/Crêpes.jpg",
            "Vacances été 2019/IMG_0001.jpg" },
        "CP1252" },
    { "de 1252", "CP1252",
        { "Grüße aus München/Oktoberfest.jpg", "Grüße aus München/Schloß Nymphenburg.jpg" }, "CP1252" },
    { "es 1252", "CP1252", { "Señor García/Año nuevo.jpg" }, "CP1252" },
    { "fr 1252 one short name", "CP1252", { "Café.jpg" }, "CP1252" },
    { "fr 437", "CP437",
        { "Vacances été 2019/Plage à Nice.jpg", "Vacances été 2019/Crêpes.jpg",
            "Vacances été 2019/IMG_0001.jpg" },
        "CP437" },
    { "de 437", "CP437", { "Grüße aus München/Oktoberfest.jpg", "Grüße aus München/Schloß Nymphenburg.jpg" },
        "CP437" },
    { "de 437 one short name", "CP437", { "Ärger.jpg" }, "CP437" },

    // Greek, Windows-1253: uchardet knows it, the short-sample candidates do not.
    { "el 1253", "CP1253", { "Διακοπές στην Κρήτη/IMG_0001.jpg", "Διακοπές στην Κρήτη/Παραλία.jpg" },
        "CP1253" },

    // RAR 4 writes '\\' between components, and the second byte of 表 is 0x5C.
    { "ja RAR 4 paths", "CP932",
        { "表だよ\\北海道\\IMG_0001.jpg", "表だよ\\北海道\\IMG_0002.jpg", "表だよ\\IMG_0003.jpg" }, "CP932" },
    { "zh-cn RAR 4 paths", "GBK",
        { "照片\\IMG_0001.jpg", "照片\\IMG_0002.jpg", "照片\\IMG_0003.jpg", "照片\\IMG_0004.jpg",
            "照片\\IMG_0005.jpg", "照片\\IMG_0006.jpg", "照片\\IMG_0007.jpg", "照片\\IMG_0008.jpg" },
        "GBK" },
    { "ru 866 RAR 4 paths", "CP866",
        { "Лес\\IMG_0001.jpg", "Лес\\IMG_0002.jpg", "Лес\\IMG_0003.jpg", "Лес\\IMG_0004.jpg",
            "Лес\\IMG_0005.jpg", "Лес\\IMG_0006.jpg", "Лес\\IMG_0007.jpg", "Лес\\IMG_0008.jpg" },
        "CP866" },

    // UTF-8 from zippers that leave the flag off, and plain ASCII.
    { "utf-8 without the flag", "UTF-8", { "北海道旅行/IMG_0001.jpg", "Фото/пляж.jpg", "Café.jpg" },
        "UTF-8" },
    { "utf-8 one short name", "UTF-8", { "写真.jpg" }, "UTF-8" },
    { "ascii", "UTF-8", { "Holiday 2019/", "Holiday 2019/IMG_0001.jpg" }, "CP437" },
};

// The encoding each row is written in, as the program names it.
QString WrittenIn(const Case& c)
{
    const QString codePage = QString::fromLatin1(c.codePage);
    // iconv calls Big5 CP950 while the program calls it BIG5; the other rows use their iconv name
    // unchanged.
    return codePage == QLatin1String("CP950") ? QStringLiteral("BIG5") : codePage;
}

QList<QByteArray> Written(const Case& c)
{
    // A name iconv cannot write becomes empty, after Encode has recorded a failure.
    QList<QByteArray> written;
    for (const char* name : c.names)
        written.append(Encode(QString::fromUtf8(name), c.codePage));
    return written;
}

// Also prints the detection rate: how many rows come out in the code page
// they were written in.
TEST(NameEncoding, DetectsTheCodePageOfRealNames)
{
    int right = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        // The names go through a real archive and back, so detection sees the same bytes an
        // archiver on Windows would have stored.
        const QList<QByteArray> raw = RawNamesThroughZip(Written(c));
        // Equal lists prove libzip handed the bytes over unchanged, so a wrong answer below lies
        // in detection alone.
        ASSERT_EQ(raw, Written(c));

        const NameEncodingChoice choice = DetectNameEncoding(raw);
        EXPECT_EQ(choice.encoding.toStdString(), c.detected);
        // A row counts as right when detection names the writing encoding, or when the names are
        // all ASCII and read the same in any code page, as in the ascii row, written as UTF-8 and
        // answered CP437; any other answer must be marked Fallback, as for "ja one kanji".
        if (choice.encoding != WrittenIn(c) && choice.source != NameEncodingSource::Ascii) {
            // A wrong code page is never presented as detected.
            EXPECT_EQ(choice.source, NameEncodingSource::Fallback);
            std::cout << "  kept " << choice.encoding.toStdString() << " for " << c.label << "\n";
            continue;
        }
        ++right;
        // Rows counted as right must decode every stored name back to its original UTF-8 text.
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(DecodeName(raw[i], choice.encoding).toStdString(), c.names[i]);
    }
    // The rate is printed, not asserted; the detected column of each row is what the test
    // enforces.
    std::cout << "Detected right: " << right << " of " << std::size(kCases) << "\n";
}

TEST(NameEncoding, ReadsTheCorpusArchiveInCp932)
{
    SKIP_WITHOUT_CORPUS("the CP932 names of test_read_format_zip_filename_cp932.zip");
    const QString path = CorpusFolder() + QStringLiteral("/zip/test_read_format_zip_filename_cp932.zip");
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr) << error;
    QList<QByteArray> raw;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        raw.append(QByteArray(zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW)));
    zip_close(archive);
    // The second byte of 表 is 0x5C, the byte of '\\'.
    ASSERT_EQ(raw.size(), 2);
    EXPECT_TRUE(raw[0].startsWith("\x95\x5C"));

    const NameEncodingChoice choice = DetectNameEncoding(raw);
    EXPECT_EQ(choice.encoding.toStdString(), "CP932");
    // Source Detected, not Fallback: the corpus names are taken as CP932 with confidence, 0x5C
    // trail byte and all.
    EXPECT_EQ(choice.source, NameEncodingSource::Detected);
    EXPECT_EQ(DecodeName(raw[0], choice.encoding).toStdString(), "表だよ/一覧表.txt");
    EXPECT_EQ(DecodeName(raw[1], choice.encoding).toStdString(), "表だよ/漢字.txt");
}

// Names that are no text in any code page, or in two at once.
TEST(NameEncoding, KeepsCp437ForNamesWithoutAConvincingReading)
{
    QList<QByteArray> noise;
    quint32 seed = 18;
    for (int i = 0; i < 40; ++i) {
        QByteArray name;
        for (int j = 0; j < 12; ++j) {
            seed = seed * 1103515245 + 12345;
            // A fixed-seed linear congruential generator with the constants of the classic C rand
            // gives the same noise on every run; char() keeps the low 8 bits and the OR sets the
            // top one, so each name is twelve bytes of 0x80 or above, then ".jpg".
            name.append(char(0x80 | (seed >> 16)));
        }
        noise.append(name + ".jpg");
    }
    // Two CP932 names and one UTF-8 name: each part reads correctly in its own encoding, but no
    // single encoding reads all three.
    QList<QByteArray> mixed
        = Written({ "", "CP932", { "北海道旅行/IMG_0001.jpg", "北海道旅行/IMG_0002.jpg" }, "" });
    mixed.append(QStringLiteral("Фотографии/IMG_0003.jpg").toUtf8());
    const struct
    {
        const char* label;
        QList<QByteArray> names;
        NameEncodingSource source;
    } cases[] = {
        { "no names", {}, NameEncodingSource::Ascii },
        { "ASCII only", { "Holiday/", "Holiday/IMG_0001.jpg" }, NameEncodingSource::Ascii },
        { "random bytes", noise, NameEncodingSource::Fallback },
        { "UTF-8 and CP932 names together", mixed, NameEncodingSource::Fallback },
    };
    // Every case keeps CP437; only the empty list and the plain-ASCII names report Ascii, and the
    // other two report Fallback.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const NameEncodingChoice choice = DetectNameEncoding(c.names);
        EXPECT_EQ(choice.encoding.toStdString(), "CP437");
        EXPECT_EQ(choice.source, c.source);
    }
}

// Invalid UTF-8 is never taken for UTF-8, whatever code page reads it.
TEST(NameEncoding, InvalidUtf8IsNotUtf8)
{
    const struct
    {
        const char* label;
        QByteArray name;
    } cases[] = {
        { "an overlong slash", "a\xC0\xAF..\xC0\xAFphoto.jpg" },
        { "an overlong dot", "\xC0\xAE\xC0\xAE/photo.jpg" },
        { "a surrogate pair", "\xED\xA0\x80\xED\xB0\x80.jpg" },
        { "a code point beyond U+10FFFF", "\xF4\x90\x80\x80.jpg" },
        { "a sequence cut off", "photo\xE3\x81.jpg" },
    };
    // The chosen encoding must not be UTF-8, and decoding must keep the counts of '/' and '.'; the
    // overlong slash name has no '/' and three dots, so its decoded text must have no '/' and
    // exactly three dots.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const NameEncodingChoice choice = DetectNameEncoding({ c.name });
        EXPECT_NE(choice.source, NameEncodingSource::Utf8);
        EXPECT_NE(choice.encoding.toStdString(), "UTF-8");
        const QString text = DecodeName(c.name, choice.encoding);
        EXPECT_EQ(text.count(QLatin1Char('/')), c.name.count('/'));
        EXPECT_EQ(text.count(QLatin1Char('.')), c.name.count('.'));
    }
}

TEST(NameEncoding, DecodesBadBytesAsReplacementCharacters)
{
    // Thousands of CP932 bytes, more than one conversion chunk, so decoding must join the results
    // of several chunks into one name.
    const QString longName = QString(3000, QChar(0x8868)) + QStringLiteral(".jpg");
    const struct
    {
        const char* label;
        QByteArray raw;
        const char* encoding;
        QString text;
    } cases[] = {
        { "empty", "", "CP932", QString() },
        { "0x5C as the second byte of a character", "\x95\x5C/a", "CP932", QStringLiteral("表/a") },
        { "a character cut off by the end", "ab\x82", "CP932", QStringLiteral("ab\uFFFD") },
        { "a lead byte before a separator", "\x82/x", "CP932", QStringLiteral("\uFFFD/x") },
        // glibc takes this in whole before it reports it invalid.
        { "an unassigned CP949 code at the end", "x\xA2\xE8", "CP949", QStringLiteral("x\uFFFD") },
        { "a byte Windows-1252 leaves undefined", "\x81x", "CP1252", QStringLiteral("\uFFFDx") },
        { "an overlong slash",
            "a\xC0\xAF"
            "b",
            "UTF-8", QStringLiteral("a\uFFFD\uFFFDb") },
        { "the euro sign of CP936", "\x80", "GBK", QStringLiteral("€") },
        { "Big5", "\xA4\xA4\xA4\xE5", "BIG5", QStringLiteral("中文") },
        { "a CP949 syllable under EUC-KR", "\x8C\x63", "EUC-KR", QStringLiteral("똠") },
        { "an encoding not offered reads as CP437", "\x82", "UTF-16", QStringLiteral("é") },
        { "a NUL byte is kept", QByteArray("a\0b", 3), "CP437", QString::fromUtf16(u"a\0b", 3) },
        { "a name longer than a conversion chunk", Encode(longName, "CP932"), "CP932", longName },
    };
    // For example the lead byte 0x82 before '/' becomes one U+FFFD and the '/' survives; the two
    // CP949 bytes at the end become a single U+FFFD; the overlong C0 AF gives two U+FFFD, one per
    // byte; UTF-16, which is not offered, reads as CP437; the NUL case passes an explicit length
    // of 3 so the array keeps the byte after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DecodeName(c.raw, QString::fromLatin1(c.encoding)).toStdString(), c.text.toStdString());
    }
}

// A byte above 0x7F never turns into an ASCII character, so decoding cannot
// give a name a separator, a dot or a NUL it did not have.
TEST(NameEncoding, HighBytesNeverDecodeToAscii)
{
    for (const NameEncodingOption& option : NameEncodingOptions()) {
        SCOPED_TRACE(option.name.toStdString());
        int failures = 0;
        // Each lead byte from 0x80 is paired with every trail byte from 0 to 0xFF; an ASCII
        // character in the result passes only if it is the trail byte left over as itself, and
        // each encoding stops after three failures to keep the output short.
        for (int lead = 0x80; lead <= 0xFF && failures < 3; ++lead) {
            for (int trail = 0; trail <= 0xFF && failures < 3; ++trail) {
                const char bytes[] = { char(lead), char(trail) };
                const QString text = DecodeName(QByteArrayView(bytes, 2), option.name);
                for (const QChar c : text) {
                    if (c.unicode() < 0x80 && c.unicode() != trail) {
                        ADD_FAILURE() << std::hex << lead << " " << trail << " gives " << int(c.unicode());
                        ++failures;
                    }
                }
            }
        }
    }
}

// Random bytes in every offered encoding: each byte gives at most one
// character, and only ASCII bytes give ASCII characters.
TEST(NameEncoding, DecodesRandomBytesWithinBounds)
{
    quint32 seed = 2024;
    // The same generator as the noise above, seeded with 2024, so the 2000 names per encoding
    // repeat on every run.
    const auto next = [&seed]() {
        seed = seed * 1103515245 + 12345;
        return seed >> 16;
    };
    for (const NameEncodingOption& option : NameEncodingOptions()) {
        SCOPED_TRACE(option.name.toStdString());
        for (int i = 0; i < 2000; ++i) {
            QByteArray raw;
            // Names are 0 to 23 bytes long; next() % 4 is nonzero three times in four, giving a
            // byte of 0x80 or above, and otherwise an ASCII byte from 0 to 0x7F.
            const int length = int(next() % 24);
            for (int j = 0; j < length; ++j)
                raw.append(char(next() % 4 ? 0x80 | next() : next() % 0x80));
            const QString text = DecodeName(raw, option.name);
            const auto asciiIn
                = std::count_if(raw.begin(), raw.end(), [](char c) { return uchar(c) < 0x80; });
            const auto asciiOut
                = std::count_if(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
            // The text may hold no more UTF-16 units than the name has bytes, and no more ASCII
            // characters than the name has ASCII bytes; ASSERT stops at the first name that breaks
            // this and prints it in hex.
            ASSERT_LE(text.size(), raw.size()) << raw.toHex().toStdString();
            ASSERT_LE(asciiOut, asciiIn) << raw.toHex().toStdString();
        }
    }
}

TEST(NameEncoding, OffersEncodingsThatReadNames)
{
    QStringList names;
    for (const NameEncodingOption& option : NameEncodingOptions()) {
        SCOPED_TRACE(option.name.toStdString());
        names << option.name;
        // Every offered name is its own canonical form, has a description, and leaves an ASCII
        // path unchanged.
        EXPECT_EQ(CanonicalNameEncoding(option.name), option.name);
        EXPECT_FALSE(option.description.isEmpty());
        EXPECT_EQ(DecodeName("Album/IMG_0001.jpg", option.name), QStringLiteral("Album/IMG_0001.jpg"));
        // A converter that did not open would give only U+FFFD.
        QByteArray high("\xC3\xA9");
        // C3 A9 is a valid UTF-8 pair; every other encoding also gets each byte from 0x80 to 0xFF,
        // which UTF-8 would reject, and the result must hold at least one non-ASCII character
        // other than U+FFFD.
        for (int byte = 0x80; byte <= 0xFF && option.name != QLatin1String("UTF-8"); ++byte)
            high.append(char(byte));
        const QString text = DecodeName(high, option.name);
        EXPECT_TRUE(std::any_of(text.begin(), text.end(),
            [](QChar c) { return c.unicode() > 0x7F && c != QChar::ReplacementCharacter; }));
    }
    // removeDuplicates returns how many entries it dropped, so 0 means every option name is
    // distinct.
    EXPECT_EQ(names.removeDuplicates(), 0);
    // All ten of these names must be among the options.
    for (const char* issueName :
        { "CP932", "GBK", "BIG5", "EUC-KR", "CP1251", "CP866", "CP437", "UTF-8", "CP1252", "CP949" })
        EXPECT_TRUE(names.contains(QString::fromLatin1(issueName))) << issueName;
}

TEST(NameEncoding, ValidatesTheSetting)
{
    const struct
    {
        const char* given;
        const char* canonical;
    } cases[] = {
        { "", "" },
        { "CP932", "CP932" },
        { " shift_jis ", "CP932" },
        { "SJIS", "CP932" },
        { "windows-31j", "CP932" },
        { "cp936", "GBK" },
        { "GB2312", "GBK" },
        { "gb18030", "GB18030" },
        { "big5", "BIG5" },
        { "CP950", "BIG5" },
        { "euc-kr", "EUC-KR" },
        { "UHC", "CP949" },
        { "windows-1251", "CP1251" },
        { "IBM866", "CP866" },
        { "ibm437", "CP437" },
        { "utf8", "UTF-8" },
        // Not offered: encodings that are not ASCII-compatible, or unknown.
        { "UTF-16", "" },
        { "UTF-7", "" },
        { "ISO-2022-JP", "" },
        { "EBCDIC-US", "" },
        { "CP932; rm -rf", "" },
        { "automatic", "" },
    };
    // Names are trimmed and matched regardless of case through aliases: " shift_jis " and
    // "windows-31j" become CP932, "UHC" becomes CP949, while encodings that are not
    // ASCII-compatible and unknown names give an empty result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const QString given = QString::fromLatin1(c.given);
        EXPECT_EQ(CanonicalNameEncoding(given).toStdString(), c.canonical);
        // A setting is valid when it is empty, which means automatic, or when it has a canonical
        // name: "SJIS" passes, while "UTF-16" and "automatic" do not.
        EXPECT_EQ(IsValidNameEncodingSetting(given), given.isEmpty() || *c.canonical);
    }
}

TEST(NameEncoding, TheSettingOverridesDetection)
{
    const QList<QByteArray> korean = Written({ "", "CP949", { "똠방각하/포스터.jpg" }, "" });
    // With no setting the encoding is detected, and this CP949 name is recognised with source
    // Detected.
    const NameEncodingChoice automatic = ChooseNameEncoding(korean, QString());
    EXPECT_EQ(automatic.source, NameEncodingSource::Detected);

    // The lower-case setting comes back in its canonical form, and EUC-KR still decodes this name
    // to the original text.
    const NameEncodingChoice chosen = ChooseNameEncoding(korean, QStringLiteral("euc-kr"));
    EXPECT_EQ(chosen.encoding.toStdString(), "EUC-KR");
    EXPECT_EQ(chosen.source, NameEncodingSource::Setting);
    EXPECT_EQ(DecodeName(korean[0], chosen.encoding).toStdString(), "똠방각하/포스터.jpg");

    // A wrong choice is the user's to make: the names read as CP437 says.
    const NameEncodingChoice western = ChooseNameEncoding(korean, QStringLiteral("CP437"));
    EXPECT_EQ(western.encoding.toStdString(), "CP437");
    EXPECT_EQ(western.source, NameEncodingSource::Setting);

    // A value no longer offered falls back to detection.
    const NameEncodingChoice unknown = ChooseNameEncoding(korean, QStringLiteral("KLINGON"));
    // An unrecognised setting is ignored, so the encoding and source equal those of the empty
    // setting.
    EXPECT_EQ(unknown.encoding, automatic.encoding);
    EXPECT_EQ(unknown.source, automatic.source);
}

} // namespace
