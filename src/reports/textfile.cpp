// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/textfile.h"

#include "reports/textfilereader.h"
#include "reports/textfilewriter.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads up to size bytes from the start of the file: the count, or -1 (errno set).
int ReadPrefix(int fd, unsigned char* bytes, int size)
{
    // Short reads are repeated until size bytes arrive or the file ends, so a count below size
    // means the file is shorter.
    int count = 0;
    while (count < size) {
        const ssize_t result = ::read(fd, bytes + count, size_t(size - count));
        // A read interrupted by a signal is retried rather than treated as a failure.
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0)
            return -1;
        if (result == 0)
            break;
        count += int(result);
    }
    return count;
}

QByteArray ByteOrderMark(int encoding)
{
    switch (encoding) {
    case kTextEncodingUtf16LE:
        return "\xFF\xFE";
    case kTextEncodingUtf16BE:
        return "\xFE\xFF";
    case kTextEncodingUtf8:
        return "\xEF\xBB\xBF";
    default:
        // Encodings without a mark, ANSI and detect, give an empty array.
        return {};
    }
}

// The encoding a file's first bytes announce, and the length of its mark.
int DetectEncoding(const unsigned char* bytes, int count, int& markLength)
{
    // count may be below 3; startsWith then fails for any mark longer than the bytes read.
    const QByteArray start(reinterpret_cast<const char*>(bytes), count);
    for (int encoding : { kTextEncodingUtf16LE, kTextEncodingUtf16BE, kTextEncodingUtf8 }) {
        const QByteArray mark = ByteOrderMark(encoding);
        if (start.startsWith(mark)) {
            markLength = int(mark.size());
            return encoding;
        }
    }
    markLength = 0;
    return kTextEncodingAnsi;
}

} // namespace

TextFile::TextFile() = default;

TextFile::~TextFile()
{
    Close();
}

int TextFile::Open(const QString& fileName, int mode, int options, int bufferSize)
{
    Close();
    // Only the low byte selects the encoding; option bits such as kTextFileVerbatim are kept whole
    // in m_options.
    const int encoding = options & 0xFF;
    const QByteArray nativeName = QFile::encodeName(fileName);
    const bool writing = mode == kTextFileWrite || mode == kTextFileAppend;
    // An unknown mode, or an encoding byte above UTF-8, fails with EINVAL. A mode that is neither
    // write nor append is reported as a read failure.
    if ((mode != kTextFileRead && !writing) || encoding > kTextEncodingUtf8) {
        errno = EINVAL;
        return writing ? FailOpenForWriting(fileName) : FailOpenForReading(fileName);
    }

    int fd;
    if (writing) {
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == kTextFileWrite ? O_TRUNC : O_APPEND);
        fd = ::open(nativeName.constData(), flags, 0666);
        if (fd < 0)
            return FailOpenForWriting(fileName);
    } else {
        fd = ::open(nativeName.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return FailOpenForReading(fileName);
        struct stat info;
        // On POSIX, a directory can be opened read-only, so fstat is needed to reject it with
        // EISDIR.
        if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
            ::close(fd);
            errno = EISDIR;
            return FailOpenForReading(fileName);
        }
    }

    m_fileName = fileName;
    m_mode = mode;
    m_encoding = encoding;
    m_options = options;
    m_rawAnsi = false;
    m_bufferSize = bufferSize;
    m_fd = fd;
    // State is stored before this branch because OpenForReading works from m_fd, m_encoding and
    // m_options.
    if (mode == kTextFileRead)
        return OpenForReading();

    // Detection has no meaning for writing, so detect writes ANSI.
    if (m_encoding == kTextEncodingDetect)
        m_encoding = kTextEncodingAnsi;
    struct stat info;
    // The mark is due for a truncated file, or for an appended file that is empty. It is also due
    // when fstat fails, so an append then may place a mark mid-file.
    m_bomPending = !(mode == kTextFileAppend && fstat(fd, &info) == 0 && info.st_size > 0);
    switch (m_encoding) {
    case kTextEncodingAnsi:
        m_writer = std::make_unique<ANSI_TextFileWriter>(*this, m_fileName, fd, bufferSize);
        break;
    case kTextEncodingUtf16LE:
        m_writer = std::make_unique<UTF16LE_TextFileWriter>(m_fileName, fd, bufferSize);
        break;
    case kTextEncodingUtf16BE:
        m_writer = std::make_unique<UTF16BE_TextFileWriter>(m_fileName, fd, bufferSize);
        break;
    default:
        m_writer = std::make_unique<UTF8_TextFileWriter>(m_fileName, fd, bufferSize);
        break;
    }
    return kTextFileOk;
}

