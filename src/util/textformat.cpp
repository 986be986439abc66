// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/textformat.h"

#include "util/logicalorder.h"

#include <algorithm>
#include <limits>

namespace {

QString UpperFirst(const QString& word)
{
    // An ASCII first character that is no small letter stays: no new string.
    if (word.isEmpty() || (word[0].unicode() < 128 && !word[0].isLower()))
        return word;
    // Only the first character changes and the rest keep their case, so "mcDonald" becomes
    // "McDonald".
    return word.left(1).toUpper() + word.mid(1);
}

// Splits at separator, drops empty pieces, upper-cases each piece's first
// character and joins the pieces with joiner.
QString CapitalizePieces(const QString& text, QChar separator, const QString& joiner)
{
    // Most names have no separator: one piece, no list to split and join.
    if (!text.contains(separator))
        return UpperFirst(text).trimmed();
    // SkipEmptyParts drops the pieces left by doubled or edge separators, so "a--b" gives "a" and
    // "b".
    QStringList pieces = text.split(separator, Qt::SkipEmptyParts);
    for (QString& piece : pieces)
        piece = UpperFirst(piece);
    // With joiner "-" the dashes come back single; TitleCase passes " " for '_', so "my_set"
    // becomes "My Set".
    return pieces.join(joiner).trimmed();
}

bool TakesApostropheCapital(QChar first)
{
    // The comparison is case-sensitive, so it only matches after UpperFirst has raised the first
    // letter.
    return QStringLiteral("DFGHIKLMNOQRST").contains(first);
}

QString TitleCaseWord(QString word)
{
    // Words of three characters or fewer keep their case, so "USA" or "DVD" survive; longer words
    // are lower-cased before their first letter is raised.
    if (word.size() > 3)
        word = word.toLower();
    word = UpperFirst(word).trimmed();
    // "mcdonald" becomes "Mcdonald" and then "McDonald". A word that is just "Mc" is left alone
    // because of the size check.
    if (word.startsWith(QLatin1String("Mc")) && word.size() > 2)
        word[2] = word[2].toUpper();
    // "o'neil" becomes "O'neil" and then "O'Neil". The size of at least 4 leaves a three-character
    // word such as "O'k" unchanged.
    if (word.size() >= 4 && word[1] == QLatin1Char('\'') && TakesApostropheCapital(word[0]))
        word[2] = word[2].toUpper();
    return word;
}

QString TitleCase(QString text)
{
    // Only one pass is made here; the runs of spaces left by the replacements below are collapsed
    // at the end.
    text.replace(QLatin1String("  "), QLatin1String(" "));
    // Brackets and these symbols become spaces, so "[Set]#2" splits into the words "Set" and "2".
    for (const QChar c : QStringLiteral("{}[]#!|%$()"))
        text.replace(c, QLatin1Char(' '));
    // '&' gets a space on each side so that it stands as its own word.
    text.replace(QLatin1Char('&'), QLatin1String(" & "));

    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& word : words)
        word = TitleCaseWord(word);
    text = words.join(QLatin1Char(' ')).trimmed();

    // After the word pass, each piece around '-' and '_' also gets its first letter raised:
    // "dark-room" becomes "Dark-Room".
    text = CapitalizePieces(text, QLatin1Char('-'), QStringLiteral("-"));
    text = CapitalizePieces(text, QLatin1Char('_'), QStringLiteral(" "));

    text.replace(QLatin1String("   "), QLatin1String(" "));
    text.replace(QLatin1String("  "), QLatin1String(" "));
    return text.trimmed();
}

} // namespace

int SplitToUniqueList(const QString& text, QStringList& out, const QString& separator)
{
    out.clear();
    QString joined = text;
    // Every separator becomes '|', so one split serves both; '|' itself always splits, whatever
    // separator is given.
    if (!separator.isEmpty())
        joined.replace(separator, QLatin1String("|"));
    joined += QLatin1Char('|');
    for (const QString& piece : joined.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QString token = piece.trimmed();
        // Single characters keep their case.
        if (token.size() > 1)
            token = token.toLower();
        if (token.isEmpty())
            continue;
        // Names typed by the user are matched without regard to case.
        if (!out.contains(token, Qt::CaseInsensitive))
            InsertSortedUnique(out, token);
    }
    return int(out.size());
}

QString FormatByteSize(quint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    static const char* const kUnits[] = { "KB", "MB", "GB", "TB", "PB", "EB" };
    int unit = 0;
    // The divisor is 128-bit so that it can reach 1024^6 without overflow. unit stops at 5, which
    // is EB.
    unsigned __int128 divisor = 1024;
    // For 23450 bytes: 23450/1024 is 22, which is below 1024, so the unit stays KB. Hundredths are
    // 2345000/1024 = 2290, so whole is 22 and fraction is 90, shown as "22.9 KB".
    while (bytes / divisor >= 1024 && unit < 5) {
        divisor *= 1024;
        ++unit;
    }
    // Three significant digits, truncated: work in hundredths to avoid rounding.
    const unsigned __int128 hundredths = (unsigned __int128)bytes * 100 / divisor;
    const quint64 whole = quint64(hundredths / 100);
    const quint64 fraction = quint64(hundredths % 100);
    QString number;
    // Two decimals below 10, one below 100 and none above that keeps three significant digits.
    if (whole < 10)
        number = QStringLiteral("%1.%2").arg(whole).arg(fraction, 2, 10, QLatin1Char('0'));
    else if (whole < 100)
        number = QStringLiteral("%1.%2").arg(whole).arg(fraction / 10);
    else
        number = QString::number(whole);
    return number + QLatin1Char(' ') + QLatin1String(kUnits[unit]);
}

QString FormatCount(qint64 count)
{
    QString digits = QString::number(count);
    const qsizetype start = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Commas are inserted from the right. The condition i > start stops before the front and after
    // a minus sign: "-1234567" gives "-1,234,567", and "123456" gives "123,456".
    for (qsizetype i = digits.size() - 3; i > start; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

QString FormatCountWithNoun(qint64 count, const QString& noun, bool padded)
{
    // Any count but 1 takes noun + "s", including 0 and negative counts.
    const QString word = count == 1 ? noun : noun + QLatin1Char('s');
    const QString number = FormatCount(count);
    // rightJustified pads but never truncates, so a count longer than six characters pushes the
    // noun to the right.
    return (padded ? number.rightJustified(6, QLatin1Char(' ')) : number) + QLatin1Char(' ') + word;
}

int PluralCount(qint64 count)
{
    constexpr qint64 kNineDigits = 1000000000;
    if (count <= std::numeric_limits<int>::max())
        return int(std::max<qint64>(count, 0));
    // For 12345678901, the remainder 345678901 plus 1000000000 gives 1345678901, which fits an int
    // and stays above one.
    return int(kNineDigits + count % kNineDigits);
}

QString ConvertNameCase(const QString& name, int mode)
{
    // The punctuation clean-up runs in every mode; an unknown mode gives title case.
    const QString title = TitleCase(name);
    if (mode == kNameUpperCase)
        return title.toUpper();
    if (mode == kNameLowerCase)
        return title.toLower();
    return title;
}
