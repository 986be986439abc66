// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/textfile.h"

#include "fixtures/filebytes.h"
#include "reports/codepageconverter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Each test gets its own temporary folder. PathOf names a file inside it.
class TextFileWriteTest : public ::testing::Test
{
protected:
    QString PathOf(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_folder;
};

// A codePage of 0 maps to WINDOWS-1252, as the CodePageIconvName cases below show.
struct WriteTextCase
{
    const char* name;
    int options;
    QString text;
    QByteArray bytes;
    int codePage = 0;
};

TEST_F(TextFileWriteTest, WriteTextGivesExactBytes)
{
    // UTF-8 and UTF-16 output begins with the mark, even for empty text, while ANSI output has
    // none. Each LF is written as CR LF unless kTextFileVerbatim is set; CR is not special, so
    // "\r\n" becomes "\r\r\n". A lone high surrogate becomes U+FFFD, and the unit after it is
    // still written. A lone low surrogate is written as its own three bytes. Any character the
    // code page lacks becomes one "?", even when it is a surrogate pair.
    const WriteTextCase cases[] = {
        { "utf8 line feed", kTextEncodingUtf8, u"a\nb"_qs,
            "\xEF\xBB\xBF"
            "a\r\nb" },
        { "utf8 verbatim", kTextEncodingUtf8 | kTextFileVerbatim, u"a\nb"_qs,
            "\xEF\xBB\xBF"
            "a\nb" },
        { "utf8 cr lf", kTextEncodingUtf8, u"a\r\nb"_qs,
            "\xEF\xBB\xBF"
            "a\r\r\nb" },
        { "utf8 several lines", kTextEncodingUtf8, u"\n\nx\n"_qs, "\xEF\xBB\xBF\r\n\r\nx\r\n" },
        { "utf8 two and three bytes", kTextEncodingUtf8, u"\u00E9\u20AC"_qs,
            "\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC" },
        { "utf8 U+FFFF", kTextEncodingUtf8, QString(QChar(0xFFFF)), "\xEF\xBB\xBF\xEF\xBF\xBF" },
        { "utf8 U+10000", kTextEncodingUtf8, QString::fromUtf16(u"\xD800\xDC00"),
            "\xEF\xBB\xBF\xF0\x90\x80\x80" },
        { "utf8 U+10FFFF", kTextEncodingUtf8, QString::fromUtf16(u"\xDBFF\xDFFF"),
            "\xEF\xBB\xBF\xF4\x8F\xBF\xBF" },
        { "utf8 lone high surrogate last", kTextEncodingUtf8, QString::fromUtf16(u"a\xD800"),
            "\xEF\xBB\xBF"
            "a\xEF\xBF\xBD" },
        { "utf8 lone high surrogate before line feed", kTextEncodingUtf8, QString::fromUtf16(u"\xD800\n"),
            "\xEF\xBB\xBF\xEF\xBF\xBD\r\n" },
        // The unit after a lone high surrogate is a character of its own and is kept.
        { "utf8 lone high surrogate before a letter", kTextEncodingUtf8,
            QString::fromUtf16(u"\xD800"
                               u"A"),
            "\xEF\xBB\xBF\xEF\xBF\xBD"
            "A" },
        { "utf8 lone low surrogate", kTextEncodingUtf8, QString::fromUtf16(u"\xDC00"),
            "\xEF\xBB\xBF\xED\xB0\x80" },
        { "utf16le line feed", kTextEncodingUtf16LE, u"a\nb"_qs,
            QByteArray("\xFF\xFE"
                       "a\0\r\0\n\0b\0",
                10) },
        { "utf16le verbatim", kTextEncodingUtf16LE | kTextFileVerbatim, u"a\nb"_qs,
            QByteArray("\xFF\xFE"
                       "a\0\n\0b\0",
                8) },
        { "utf16le surrogates as they are", kTextEncodingUtf16LE, QString::fromUtf16(u"\xD83D\xDE00"),
            QByteArray::fromHex("FFFE 3DD8 00DE") },
        { "utf16be line feed", kTextEncodingUtf16BE, u"a\nb"_qs, QByteArray("\xFE\xFF\0a\0\r\0\n\0b", 10) },
        { "utf16be cr lf", kTextEncodingUtf16BE, u"\r\n"_qs, QByteArray("\xFE\xFF\0\r\0\r\0\n", 8) },
        { "utf16be U+10000", kTextEncodingUtf16BE, QString::fromUtf16(u"\xD800\xDC00"),
            QByteArray::fromHex("FEFF D800 DC00") },
        { "ansi windows-1252, no mark", kTextEncodingAnsi,
            u"\u00E9\u20AC"
            "a\nb"_qs,
            "\xE9\x80"
            "a\r\nb" },
        { "ansi verbatim", kTextEncodingAnsi | kTextFileVerbatim, u"a\nb"_qs, "a\nb" },
        { "ansi code page missing the character", kTextEncodingAnsi, u"x\u0100y"_qs, "x?y" },
        { "ansi pair missing from the code page is one default character", kTextEncodingAnsi,
            QString::fromUtf16(u"x\xD83D\xDE00y"), "x?y" },
        { "ansi code page 1251", kTextEncodingAnsi, u"\u0416"_qs, "\xC6", 1251 },
        { "ansi code page 437", kTextEncodingAnsi, u"\u00E9"_qs, "\x82", 437 },
        { "detect taken as ansi when writing", kTextEncodingDetect, u"\u00E9"_qs, "\xE9" },
        { "empty text still writes the mark", kTextEncodingUtf8, QString(), "\xEF\xBB\xBF" },
    };
    for (const WriteTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf("write.txt");
        TextFile file;
        // The code page is set before Open; 0 leaves the default.
        file.SetCodePage(c.codePage);
        ASSERT_EQ(file.Open(path, kTextFileWrite, c.options), kTextFileOk)
            << TextFileLastError().toStdString();
        EXPECT_EQ(file.WriteText(c.text), kTextFileOk);
        EXPECT_EQ(file.Close(), kTextFileOk);
        // Both sides are compared as hex text, so a failure prints the differing bytes.
        EXPECT_EQ(Hex(ReadAllBytes(path)), Hex(c.bytes));
    }
}

struct WriteCharCase
{
    const char* name;
    int options;
    char32_t codePoint;
    QByteArray bytes; // after the mark
};

TEST_F(TextFileWriteTest, WriteCharGivesExactBytes)
{
    // Above U+FFFF, UTF-16 gets a surrogate pair. Anything beyond U+10FFFF becomes U+FFFD in
    // UTF-8, which is EF BF BD.
    const WriteCharCase cases[] = {
        { "utf8 ascii", kTextEncodingUtf8, U'A', "A" },
        { "utf8 two bytes", kTextEncodingUtf8, 0x7FF, "\xDF\xBF" },
        { "utf8 U+FFFF", kTextEncodingUtf8, 0xFFFF, "\xEF\xBF\xBF" },
        { "utf8 four bytes", kTextEncodingUtf8, 0x10000, "\xF0\x90\x80\x80" },
        { "utf8 line feed expanded", kTextEncodingUtf8, U'\n', "\r\n" },
        { "utf8 line feed verbatim", kTextEncodingUtf8 | kTextFileVerbatim, U'\n', "\n" },
        { "utf8 beyond unicode", kTextEncodingUtf8, 0x110000, "\xEF\xBF\xBD" },
        { "utf16le one unit", kTextEncodingUtf16LE, 0x20AC, "\xAC\x20" },
        { "utf16le line feed expanded", kTextEncodingUtf16LE, U'\n', QByteArray("\r\0\n\0", 4) },
        // Above U+FFFF a surrogate pair, not the low 16 bits of the code point.
        { "utf16le pair", kTextEncodingUtf16LE, 0x1F600, QByteArray::fromHex("3DD8 00DE") },
        { "utf16be pair", kTextEncodingUtf16BE, 0x1F600, QByteArray::fromHex("D83D DE00") },
        { "ansi", kTextEncodingAnsi, 0xE9, "\xE9" },
        { "ansi missing", kTextEncodingAnsi, 0x1F600, "?" },
    };
    for (const WriteCharCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf("char.txt");
        TextFile file;
        ASSERT_EQ(file.Open(path, kTextFileWrite, c.options), kTextFileOk);
        EXPECT_EQ(file.WriteChar(c.codePoint), kTextFileOk);
        EXPECT_EQ(file.Close(), kTextFileOk);
        QByteArray mark;
        // The low byte of options holds the encoding, with flags above it. The mask lets verbatim
        // cases expect the same mark, and ANSI expects none.
        if ((c.options & 0xFF) == kTextEncodingUtf8)
            mark = "\xEF\xBB\xBF";
        else if ((c.options & 0xFF) == kTextEncodingUtf16LE)
            mark = "\xFF\xFE";
        else if ((c.options & 0xFF) == kTextEncodingUtf16BE)
            mark = "\xFE\xFF";
        EXPECT_EQ(Hex(ReadAllBytes(path)), Hex(mark + c.bytes));
    }
}

TEST_F(TextFileWriteTest, DefaultCharacterReplacesWhatTheCodePageLacks)
{
    const QString path = PathOf("default.txt");
    TextFile file;
    // "#" replaces the "?" used for characters the code page lacks.
    file.SetDefaultChar("#");
    ASSERT_EQ(file.Open(path, kTextFileWrite, kTextEncodingAnsi), kTextFileOk);
    bool used = true;
    // The flag is reset on each call, so text needing no replacement sets it false even though it
    // started true.
    EXPECT_EQ(file.WriteText(u"ab", &used), kTextFileOk);
    EXPECT_FALSE(used);
    // U+0100 is missing from WINDOWS-1252, so it becomes "#" and the flag is set. The LF is still
    // expanded, which gives "ab#c\r\n#" with WriteChar's "#".
    EXPECT_EQ(file.WriteText(u"\u0100c\n", &used), kTextFileOk);
    EXPECT_TRUE(used);
    EXPECT_EQ(file.WriteChar(0x0101, &used), kTextFileOk);
    EXPECT_TRUE(used);
    file.Close();
    EXPECT_EQ(ReadAllBytes(path), QByteArray("ab#c\r\n#"));
}

TEST_F(TextFileWriteTest, UnknownCodePageFailsTheWrite)
{
    TextFile file;
    file.SetCodePage(99999);
    // An unknown code page does not stop Open. The failure comes with the first conversion, in
    // WriteText.
    ASSERT_EQ(file.Open(PathOf("cp.txt"), kTextFileWrite, kTextEncodingAnsi), kTextFileOk);
    EXPECT_EQ(file.WriteText(u"a"), kTextFileError);
    EXPECT_EQ(TextFileLastError(), u"Code page 99999 cannot be converted."_qs);
}

TEST(CodePageIconvName, MapsWindowsNumbers)
{
    // 0 stands for the default and gives the same name as 1252.
    const std::pair<int, const char*> cases[] = {
        { 0, "WINDOWS-1252" },
        { 1252, "WINDOWS-1252" },
        { 1250, "WINDOWS-1250" },
        { 28591, "ISO-8859-1" },
        { 28605, "ISO-8859-15" },
        { 20127, "ASCII" },
        { 437, "CP437" },
        { 850, "CP850" },
    };
    for (const auto& [codePage, name] : cases)
        EXPECT_EQ(CodePageIconvName(codePage), QByteArray(name)) << codePage;
}

struct OpenModeCase
{
    const char* name;
    QByteArray existing; // "<none>": no file before
    int mode;
    int options;
    QString text; // null: no write at all
    QByteArray bytes;
};

TEST_F(TextFileWriteTest, ModesDecideMarkAndExistingContent)
{
    // Write mode always empties the file. Append writes the mark only when the file is new or
    // empty. Existing data gets no mark, even when it starts with another encoding's mark, and the
    // new text still uses the chosen encoding ("xyz" then "a\0").
    const OpenModeCase cases[] = {
        { "write mode closed without writes leaves an empty file", "<none>", kTextFileWrite,
            kTextEncodingUtf8, QString(), "" },
        { "write mode empties an existing file", "old", kTextFileWrite, kTextEncodingUtf8, QString(), "" },
        { "write mode replaces content", "old text", kTextFileWrite, kTextEncodingUtf16LE, u"a"_qs,
            QByteArray("\xFF\xFE"
                       "a\0",
                4) },
        { "append creates a file with a mark", "<none>", kTextFileAppend, kTextEncodingUtf8, u"a"_qs,
            "\xEF\xBB\xBF"
            "a" },
        { "append to an empty file writes the mark", "", kTextFileAppend, kTextEncodingUtf16BE, u"a"_qs,
            QByteArray("\xFE\xFF\0a", 4) },
        { "append to data writes no mark", "xyz", kTextFileAppend, kTextEncodingUtf16LE, u"a"_qs,
            QByteArray("xyza\0", 5) },
        { "append to a file in another encoding writes no mark",
            "\xFF\xFE"
            "a",
            kTextFileAppend, kTextEncodingUtf8, u"\u00E9"_qs,
            "\xFF\xFE"
            "a\xC3\xA9" },
    };
    for (const OpenModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf("mode.txt");
        QFile::remove(path);
        if (c.existing != "<none>") {
            ASSERT_TRUE(WriteAllBytes(path, c.existing));
        }
        TextFile file;
        ASSERT_EQ(file.Open(path, c.mode, c.options), kTextFileOk);
        // A null text skips WriteText altogether. That matters because even an empty WriteText
        // writes the mark, while an untouched file stays empty.
        if (!c.text.isNull()) {
            EXPECT_EQ(file.WriteText(c.text), kTextFileOk);
        }
        EXPECT_EQ(file.Close(), kTextFileOk);
        EXPECT_EQ(Hex(ReadAllBytes(path)), Hex(c.bytes));
    }
}

TEST_F(TextFileWriteTest, SmallBufferWritesEveryByteInOrder)
{
    const QString path = PathOf("small.txt");
    QString text;
    // Each line is 12 to 14 bytes after encoding, far beyond the 3-byte buffer, so the buffer
    // refills many times within each line and within "é".
    QByteArray expected("\xEF\xBB\xBF");
    for (int i = 0; i < 100; ++i) {
        text += u"line \u00E9 %1\n"_qs.arg(i);
        expected += "line \xC3\xA9 " + QByteArray::number(i) + "\r\n";
    }
    TextFile file;
    ASSERT_EQ(file.Open(path, kTextFileWrite, kTextEncodingUtf8, 3), kTextFileOk);
    EXPECT_EQ(file.WriteText(text), kTextFileOk);
    EXPECT_EQ(file.Close(), kTextFileOk);
    EXPECT_EQ(ReadAllBytes(path), expected);
}

TEST_F(TextFileWriteTest, BytesStayBufferedUntilFlushAndDestructionCloses)
{
    const QString path = PathOf("flush.txt");
    {
        TextFile file;
        ASSERT_EQ(file.Open(path, kTextFileWrite, kTextEncodingUtf8), kTextFileOk);
        EXPECT_EQ(file.WriteText(u"a"), kTextFileOk);
        // Nothing reaches the file before Flush; the mark and "a" are still buffered.
        EXPECT_EQ(ReadAllBytes(path), QByteArray());
        EXPECT_EQ(file.Flush(), kTextFileOk);
        EXPECT_EQ(ReadAllBytes(path),
            QByteArray("\xEF\xBB\xBF"
                       "a"));
        EXPECT_EQ(file.WriteText(u"b"), kTextFileOk);
    }
    EXPECT_EQ(ReadAllBytes(path),
        QByteArray("\xEF\xBB\xBF"
                   "ab"));
}

TEST_F(TextFileWriteTest, CloseTwiceIsHarmless)
{
    TextFile file;
    // Closing an object that was never opened returns Ok.
    EXPECT_EQ(file.Close(), kTextFileOk);
    ASSERT_EQ(file.Open(PathOf("twice.txt"), kTextFileWrite, kTextEncodingUtf8), kTextFileOk);
    EXPECT_EQ(file.Mode(), kTextFileWrite);
    EXPECT_EQ(file.Close(), kTextFileOk);
    EXPECT_EQ(file.Mode(), kTextFileClosed);
    EXPECT_EQ(file.Close(), kTextFileOk);
}

TEST_F(TextFileWriteTest, OpenForWritingUnderARegularFileFails)
{
    const QString blocker = PathOf("blocker");
    ASSERT_TRUE(WriteAllBytes(blocker, "data"));
    const QString path = blocker + u"/report.txt"_qs;
    TextFile file;
    EXPECT_EQ(file.Open(path, kTextFileWrite, kTextEncodingUtf8), kTextFileError);
    // Part of the path is a regular file, so Open fails with errno 20, and the message names the
    // full path.
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(TextFileLastError(),
        u"Cannot open file for writing:\n\n%1\n\nerror 20 (Not a directory)"_qs.arg(path));
    EXPECT_EQ(file.Mode(), kTextFileClosed);
    // After a failed Open the object stays closed, so writes return an error.
    EXPECT_EQ(file.WriteText(u"a"), kTextFileError);
}

TEST_F(TextFileWriteTest, FailedWriteGivesItsText)
{
    TextFile file;
    ASSERT_EQ(file.Open(u"/dev/full"_qs, kTextFileWrite, kTextEncodingUtf8), kTextFileOk);
    // The write only fills the buffer, so /dev/full reports errno 28 at Flush. Close still returns
    // Ok afterwards.
    EXPECT_EQ(file.WriteText(u"a"), kTextFileOk);
    EXPECT_EQ(file.Flush(), kTextFileError);
    EXPECT_EQ(TextFileLastError(), u"Error 28 writing to file:\n\n/dev/full\n\n(No space left on device)"_qs);
    EXPECT_EQ(file.Close(), kTextFileOk);
}

TEST_F(TextFileWriteTest, FullBufferWritesAtOnceAndReportsFailure)
{
    TextFile file;
    ASSERT_EQ(file.Open(u"/dev/full"_qs, kTextFileWrite, kTextEncodingUtf8, 4), kTextFileOk);
    // With a 4-byte buffer, the 3-byte mark plus "abcdef" cannot fit, so WriteText writes out
    // itself and gets the error straight away.
    EXPECT_EQ(file.WriteText(u"abcdef"), kTextFileError);
}

TEST_F(TextFileWriteTest, InvalidModeOrEncodingIsRefused)
{
    TextFile file;
    // Mode 7 and encoding 5 are both refused. Neither call creates the file, and the second leaves
    // the "for writing" message.
    EXPECT_EQ(file.Open(PathOf("bad.txt"), 7, kTextEncodingUtf8), kTextFileError);
    EXPECT_EQ(file.Open(PathOf("bad.txt"), kTextFileWrite, 5), kTextFileError);
    EXPECT_TRUE(TextFileLastError().startsWith(u"Cannot open file for writing:"));
    EXPECT_FALSE(QFile::exists(PathOf("bad.txt")));
}

} // namespace
