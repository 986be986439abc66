// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/plandialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QtConcurrent/QtConcurrentRun>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QStyle::StandardPixmap ActionIcon(PlannedAction action)
{
    switch (action) {
    case PlannedAction::New:
        return QStyle::SP_FileIcon;
    case PlannedAction::Renamed:
    case PlannedAction::Duplicate:
        return QStyle::SP_MessageBoxInformation;
    case PlannedAction::Replace:
        return QStyle::SP_MessageBoxWarning;
    case PlannedAction::Refused:
        return QStyle::SP_MessageBoxCritical;
    }
    return QStyle::SP_FileIcon;
}

} // namespace

// The last record is the archive this dialog describes; with no records the title and heading show
// an empty name.
PlanDialog::PlanDialog(const UnpackOptions& options, const QString& photoExtensions,
    const QString& sourceFolder, QList<CXArchiveFile> records, QWidget* parent)
    : QDialog(parent)
    , m_sourceFolder(sourceFolder)
{
    const QString archive = records.isEmpty() ? QString() : records.last().GetPath();
    setWindowTitle(tr("Plan of %1").arg(QFileInfo(archive).fileName()));
    m_heading = new QLabel(tr("Where the photos of %1 will go:").arg(Relative(archive)), this);
    m_heading->setWordWrap(true);
    m_photos = new QTreeWidget(this);
    m_photos->setColumnCount(kColumnCount);
    m_photos->setHeaderLabels({ tr("Photo"), tr("Goes To"), tr("What Happens") });
    m_photos->setRootIsDecorated(false);
    m_photos->setTextElideMode(Qt::ElideMiddle);
    m_photos->header()->setStretchLastSection(true);
    m_summary = new QLabel(tr("Working out where the photos go..."), this);
    m_summary->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_photos, 1);
    layout->addWidget(m_summary);
    layout->addWidget(buttons);
    resize(640, 400);

    // Runs on the dialog's thread once the worker ends. Only the last plan is shown. m_planned is
    // set and planned is emitted even when no plan came back, so resizeEvent starts fitting
    // columns from then on.
    connect(&m_watcher, &QFutureWatcher<QList<ArchivePlan>>::finished, this, [this] {
        const QList<ArchivePlan> plans = m_watcher.result();
        if (!plans.isEmpty())
            ShowPlan(plans.last());
        m_planned = true;
        emit planned();
    });
    // The options, extensions, folder and records are captured by copy. this is captured only so
    // that PlanUnpack is handed m_running, which the destructor clears.
    m_watcher.setFuture(QtConcurrent::run([this, options, photoExtensions, sourceFolder, records] {
        return PlanUnpack(options, photoExtensions, sourceFolder, records, m_running);
    }));
}

PlanDialog::~PlanDialog()
{
    // The flag is cleared before the wait, so the worker can see it while the destructor blocks.
    // The wait keeps the worker and the finished handler from outliving the dialog.
    m_running = 0;
    m_watcher.waitForFinished();
}

QString PlanDialog::Relative(const QString& path) const
{
    if (m_sourceFolder.isEmpty())
        return path;
    const QString relative = QDir(m_sourceFolder).relativeFilePath(path);
    // A path outside the source folder keeps its full form. With source /a, /a/b/x.jpg becomes
    // b/x.jpg, but /c/x.jpg would give ../c/x.jpg and stays whole.
    return relative.startsWith(QLatin1String("../")) ? path : relative;
}

QString PlanDialog::ActionText(const PlannedPhoto& photo)
{
    switch (photo.action) {
    case PlannedAction::New:
        return tr("New");
    case PlannedAction::Renamed:
        return tr("Renamed: the name is taken");
    case PlannedAction::Duplicate:
        return tr("Duplicate: an identical copy is there, nothing is written");
    case PlannedAction::Replace:
        return tr("Replaces the existing file (it goes to the Trash)");
    case PlannedAction::Refused:
        // Only a refusal carries the plan's own reason into the text.
        return tr("Not written: %1").arg(photo.reason);
    }
    return QString();
}

