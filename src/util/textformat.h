// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Splits text at separator into trimmed, non-empty tokens; tokens longer than
// one character are lower-cased. Keeps each token once, in logical order.
// Returns the number of entries in out.
int SplitToUniqueList(const QString& text, QStringList& out, const QString& separator);

// "1023 bytes", "1.00 KB", "22.9 KB": three significant digits, truncated.
QString FormatByteSize(quint64 bytes);

// Decimal digits with "," between groups of three, whatever the locale.
QString FormatCount(qint64 count);

// "1 Photo", "0 Photos", "2,500 Photos"; padded right-aligns the count in six
// characters.
QString FormatCountWithNoun(qint64 count, const QString& noun, bool padded);
// count as tr() takes it to choose a plural form (an int): a count too large
// for an int keeps its last nine digits, which the plural rules look at, and
// stays above one.
int PluralCount(qint64 count);

// Stored values of the setting ContainerRenameAction.
enum NameCaseMode
{
    kNameUpperCase = 0,
    kNameLowerCase = 1,
    kNameTitleCase = 2
};

// The case and punctuation rules applied to the name of a folder created for
// an archive's photos.
QString ConvertNameCase(const QString& name, int mode);
