// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/textfile.h"

#include "fixtures/filebytes.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace {

// Each test gets its own temporary folder. PathOf names a file inside it.
class TextFileReadTest : public ::testing::Test
{
protected:
    QString PathOf(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_folder;
};

// Every buffer size gives the same result; tiny ones make lines cross refills.
const int kBufferSizes[] = { 0, 1, 2, 3 };

// options go to Open, and lines are the whole lines ReadLine returns, in order.
struct ReadLinesCase
{
    const char* name;
    QByteArray bytes;
    int options;
    int encoding; // after open
    QStringList lines;
};

TEST_F(TextFileReadTest, ReadLineDecodesEachEncoding)
{
    // Detection looks only at the first bytes. FF FE means UTF-16LE, FE FF means UTF-16BE, and EF
    // BB BF means UTF-8. Anything else, including FF 41 or the partial EF BB, is ANSI read from
    // offset 0. A CR just before LF is dropped, while other CRs stay in the line. A final LF adds
    // no empty line, and "\n\r\n\n" gives three empty ones. An explicit encoding skips only its
    // own mark, and kTextFileNoBomCheck keeps it as U+FEFF.
    const ReadLinesCase cases[] = {
        { "detect utf-16le", QByteArray::fromHex("FFFE 6100 0D00 0A00 6200"), kTextEncodingDetect,
            kTextEncodingUtf16LE, { u"a"_qs, u"b"_qs } },
        { "detect utf-16be", QByteArray::fromHex("FEFF 0061 000A"), kTextEncodingDetect, kTextEncodingUtf16BE,
            { u"a"_qs } },
        { "detect utf-8", "\xEF\xBB\xBFx\xC3\xA9\r\ny", kTextEncodingDetect, kTextEncodingUtf8,
            { u"x\u00E9"_qs, u"y"_qs } },
        { "FF 41 is ansi from offset 0", "\xFF\x41", kTextEncodingDetect, kTextEncodingAnsi,
            { u"\u00FFA"_qs } },
        { "partial utf-8 mark is ansi",
            "\xEF\xBB"
            "A",
            kTextEncodingDetect, kTextEncodingAnsi, { u"\u00EF\u00BBA"_qs } },
        { "one byte is ansi", "Z", kTextEncodingDetect, kTextEncodingAnsi, { u"Z"_qs } },
        { "mark alone gives no line", "\xEF\xBB\xBF", kTextEncodingDetect, kTextEncodingUtf8, {} },
        { "ansi euro in windows-1252", "\x80 \xE9", kTextEncodingDetect, kTextEncodingAnsi,
            { u"\u20AC \u00E9"_qs } },
        { "byte windows-1252 lacks", "a\x81", kTextEncodingAnsi, kTextEncodingAnsi, { u"a\uFFFD"_qs } },
        { "last line without line feed", "a\nb", kTextEncodingAnsi, kTextEncodingAnsi, { u"a"_qs, u"b"_qs } },
        { "final line feed ends the last line", "a\n", kTextEncodingAnsi, kTextEncodingAnsi, { u"a"_qs } },
        { "empty lines", "\n\r\n\n", kTextEncodingAnsi, kTextEncodingAnsi,
            { QString(), QString(), QString() } },
        { "carriage return inside a line stays", "a\rb\r\nc\r", kTextEncodingUtf8, kTextEncodingUtf8,
            { u"a\rb"_qs, u"c\r"_qs } },
        { "ansi reads a utf-8 mark as text",
            "\xEF\xBB\xBF"
            "a",
            kTextEncodingAnsi, kTextEncodingAnsi,
            { u"\u00EF\u00BB\u00BF"
              "a"_qs } },
        { "explicit utf-8 skips its mark",
            "\xEF\xBB\xBF"
            "a",
            kTextEncodingUtf8, kTextEncodingUtf8, { u"a"_qs } },
        { "explicit utf-8 without mark", "a\xE2\x82\xAC", kTextEncodingUtf8, kTextEncodingUtf8,
            { u"a\u20AC"_qs } },
        { "0x200 keeps the utf-8 mark",
            "\xEF\xBB\xBF"
            "a",
            kTextEncodingUtf8 | kTextFileNoBomCheck, kTextEncodingUtf8,
            { u"\uFEFF"
              "a"_qs } },
        { "explicit utf-16le skips its mark", QByteArray::fromHex("FFFE 6100"), kTextEncodingUtf16LE,
            kTextEncodingUtf16LE, { u"a"_qs } },
        { "0x200 keeps the utf-16le mark", QByteArray::fromHex("FFFE 6100"),
            kTextEncodingUtf16LE | kTextFileNoBomCheck, kTextEncodingUtf16LE,
            { u"\uFEFF"
              "a"_qs } },
        { "explicit utf-16be without mark", QByteArray::fromHex("0061 000D 000A 0062"), kTextEncodingUtf16BE,
            kTextEncodingUtf16BE, { u"a"_qs, u"b"_qs } },
        { "explicit utf-16be does not skip a little-endian mark", QByteArray::fromHex("FFFE 0061"),
            kTextEncodingUtf16BE, kTextEncodingUtf16BE, { u"\uFFFE\u0061"_qs } },
        { "utf-16 pair passes through", QByteArray::fromHex("FFFE 3DD8 00DE"), kTextEncodingDetect,
            kTextEncodingUtf16LE, { QString::fromUtf16(u"\xD83D\xDE00") } },
        { "utf-16 odd last byte", QByteArray::fromHex("FFFE 6100 62"), kTextEncodingDetect,
            kTextEncodingUtf16LE, { u"a\uFFFD"_qs } },
        { "utf-8 four bytes become a pair", "\xF0\x90\x80\x80", kTextEncodingUtf8, kTextEncodingUtf8,
            { QString::fromUtf16(u"\xD800\xDC00") } },
        { "utf-8 above U+10FFFF is clamped", "\xF7\xBF\xBF\xBF", kTextEncodingUtf8, kTextEncodingUtf8,
            { QString::fromUtf16(u"\xDBFF\xDFFF") } },
        { "utf-8 lead byte above F7",
            "\xF8"
            "a",
            kTextEncodingUtf8, kTextEncodingUtf8,
            { u"\uFFFD"
              "a"_qs } },
        { "utf-8 cut short at the line end", "\xE2\x82\na", kTextEncodingUtf8, kTextEncodingUtf8,
            { u"\uFFFD"_qs, u"a"_qs } },
    };
    // Every case runs at every buffer size, rewriting the same file each time.
    for (int bufferSize : kBufferSizes) {
        for (const ReadLinesCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(bufferSize));
            const QString path = PathOf("lines.txt");
            ASSERT_TRUE(WriteAllBytes(path, c.bytes));
            TextFile file;
            // The fourth argument of Open is the buffer size; 0 must also work.
            ASSERT_EQ(file.Open(path, kTextFileRead, c.options, bufferSize), kTextFileOk);
            EXPECT_EQ(file.Encoding(), c.encoding);
            QStringList lines;
            QString line;
            int result;
            // Reading stops at the first result other than Ok, which must be kTextFileEnd, not an
            // error.
            while ((result = file.ReadLine(line)) == kTextFileOk)
                lines << line;
            EXPECT_EQ(result, kTextFileEnd);
            EXPECT_EQ(lines, c.lines);
            // Once at the end, further reads keep returning kTextFileEnd.
            EXPECT_EQ(file.ReadLine(line), kTextFileEnd);
        }
    }
}