void PlanDialog::FitColumns()
{
    m_photos->resizeColumnToContents(kColumnPhoto);
    m_photos->resizeColumnToContents(kColumnGoesTo);
    // What happens to each photo is what the dialog is for: long names give
    // up room, shortened in the middle, so that it stays in sight.
    const int least = fontMetrics().averageCharWidth() * 12;
    const QAbstractItemView* view = m_photos;
    // room is what the viewport leaves after the width the action column asks for, never less than
    // two minimum widths. With an average character width of 7, least is 84; a 600 pixel viewport
    // and a 300 pixel action hint leave a room of 300.
    const int room = std::max(2 * least, view->viewport()->width() - view->sizeHintForColumn(kColumnAction));
    const int photo = m_photos->columnWidth(kColumnPhoto);
    const int goesTo = m_photos->columnWidth(kColumnGoesTo);
    if (photo + goesTo <= room)
        return;
    // The room is split in proportion to the content widths, with qint64 so the product cannot
    // overflow. Widths of 250 and 150 in a room of 300 give 187 and 113; neither column goes below
    // least.
    const int photoShare = std::max(least, int(qint64(room) * photo / (photo + goesTo)));
    m_photos->setColumnWidth(kColumnPhoto, photoShare);
    m_photos->setColumnWidth(kColumnGoesTo, std::max(least, room - photoShare));
}

void PlanDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Before the plan arrives the list is empty, so there is nothing to fit.
    if (m_planned)
        FitColumns();
}

QString PlanDialog::SummaryText() const
{
    return m_summary->text();
}

void PlanDialog::ShowPlan(const ArchivePlan& plan)
{
    // Each action value indexes its own slot, so the array needs Refused to be the highest
    // enumerator.
    int counts[int(PlannedAction::Refused) + 1] = {};
    QList<QTreeWidgetItem*> items;
    for (const PlannedPhoto& photo : plan.photos) {
        ++counts[int(photo.action)];
        // The cells show relative, middle-elided text, while the tooltips carry the full entry
        // name and destination.
        auto* item = new QTreeWidgetItem({ photo.entryName, Relative(photo.destination), ActionText(photo) });
        item->setIcon(kColumnAction, style()->standardIcon(ActionIcon(photo.action)));
        item->setToolTip(kColumnPhoto, photo.entryName);
        item->setToolTip(kColumnGoesTo, photo.destination);
        item->setToolTip(kColumnAction, ActionText(photo));
        items.append(item);
    }
    // All items are added in one call, after the loop, and the columns are fitted once they are
    // there.
    m_photos->addTopLevelItems(items);
    FitColumns();

    // This order sets the order of the summary; kinds with a zero count are left out.
    const std::pair<PlannedAction, QString> kinds[] = {
        { PlannedAction::New, tr("%1 new") },
        { PlannedAction::Renamed, tr("%1 renamed") },
        { PlannedAction::Duplicate, tr("%1 duplicate") },
        { PlannedAction::Replace, tr("%1 replacing a file") },
        { PlannedAction::Refused, tr("%1 not written") },
    };
    QStringList parts;
    for (const auto& [action, text] : kinds) {
        if (counts[int(action)] > 0)
            parts.append(text.arg(counts[int(action)]));
    }
    // For example, three photos with two new and one duplicate read "3 photos: 2 new, 1
    // duplicate". Any plan message follows on its own line.
    QString summary = plan.photos.size() == 1 ? tr("1 photo") : tr("%1 photos").arg(plan.photos.size());
    if (!parts.isEmpty())
        summary += QStringLiteral(": ") + parts.join(QStringLiteral(", "));
    if (!plan.message.isEmpty())
        summary += QLatin1Char('\n') + plan.message;
    m_summary->setText(summary);
}
