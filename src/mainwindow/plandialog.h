// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runs/unpackplan.h"

#include <QDialog>
#include <QFutureWatcher>

#include <atomic>

class QLabel;
class QTreeWidget;

// Where Go would put one archive's photos and what each meets there: a free
// name, a taken name (written as "name (2).ext"), an identical copy (nothing
// written), a file it replaces (Overwrite Photos) or a refusal. The plan is
// worked out on a worker by the unpack run's own rules, reading nothing but
// the archives and the files already there, so the window never waits.
class PlanDialog : public QDialog
{
    Q_OBJECT

public:
    enum Column
    {
        kColumnPhoto,
        kColumnGoesTo,
        kColumnAction,
        kColumnCount
    };

    // records: the archives the run takes before this one, then this one;
    // their photos come first. Paths are shown relative to sourceFolder.
    PlanDialog(const UnpackOptions& options, const QString& photoExtensions, const QString& sourceFolder,
        QList<CXArchiveFile> records, QWidget* parent = nullptr);
    // Stops the worker and waits for it.
    ~PlanDialog() override;

    bool IsPlanned() const { return m_planned; }
    QTreeWidget* PhotoList() const { return m_photos; }
    QString SummaryText() const;

    // "Renamed: the name is taken" and so on, as the list says it.
    static QString ActionText(const PlannedPhoto& photo);

signals:
    void planned();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowPlan(const ArchivePlan& plan);
    // The names as wide as they are, or, where the list is too narrow for
    // them, shortened so that what happens to each photo stays in sight.
    void FitColumns();
    QString Relative(const QString& path) const;

    QString m_sourceFolder;
    QLabel* m_heading = nullptr;
    QTreeWidget* m_photos = nullptr;
    QLabel* m_summary = nullptr;
    std::atomic<int> m_running { 1 };
    QFutureWatcher<QList<ArchivePlan>> m_watcher;
    bool m_planned = false;
};
