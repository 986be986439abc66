// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/entryfilters.h"

#include "util/paths.h"

#include <QStringTokenizer>

namespace {

// The names between the slashes, without empty ones; walked without making
// strings: every entry of every archive a scan finds passes here.
auto Components(const QString& name)
{
    // The view points into name, so the tokens are valid only while name lives; "a//b/" gives "a"
    // and "b".
    return QStringView(name).tokenize(u'/', Qt::SkipEmptyParts);
}

} // namespace

bool IsMacMetadata(const QString& name)
{
    // last ends as the final non-empty component, so "x/._a/" still tests "._a"; an empty or
    // all-slash name leaves it empty and the result false.
    QStringView last;
    for (const QStringView component : Components(name)) {
        if (component.compare(QLatin1String("__MACOSX"), Qt::CaseInsensitive) == 0)
            return true;
        last = component;
    }
    return last.startsWith(QLatin1String("._"))
        || last.compare(QLatin1String(".DS_Store"), Qt::CaseInsensitive) == 0;
}

bool HasHiddenComponent(const QString& name)
{
    for (const QStringView component : Components(name)) {
        // "." and ".." are excluded, so "a/./b" is not hidden here.
        if (component.startsWith(u'.') && component != u"." && component != u"..")
            return true;
    }
    return false;
}

bool IsFilteredEntry(const QString& name, bool hidden, bool isDirectory, const QString& typeList)
{
    // Only a hidden file is dropped for its extension; a hidden folder and a listed photo go on to
    // the component tests.
    if (hidden && !isDirectory && !ExtensionListed(name, typeList))
        return true;
    return IsMacMetadata(name) || HasHiddenComponent(name);
}

EntryRole ClassifyEntry(const QString& name, bool isDirectory, bool isLink, const QString& typeList)
{
    // The directory and metadata tests come before the link test, so a link named "._x.jpg" is
    // Other, not LinkPhoto.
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
    // Only backslashes change: "a\b/c" becomes "a/b/c"; doubled separators stay for Components to
    // skip.
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}
