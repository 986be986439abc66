// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliarguments.h"

#include "settings/cxsettings.h"

// error must not be null, since it is written on every failure. The first argument always becomes
// the command, and it is not checked against the known commands here. A repeated flag simply sets
// it again.
bool CliArguments::Parse(const QStringList& arguments, QString* error)
{
    if (arguments.isEmpty()) {
        *error = QStringLiteral("no command given");
        return false;
    }
    command = arguments.first();
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Takes the next argument as the value, whatever it looks like: "--report --json" makes
        // "--json" the report file. With no argument left, the error names the option.
        const auto takeValue = [&](QString& value) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("%1 needs a value").arg(argument);
                return false;
            }
            value = arguments[++i];
            return true;
        };
        QString value;
        if (argument == QLatin1String("--json")) {
            json = true;
        } else if (argument == QLatin1String("--yes")) {
            yes = true;
        } else if (argument == QLatin1String("--dry-run")) {
            dryRun = true;
        } else if (argument == QLatin1String("--list")) {
            list = true;
        } else if (argument == QLatin1String("--set")) {
            if (!takeValue(value))
                return false;
            // Only the presence of "=" is checked here, so "=x", with an empty name, passes this
            // test.
            if (!value.contains(QLatin1Char('='))) {
                *error = QStringLiteral("--set takes Name=Value, not \"%1\"").arg(value);
                return false;
            }
            settingOverrides << value;
        } else if (argument == QLatin1String("--report")) {
            if (!takeValue(reportFile))
                return false;
        } else if (argument == QLatin1String("--only")) {
            if (!takeValue(value))
                return false;
            onlyGlobs << value;
        } else if (argument.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("unknown option %1").arg(argument);
            return false;
        } else if (command == QLatin1String("undo")) {
            if (!run.isEmpty()) {
                *error = QStringLiteral("only one run can be given");
                return false;
            }
            run = argument;
        } else if (folder.isEmpty()) {
            folder = argument;
        } else {
            *error = QStringLiteral("only one folder can be given");
            return false;
        }
    }
    // Checked after the loop, so options may come before or after the folder: "scan --json X" and
    // "scan X --json" parse alike. Undo alone may have no folder.
    if (folder.isEmpty() && command != QLatin1String("undo")) {
        *error = QStringLiteral("%1 needs a FOLDER").arg(command);
        return false;
    }
    return true;
}

// Splits at the first "=", so "Name=a=b" gives the value "a=b"; the name is trimmed, the value is
// not. The first failure stops the loop, and the overrides applied before it stay applied.
bool CliArguments::ApplyOverrides(CXSettings& settings, QString* error) const
{
    for (const QString& entry : settingOverrides) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (!settings.SetByName(entry.left(equals).trimmed(), entry.mid(equals + 1), error))
            return false;
    }
    return true;
}

QString CliUsage()
{
    return QStringLiteral(
        "Usage: pictrove-cli COMMAND [OPTIONS] FOLDER\n"
        "       pictrove-cli undo [--list] [--dry-run] [--yes] [RUN]\n"
        "\n"
        "Commands:\n"
        "  scan FOLDER      list the photo archives below FOLDER and how each would be unpacked\n"
        "  unpack FOLDER    scan FOLDER, then unpack the photos of every archive found\n"
        "  undo [RUN]       undo the last unpack run, or RUN: remove its photos, restore its Trash\n"
        "\n"
        "Options:\n"
        "  --set NAME=VALUE override a setting for this run only (repeatable)\n"
        "  --json           print one JSON document instead of a table\n"
        "  --report FILE    write the run's text report to FILE\n"
        "  --only GLOB      unpack: only archives whose path matches GLOB (repeatable)\n"
        "  --yes            unpack: answer Yes to All to every deletion question;\n"
        "                   undo: undo without asking\n"
        "  --dry-run        unpack: show where each photo would go and whether its name\n"
        "                   is taken (renamed, duplicate, replace, refused), write nothing;\n"
        "                   undo: show the plan, change nothing\n"
        "  --list           undo: list the recorded runs, newest first\n"
        "  --help           show this text\n"
        "  --version        show the program's version\n"
        "\n"
        "Settings are read from the settings file of the desktop program and never written.\n");
}
