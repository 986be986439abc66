// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The help topics: plain HTML files installed with the program.
inline const QString kHelpIndexTopic = QStringLiteral("index.htm");

// Topics of the options pages, in the order of the pages.
QStringList OptionsHelpTopics();
// The topic of options page page (0 to 4); the index for any other number.
QString OptionsPageHelpTopic(int page);
// Every topic the program opens.
QStringList HelpTopics();

// The folder holding the topics: the installed help beside the program
// (<prefix>/share/pictrove/help), else the one of the install prefix the
// program was built for, else the source tree's docs/help for a program run
// from its build folder. Empty when none holds the index topic.
QString HelpFolder();

// The address of a topic ("name.htm" or "name.htm#part") in the help folder;
// empty when the topic does not exist.
QUrl HelpTopicUrl(const QString& topic);
