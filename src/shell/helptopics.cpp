// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/helptopics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList OptionsHelpTopics()
{
    // Listed in the order of the options pages, so OptionsPageHelpTopic can index this list by
    // page number.
    return { QStringLiteral("options-general.htm"), QStringLiteral("options-scanning-processing.htm"),
        QStringLiteral("options-image-type-filters.htm"), QStringLiteral("options-smart-extraction.htm"),
        QStringLiteral("options-auto-merge-folders.htm") };
}

QString OptionsPageHelpTopic(int page)
{
    const QStringList topics = OptionsHelpTopics();
    // A page outside 0 to 4, such as -1 or 5, gets the index topic.
    return page >= 0 && page < topics.size() ? topics.at(page) : kHelpIndexTopic;
}

QStringList HelpTopics()
{
    // Six topics: the index first, then the five options topics.
    return QStringList { kHelpIndexTopic } + OptionsHelpTopics();
}

QString HelpFolder()
{
    QStringList candidates;
    // applicationDirPath needs an application object; without one, the folder beside the program
    // is not tried.
    if (QCoreApplication::instance()) {
        candidates << QDir(QCoreApplication::applicationDirPath())
                          .absoluteFilePath(QStringLiteral("../" PICTROVE_HELP_RELATIVE_DIR));
    }
    candidates << QStringLiteral(PICTROVE_HELP_INSTALL_DIR) << QStringLiteral(PICTROVE_HELP_SOURCE_DIR);
    for (const QString& folder : candidates) {
        // The first candidate that holds the index topic as a file wins; cleanPath folds the "../"
        // into the path.
        if (QFileInfo(folder + QLatin1Char('/') + kHelpIndexTopic).isFile())
            return QDir::cleanPath(folder);
    }
    return {};
}

QUrl HelpTopicUrl(const QString& topic)
{
    // For "a.htm#b#c" the name is "a.htm" and the fragment "b#c": everything after the first '#'.
    const QString name = topic.section(QLatin1Char('#'), 0, 0);
    const QString fragment = topic.section(QLatin1Char('#'), 1);
    // Topics are plain names inside the help folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return {};
    // The help folder is searched again on every call.
    const QString folder = HelpFolder();
    if (folder.isEmpty())
        return {};
    const QString path = folder + QLatin1Char('/') + name;
    if (!QFileInfo(path).isFile())
        return {};
    QUrl url = QUrl::fromLocalFile(path);
    // An empty fragment is left unset, so the address gets no trailing '#'.
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return url;
}
