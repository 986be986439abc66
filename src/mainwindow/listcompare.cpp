// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/listcompare.h"

#include "util/logicalorder.h"

#include <array>
#include <cmath>

namespace {

// A size suffix (a space plus two letters, always three characters) and how many kilobytes one
// unit of it holds.
struct SizeUnit
{
    const char* suffix;
    qint64 kilobytes;
};

// Terabytes and petabytes count too: the byte-size text uses them for very
// large archives, and without them such a size would sort as nothing.
const std::array<SizeUnit, 5> kSizeUnits { {
    { " KB", 1 },
    { " MB", 1024 },
    { " GB", 1024LL * 1024 },
    { " TB", 1024LL * 1024 * 1024 },
    { " PB", 1024LL * 1024 * 1024 * 1024 },
} };

bool IsNumberCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// Accepts only digits, commas and dots; an empty text passes because the loop never runs.
bool IsNumberText(const QString& text)
{
    for (const QChar c : text) {
        if (!IsNumberCharacter(c))
            return false;
    }
    return true;
}

// Returns the first unit in table order whose suffix occurs anywhere in the text, and writes where
// it starts.
const SizeUnit* FindSizeUnit(const QString& text, int* at)
{
    for (const SizeUnit& unit : kSizeUnits) {
        const int found = text.indexOf(QLatin1String(unit.suffix));
        if (found >= 0) {
            *at = found;
            return &unit;
        }
    }
    return nullptr;
}

// Cuts out the three-character suffix and requires the rest to be number text. Example: "950 MB"
// leaves "950", which passes, while "about 950 MB" fails.
bool IsSizeText(const QString& text)
{
    int at = 0;
    if (!FindSizeUnit(text, &at))
        return false;
    QString number = text;
    number.remove(at, 3);
    return IsNumberText(number);
}

// Also needs the character to be below 128, because QChar::isDigit accepts digits of other
// scripts.
bool IsDigitAt(const QString& text, int index)
{
    return text.at(index).isDigit() && text.at(index).unicode() < 128;
}

// toInt gives 0 for a field that does not parse.
int Field(const QString& text, int from, int length)
{
    return text.mid(from, length).toInt();
}

// Year, month, day, 24-hour clock, minute, second as one growing number.
qint64 DateKey(const QString& text)
{
    // Fields are month at 0, day at 3, year at 6, hour at 12, minute at 15, second at 18 and AM/PM
    // at 21. Taking the hour modulo 12 maps 12 AM to 0 and 12 PM to 12; "02:05:09 PM" gives 14.
    int hour = Field(text, 12, 2) % 12;
    if (text.mid(21, 2).compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0)
        hour += 12;
    qint64 key = Field(text, 6, 4);
    // Radix 13 fits months 1 to 12 and radix 32 fits days 1 to 31, so a later field never
    // outweighs an earlier one.
    key = key * 13 + Field(text, 0, 2);
    key = key * 32 + Field(text, 3, 2);
    key = key * 24 + hour;
    key = key * 60 + Field(text, 15, 2);
    key = key * 60 + Field(text, 18, 2);
    return key;
}

template <typename T> int CompareValues(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// KB keeps only the whole part. Whole numbers of larger units multiply exactly, while fractions go
// through double and are truncated. Example: "1.20 GB" gives 1.2 * 1048576 = 1258291.2, which
// becomes 1258291.
qint64 SizeTextKilobytes(const QString& text)
{
    int at = 0;
    const SizeUnit* unit = FindSizeUnit(text, &at);
    if (!unit)
        return 0;
    QString number = text.left(at);
    number.remove(QLatin1Char(','));
    if (unit->kilobytes == 1)
        return number.section(QLatin1Char('.'), 0, 0).toLongLong();
    if (!number.contains(QLatin1Char('.')))
        return number.toLongLong() * unit->kilobytes;
    return qint64(std::trunc(number.toDouble() * double(unit->kilobytes)));
}

bool IsListDateText(const QString& text)
{
    if (text.size() != 23)
        return false;
    // Only the month, day and year digits and the two dashes are checked; the time part is trusted
    // to the length check alone.
    for (const int index : { 0, 1, 3, 4, 6, 7, 8, 9 }) {
        if (!IsDigitAt(text, index))
            return false;
    }
    return text.at(2) == QLatin1Char('-') && text.at(5) == QLatin1Char('-');
}

// The kind is chosen from a alone, and b is read the same way whatever it holds. Commas are
// removed before a number comparison so that digit grouping takes no part.
int CompareListTexts(const QString& a, const QString& b)
{
    if (IsNumberText(a)) {
        QString left = a;
        QString right = b;
        left.remove(QLatin1Char(','));
        right.remove(QLatin1Char(','));
        return CompareLogical(left, right);
    }
    if (IsSizeText(a))
        return CompareValues(SizeTextKilobytes(a), SizeTextKilobytes(b));
    if (IsListDateText(a))
        return CompareValues(DateKey(a), DateKey(b));
    return CompareLogical(a, b);
}
