// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The logical order every sorted list of names and paths uses: runs of digits
// compare by value, other characters without regard to case. Ties are broken
// by an exact comparison, so two names that differ only in case are distinct.
int CompareLogical(const QString& a, const QString& b);

struct LogicalLess
{
    bool operator()(const QString& a, const QString& b) const { return CompareLogical(a, b) < 0; }
};

// Binary search in a list kept in logical order: the index of text, or -1.
int FindSorted(const QStringList& list, const QString& text);

// Inserts text at its place in a list kept in logical order.
// Returns false (and changes nothing) when the list already holds it.
bool InsertSortedUnique(QStringList& list, const QString& text);
