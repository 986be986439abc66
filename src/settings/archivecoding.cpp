// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/archivecoding.h"

namespace {

// A byte of 0xFF means the real value follows in a wider field; the same byte also opens every
// string.
constexpr quint8 kLongLength8 = 0xFF;
// Written after the opening 0xFF as the bytes FE FF, it marks the text as UTF-16; read as a 16-bit
// length it is refused, so the encoder never writes 0xFFFE as a length.
constexpr quint16 kUnicodeMarker = 0xFFFE;
// A 16-bit count or length of 0xFFFF means a 32-bit value follows.
constexpr quint16 kLongLength16 = 0xFFFF;

// Low byte first, so 0x012C is written as 2C 01.
void AppendUInt16(QByteArray& out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

} // namespace

std::optional<quint8> ArchiveDecoder::ReadUInt8()
{
    // Each reader checks the bytes left before reading and leaves the position unchanged when too
    // few remain.
    if (m_data.size() - m_pos < 1)
        return std::nullopt;
    return quint8(m_data[m_pos++]);
}

std::optional<quint16> ArchiveDecoder::ReadUInt16()
{
    if (m_data.size() - m_pos < 2)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(m_data.constData() + m_pos);
    m_pos += 2;
    return quint16(p[0] | (p[1] << 8));
}

std::optional<quint32> ArchiveDecoder::ReadUInt32()
{
    if (m_data.size() - m_pos < 4)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(m_data.constData() + m_pos);
    m_pos += 4;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

bool ArchiveDecoder::Skip(qsizetype count)
{
    if (count < 0 || m_data.size() - m_pos < count)
        return false;
    m_pos += count;
    return true;
}

// The length that follows the UTF-16 marker, in any of its three forms.
std::optional<quint32> ArchiveDecoder::ReadStringLength()
{
    const auto length8 = ReadUInt8();
    if (!length8)
        return std::nullopt;
    // Lengths below 255 fit in this one byte: 02 gives a length of 2.
    if (*length8 != kLongLength8)
        return *length8;
    const auto length16 = ReadUInt16();
    if (!length16 || *length16 == kUnicodeMarker)
        return std::nullopt;
    if (*length16 != kLongLength16)
        return *length16;
    const auto length32 = ReadUInt32();
    // 0xFFFFFFFF announces a 64-bit length, which no settings value needs.
    if (!length32 || *length32 == 0xFFFFFFFFu)
        return std::nullopt;
    return *length32;
}

std::optional<QString> ArchiveDecoder::ReadString()
{
    const qsizetype start = m_pos;
    // Any failure rewinds to the string's first byte, so the caller's position is as it was before
    // the call.
    const auto fail = [this, start]() -> std::optional<QString> {
        m_pos = start;
        return std::nullopt;
    };
    const auto marker8 = ReadUInt8();
    const auto marker16 = ReadUInt16();
    if (!marker8 || !marker16 || *marker8 != kLongLength8 || *marker16 != kUnicodeMarker)
        return fail();
    const auto length = ReadStringLength();
    // Halving the bytes left, rather than doubling the length, keeps a huge length from
    // overflowing; with 5 bytes left, a length of 3 gives 5 / 2 = 2 < 3 and fails.
    if (!length || (m_data.size() - m_pos) / 2 < qsizetype(*length))
        return fail();
    QString text(qsizetype(*length), Qt::Uninitialized);
    const auto* p = reinterpret_cast<const uchar*>(m_data.constData() + m_pos);
    // Each UTF-16 code unit takes two bytes, low byte first.
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8)));
    m_pos += 2 * text.size();
    return text;
}

std::optional<QStringList> ArchiveDecoder::ReadStringList()
{
    const qsizetype start = m_pos;
    // Held as 32 bits so that the 16-bit count and the 32-bit count after the 0xFFFF escape share
    // one variable.
    std::optional<quint32> count = ReadUInt16();
    if (count && *count == kLongLength16)
        count = ReadUInt32();
    // Every string takes at least four bytes, so a larger count cannot be real.
    if (!count || (m_data.size() - m_pos) / 4 < qsizetype(*count)) {
        m_pos = start;
        return std::nullopt;
    }
    QStringList list;
    list.reserve(*count);
    for (quint32 i = 0; i < *count; ++i) {
        auto text = ReadString();
        if (!text) {
            // One bad string fails the whole list and rewinds to before its count.
            m_pos = start;
            return std::nullopt;
        }
        list.append(*text);
    }
    return list;
}

void AppendArchiveUInt32(QByteArray& out, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

void AppendArchiveString(QByteArray& out, const QString& text)
{
    out.append(char(kLongLength8));
    AppendUInt16(out, kUnicodeMarker);
    const qsizetype length = text.size();
    // "ab" is written FF FE FF 02 61 00 62 00; a 300-unit text gets FF 2C 01 as its length, and
    // texts of 0xFFFE units or more take the 32-bit form.
    if (length < kLongLength8) {
        out.append(char(length));
    } else if (length < kUnicodeMarker) {
        out.append(char(kLongLength8));
        AppendUInt16(out, quint16(length));
    } else {
        out.append(char(kLongLength8));
        AppendUInt16(out, kLongLength16);
        AppendArchiveUInt32(out, quint32(length));
    }
    for (const QChar c : text)
        AppendUInt16(out, c.unicode());
}

QByteArray EncodeStringList(const QStringList& list)
{
    QByteArray out;
    // Lists of 0xFFFF strings or more write the escape and then a 32-bit count.
    if (list.size() < kLongLength16) {
        AppendUInt16(out, quint16(list.size()));
    } else {
        AppendUInt16(out, kLongLength16);
        AppendArchiveUInt32(out, quint32(list.size()));
    }
    for (const QString& text : list)
        AppendArchiveString(out, text);
    return out;
}

std::optional<QStringList> DecodeStringList(const QByteArray& data)
{
    ArchiveDecoder reader(data);
    auto list = reader.ReadStringList();
    // Bytes left over after the list make the whole buffer invalid, not just the tail.
    if (!list || !reader.AtEnd())
        return std::nullopt;
    return list;
}
