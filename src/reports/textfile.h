// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reports/textfileerror.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>
#include <mutex>

class TextFileReader;
class TextFileWriter;

// Open modes.
enum TextFileMode : int
{
    kTextFileClosed = 0,
    kTextFileRead = 1,
    kTextFileWrite = 2, // create, or truncate an existing file
    kTextFileAppend = 3, // open an existing file at its end, or create it
};

// Encodings: the low byte of the open options.
enum TextFileEncoding : int
{
    kTextEncodingDetect = 0, // reading only: by the byte-order mark, else ANSI
    kTextEncodingAnsi = 1,
    kTextEncodingUtf16LE = 2,
    kTextEncodingUtf16BE = 3,
    kTextEncodingUtf8 = 4,
};

// Option bits above the encoding byte.
inline constexpr int kTextFileVerbatim = 0x100; // write text as it is: no CR before each LF
inline constexpr int kTextFileNoBomCheck = 0x200; // read an explicit encoding from offset 0

// Results of every operation.
inline constexpr int kTextFileOk = 0;
inline constexpr int kTextFileEnd = -1;
inline constexpr int kTextFileError = -2; // TextFileLastError() says why

// A line-oriented text file in ANSI (a single-byte code page), UTF-8 or
// UTF-16 of either byte order. Text in memory is UTF-16; a line feed is
// written as CR LF; a new file gets the encoding's byte-order mark before its
// first text. One thread uses a handle at a time.
class TextFile
{
public:
    TextFile();
    ~TextFile(); // closes, flushing first
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // options: an encoding ORed with option bits. bufferSize 0 means 4096.
    // Returns 0 or -2. An open handle is closed first.
    int Open(const QString& fileName, int mode, int options, int bufferSize = 0);

    // usedDefault (may be null): an ANSI character was replaced by the default character.
    int WriteText(QStringView text, bool* usedDefault = nullptr);
    int WriteChar(char32_t codePoint, bool* usedDefault = nullptr);
    // Writes the buffered bytes; does nothing when reading.
    int Flush();
    // Flushes and closes; 0 when the handle is not open.
    int Close();

    // 0 with the next character (carriage returns skipped), -1 at the end, -2.
    int ReadChar(char32_t& codePoint);
    // 0 with the next line without its line ending, -1 at the end, -2.
    int ReadLine(QString& line);

    int Mode() const { return m_mode; }
    // After an open for reading with detection: the encoding found.
    int Encoding() const { return m_encoding; }
    int Options() const { return m_options; }
    const QString& FileName() const { return m_fileName; }

    // While set, ANSI lines are handed back byte for byte, each byte one unit
    // (QString::toLatin1 gives the bytes back). Cleared by each open.
    bool RawAnsi() const { return m_rawAnsi; }
    void SetRawAnsi(bool raw) { m_rawAnsi = raw; }

    // The Windows code page of ANSI text; 0 means Windows-1252.
    int CodePage() const { return m_codePage; }
    void SetCodePage(int codePage) { m_codePage = codePage; }

    // The bytes written for a character the code page cannot hold; empty means "?".
    const QByteArray& DefaultChar() const { return m_defaultChar; }
    void SetDefaultChar(const QByteArray& defaultChar) { m_defaultChar = defaultChar; }

private:
    int OpenForReading();
    int WriteRun(QStringView text, bool* usedDefault);
    int WritePendingBom();

    QString m_fileName;
    int m_mode = kTextFileClosed;
    int m_encoding = kTextEncodingDetect;
    int m_options = 0;
    bool m_rawAnsi = false;
    int m_bufferSize = 0;
    int m_fd = -1;
    std::unique_ptr<TextFileReader> m_reader;
    std::unique_ptr<TextFileWriter> m_writer;
    bool m_bomPending = false;
    int m_codePage = 0;
    QByteArray m_defaultChar;
};

// The lock every AppendTextLine holds while it writes. Re-entrant: a report
// writer may hold it across several lines so no other thread's line comes
// between them.
std::recursive_mutex& ReportLock();

// Appends text and CR LF to a UTF-8 file, under the report lock. A new or empty
// file starts with the byte-order mark. A failure loses the text concerned and
// is not reported (TextFileLastError() tells the calling thread why).
void AppendTextLine(const QString& path, const QString& text);
