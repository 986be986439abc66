// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a program printed and how it ended.
struct ProgramRun
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end (or a generous guard against a hang).
ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder = {},
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// A file of this source tree.
QString SourceFile(const QString& relativePath);

// The long options (--name) that a program's --help text lists, one per line
// that starts with blanks and the option.
QStringList HelpOptions(const QString& helpText);

// The lines of the section ".SH title" of a manual page's troff source.
QStringList ManSection(const QString& pagePath, const QString& title);
// The long options named on the tag line of each ".TP" paragraph.
QStringList ManTagOptions(const QStringList& sectionLines);
// The words that the tag lines of ".TP" paragraphs start with.
QStringList ManTagWords(const QStringList& sectionLines);

// One setting as the SETTINGS section of pictrove-cli(1) describes it:
//   .BR Name " = 0 | 1  (default 1)"   or   .BR Name " = \fIpixels\fR  (default 744)"
// values holds the listed numbers; empty for a free value.
struct ManSetting
{
    QStringList values;
    QString defaultValue;
};
QMap<QString, ManSetting> ManSettings(const QString& pagePath);

// What the bash completion of pictrove-cli offers for the command line
// `words`, the last of which is being completed (run in workingFolder).
QStringList Complete(const QStringList& words, const QString& workingFolder = {});
