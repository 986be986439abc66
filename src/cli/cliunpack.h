// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/cxselitem.h"
#include "extract/photoplan.h"
#include "runs/unpackobserver.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

class CliProgress;
struct CliArguments;

constexpr int kExitPhotoFailed = 1;

// The unpack run's reports on the command line: progress on stderr, the
// photos a dry run would write kept per archive.
class CliUnpackObserver : public UnpackObserver
{
public:
    explicit CliUnpackObserver(CliProgress& progress);

    void StatusText(int which, const QString& text) override;
    void StatusState(int state) override;
    void ScanFolder(const QString&) override { }
    void EnsureRowVisible(int index) override;
    void RemoveRow(int) override { }
    void UncheckRow(int) override { }
    void TaskbarStep() override;
    void StopRequested(UnpackStopReason reason) override;

    // A dry run's photo, filed under the archive being worked on.
    void Planned(const PlannedPhoto& photo);
    QList<PlannedPhoto> PlannedFor(int index) const;
    std::optional<UnpackStopReason> StopReason() const;

private:
    CliProgress& m_progress;
    mutable std::mutex m_lock;
    int m_current = -1;
    QHash<int, QList<PlannedPhoto>> m_planned;
    std::optional<UnpackStopReason> m_stopReason;
};

// True when path, or its file name, matches one of the globs (all match when
// there are none). "*" also matches "/".
bool MatchesOnlyGlobs(const QString& path, const QStringList& globs);

// `pictrove-cli unpack FOLDER`
int RunUnpackCommand(const CliArguments& arguments);