// rawAnsi is applied after Open, so it is not cleared before reading.
struct ReadCharsCase
{
    const char* name;
    QByteArray bytes;
    int options;
    std::vector<char32_t> codePoints;
    bool rawAnsi = false;
};

TEST_F(TextFileReadTest, ReadCharSkipsCarriageReturns)
{
    // ReadChar drops every CR, not just those before LF, so "a\r\n\rb" gives a, LF, b. A UTF-16
    // pair becomes one code point. A lone high surrogate is handed back as it is, and the next
    // unit is read on its own, with CR still dropped. ANSI 0x80 becomes U+20AC unless raw, in
    // which case the byte itself is returned.
    const ReadCharsCase cases[] = {
        { "utf-8", "a\r\n\rb\xC3\xA9", kTextEncodingUtf8, { U'a', U'\n', U'b', 0xE9 } },
        { "utf-8 four bytes", "\xF0\x9F\x98\x80", kTextEncodingUtf8, { 0x1F600 } },
        { "utf-8 cut short at the end", "a\xE2\x82", kTextEncodingUtf8, { U'a', 0xFFFD } },
        { "utf-16le pair", QByteArray::fromHex("FFFE 3DD8 00DE 0D00 0A00"), kTextEncodingDetect,
            { 0x1F600, U'\n' } },
        { "utf-16le lone high surrogate keeps the next unit", QByteArray::fromHex("FFFE 3DD8 0D00 6100"),
            kTextEncodingDetect, { 0xD83D, U'a' } },
        { "utf-16be", QByteArray::fromHex("FEFF 000D 0041 20AC"), kTextEncodingDetect, { U'A', 0x20AC } },
        { "ansi converted", "x\r\x80\xE9", kTextEncodingAnsi, { U'x', 0x20AC, 0xE9 } },
        { "ansi raw", "x\r\x80\xE9", kTextEncodingAnsi, { U'x', 0x80, 0xE9 }, true },
    };
    for (int bufferSize : kBufferSizes) {
        for (const ReadCharsCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(bufferSize));
            const QString path = PathOf("chars.txt");
            ASSERT_TRUE(WriteAllBytes(path, c.bytes));
            TextFile file;
            ASSERT_EQ(file.Open(path, kTextFileRead, c.options, bufferSize), kTextFileOk);
            // Open clears the raw flag, as the next test shows, so it is set only after opening.
            file.SetRawAnsi(c.rawAnsi);
            std::vector<char32_t> codePoints;
            char32_t codePoint;
            int result;
            while ((result = file.ReadChar(codePoint)) == kTextFileOk)
                codePoints.push_back(codePoint);
            EXPECT_EQ(result, kTextFileEnd);
            EXPECT_EQ(codePoints, c.codePoints);
        }
    }
}

