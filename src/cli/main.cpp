// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliarguments.h"
#include "cli/cliscan.h"
#include "cli/cliundo.h"
#include "cli/cliunpack.h"
#include "platform/timezone.h"
#include "util/appinfo.h"
#include "util/buildinfo.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

// --help and --version are handled from raw argv before QCoreApplication is built.
int main(int argc, char** argv)
{
    // With no argument, usage goes to stderr with kExitUsage; an explicit --help or -h prints it
    // on stdout with kExitOk.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(CliUsage().toLocal8Bit().constData(), argc < 2 ? stderr : stdout);
        return argc < 2 ? kExitUsage : kExitOk;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("pictrove-cli %s\n", PICTROVE_VERSION_STRING);
        return kExitOk;
    }
    // A run ends within minutes: the zone it started in serves it throughout.
    LoadTimeZoneOnce();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(kAppDisplayName);
    QCoreApplication::setOrganizationName(kAppMakerName);

    CliArguments arguments;
    QString error;
    // mid(1) drops the program name, so the parser sees the command first.
    if (!arguments.Parse(QCoreApplication::arguments().mid(1), &error)) {
        std::fprintf(stderr, "pictrove-cli: %s\n\n%s", error.toLocal8Bit().constData(),
            CliUsage().toLocal8Bit().constData());
        return kExitUsage;
    }
    if (arguments.command == QLatin1String("scan"))
        return RunScanCommand(arguments);
    if (arguments.command == QLatin1String("unpack"))
        return RunUnpackCommand(arguments);
    if (arguments.command == QLatin1String("undo"))
        return RunUndoCommand(arguments);
    // Reached for a command the parser accepted but that none of the three branches handles;
    // argv[1] names it.
    std::fprintf(
        stderr, "pictrove-cli: unknown command '%s'\n\n%s", argv[1], CliUsage().toLocal8Bit().constData());
    return kExitUsage;
}
