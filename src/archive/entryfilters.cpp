// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/entryfilters.h"

#include "util/paths.h"

#include <QStringList>

namespace {

QStringList Components(const QString& name)
{
    return name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

bool IsMacMetadata(const QString& name)
{
    const QStringList components = Components(name);
    for (const QString& component : components) {
        if (component.compare(QLatin1String("__MACOSX"), Qt::CaseInsensitive) == 0)
            return true;
    }
    if (components.isEmpty())
        return false;
    const QString& last = components.last();
    return last.startsWith(QLatin1String("._"))
        || last.compare(QLatin1String(".DS_Store"), Qt::CaseInsensitive) == 0;
}

bool HasHiddenComponent(const QString& name)
{
    for (const QString& component : Components(name)) {
        if (component.startsWith(QLatin1Char('.')) && component != QLatin1String(".")
            && component != QLatin1String(".."))
            return true;
    }
    return false;
}

bool IsFilteredEntry(const QString& name, bool hidden, bool isDirectory, const QString& typeList)
{
    if (hidden && !isDirectory && !ExtensionListed(name, typeList))
        return true;
    return IsMacMetadata(name) || HasHiddenComponent(name);
}

EntryRole ClassifyEntry(const QString& name, bool isDirectory, bool isLink, const QString& typeList)
{
    if (isDirectory || IsMacMetadata(name) || !ExtensionListed(name, typeList))
        return EntryRole::Other;
    if (isLink)
        return EntryRole::LinkPhoto;
    if (HasHiddenComponent(name))
        return EntryRole::HiddenPhoto;
    return EntryRole::Photo;
}

QString NormalizeEntryName(const QString& name)
{
    QString result = name;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}
