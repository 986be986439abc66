// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/textfilereader.h"

#include "reports/textfile.h"
#include "reports/textfileerror.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Used when the constructor gets a size of 0; a negative size gives an empty buffer, which Refill
// treats as the end at once.
const int kDefaultBufferSize = 4096;
// U+FFFD, given for a sequence cut short by the end or for a lead byte that starts no sequence.
const int kReplacement = 0xFFFD;

bool IsHighSurrogate(int unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(int unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// One UTF-8 character by its lead byte; continuation bytes are taken by their
// low six bits without further checks. next() gives the following byte, -1 at
// the end (the character is then cut short: U+FFFD) or -2 on a read error.
template <typename NextByteFunction> int DecodeUtf8(int lead, NextByteFunction next)
{
    // The number of continuation bytes still to read after the lead byte.
    int extra;
    int codePoint;
    if (lead <= 0x7F)
        return lead;
    // Up to 0xDF one continuation byte follows, e.g. 0xC3 0xA9: 0xC3 & 0x1F = 0x03, 0xA9 & 0x3F =
    // 0x29, and 0x03 << 6 | 0x29 = 0xE9.
    if (lead <= 0xDF) {
        extra = 1;
        codePoint = lead & 0x1F;
    } else if (lead <= 0xEF) {
        extra = 2;
        codePoint = lead & 0x0F;
    } else if (lead <= 0xF7) {
        extra = 3;
        codePoint = lead & 0x07;
    } else {
        // Leads 0xF8-0xFF get U+FFFD without consuming any byte after them.
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        const int byte = next();
        // A read error is passed on as -2 and not turned into a replacement, so the caller can
        // still report it.
        if (byte == -2)
            return -2;
        if (byte < 0)
            return kReplacement;
        codePoint = codePoint << 6 | (byte & 0x3F);
    }
    // The result never exceeds 0x10FFFF, so AppendCodePoint always forms a valid surrogate pair.
    return codePoint > 0x10FFFF ? 0x10FFFF : codePoint;
}

// Below U+10000 one unit is appended, above it a pair, e.g. U+1F600: offset 0xF600, high 0xD800 +
// 0x3D = 0xD83D, low 0xDC00 + 0x200 = 0xDE00.
void AppendCodePoint(QString& text, int codePoint)
{
    if (codePoint < 0x10000) {
        text.append(QChar(char16_t(codePoint)));
        return;
    }
    const int offset = codePoint - 0x10000;
    text.append(QChar(char16_t(0xD800 + (offset >> 10))));
    text.append(QChar(char16_t(0xDC00 + (offset & 0x3FF))));
}

} // namespace

TextFileReader::TextFileReader(const QString& fileName, int fd, int bufferSize)
    : m_fileName(fileName)
    , m_fd(fd)
    , m_buffer(bufferSize < 0 ? 0 : size_t(bufferSize > 0 ? bufferSize : kDefaultBufferSize))
{
}

// The base reader acts as an empty file, so it has no bytes to decode.
int TextFileReader::ReadChar()
{
    return -1;
}

int TextFileReader::ReadLine(QString& line)
{
    line.clear();
    return -1;
}

int TextFileReader::Refill()
{
    // Unread bytes are still in the buffer, so no read is needed yet.
    if (m_position < m_count)
        return 0;
    // After a read has returned 0 no further read is made; an empty buffer from a negative size
    // reads as the end at once.
    if (m_endOfFile || m_buffer.empty())
        return -1;
    ssize_t result;
    // A read interrupted by a signal is retried rather than reported.
    do {
        result = ::read(m_fd, m_buffer.data(), m_buffer.size());
    } while (result < 0 && errno == EINTR);
    if (result < 0)
        return FailReading(m_fileName);
    m_position = 0;
    m_count = size_t(result);
    // A read of zero bytes marks the end, and later calls return -1 without touching the file.
    if (result == 0) {
        m_endOfFile = true;
        return -1;
    }
    return 0;
}

int TextFileReader::NextByte()
{
    const int result = Refill();
    if (result != 0)
        return result;
    // The unsigned cast makes bytes 0x80-0xFF come back as 128-255, so they are never taken for -1
    // or -2.
    return static_cast<unsigned char>(m_buffer[m_position++]);
}

int TextFileReader::ReadRawLine(QByteArray& bytes)
{
    bytes.clear();
    // Set once any buffered byte was seen for this line, so a last line without a line feed still
    // gives 0; only a call made already at the end gives -1.
    bool any = false;
    for (;;) {
        const int result = Refill();
        if (result == -2)
            return -2;
        if (result == -1)
            return any ? 0 : -1;
        any = true;
        const char* start = m_buffer.data() + m_position;
        const size_t available = m_count - m_position;
        const char* lineFeed = static_cast<const char*>(std::memchr(start, '\n', available));
        // With no line feed in the rest of the buffer, all of it is taken and the loop refills.
        if (!lineFeed) {
            bytes.append(start, qsizetype(available));
            m_position = m_count;
            continue;
        }
        bytes.append(start, lineFeed - start);
        // The extra 1 steps past the line feed, so the next line starts after it.
        m_position += size_t(lineFeed - start) + 1;
        // Only a carriage return directly before the line feed is dropped; one elsewhere in the
        // line stays.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        return 0;
    }
}

ANSI_TextFileReader::ANSI_TextFileReader(
    const TextFile& handle, const QString& fileName, int fd, int bufferSize)
    : TextFileReader(fileName, fd, bufferSize)
    , m_handle(handle)
{
}

int ANSI_TextFileReader::ReadChar()
{
    int byte;
    // Carriage returns are skipped wherever they stand, not only before a line feed.
    do {
        byte = NextByte();
    } while (byte == '\r');
    // In raw ANSI mode the byte value itself is the code point; -1 and -2 pass through too.
    if (byte < 0 || m_handle.RawAnsi())
        return byte;
    QString text;
    const char single = char(byte);
    // Each byte is converted alone, which suits single-byte code pages.
    if (!m_converter.Decode(m_handle.CodePage(), QByteArrayView(&single, 1), text)) {
        SetTextFileLastError(QStringLiteral("Code page %1 cannot be converted.").arg(m_handle.CodePage()));
        return -2;
    }
    // An empty conversion gives U+FFFD; otherwise only the first unit is returned.
    return text.isEmpty() ? kReplacement : text.at(0).unicode();
}

int ANSI_TextFileReader::ReadLine(QString& line)
{
    line.clear();
    const int result = ReadRawLine(m_scratch);
    if (result != 0)
        return result;
    if (m_handle.RawAnsi()) {
        // Latin-1 maps each byte to the unit of the same value, matching the byte-for-byte mode of
        // ReadChar.
        line = QString::fromLatin1(m_scratch);
        return 0;
    }
    if (!m_converter.Decode(m_handle.CodePage(), m_scratch, line)) {
        SetTextFileLastError(QStringLiteral("Code page %1 cannot be converted.").arg(m_handle.CodePage()));
        return -2;
    }
    return 0;
}

int UTF8_TextFileReader::ReadChar()
{
    int lead;
    do {
        lead = NextByte();
    } while (lead == '\r');
    if (lead < 0)
        return lead;
    // Continuation bytes are read straight from the file, so a read error among them comes back as
    // -2.
    return DecodeUtf8(lead, [this] { return NextByte(); });
}

int UTF8_TextFileReader::ReadLine(QString& line)
{
    line.clear();
    const int result = ReadRawLine(m_scratch);
    if (result != 0)
        return result;
    // UTF-8 never yields more UTF-16 units than it has bytes, so the reserve is always enough.
    line.reserve(m_scratch.size());
    qsizetype position = 0;
    // next gives -1 at the end of the line, so a sequence cut by the line end becomes U+FFFD and
    // never reads into the next line.
    const auto next = [this, &position] {
        return position < m_scratch.size() ? static_cast<unsigned char>(m_scratch[position++]) : -1;
    };
    while (position < m_scratch.size())
        AppendCodePoint(line, DecodeUtf8(next(), next));
    return 0;
}

UTF16_TextFileReader::UTF16_TextFileReader(const QString& fileName, int fd, int bufferSize, bool bigEndian)
    : TextFileReader(fileName, fd, bufferSize)
    , m_bigEndian(bigEndian)
{
}

int UTF16_TextFileReader::NextUnit()
{
    // A unit held back by ReadChar is handed out before any new bytes are read.
    if (m_pendingUnit >= 0) {
        const int unit = m_pendingUnit;
        m_pendingUnit = -1;
        return unit;
    }
    const int first = NextByte();
    if (first < 0)
        return first;
    const int second = NextByte();
    if (second == -2)
        return -2;
    if (second == -1)
        return kReplacement; // an odd byte at the end of the file
    // Little endian puts the first byte low, e.g. 0x41 0x00 gives 0x0041; big endian gives 0x4100.
    return m_bigEndian ? first << 8 | second : second << 8 | first;
}

int UTF16_TextFileReader::ReadChar()
{
    int unit;
    do {
        unit = NextUnit();
    } while (unit == '\r');
    // -1, -2, units of the basic plane and lone low surrogates are returned as they are.
    if (!IsHighSurrogate(unit))
        return unit;
    const int next = NextUnit();
    if (next == -2)
        return -2;
    // The pair is combined, e.g. D83D DE00: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    if (IsLowSurrogate(next))
        return 0x10000 + (unit - 0xD800) * 0x400 + (next - 0xDC00);
    // A unit after a lone high surrogate is kept for the next call, and the high surrogate itself
    // is returned; at the end nothing is kept.
    if (next >= 0)
        m_pendingUnit = next;
    return unit;
}

int UTF16_TextFileReader::ReadLine(QString& line)
{
    line.clear();
    // Lines are built from units directly, since a line feed takes two bytes here and ReadRawLine
    // would split on a single 0x0A byte; surrogates are copied unchanged.
    bool any = false;
    for (;;) {
        const int unit = NextUnit();
        if (unit == -2)
            return -2;
        if (unit == -1)
            return any ? 0 : -1;
        any = true;
        if (unit == '\n') {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            return 0;
        }
        line.append(QChar(char16_t(unit)));
    }
}
