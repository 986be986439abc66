// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/jsonstream.h"

#include <QString>

namespace {

// Streams JSON text into a byte buffer. The buffer is handed to the sink once it reaches 64 KB,
// and again on Flush or on destruction. A stack of levels records, for each open object or array,
// whether it is an object and how many members it has so far; this decides where the commas,
// newlines and four-space indents go. Strings are escaped and converted from UTF-16 to UTF-8 by
// hand.
constexpr qsizetype kFlushSize = 64 * 1024;

char HexDigit(int value)
{
    // value must be 0 to 15 and gives a lowercase digit, so 11 gives 'b'.
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

void AppendEscapedUnit(QByteArray& out, char16_t unit)
{
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += HexDigit((unit >> shift) & 0xf);
}

} // namespace

JsonStreamWriter::JsonStreamWriter(Sink sink)
    : m_sink(std::move(sink))
{
}

JsonStreamWriter::~JsonStreamWriter()
{
    Flush();
}

void JsonStreamWriter::Flush()
{
    // The sink is never called with an empty piece, and the buffer is cleared either way.
    if (!m_buffer.isEmpty())
        m_sink(m_buffer);
    m_buffer.clear();
}

void JsonStreamWriter::AppendString(QByteArray& out, QStringView text)
{
    out += '"';
    const char16_t* unit = text.utf16();
    const char16_t* const end = unit + text.size();
    while (unit != end) {
        const char16_t u = *unit++;
        // Printable ASCII other than the quote and the backslash is copied as is; those two and
        // the control characters are escaped.
        if (u < 0x80) {
            if (u >= 0x20 && u != '"' && u != '\\') {
                out += char(u);
                continue;
            }
            out += '\\';
            switch (u) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '\b':
                out += 'b';
                break;
            case '\f':
                out += 'f';
                break;
            case '\n':
                out += 'n';
                break;
            case '\r':
                out += 'r';
                break;
            case '\t':
                out += 't';
                break;
            default:
                out += "u00";
                out += HexDigit(u >> 4);
                out += HexDigit(u & 0xf);
            }
        } else if (u < 0x800) {
            // Code points U+0080 to U+07FF take two UTF-8 bytes: 0xe9 gives c3 a9.
            out += char(0xc0 | (u >> 6));
            out += char(0x80 | (u & 0x3f));
        } else if (!QChar::isSurrogate(u)) {
            out += char(0xe0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3f));
            out += char(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && unit != end && QChar::isLowSurrogate(*unit)) {
            const char32_t c = QChar::surrogateToUcs4(u, *unit++);
            out += char(0xf0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3f));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        } else {
            // A lone surrogate has no UTF-8 form.
            AppendEscapedUnit(out, u);
        }
    }
    out += '"';
}

void JsonStreamWriter::BeginMember()
{
    Level& level = m_levels.back();
    // Because of the post-increment, the first member gets no comma and each later member is
    // preceded by ",\n".
    if (level.count++ > 0)
        m_buffer += ",\n";
    // The indent is four spaces for each open level, so a member of the top-level container gets
    // four.
    m_buffer.append(qsizetype(4 * m_levels.size()), ' ');
}

// A value in an array starts its own line; one in an object follows its key.
void JsonStreamWriter::BeforeValue()
{
    if (!m_levels.empty() && !m_levels.back().isObject)
        BeginMember();
}

void JsonStreamWriter::Begin(char open)
{
    BeforeValue();
    m_buffer += open;
    m_buffer += '\n';
    m_levels.push_back({ open == '{', 0 });
}

void JsonStreamWriter::End(char close)
{
    const Level level = m_levels.back();
    m_levels.pop_back();
    // An empty container gets no extra newline, so its closing bracket goes on the line right
    // after the opening one.
    if (level.count > 0)
        m_buffer += '\n';
    m_buffer.append(qsizetype(4 * m_levels.size()), ' ');
    m_buffer += close;
    // Only closing the outermost container adds the final newline.
    if (m_levels.empty())
        m_buffer += '\n';
    // The size is checked only after a close or a string value; numbers and booleans add a few
    // bytes and wait for the next such check.
    if (m_buffer.size() >= kFlushSize)
        Flush();
}

void JsonStreamWriter::BeginObject()
{
    Begin('{');
}

void JsonStreamWriter::EndObject()
{
    End('}');
}

void JsonStreamWriter::BeginArray()
{
    Begin('[');
}

void JsonStreamWriter::EndArray()
{
    End(']');
}

void JsonStreamWriter::Key(QStringView key)
{
    BeginMember();
    AppendString(m_buffer, key);
    m_buffer += ": ";
}

void JsonStreamWriter::Value(QStringView text)
{
    BeforeValue();
    AppendString(m_buffer, text);
    if (m_buffer.size() >= kFlushSize)
        Flush();
}

void JsonStreamWriter::Value(qint64 number)
{
    BeforeValue();
    m_buffer += QByteArray::number(number);
}

void JsonStreamWriter::Value(bool value)
{
    BeforeValue();
    m_buffer += value ? "true" : "false";
}
