// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class CXSettings;

// What the command line was given. Commands read the flags they know; a flag
// no command knows is an error.
struct CliArguments
{
    QString command;
    QString folder;
    QStringList settingOverrides; // "Name=Value", in the order given
    bool json = false;
    QString reportFile;
    // Flags of the unpack command.
    bool yes = false;
    bool dryRun = false;
    QStringList onlyGlobs;
    // The undo command: the run to undo (empty: the last one), or --list.
    QString run;
    bool list = false;

    // Parses argv after the program name. False with a message on bad usage.
    bool Parse(const QStringList& arguments, QString* error);
    // Applies the --set overrides to the settings. False with a message.
    bool ApplyOverrides(CXSettings& settings, QString* error) const;
};

// The usage text printed by --help and after a usage error.
QString CliUsage();
