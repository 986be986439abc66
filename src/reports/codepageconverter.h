// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <iconv.h>

// The iconv name of a Windows code page number; 0 is Windows-1252.
QByteArray CodePageIconvName(int codePage);

// Converts between UTF-16 text and the bytes of a single-byte ("ANSI") code
// page with iconv. Keeps its iconv handles open while the code page stays the
// same, so a writer converting run after run opens them once.
class CodePageConverter
{
public:
    CodePageConverter() = default;
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    // Appends the bytes of text to out. A character the code page cannot hold
    // becomes defaultChar ("?" when empty) and sets *usedDefault. False (errno
    // set) when iconv knows no such code page.
    bool Encode(
        int codePage, QStringView text, const QByteArray& defaultChar, QByteArray& out, bool* usedDefault);

    // Appends the text of bytes to out; a byte the code page does not define
    // becomes U+FFFD. False (errno set) when iconv knows no such code page.
    bool Decode(int codePage, QByteArrayView bytes, QString& out);

private:
    struct Handle
    {
        iconv_t cd = reinterpret_cast<iconv_t>(-1);
        int codePage = -1;
    };
    static bool Prepare(Handle& handle, int codePage, bool toCodePage);

    Handle m_encoder;
    Handle m_decoder;
};
