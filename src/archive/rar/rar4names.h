// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The name field of a RAR 4 file header with the Unicode flag: the name in
// the maker's code page, a zero byte, then the Unicode name packed against
// it; without the zero byte the whole field is UTF-8. Empty when the packed
// part is damaged (it never reads past the field).
QString DecodeRar4UnicodeName(const QByteArray& field);
