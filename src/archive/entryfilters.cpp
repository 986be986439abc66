// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/entryfilters.h"

#include "util/paths.h"

bool IsFilteredEntry(const QString& name, bool hidden, bool isDirectory, const QString& typeList)
{
    const QString lower = name.toLower();
    if (hidden && !isDirectory && !ExtensionInList(lower, typeList))
        return true;
    if (lower.contains(QLatin1String("__macosx")) || lower.contains(QLatin1String(".ds_store")))
        return true;
    return lower.contains(QLatin1String("/."));
}

QString NormalizeEntryName(const QString& name)
{
    QString result = name;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}
