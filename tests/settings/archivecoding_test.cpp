// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/archivecoding.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// Lays out each UTF-16 code unit low byte first, then high byte, giving the character payload the
// encoder is expected to emit; 'x' (0x78) gives 78 00.
QByteArray Utf16(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

TEST(ArchiveCoding, EncodesStringListsByteForByte)
{
    // String lengths on either side of the points where the expected length field changes form, so
    // each boundary is checked from both sides.
    const QString s254(254, u'x');
    const QString s255(255, u'y');
    const QString s65533(0xFFFD, u'z');
    const QString s65534(0xFFFE, u'w');
    const struct
    {
        QStringList list;
        QByteArray bytes;
    } cases[] = {
        { {}, Hex("0000") },
        { { QStringLiteral("ab") },
            Hex("0100"
                "fffeff02"
                "61006200") },
        { { QString(), QStringLiteral("é€") },
            Hex("0200"
                "fffeff00"
                "fffeff02"
                "e900ac20") },
        { { s254 },
            Hex("0100"
                "fffefffe")
                + Utf16(s254) },
        { { s255 },
            Hex("0100"
                "fffeffff"
                "ff00")
                + Utf16(s255) },
        { { s65533 },
            Hex("0100"
                "fffeffff"
                "fdff")
                + Utf16(s65533) },
        { { s65534 },
            Hex("0100"
                "fffeffff"
                "ffff"
                "feff0000")
                + Utf16(s65534) },
    };
    for (const auto& c : cases) {
        // Comparing the first 40 hex digits first gives a short, readable failure for a header
        // mismatch before the full comparison of strings tens of thousands of characters long.
        EXPECT_EQ(EncodeStringList(c.list).toHex().left(40), c.bytes.toHex().left(40));
        EXPECT_EQ(EncodeStringList(c.list), c.bytes);
        // Each case must also decode back to the same list, so the encoder and decoder agree on
        // every form.
        EXPECT_EQ(DecodeStringList(c.bytes), c.list);
    }
}

TEST(ArchiveCoding, CountsOf0xFFFFAndMoreTakeTheLongForm)
{
    // A list of 0xFFFE entries keeps the two-byte count; at 0xFFFF the count moves to the six-byte
    // form checked below, and decoding it still restores every entry.
    const QStringList below(0xFFFE, QStringLiteral("a"));
    EXPECT_EQ(EncodeStringList(below).left(2), Hex("feff"));
    const QStringList at(0xFFFF, QStringLiteral("a"));
    const QByteArray bytes = EncodeStringList(at);
    EXPECT_EQ(bytes.left(6), Hex("ffffffff0000"));
    EXPECT_EQ(DecodeStringList(bytes), at);
}

TEST(ArchiveCoding, RefusesShortAndMalformedInput)
{
    const char* cases[] = {
        "", "01",
        "0100", // one string announced, none there
        "0100fffeff02610062", // last character cut
        "0100fffeff026100", // one of two characters
        "0100fefeff00", // not the 0xFF lead byte
        "0100ffffff00", // not the UTF-16 marker
        "0200fffeff00", // second string missing
        "0100fffefffffeff00", // the marker twice
        "0100fffeffffffffffffffff", // 64-bit length
        "0100fffeffffffff10000000", // 32-bit length beyond the end
        "01000261 62", // a single-byte string
        "0100fffeff0161 0000", // a byte left over
        "ffffffffffff", // a huge count with nothing after it
        "0100fffe", // cut inside the marker
    };
    // The spaces in a few cases only split fields for reading and are removed before decoding;
    // every case must give nullopt rather than a partial list.
    for (const char* hex : cases)
        EXPECT_EQ(DecodeStringList(QByteArray::fromHex(QByteArray(hex).replace(' ', ""))), std::nullopt)
            << hex;
}

TEST(ArchiveCoding, AcceptsLongerLengthFormsThanNeeded)
{
    // The decoder accepts a wider length or count form than the value needs, so input that uses
    // the long form for small numbers still decodes.
    EXPECT_EQ(DecodeStringList(Hex("0100fffeffff0200"
                                   "61006200")),
        QStringList { QStringLiteral("ab") });
    EXPECT_EQ(DecodeStringList(Hex("ffff01000000"
                                   "fffeff01"
                                   "6100")),
        QStringList { QStringLiteral("a") });
}

TEST(ArchiveDecoder, AFailedReadKeepsThePosition)
{
    // Five bytes: ReadUInt32 takes four and returns 5, leaving one byte; the string read, the
    // second integer read and Skip(2) all fail, and Skip(1) then reaching the end shows that none
    // of those failures moved the position.
    const QByteArray data = Hex("0500000007");
    ArchiveDecoder reader(data);
    EXPECT_EQ(reader.ReadUInt32(), 5u);
    EXPECT_EQ(reader.ReadString(), std::nullopt);
    EXPECT_EQ(reader.ReadUInt32(), std::nullopt);
    EXPECT_FALSE(reader.Skip(2));
    EXPECT_TRUE(reader.Skip(1));
    EXPECT_TRUE(reader.AtEnd());
}

} // namespace