int TextFile::OpenForReading()
{
    int skip = 0;
    // ANSI has no mark to check, so its prefix is never read. With kTextFileNoBomCheck, an
    // explicit encoding is also read from offset 0 without looking.
    const bool explicitMarked = m_encoding != kTextEncodingAnsi && m_encoding != kTextEncodingDetect;
    if (m_encoding == kTextEncodingDetect || (explicitMarked && !(m_options & kTextFileNoBomCheck))) {
        unsigned char start[3];
        const int count = ReadPrefix(m_fd, start, 3);
        if (count < 0) {
            const int result = FailReading(m_fileName);
            Close();
            return result;
        }
        // An empty file being detected stops here, with m_encoding still kTextEncodingDetect and a
        // TextFileReader given -1 as its buffer size.
        if (m_encoding == kTextEncodingDetect && count == 0) {
            m_reader = std::make_unique<TextFileReader>(m_fileName, m_fd, -1);
            return kTextFileOk;
        }
        int markLength;
        const int announced = DetectEncoding(start, count, markLength);
        if (m_encoding == kTextEncodingDetect)
            m_encoding = announced;
        // A mark is skipped only when it is the mark of the encoding being read.
        if (announced == m_encoding)
            skip = markLength;
        // The seek undoes the prefix read. A mark that does not match the chosen encoding stays in
        // place and is read as text.
        if (::lseek(m_fd, skip, SEEK_SET) < 0) {
            const int result = FailReading(m_fileName);
            Close();
            return result;
        }
    }
    switch (m_encoding) {
    case kTextEncodingAnsi:
        m_reader = std::make_unique<ANSI_TextFileReader>(*this, m_fileName, m_fd, m_bufferSize);
        break;
    case kTextEncodingUtf16LE:
        m_reader = std::make_unique<UTF16LE_TextFileReader>(m_fileName, m_fd, m_bufferSize);
        break;
    case kTextEncodingUtf16BE:
        m_reader = std::make_unique<UTF16BE_TextFileReader>(m_fileName, m_fd, m_bufferSize);
        break;
    default:
        m_reader = std::make_unique<UTF8_TextFileReader>(m_fileName, m_fd, m_bufferSize);
        break;
    }
    return kTextFileOk;
}

int TextFile::WritePendingBom()
{
    // The flag is cleared before the write, so a failed mark is not retried on the next write.
    if (!m_bomPending)
        return kTextFileOk;
    m_bomPending = false;
    return m_writer->WriteBom();
}

int TextFile::WriteRun(QStringView text, bool* usedDefault)
{
    bool used = false;
    const int result = m_writer->WriteUnits(text, &used);
    // usedDefault is only ever set to true here, so across the runs of one WriteText it holds
    // whether any run replaced a character.
    if (usedDefault && used)
        *usedDefault = true;
    return result;
}

