// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How two cell texts of a list column compare, decided from the first text
// alone: numbers ("1,024", "3.5"; an empty text too) by value, sizes
// ("950 MB", "1.20 GB") by the kilobytes they stand for, dates of the list's
// layout ("03-15-2021  02:05:09 PM") by time, anything else in logical order.
// Negative, zero or positive, as a comes before, with or after b.
int CompareListTexts(const QString& a, const QString& b);

// The kilobytes a size text stands for ("1.20 GB" -> 1258291); 0 for a text
// without a KB, MB, GB, TB or PB suffix.
qint64 SizeTextKilobytes(const QString& text);

// True when text has the layout of the list's date column.
bool IsListDateText(const QString& text);
