// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/rar/rar4names.h"

QString DecodeRar4UnicodeName(const QByteArray& field)
{
    const qsizetype zero = field.indexOf('\0');
    if (zero < 0)
        return QString::fromUtf8(field);
    const QByteArray plain = field.left(zero);
    const QByteArray packed = field.mid(zero + 1);
    const auto byteAt = [&](qsizetype at) { return quint8(packed[at]); };
    if (packed.isEmpty())
        return {};
    // A byte of flags gives four two-bit codes: 0 one byte, 1 one byte with
    // the high byte, 2 a whole UTF-16 unit, 3 a run copied from the plain
    // name (with a correction added and the high byte, when its top bit is set).
    const char16_t high = char16_t(byteAt(0)) << 8;
    QString name;
    qsizetype pos = 1;
    int flagBits = 0;
    quint8 flags = 0;
    while (pos < packed.size()) {
        if (flagBits == 0) {
            flags = byteAt(pos++);
            flagBits = 8;
            if (pos >= packed.size())
                break;
        }
        flagBits -= 2;
        switch ((flags >> flagBits) & 3) {
        case 0:
            name.append(QChar(char16_t(byteAt(pos++))));
            break;
        case 1:
            name.append(QChar(char16_t(high | byteAt(pos++))));
            break;
        case 2:
            if (pos + 1 >= packed.size())
                return {};
            name.append(QChar(char16_t(byteAt(pos) | byteAt(pos + 1) << 8)));
            pos += 2;
            break;
        case 3: {
            const quint8 length = byteAt(pos++);
            quint8 correction = 0;
            if (length & 0x80) {
                if (pos >= packed.size())
                    return {};
                correction = byteAt(pos++);
            }
            for (int n = (length & 0x7f) + 2; n > 0; --n) {
                if (name.size() >= plain.size())
                    return {};
                const quint8 source = quint8(plain[name.size()]);
                name.append(
                    QChar((length & 0x80) ? char16_t(high | quint8(source + correction)) : char16_t(source)));
            }
            break;
        }
        }
    }
    return name;
}
