// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/startcommandline.h"

#include "platform/singleinstance.h"

#include <QDir>

QString FolderArgument(const QStringList& arguments)
{
    // Index 0 is the program and is skipped. Empty arguments and those starting with '-' are
    // passed over, so "prog -x photos" yields "photos".
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        return argument;
    }
    return QString();
}

QString HandOverCommandLine(const QStringList& arguments, const QString& workingFolder)
{
    QStringList parts;
    // value(0) gives an empty string when the list is empty instead of failing.
    parts << QuoteArgument(arguments.value(0));
    const QString folder = FolderArgument(arguments);
    if (!folder.isEmpty())
        parts << QuoteArgument(QDir::cleanPath(QDir(workingFolder).absoluteFilePath(folder)));
    return parts.join(QLatin1Char(' '));
}

QStringList SplitCommandLine(const QString& commandLine)
{
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    // hasArgument is kept apart from current being non-empty so that a quoted "" still yields an
    // empty argument.
    bool hasArgument = false;
    for (int i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine.at(i);
        // Inside quotes, blanks are kept and only a backslash right before a quote escapes. Any
        // other backslash is kept as it stands. An unclosed quote runs to the end of the line.
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < commandLine.size()
                && commandLine.at(i + 1) == QLatin1Char('"')) {
                current += QLatin1Char('"');
                ++i;
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            // Runs of blanks push nothing extra, because hasArgument was already reset by the
            // first blank.
            if (hasArgument)
                arguments << current;
            current.clear();
            hasArgument = false;
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            hasArgument = true;
        } else {
            current += c;
            hasArgument = true;
        }
    }
    if (hasArgument)
        arguments << current;
    return arguments;
}

QString FolderFromCommandLine(const QString& commandLine)
{
    return FolderArgument(SplitCommandLine(commandLine));
}
