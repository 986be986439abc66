// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/gui/resultsdialog.h"

#include "controls/messageboxes.h"
#include "platform/desktoplauncher.h"
#include "util/messagepump.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A fixed pixel height, so under the layout's fixed-size rule, showing the details grows the
// dialog by this much plus spacing.
constexpr int kDetailsHeight = 182;
// Room added to every measured text width in the summary columns, and taken off again when the
// first value is shortened.
constexpr int kCellPadding = 16;

} // namespace

// One folder shared by every results dialog of the process, kept only in memory.
QString ResultsDialog::s_lastReportFolder;

// With "txt" as default suffix, a name typed without an extension gets ".txt"; value(0) gives an
// empty text if nothing was selected.
QString ResultsDialog::AskSaveAsPath(QWidget* parent, const QString& proposedPath)
{
    QFileDialog dialog(parent);
    dialog.setDirectory(QFileInfo(proposedPath).absolutePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(tr("Text Document (*.txt)"));
    dialog.selectFile(QFileInfo(proposedPath).fileName());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

// CustomizeWindowHint with only the title hint leaves the title bar without its close button.
ResultsDialog::ResultsDialog(const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_summary(new QTreeWidget)
    , m_progress(new QProgressBar)
    , m_detailsButton(new QPushButton(tr("Show Details")))
    , m_saveButton(new QPushButton(tr("Save Report")))
    , m_doneButton(new QPushButton(tr("Done")))
    , m_buttons(new QHBoxLayout)
    , m_details(new QTableWidget)
    , m_saveAs(&ResultsDialog::AskSaveAsPath)
{
    setWindowTitle(caption);

    // The summary is for reading only; it stays enabled so its text is not greyed.
    m_summary->setColumnCount(2);
    m_summary->setHeaderLabels({ tr("Field Name"), tr("Field Value") });
    m_summary->setHeaderHidden(true);
    m_summary->setRootIsDecorated(false);
    m_summary->setSelectionMode(QAbstractItemView::NoSelection);
    m_summary->setFocusPolicy(Qt::NoFocus);
    // Clicks and wheel turns pass through to the dialog, so the list never scrolls or highlights.
    m_summary->setAttribute(Qt::WA_TransparentForMouseEvents);
    // No scroll bars are needed: SetSummaryRows sizes the list to hold every row.
    m_summary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_summary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_progress->setTextVisible(false);
    // An empty bar until SaveReport sets the real range.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    // Only while a report is written; an idle bar would look like an empty box.
    m_progress->hide();

    // Enter presses Done; the other buttons are not auto-default, so focusing them does not take
    // Enter away from Done.
    m_doneButton->setDefault(true);
    m_doneButton->setAutoDefault(true);
    m_detailsButton->setAutoDefault(false);
    m_saveButton->setAutoDefault(false);
    // All three buttons get the width of the widest; AddButton reuses Done's minimum width so
    // added buttons match.
    int width = 0;
    for (QPushButton* button : { m_detailsButton, m_saveButton, m_doneButton })
        width = qMax(width, button->sizeHint().width());
    // Stretch on both sides keeps the buttons centred.
    m_buttons->addStretch(1);
    for (QPushButton* button : { m_detailsButton, m_saveButton, m_doneButton }) {
        button->setMinimumWidth(width);
        m_buttons->addWidget(button);
    }
    m_buttons->addStretch(1);

    m_details->verticalHeader()->hide();
    m_details->verticalHeader()->setDefaultSectionSize(m_details->fontMetrics().height() + 6);
    m_details->setShowGrid(true);
    m_details->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_details->setSelectionMode(QAbstractItemView::SingleSelection);
    m_details->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_details->setWordWrap(false);
    // Long paths keep their start and their file name.
    m_details->setTextElideMode(Qt::ElideMiddle);
    m_details->horizontalHeader()->setSectionsClickable(false);
    m_details->horizontalHeader()->setHighlightSections(false);
    m_details->setFixedHeight(kDetailsHeight);
    m_details->hide();

    auto* layout = new QVBoxLayout(this);
    // The window follows the layout's size hint, so showing or hiding the details resizes it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_summary);
    layout->addWidget(m_progress);
    layout->addLayout(m_buttons);
    layout->addWidget(m_details);

    connect(m_detailsButton, &QPushButton::clicked, this, &ResultsDialog::ToggleDetails);
    connect(m_saveButton, &QPushButton::clicked, this, &ResultsDialog::SaveReport);
    connect(m_doneButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_details, &QTableWidget::cellDoubleClicked, this, &ResultsDialog::OnDetailsDoubleClicked);
}

// labelWidth and valueWidth are minimums: each grows to fit every label and every value except the
// first row's, which is shortened instead. Example: with labelWidth 130 and a label measuring 140
// pixels, the column becomes 156.
void ResultsDialog::SetSummaryRows(const QList<SummaryRow>& rows, int labelWidth, int valueWidth)
{
    const QFontMetrics metrics = m_summary->fontMetrics();
    for (int i = 0; i < rows.size(); ++i) {
        labelWidth = qMax(labelWidth, metrics.horizontalAdvance(rows.at(i).first) + kCellPadding);
        if (i > 0)
            valueWidth = qMax(valueWidth, metrics.horizontalAdvance(rows.at(i).second) + kCellPadding);
    }
    m_summary->clear();
    for (int i = 0; i < rows.size(); ++i) {
        QString value = rows.at(i).second;
        if (i == 0)
            value = metrics.elidedText(value, Qt::ElideMiddle, valueWidth - kCellPadding);
        auto* item = new QTreeWidgetItem(m_summary, { rows.at(i).first, value });
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_summary->setColumnWidth(0, labelWidth);
    m_summary->setColumnWidth(1, valueWidth);
    // Every row is taken to be as tall as the first; with no rows, the list is only its frame.
    const int rowHeight = rows.isEmpty() ? 0 : m_summary->sizeHintForRow(0);
    const int frame = 2 * m_summary->frameWidth();
    m_summary->setFixedSize(labelWidth + valueWidth + frame, int(rows.size()) * rowHeight + frame);
    // The details list is exactly as wide as the summary.
    m_details->setFixedWidth(m_summary->width());
}

void ResultsDialog::SetDetailsAvailable(bool available)
{
    // Kept so that SetButtonsEnabled does not enable "Show Details" when there is nothing to show.
    m_detailsAvailable = available;
    m_detailsButton->setEnabled(available);
}

void ResultsDialog::ToggleDetails()
{
    m_detailsShown = !m_detailsShown;
    m_details->setVisible(m_detailsShown);
    m_detailsButton->setText(m_detailsShown ? tr("Hide Details") : tr("Show Details"));
}

void ResultsDialog::SaveReport()
{
    // The folder of the last report saved, else the folder that was scanned.
    const QString folder = !s_lastReportFolder.isEmpty() && QFileInfo(s_lastReportFolder).isDir()
        ? s_lastReportFolder
        : ReportFolder();
    const QString proposed
        = QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(ProposedReportName());
    // Without a save-as function, this counts as a cancel.
    const QString path = m_saveAs ? m_saveAs(this, proposed) : QString();
    if (path.isEmpty())
        return;
    // Remembered as soon as it is chosen, even if writing fails afterwards.
    s_lastReportFolder = QFileInfo(path).absolutePath();
    m_progress->show();
    m_progress->setRange(0, ReportSteps());
    m_progress->setValue(0);
    SetButtonsEnabled(false);
    // WriteReport runs on this thread, so the shown bar and disabled buttons are given their
    // chance to be drawn before it starts.
    PumpPendingMessages();

    const auto step = [this] {
        // Clamped, so a writer that calls step more than ReportSteps times leaves the bar full
        // rather than past its end.
        m_progress->setValue(qMin(m_progress->value() + 1, m_progress->maximum()));
        PumpPendingMessages();
    };
    const bool written = WriteReport(path, step);
    bool opened = false;
    if (written)
        opened = CurrentDesktopLauncher().OpenWithDefault(path);
    // Called whether or not the report was written, with the same step.
    ReportFinished(step);

    PumpPendingMessages();
    SetButtonsEnabled(true);
    m_progress->setValue(0);
    m_progress->hide();
    // A failed write is reported alone; "no program" is told only for a file that was written.
    if (!written)
        ShowNoticeWithoutWaiting(this, tr("The report could not be written to\n%1").arg(path));
    else if (!opened)
        ShowNoticeWithoutWaiting(
            this, tr("The report was saved to\n%1\n\nbut no program could be found to open it.").arg(path));
}

void ResultsDialog::reject()
{
    // Escape and closing the window leave the results on screen.
}

void ResultsDialog::OnDetailsDoubleClicked(int row)
{
    // Only the row argument is checked; the archive is then looked up by the list's current row.
    if (row < 0 || m_details->rowCount() == 0)
        return;
    const QString path = ArchiveOfRow(m_details->currentRow());
    if (!path.isEmpty() && !CurrentDesktopLauncher().RevealInFileManager(path))
        ShowNoticeWithoutWaiting(this, tr("No file manager could be started to show\n%1").arg(path));
    // Focus goes back to the list after the file manager or the notice.
    m_details->setFocus();
}

void ResultsDialog::AddButton(QPushButton* button)
{
    button->setAutoDefault(false);
    button->setMinimumWidth(m_doneButton->minimumWidth());
    // Inserted just before Done, so added buttons sit after "Show Details" and "Save Report".
    m_buttons->insertWidget(m_buttons->indexOf(m_doneButton), button);
    m_extraButtons.append(button);
}

void ResultsDialog::SetButtonsEnabled(bool enabled)
{
    for (QPushButton* button : m_extraButtons)
        button->setEnabled(enabled);
    m_doneButton->setEnabled(enabled);
    m_saveButton->setEnabled(enabled);
    // The details button comes back only if details were made available.
    m_detailsButton->setEnabled(enabled && m_detailsAvailable);
}
