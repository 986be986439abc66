// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/logicalorder.h"

#include <algorithm>

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Case folding with a fast path for ASCII, which most names are.
char32_t FoldCase(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
    return c.toCaseFolded().unicode();
}

// Compares the digit runs starting at a[i] and b[j] by value and moves both
// indexes past their runs.
int CompareDigitRuns(const QString& a, qsizetype& i, const QString& b, qsizetype& j)
{
    while (i < a.size() && a[i] == QLatin1Char('0') && i + 1 < a.size() && IsDigit(a[i + 1]))
        ++i;
    while (j < b.size() && b[j] == QLatin1Char('0') && j + 1 < b.size() && IsDigit(b[j + 1]))
        ++j;
    qsizetype endA = i;
    qsizetype endB = j;
    while (endA < a.size() && IsDigit(a[endA]))
        ++endA;
    while (endB < b.size() && IsDigit(b[endB]))
        ++endB;
    int result = 0;
    if (endA - i != endB - j)
        result = endA - i < endB - j ? -1 : 1;
    else
        result = QStringView(a).mid(i, endA - i).compare(QStringView(b).mid(j, endB - j));
    i = endA;
    j = endB;
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

} // namespace

int CompareLogical(const QString& a, const QString& b)
{
    // Paths mostly share a long start (their folders); the comparison starts
    // after it, at the beginning of a digit run the shared part ends in.
    const qsizetype shortest = std::min(a.size(), b.size());
    const QChar* const da = a.constData();
    const QChar* const db = b.constData();
    qsizetype shared = 0;
    while (shared < shortest && da[shared] == db[shared])
        ++shared;
    while (shared > 0 && IsDigit(da[shared - 1]))
        --shared;
    qsizetype i = shared;
    qsizetype j = shared;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            if (const int result = CompareDigitRuns(a, i, b, j))
                return result;
            continue;
        }
        const char32_t ca = FoldCase(a[i]);
        const char32_t cb = FoldCase(b[j]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    const int exact = a.compare(b, Qt::CaseSensitive);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

int FindSorted(const QStringList& list, const QString& text)
{
    const auto it = std::lower_bound(list.begin(), list.end(), text, LogicalLess());
    if (it != list.end() && CompareLogical(*it, text) == 0)
        return int(it - list.begin());
    return -1;
}

bool InsertSortedUnique(QStringList& list, const QString& text)
{
    const auto it = std::lower_bound(list.begin(), list.end(), text, LogicalLess());
    if (it != list.end() && CompareLogical(*it, text) == 0)
        return false;
    list.insert(it - list.begin(), text);
    return true;
}