int TextFile::WriteText(QStringView text, bool* usedDefault)
{
    // The flag is reset once per call, before any run, so it speaks only for this call.
    if (usedDefault)
        *usedDefault = false;
    if (!m_writer) {
        errno = EBADF;
        return FailWriting(m_fileName);
    }
    if (WritePendingBom() != kTextFileOk)
        return kTextFileError;
    if (m_options & kTextFileVerbatim)
        return WriteRun(text, usedDefault);
    // Carriage returns already in the text are left alone: CR LF becomes CR CR LF.
    qsizetype start = 0;
    // Each LF is written as CR LF: "a\nb" goes out as "a", CR LF, "b". Text after the last LF, or
    // all of it when there is none, is written afterwards.
    for (qsizetype lineFeed; (lineFeed = text.indexOf(QLatin1Char('\n'), start)) >= 0; start = lineFeed + 1) {
        if (WriteRun(text.sliced(start, lineFeed - start), usedDefault) != kTextFileOk
            || WriteRun(u"\r\n", usedDefault) != kTextFileOk)
            return kTextFileError;
    }
    return WriteRun(text.sliced(start), usedDefault);
}

int TextFile::WriteChar(char32_t codePoint, bool* usedDefault)
{
    // A line feed goes through WriteText so that it gets the same CR LF handling, and the same
    // verbatim exception, as text.
    if (codePoint == '\n')
        return WriteText(u"\n", usedDefault);
    if (usedDefault)
        *usedDefault = false;
    if (!m_writer) {
        errno = EBADF;
        return FailWriting(m_fileName);
    }
    if (WritePendingBom() != kTextFileOk)
        return kTextFileError;
    return m_writer->WriteChar(codePoint, usedDefault);
}

int TextFile::Flush()
{
    return m_writer ? m_writer->Flush() : kTextFileOk;
}

int TextFile::Close()
{
    if (m_mode == kTextFileClosed)
        return kTextFileOk;
    // The flush result is kept, and a later close failure replaces it only when the flush
    // succeeded.
    int result = Flush();
    // Whether the handle was writing must be read before the writer is reset.
    const bool writing = m_writer != nullptr;
    m_reader.reset();
    m_writer.reset();
    // A failing close of a written file can mean its data never reached the disk.
    if (::close(m_fd) != 0 && writing && result == kTextFileOk)
        result = FailWriting(m_fileName);
    m_fd = -1;
    // m_encoding is not reset, so Encoding() still gives the last encoding after closing.
    m_mode = kTextFileClosed;
    m_fileName.clear();
    return result;
}

int TextFile::ReadChar(char32_t& codePoint)
{
    if (!m_reader) {
        errno = EBADF;
        return FailReading(m_fileName);
    }
    const int result = m_reader->ReadChar();
    // The end (-1) and error (-2) results pass through unchanged, and codePoint is then left
    // untouched.
    if (result < 0)
        return result;
    codePoint = char32_t(result);
    return kTextFileOk;
}

int TextFile::ReadLine(QString& line)
{
    if (!m_reader) {
        line.clear();
        errno = EBADF;
        return FailReading(m_fileName);
    }
    return m_reader->ReadLine(line);
}

std::recursive_mutex& ReportLock()
{
    // The lock is a function-local static, so it is built on first use, and every caller shares
    // the one instance.
    static std::recursive_mutex lock;
    return lock;
}

namespace {

// Each piece opens, writes, flushes and closes the file, so nothing stays buffered between calls.
// An open failure silently drops the piece.
void AppendPiece(const QString& path, QStringView text)
{
    TextFile file;
    if (file.Open(path, kTextFileAppend, kTextEncodingUtf8) != kTextFileOk)
        return;
    file.WriteText(text);
    file.Flush();
    file.Close();
}

} // namespace

void AppendTextLine(const QString& path, const QString& text)
{
    // The lock spans both pieces, so another thread's line cannot fall between a text and its line
    // end. Because it is recursive, a caller already holding ReportLock can call this too.
    std::lock_guard<std::recursive_mutex> guard(ReportLock());
    AppendPiece(path, text);
    // The line end is its own piece. WriteText turns this "\n" into CR LF, and the mark was
    // already written before the first piece when the file was empty.
    AppendPiece(path, u"\n");
}
