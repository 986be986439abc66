// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/codepageconverter.h"

#include <QByteArray>
#include <QString>

#include <vector>

class TextFile;

// Decodes a file into UTF-16 text through a buffer. The base class is the
// reader of an empty file: it reports the end at once.
class TextFileReader
{
public:
    // fileName (for error texts) and fd are borrowed from the handle.
    // bufferSize 0 means 4096 bytes; a negative size means no buffer at all.
    TextFileReader(const QString& fileName, int fd, int bufferSize);
    virtual ~TextFileReader() = default;
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // The next character, carriage returns skipped: its code point, -1 at the
    // end, -2 on a read error.
    virtual int ReadChar();
    // The next line without its line feed (and without a carriage return just
    // before it): 0, -1 when the end came before any byte of the line, -2 on a
    // read error.
    virtual int ReadLine(QString& line);

protected:
    // The next byte (0-255), -1 at the end, -2 on a read error.
    int NextByte();
    // The bytes up to the next line feed; results as ReadLine.
    int ReadRawLine(QByteArray& bytes);

private:
    int Refill();

    const QString& m_fileName;
    int m_fd;
    std::vector<char> m_buffer;
    size_t m_position = 0;
    size_t m_count = 0;
    bool m_endOfFile = false;
};

// A single-byte code page converted with iconv in the handle's code page, or
// handed back byte for byte (each byte one unit) while the handle's raw ANSI
// flag is set.
class ANSI_TextFileReader : public TextFileReader
{
public:
    ANSI_TextFileReader(const TextFile& handle, const QString& fileName, int fd, int bufferSize);
    int ReadChar() override;
    int ReadLine(QString& line) override;

private:
    const TextFile& m_handle;
    CodePageConverter m_converter;
    QByteArray m_scratch;
};

class UTF8_TextFileReader : public TextFileReader
{
public:
    using TextFileReader::TextFileReader;
    int ReadChar() override;
    int ReadLine(QString& line) override;

private:
    QByteArray m_scratch;
};

// The UTF-16 readers differ only in the order of the two bytes of a unit.
class UTF16_TextFileReader : public TextFileReader
{
public:
    int ReadChar() override;
    int ReadLine(QString& line) override;

protected:
    UTF16_TextFileReader(const QString& fileName, int fd, int bufferSize, bool bigEndian);

private:
    int NextUnit();

    bool m_bigEndian;
    int m_pendingUnit = -1;
};

class UTF16LE_TextFileReader : public UTF16_TextFileReader
{
public:
    UTF16LE_TextFileReader(const QString& fileName, int fd, int bufferSize)
        : UTF16_TextFileReader(fileName, fd, bufferSize, false)
    {
    }
};

class UTF16BE_TextFileReader : public UTF16_TextFileReader
{
public:
    UTF16BE_TextFileReader(const QString& fileName, int fd, int bufferSize)
        : UTF16_TextFileReader(fileName, fd, bufferSize, true)
    {
    }
};