TEST_F(TextFileReadTest, RawAnsiHandsBackBytes)
{
    const QString path = PathOf("raw.txt");
    ASSERT_TRUE(WriteAllBytes(path, "\x80\xE9\r\nb"));
    TextFile file;
    file.SetRawAnsi(true);
    // The flag set before Open is cleared by it, so 0x80 is still converted to the euro sign.
    ASSERT_EQ(file.Open(path, kTextFileRead, kTextEncodingAnsi), kTextFileOk);
    EXPECT_FALSE(file.RawAnsi()) << "each open clears the flag";
    QString line;
    ASSERT_EQ(file.ReadLine(line), kTextFileOk);
    EXPECT_EQ(line, u"\u20AC\u00E9"_qs);
    file.SetRawAnsi(true);
    ASSERT_TRUE(file.Open(path, kTextFileRead, kTextEncodingAnsi) == kTextFileOk);
    // Setting the flag after the second Open makes ReadLine return each byte as one character,
    // read back with toLatin1.
    file.SetRawAnsi(true);
    ASSERT_EQ(file.ReadLine(line), kTextFileOk);
    EXPECT_EQ(line.toLatin1(), QByteArray("\x80\xE9"));
}

TEST_F(TextFileReadTest, CodePageDecidesAnsiText)
{
    const QString path = PathOf("cp.txt");
    ASSERT_TRUE(WriteAllBytes(path, "\xC6"));
    TextFile file;
    // Unlike the raw flag, the code page set before Open stays in force: in code page 1251, byte
    // C6 is U+0416.
    file.SetCodePage(1251);
    ASSERT_EQ(file.Open(path, kTextFileRead, kTextEncodingAnsi), kTextFileOk);
    QString line;
    ASSERT_EQ(file.ReadLine(line), kTextFileOk);
    EXPECT_EQ(line, u"\u0416"_qs);
}

