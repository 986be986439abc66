// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/codepageconverter.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

class TextFile;

// Encodes UTF-16 text into a file through a buffer. The base class writes
// nothing: it answers -2 to text and characters and writes no byte-order mark.
// Results: 0 success, -2 failure (the thread's last-error text is set).
class TextFileWriter
{
public:
    // fileName (for error texts) and fd are borrowed from the handle.
    // bufferSize 0 (or less) means 4096 bytes.
    TextFileWriter(const QString& fileName, int fd, int bufferSize);
    virtual ~TextFileWriter() = default;
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    virtual int WriteChar(char32_t codePoint, bool* usedDefault);
    // usedDefault (may be null) reports whether a character had to be replaced.
    virtual int WriteUnits(QStringView units, bool* usedDefault);
    // Returns 0 when the encoding has no mark.
    virtual int WriteBom();

    // Writes the buffered bytes to the file.
    int Flush();

protected:
    int PutBytes(const char* data, qsizetype size);
    int PutBytes(const QByteArray& bytes) { return PutBytes(bytes.constData(), bytes.size()); }

private:
    const QString& m_fileName;
    int m_fd;
    std::vector<char> m_buffer;
    size_t m_used = 0;
};

// A single-byte code page converted with iconv; the code page and default
// character are the handle's, read at each write.
class ANSI_TextFileWriter : public TextFileWriter
{
public:
    ANSI_TextFileWriter(const TextFile& handle, const QString& fileName, int fd, int bufferSize);
    int WriteChar(char32_t codePoint, bool* usedDefault) override;
    int WriteUnits(QStringView units, bool* usedDefault) override;

private:
    const TextFile& m_handle;
    CodePageConverter m_converter;
    QByteArray m_scratch;
};

class UTF8_TextFileWriter : public TextFileWriter
{
public:
    using TextFileWriter::TextFileWriter;
    int WriteChar(char32_t codePoint, bool* usedDefault) override;
    int WriteUnits(QStringView units, bool* usedDefault) override;
    int WriteBom() override;
};

class UTF16LE_TextFileWriter : public TextFileWriter
{
public:
    using TextFileWriter::TextFileWriter;
    int WriteChar(char32_t codePoint, bool* usedDefault) override;
    int WriteUnits(QStringView units, bool* usedDefault) override;
    int WriteBom() override;
};

class UTF16BE_TextFileWriter : public TextFileWriter
{
public:
    using TextFileWriter::TextFileWriter;
    int WriteChar(char32_t codePoint, bool* usedDefault) override;
    int WriteUnits(QStringView units, bool* usedDefault) override;
    int WriteBom() override;

private:
    QByteArray m_scratch;
};
