// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/cxarchivelist.h"
#include "cli/cliarguments.h"
#include "cli/cliprogress.h"
#include "runs/scanrun.h"
#include "settings/cxsettings.h"

#include <QDateTime>

constexpr int kExitOk = 0;
constexpr int kExitReportFailed = 1;
constexpr int kExitUsage = 2;

// One scan from the command line: the user's settings (read only) with the
// overrides, the folder search and the scan run, stoppable with Ctrl-C. The
// unpack command runs one first and goes on from its catalogue.
class CliScan
{
public:
    explicit CliScan(const CliArguments& arguments);

    // Returns kExitOk, kExitUsage (bad folder or setting, message printed),
    // kExitReportFailed (the --report file cannot be written: nothing is
    // done) or kExitInterrupted.
    int Run();

    CXSettings& Settings() { return m_settings; }
    CXArchiveList& Catalogue() { return m_catalogue; }
    CliProgress& Progress() { return m_progress; }
    const ScanRun& Scan() const { return m_run; }
    const QString& SourceFolder() const { return m_sourceFolder; }
    const QDateTime& Started() const { return m_started; }
    const QDateTime& Finished() const { return m_finished; }

private:
    const CliArguments& m_arguments;
    CXSettings m_settings;
    CXArchiveList m_catalogue;
    CliProgress m_progress;
    ScanRun m_run;
    QString m_sourceFolder;
    QDateTime m_started;
    QDateTime m_finished;
};

// The message for a --report file that cannot be written, with the reason.
QString ReportNotWritten(const QString& path, const QString& reason);

// `pictrove-cli scan FOLDER`
int RunScanCommand(const CliArguments& arguments);
// Flushes standard output. When it could not be written, says so ("cannot
// write the output: ...") and turns kExitOk into kExitReportFailed; any
// other status stays.
int CheckOutputWritten(int status);
