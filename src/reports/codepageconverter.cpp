// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/codepageconverter.h"

#include <QSysInfo>

#include <cerrno>

namespace {

// The value iconv_open returns on failure, also used as the "no handle" state; it matches the
// default cd of Handle.
const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);

// QString holds its units in host byte order.
const char* HostUtf16Name()
{
    // Naming the byte order explicitly means iconv neither writes nor expects a byte-order mark in
    // the UTF-16 side.
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

// Encode uses this and IsLowSurrogate to treat a surrogate pair as one character, so a missing
// character costs one default character, not two.
bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

// Traced examples: 1251 gives "WINDOWS-1251", 28592 gives "ISO-8859-2" (28592 - 28590), and any
// number outside the listed cases, such as 437, falls through to "CP437".
QByteArray CodePageIconvName(int codePage)
{
    if (codePage == 0)
        return "WINDOWS-1252";
    if (codePage >= 1250 && codePage <= 1258)
        return "WINDOWS-" + QByteArray::number(codePage);
    if (codePage >= 28591 && codePage <= 28606)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    if (codePage == 20127)
        return "ASCII";
    if (codePage == 20866)
        return "KOI8-R";
    if (codePage == 21866)
        return "KOI8-U";
    if (codePage == 65001)
        return "UTF-8";
    return "CP" + QByteArray::number(codePage);
}

// Only handles that were opened are closed; a failed Prepare leaves cd at kNoHandle.
CodePageConverter::~CodePageConverter()
{
    if (m_encoder.cd != kNoHandle)
        iconv_close(m_encoder.cd);
    if (m_decoder.cd != kNoHandle)
        iconv_close(m_decoder.cd);
}

// toCodePage picks the direction: host UTF-16 to the code page, or back. The same code page reuses
// the open handle after a null iconv call resets its shift state, so a new text starts clean. A
// failed open leaves cd at kNoHandle, so the next call tries again.
bool CodePageConverter::Prepare(Handle& handle, int codePage, bool toCodePage)
{
    if (handle.cd != kNoHandle && handle.codePage == codePage) {
        iconv(handle.cd, nullptr, nullptr, nullptr, nullptr);
        return true;
    }
    if (handle.cd != kNoHandle)
        iconv_close(handle.cd);
    const QByteArray name = CodePageIconvName(codePage);
    handle.cd = toCodePage ? iconv_open(name.constData(), HostUtf16Name())
                           : iconv_open(HostUtf16Name(), name.constData());
    handle.codePage = codePage;
    return handle.cd != kNoHandle;
}

bool CodePageConverter::Encode(
    int codePage, QStringView text, const QByteArray& defaultChar, QByteArray& out, bool* usedDefault)
{
    if (usedDefault)
        *usedDefault = false;
    if (!Prepare(m_encoder, codePage, true))
        return false;
    const QByteArray replacement = defaultChar.isEmpty() ? QByteArray("?") : defaultChar;
    const char16_t* units = text.utf16();
    const qsizetype count = text.size();
    qsizetype done = 0;
    char chunk[1024];
    while (done < count) {
        char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units + done));
        // iconv counts in bytes, two per UTF-16 unit.
        size_t inLeft = size_t(count - done) * 2;
        char* outPos = chunk;
        size_t outLeft = sizeof chunk;
        const size_t result = iconv(m_encoder.cd, &in, &inLeft, &outPos, &outLeft);
        // errno is saved at once, because the append below may change it.
        const int error = errno;
        out.append(chunk, outPos - chunk);
        // iconv advanced inLeft past what it converted, so done is recomputed in units from what
        // is left.
        done = count - qsizetype(inLeft / 2);
        // E2BIG only means the chunk is full; the loop goes on with the rest.
        if (result != size_t(-1) || error == E2BIG)
            continue;
        // A character the code page lacks, or a lone surrogate: one default
        // character for the whole character.
        const bool pair = done + 1 < count && IsHighSurrogate(units[done]) && IsLowSurrogate(units[done + 1]);
        // Example: "a😀b" into code page 1252 stops at the high surrogate with done = 1; the pair
        // moves done to 3, one replacement is appended, and "b" converts on the next pass.
        done += pair ? 2 : 1;
        out.append(replacement);
        if (usedDefault)
            *usedDefault = true;
        iconv(m_encoder.cd, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
}

bool CodePageConverter::Decode(int codePage, QByteArrayView bytes, QString& out)
{
    if (!Prepare(m_decoder, codePage, false))
        return false;
    const qsizetype count = bytes.size();
    qsizetype done = 0;
    char16_t chunk[512];
    while (done < count) {
        char* in = const_cast<char*>(bytes.data() + done);
        size_t inLeft = size_t(count - done);
        char* outPos = reinterpret_cast<char*>(chunk);
        size_t outLeft = sizeof chunk;
        const size_t result = iconv(m_decoder.cd, &in, &inLeft, &outPos, &outLeft);
        const int error = errno;
        out.append(reinterpret_cast<const QChar*>(chunk), (reinterpret_cast<char16_t*>(outPos) - chunk));
        done = count - qsizetype(inLeft);
        if (result != size_t(-1) || error == E2BIG)
            continue;
        // Each undecodable byte gets its own U+FFFD. Example: a UTF-8 text that ends in E2 82
        // fails at E2 (incomplete), is skipped by one byte, then 82 fails alone, giving two
        // U+FFFD.
        out.append(QChar(0xFFFD));
        ++done;
        iconv(m_decoder.cd, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
}