TEST_F(TextFileReadTest, EmptyFileEndsAtOnce)
{
    const QString path = PathOf("empty.txt");
    ASSERT_TRUE(WriteAllBytes(path, QByteArray()));
    TextFile file;
    ASSERT_EQ(file.Open(path, kTextFileRead, kTextEncodingDetect), kTextFileOk);
    // ReadLine empties its output even when it returns kTextFileEnd.
    QString line = u"stale"_qs;
    EXPECT_EQ(file.ReadLine(line), kTextFileEnd);
    EXPECT_TRUE(line.isEmpty());
    char32_t codePoint;
    EXPECT_EQ(file.ReadChar(codePoint), kTextFileEnd);
    // Flush in read mode has nothing to write and returns Ok.
    EXPECT_EQ(file.Flush(), kTextFileOk);
}

TEST_F(TextFileReadTest, WrittenTextReadsBack)
{
    const QString text = QString::fromUtf16(u"caf\u00E9 \xD83D\xDE00\nline two\n\nlast");
    const QStringList lines
        = { QString::fromUtf16(u"caf\u00E9 \xD83D\xDE00"), u"line two"_qs, QString(), u"last"_qs };
    // The writer puts the mark for its encoding at the start, which lets detection recover the
    // same encoding. Each LF splits a line, and the last line needs none.
    for (int encoding : { kTextEncodingUtf8, kTextEncodingUtf16LE, kTextEncodingUtf16BE }) {
        SCOPED_TRACE(encoding);
        const QString path = PathOf("roundtrip.txt");
        TextFile writer;
        ASSERT_EQ(writer.Open(path, kTextFileWrite, encoding), kTextFileOk);
        ASSERT_EQ(writer.WriteText(text), kTextFileOk);
        ASSERT_EQ(writer.Close(), kTextFileOk);
        TextFile reader;
        ASSERT_EQ(reader.Open(path, kTextFileRead, kTextEncodingDetect), kTextFileOk);
        EXPECT_EQ(reader.Encoding(), encoding);
        QStringList read;
        QString line;
        while (reader.ReadLine(line) == kTextFileOk)
            read << line;
        EXPECT_EQ(read, lines);
    }
}

TEST_F(TextFileReadTest, OpenFailuresGiveTheirTexts)
{
    TextFile file;
    const QString missing = PathOf("missing.txt");
    // A failed Open returns kTextFileError, leaves errno set and builds the message from the errno
    // number and its system text.
    EXPECT_EQ(file.Open(missing, kTextFileRead, kTextEncodingDetect), kTextFileError);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(TextFileLastError(),
        u"Cannot open file:\n\n%1\n\nerror 2 (No such file or directory)"_qs.arg(missing));
    EXPECT_EQ(file.Mode(), kTextFileClosed);

    // A folder opens as a file but fails with errno 21, and the message says so.
    EXPECT_EQ(file.Open(m_folder.path(), kTextFileRead, kTextEncodingDetect), kTextFileError);
    EXPECT_EQ(
        TextFileLastError(), u"Cannot open file:\n\n%1\n\nerror 21 (Is a directory)"_qs.arg(m_folder.path()));

    QString line;
    // The object stays closed after a failed Open, so ReadLine gives an error rather than
    // kTextFileEnd.
    EXPECT_EQ(file.ReadLine(line), kTextFileError);
}

// Reading /proc/self/mem at offset 0 fails with EIO: a real read error.
TEST_F(TextFileReadTest, ReadErrorGivesItsText)
{
    const QString path = u"/proc/self/mem"_qs;
    const QString expected = u"Error 5 reading file:\n\n/proc/self/mem\n\n(Input/output error)"_qs;
    TextFile file;
    // Detection reads the first bytes during Open, so the read error shows up here and the file is
    // left closed.
    EXPECT_EQ(file.Open(path, kTextFileRead, kTextEncodingDetect), kTextFileError);
    EXPECT_EQ(TextFileLastError(), expected);
    EXPECT_EQ(file.Mode(), kTextFileClosed);

    // An ANSI Open reads nothing yet and succeeds. The same error and text come from the first
    // ReadLine instead.
    ASSERT_EQ(file.Open(path, kTextFileRead, kTextEncodingAnsi), kTextFileOk);
    QString line;
    EXPECT_EQ(file.ReadLine(line), kTextFileError);
    EXPECT_EQ(TextFileLastError(), expected);
}

} // namespace
