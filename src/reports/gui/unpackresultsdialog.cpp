// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/gui/unpackresultsdialog.h"

#include "controls/messageboxes.h"
#include "platform/desktoplauncher.h"
#include "reports/reportformat.h"
#include "util/appinfo.h"
#include "util/textformat.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int kLabelWidth = 150;
constexpr int kValueWidth = 268;
constexpr int kArchiveColumnWidth = 120;
constexpr int kPhotoColumnWidth = 170;

} // namespace

// Fills the summary grid and the details table once, from the copy of data kept in m_data; the
// details area is offered only when at least one error row was added.
UnpackResultsDialog::UnpackResultsDialog(const UnpackReportData& data, QWidget* parent)
    : ResultsDialog(tr("Unpack Results - ") + kAppDisplayName, parent)
    , m_data(data)
{
    SetSummaryRows(
        { { tr("Scan Path:"), data.scanPath }, { tr("Started:"), FormatReportDateTime(data.started) },
            { tr("Finished:"), FormatReportDateTime(data.finished) }, { tr("Elapsed Time:"), data.elapsed },
            { tr("Archives Processed:"), FormatCount(data.archivesProcessed) },
            { tr("Photos Extracted:"), FormatCount(data.photosExtracted) },
            { tr("Size on Disk:"), FormatByteSize(data.sizeOnDisk) },
            { tr("Number Skipped (Duplicate):"),
                tr("%1 photo(s)", "", PluralCount(data.numberSkipped)).arg(FormatCount(data.numberSkipped)) },
            { tr("Number of Errors:"), FormatCount(data.numberOfErrors) } },
        kLabelWidth, kValueWidth);
    FillErrorsList();
    // DetailsList() is filled by FillErrorsList just above, so this check must come after it.
    SetDetailsAvailable(DetailsList()->rowCount() > 0);
}

// Each call adds another button; calling it twice gives two "Undo This Run..." buttons.
void UnpackResultsDialog::OfferUndo()
{
    auto* undo = new QPushButton(tr("Undo This Run..."));
    undo->setObjectName(QStringLiteral("undoRun"));
    // done() ends exec() with kUndoRequested (2), which the caller tells apart from the usual
    // accepted and rejected results.
    connect(undo, &QPushButton::clicked, this, [this] { done(kUndoRequested); });
    AddButton(undo);
}

// launcher is captured by reference, so it must outlive every click on the button, that is, the
// dialog.
void UnpackResultsDialog::OfferOpenFolder(const QString& folder, DesktopLauncher& launcher)
{
    auto* open = new QPushButton(tr("Open Folder"));
    open->setObjectName(QStringLiteral("openFolder"));
    open->setToolTip(folder);
    // folder is captured by value, so the button keeps its own copy of the path for the tooltip
    // and the notice.
    connect(open, &QPushButton::clicked, this, [this, folder, &launcher] {
        // A false return from OpenWithDefault means no file manager was started; the user gets a
        // notice naming the folder.
        if (!launcher.OpenWithDefault(folder))
            ShowNoticeWithoutWaiting(this, tr("No file manager could be started to show\n%1").arg(folder));
    });
    AddButton(open);
}

// Rows come in two passes: every per-item result of each error archive, then every archive-level
// message, which has no photo.
void UnpackResultsDialog::FillErrorsList()
{
    QTableWidget* list = DetailsList();
    list->setColumnCount(3);
    list->setHorizontalHeaderLabels({ tr("Archive"), tr("Photo"), tr("Reason") });
    for (int column = 0; column < 3; ++column)
        list->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->resizeSection(0, kArchiveColumnWidth);
    list->horizontalHeader()->resizeSection(1, kPhotoColumnWidth);
    list->horizontalHeader()->setStretchLastSection(true);

    const auto addRow = [list](const QString& archive, const QString& photo, const QString& reason) {
        // The column shows only the archive's file name. The full path goes into the tooltip and
        // into Qt::UserRole, where ArchiveOfRow reads it back.
        auto* archiveItem = new QTableWidgetItem(QFileInfo(archive).fileName());
        archiveItem->setToolTip(archive);
        archiveItem->setData(Qt::UserRole, archive);
        auto* photoItem = new QTableWidgetItem(photo);
        photoItem->setToolTip(photo);
        auto* reasonItem = new QTableWidgetItem(reason);
        reasonItem->setToolTip(reason);
        // Each row is appended after the current last row, so rows keep the order of m_data's
        // lists.
        const int row = list->rowCount();
        list->insertRow(row);
        list->setItem(row, 0, archiveItem);
        list->setItem(row, 1, photoItem);
        list->setItem(row, 2, reasonItem);
    };
    for (const UnpackReportData::ErrorArchive& archive : m_data.errorArchives) {
        for (const CXArchiveItem& item : archive.results) {
            // A result without a photo name is about the archive as a whole.
            const QString photo
                = item.fileName.isEmpty() ? tr("(the whole archive)") : ReportPath(item.targetPath);
            addRow(archive.path, photo, UnpackErrorMessage(item));
        }
    }
    // These rows leave the photo cell empty rather than using "(the whole archive)".
    for (const auto& [archive, message] : m_data.archiveMessages)
        addRow(archive, QString(), message);
}

QString UnpackResultsDialog::ProposedReportName() const
{
    return ProposedUnpackReportName(m_data.started);
}

int UnpackResultsDialog::ReportSteps() const
{
    // The count is one unit per processed entry plus two more.
    return int(m_data.processed.size() + 2);
}

bool UnpackResultsDialog::WriteReport(const QString& path, const std::function<void()>& step)
{
    return WriteUnpackReport(path, m_data, step);
}

// Calls step exactly once, so this dialog's finishing work moves the progress by one unit.
void UnpackResultsDialog::ReportFinished(const std::function<void()>& step)
{
    step();
}

QString UnpackResultsDialog::ArchiveOfRow(int row) const
{
    const QTableWidgetItem* item = DetailsList()->item(row, 0);
    // A row with no item in column 0 (or a row out of range) gives an empty path.
    return item ? item->data(Qt::UserRole).toString() : QString();
}
