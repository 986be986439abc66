// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/textfilewriter.h"

#include "reports/textfile.h"
#include "reports/textfileerror.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Used for any buffer size of 0 or less, so the buffer is never empty and PutBytes always makes
// progress.
const int kDefaultBufferSize = 4096;
const char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The UTF-16 units of one code point: a surrogate pair above U+FFFF, so no
// character is cut to its low 16 bits. Values beyond Unicode become U+FFFD.
QString CodePointUnits(char32_t codePoint)
{
    if (codePoint > 0x10FFFF)
        codePoint = kReplacement;
    if (codePoint < 0x10000)
        return QString(QChar(char16_t(codePoint)));
    const char32_t offset = codePoint - 0x10000;
    // E.g. U+1F600: offset 0xF600 gives 0xD83D and 0xDE00.
    const QChar pair[2]
        = { QChar(char16_t(0xD800 + (offset >> 10))), QChar(char16_t(0xDC00 + (offset & 0x3FF))) };
    return QString(pair, 2);
}

// Standard UTF-8 lengths by range, e.g. U+00E9: 0xC0 | 0xE9 >> 6 = 0xC3 and 0x80 | 0x29 = 0xA9.
void AppendUtf8(QByteArray& out, char32_t c)
{
    if (c > 0x10FFFF)
        c = kReplacement;
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | c >> 6));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c <= 0xFFFF) {
        out.append(char(0xE0 | c >> 12));
        out.append(char(0x80 | (c >> 6 & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | c >> 18));
        out.append(char(0x80 | (c >> 12 & 0x3F)));
        out.append(char(0x80 | (c >> 6 & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

} // namespace

TextFileWriter::TextFileWriter(const QString& fileName, int fd, int bufferSize)
    : m_fileName(fileName)
    , m_fd(fd)
    , m_buffer(size_t(bufferSize > 0 ? bufferSize : kDefaultBufferSize))
{
}

// The base writer refuses every character and text.
int TextFileWriter::WriteChar(char32_t, bool*)
{
    return -2;
}

int TextFileWriter::WriteUnits(QStringView, bool*)
{
    return -2;
}

// With no mark to write, the base writer reports success.
int TextFileWriter::WriteBom()
{
    return 0;
}

int TextFileWriter::PutBytes(const char* data, qsizetype size)
{
    while (size > 0) {
        // Copies as much as fits in the free part of the buffer.
        const size_t count = std::min(size_t(size), m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, data, count);
        m_used += count;
        data += count;
        size -= qsizetype(count);
        // The buffer is written out only when full; a partly filled buffer waits for the next fill
        // or an explicit Flush.
        if (m_used == m_buffer.size() && Flush() != 0)
            return -2;
    }
    return 0;
}

int TextFileWriter::Flush()
{
    size_t written = 0;
    while (written < m_used) {
        // write may accept fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t result = ::write(m_fd, m_buffer.data() + written, m_used - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0) {
            // A write that takes no bytes is reported with EIO, so the message still carries an
            // error code.
            if (result == 0)
                errno = EIO;
            // The bytes are dropped so a later flush does not report the same failure again.
            m_used = 0;
            return FailWriting(m_fileName);
        }
        written += size_t(result);
    }
    m_used = 0;
    return 0;
}

ANSI_TextFileWriter::ANSI_TextFileWriter(
    const TextFile& handle, const QString& fileName, int fd, int bufferSize)
    : TextFileWriter(fileName, fd, bufferSize)
    , m_handle(handle)
{
}

int ANSI_TextFileWriter::WriteChar(char32_t codePoint, bool* usedDefault)
{
    // Going through CodePointUnits lets the converter see a character above U+FFFF as one
    // surrogate pair.
    return WriteUnits(CodePointUnits(codePoint), usedDefault);
}

int ANSI_TextFileWriter::WriteUnits(QStringView units, bool* usedDefault)
{
    m_scratch.clear();
    // The code page and default character are read from the handle at each call, so a change on
    // the handle applies from the next write on.
    if (!m_converter.Encode(m_handle.CodePage(), units, m_handle.DefaultChar(), m_scratch, usedDefault)) {
        SetTextFileLastError(QStringLiteral("Code page %1 cannot be converted.").arg(m_handle.CodePage()));
        return -2;
    }
    return PutBytes(m_scratch);
}

int UTF8_TextFileWriter::WriteChar(char32_t codePoint, bool* usedDefault)
{
    // UTF-8 can encode every character, so no default is ever used.
    if (usedDefault)
        *usedDefault = false;
    QByteArray bytes;
    AppendUtf8(bytes, codePoint);
    return PutBytes(bytes);
}

int UTF8_TextFileWriter::WriteUnits(QStringView units, bool* usedDefault)
{
    if (usedDefault)
        *usedDefault = false;
    QByteArray bytes;
    // Three bytes per unit is the most needed: a basic-plane unit takes at most three bytes, a
    // pair takes four for two units.
    bytes.reserve(units.size() * 3);
    for (qsizetype i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i].unicode();
        if (!IsHighSurrogate(unit)) {
            AppendUtf8(bytes, unit);
        } else if (i + 1 < units.size() && IsLowSurrogate(units[i + 1].unicode())) {
            // The pair is combined into one code point and written as four bytes.
            AppendUtf8(
                bytes, 0x10000 + (char32_t(unit) - 0xD800) * 0x400 + (units[i + 1].unicode() - 0xDC00));
            // Skips the low surrogate that was just combined.
            ++i;
        } else {
            // A lone high surrogate; the unit after it is a character of its own and is kept.
            AppendUtf8(bytes, kReplacement);
        }
    }
    return PutBytes(bytes);
}

int UTF8_TextFileWriter::WriteBom()
{
    return PutBytes("\xEF\xBB\xBF", 3);
}

int UTF16LE_TextFileWriter::WriteChar(char32_t codePoint, bool* usedDefault)
{
    return WriteUnits(CodePointUnits(codePoint), usedDefault);
}

int UTF16LE_TextFileWriter::WriteUnits(QStringView units, bool* usedDefault)
{
    if (usedDefault)
        *usedDefault = false;
    // Two bytes per unit, low byte first; the loop sets every byte, so the uninitialised array is
    // filled completely.
    QByteArray bytes(units.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < units.size(); ++i) {
        bytes[2 * i] = char(units[i].unicode() & 0xFF);
        bytes[2 * i + 1] = char(units[i].unicode() >> 8);
    }
    return PutBytes(bytes);
}

int UTF16LE_TextFileWriter::WriteBom()
{
    return PutBytes("\xFF\xFE", 2);
}

int UTF16BE_TextFileWriter::WriteChar(char32_t codePoint, bool* usedDefault)
{
    return WriteUnits(CodePointUnits(codePoint), usedDefault);
}

int UTF16BE_TextFileWriter::WriteUnits(QStringView units, bool* usedDefault)
{
    if (usedDefault)
        *usedDefault = false;
    // The scratch array is resized to the exact length on each call and reused.
    m_scratch.resize(units.size() * 2);
    for (qsizetype i = 0; i < units.size(); ++i) {
        // Big endian writes the high byte first.
        m_scratch[2 * i] = char(units[i].unicode() >> 8);
        m_scratch[2 * i + 1] = char(units[i].unicode() & 0xFF);
    }
    return PutBytes(m_scratch);
}

int UTF16BE_TextFileWriter::WriteBom()
{
    return PutBytes("\xFE\xFF", 2);
}
