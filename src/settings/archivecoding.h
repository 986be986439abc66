// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The archive encoding the older Windows version wrote its settings and the
// History value in (little-endian throughout):
// - a 32-bit integer as 4 bytes;
// - a string as the byte 0xFF and the 16-bit marker 0xFFFE (UTF-16 text), then
//   its length in characters (one byte when at most 254; else 0xFF and 16 bits
//   when at most 0xFFFD; else 0xFF, 0xFFFF and 32 bits), then its UTF-16LE
//   characters without terminator;
// - a string list as its count (16 bits when below 0xFFFF; else 0xFFFF and 32
//   bits) followed by its strings.

// Reads the encoding from a byte array. Every read checks the bytes left: a read
// that would pass the end fails, leaves the position where it was and returns
// nothing.
class ArchiveDecoder
{
public:
    explicit ArchiveDecoder(const QByteArray& data)
        : m_data(data)
    {
    }

    std::optional<quint32> ReadUInt32();
    bool Skip(qsizetype count);
    std::optional<QString> ReadString();
    std::optional<QStringList> ReadStringList();

    bool AtEnd() const { return m_pos == m_data.size(); }

private:
    std::optional<quint8> ReadUInt8();
    std::optional<quint16> ReadUInt16();
    std::optional<quint32> ReadStringLength();

    const QByteArray& m_data;
    qsizetype m_pos = 0;
};

void AppendArchiveUInt32(QByteArray& out, quint32 value);
void AppendArchiveString(QByteArray& out, const QString& text);
QByteArray EncodeStringList(const QStringList& list);

// Decodes a whole string list; fails on a short, malformed or overlong input.
std::optional<QStringList> DecodeStringList(const QByteArray& data);
