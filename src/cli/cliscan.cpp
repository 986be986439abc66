// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cliscan.h"

#include "cli/interrupt.h"
#include "cli/scanoutput.h"
#include "reports/scanreport.h"
#include "reports/textfileerror.h"
#include "search/foldersearch.h"
#include "util/messagepump.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void PrintError(const QString& message)
{
    std::fprintf(stderr, "pictrove-cli: %s\n", message.toLocal8Bit().constData());
}

void PrintOut(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// Tries the report file before the run, so that a run whose report would be
// lost (a missing or read-only folder) does not start; leaves no file behind.
bool CanWriteReport(const QString& path, QString& reason)
{
    QFile file(path);
    const bool existed = QFileInfo(path).isSymLink() || file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        reason = file.errorString();
        return false;
    }
    file.close();
    if (!existed)
        file.remove();
    return true;
}

} // namespace

QString ReportNotWritten(const QString& path, const QString& reason)
{
    return QStringLiteral("cannot write the report %1: %2").arg(path, reason.simplified());
}

CliScan::CliScan(const CliArguments& arguments)
    : m_arguments(arguments)
    , m_settings(CXSettingsPaths::Default(), CXSettings::Access::ReadOnly)
    , m_run(m_catalogue, m_progress)
{
}

int CliScan::Run()
{
    m_settings.Load();
    QString error;
    if (!m_arguments.ApplyOverrides(m_settings, &error)) {
        PrintError(error);
        return kExitUsage;
    }
    const QFileInfo folder(m_arguments.folder);
    if (!folder.isDir() || !folder.isReadable() || !QDir(folder.absoluteFilePath()).isReadable()) {
        PrintError(QStringLiteral("cannot read the folder %1").arg(m_arguments.folder));
        return kExitUsage;
    }
    m_sourceFolder = QDir::cleanPath(folder.absoluteFilePath());
    if (QString reason;
        !m_arguments.reportFile.isEmpty() && !CanWriteReport(m_arguments.reportFile, reason)) {
        PrintError(ReportNotWritten(m_arguments.reportFile, reason));
        return kExitReportFailed;
    }

    InstallInterruptHandler();
    m_started = QDateTime::currentDateTime();
    FolderSearch search(ProcessorCount(), QStringLiteral("Search"));
    m_run.SearchFolder(m_sourceFolder, search, SearchRunningFlag());
    std::vector<FoundFile> found = search.Results();
    // Only archives to analyse need the photo types, and finding the image
    // decoders behind them costs more than a whole scan of an empty folder.
    if (!found.empty())
        m_run.SetOptions(ScanOptionsFrom(m_settings));
    if (!WasInterrupted()) {
        // The worker's end, or Ctrl-C, ends the wait.
        QEventLoop loop;
        InterruptNotifier interrupts;
        QObject::connect(&m_run, &ScanRun::finished, &loop, &QEventLoop::quit);
        QObject::connect(&interrupts, &InterruptNotifier::interrupted, &loop, [this] { m_run.StopScan(); });
        m_run.StartScan(std::move(found));
        loop.exec();
        m_run.WaitUntilDone();
    }
    m_finished = QDateTime::currentDateTime();
    m_progress.Finish();
    return WasInterrupted() ? kExitInterrupted : kExitOk;
}

int RunScanCommand(const CliArguments& arguments)
{
    CliScan scan(arguments);
    int status = scan.Run();
    if (status == kExitUsage || status == kExitReportFailed)
        return status;
    if (!arguments.reportFile.isEmpty()) {
        const ScanReportData report
            = scan.Scan().Report(scan.SourceFolder(), scan.Started(), scan.Finished());
        if (!WriteScanReport(arguments.reportFile, report)) {
            PrintError(ReportNotWritten(arguments.reportFile, TextFileLastError()));
            if (status == kExitOk)
                status = kExitReportFailed;
        }
    }
    if (arguments.json) {
        WriteScanJson(scan.Catalogue(), scan.Scan(), scan.SourceFolder(),
            [](const QByteArray& text) { std::fwrite(text.constData(), 1, size_t(text.size()), stdout); });
    } else {
        PrintOut(ScanTable(scan.Catalogue(), scan.Settings(), scan.Scan(), scan.SourceFolder()));
    }
    return CheckOutputWritten(status);
}

int CheckOutputWritten(int status)
{
    // What a command prints is its result: one that never reached its reader
    // (a full disk, a closed pipe) is a failure.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        PrintError(
            QStringLiteral("cannot write the output: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        if (status == kExitOk)
            status = kExitReportFailed;
    }
    return status;
}
