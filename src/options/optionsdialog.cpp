// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/optionsdialog.h"

#include "options/automergefolderspage.h"
#include "options/generalpage.h"
#include "options/imagetypefilterspage.h"
#include "options/scanprocesspage.h"
#include "options/smartextractionpage.h"
#include "shell/helptopics.h"
#include "shell/helpwindow.h"
#include "util/appinfo.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// The spacing between the Save, Cancel and Help buttons.
constexpr int kButtonGap = 6;

} // namespace

OptionsDialog::OptionsDialog(
    CXSettings& settings, QWidget* parent, int firstPage, OptionsMessageFunction message)
    : QDialog(parent)
    , m_general(new GeneralPage(settings))
    , m_scanProcess(new ScanProcessPage(settings))
    , m_imageTypeFilters(new ImageTypeFiltersPage(settings))
    , m_smartExtraction(new SmartExtractionPage(settings))
    , m_autoMergeFolders(new AutoMergeFoldersPage(settings))
    , m_tabs(new QTabWidget)
    , m_save(new QPushButton(tr("Save")))
    , m_cancel(new QPushButton(tr("Cancel")))
    , m_help(new QPushButton(tr("Help")))
{
    setWindowTitle(tr("Options - ") + kAppDisplayName);
    // Window-modal, so that the help window the sheet opens still takes input.
    setWindowModality(Qt::WindowModal);

    // The order of the tabs sets the page indices used by Page(), kPageCount and the help topics.
    m_tabs->addTab(m_general, tr("General"));
    m_tabs->addTab(m_scanProcess, tr("Scanning && Processing"));
    m_tabs->addTab(m_imageTypeFilters, tr("Image Type Filters"));
    m_tabs->addTab(m_smartExtraction, tr("Zeziz Edaridezoz™"));
    m_tabs->addTab(m_autoMergeFolders, tr("Auto-Merge Folders"));
    // Every page gets the same message function, so tests can catch all their messages at once.
    for (int page = 0; page < kPageCount; ++page)
        Page(page)->SetMessageFunction(message);
    // The filter lets eventFilter see presses on the tab bar before the tab changes.
    m_tabs->tabBar()->installEventFilter(this);
    // Every tab title stays readable: the sheet grows to show them all.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setElideMode(Qt::ElideNone);

    // Save, Cancel and Help from left to right at the right edge, all as wide
    // as the widest of them.
    m_save->setDefault(true);
    m_save->setObjectName(QStringLiteral("Save"));
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    m_help->setObjectName(QStringLiteral("Help"));
    // The widest size hint becomes the minimum width of all three buttons.
    int width = 0;
    for (QPushButton* button : { m_save, m_cancel, m_help })
        width = qMax(width, button->sizeHint().width());
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kButtonGap);
    buttons->addStretch(1);
    for (QPushButton* button : { m_save, m_cancel, m_help }) {
        button->setMinimumWidth(width);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &OptionsDialog::OnSave);
    connect(m_cancel, &QPushButton::clicked, this, &OptionsDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &OptionsDialog::OnHelp);
    connect(m_tabs, &QTabWidget::currentChanged, this, &OptionsDialog::OnCurrentChanged);

    // An out-of-range first page falls back to General.
    if (firstPage < 0 || firstPage >= kPageCount)
        firstPage = kGeneralPage;
    {
        // Blocking signals keeps OnCurrentChanged from running before m_activePage is set; the
        // first page is activated directly below instead.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(firstPage);
    }
    m_activePage = firstPage;
    m_visited[firstPage] = true;
    Page(firstPage)->Activate();
}

OptionsValues OptionsDialog::Values() const
{
    OptionsValues values;
    for (int page = 0; page < kPageCount; ++page) {
        // General is always collected; every other page only if IsDisplayed says it was shown.
        if (page == kGeneralPage || Page(page)->IsDisplayed())
            Page(page)->CollectValues(values);
    }
    return values;
}

bool OptionsDialog::HistoryCleared() const
{
    return m_general->HistoryCleared();
}

int OptionsDialog::ActivePage() const
{
    return m_activePage;
}

bool OptionsDialog::SetActivePage(int page)
{
    // A switch the active page refuses is undone in OnCurrentChanged, and an out-of-range page is
    // ignored by the tab widget; in both cases this returns false.
    m_tabs->setCurrentIndex(page);
    return m_activePage == page;
}

OptionsPage* OptionsDialog::Page(int page) const
{
    // The cast holds because every tab added in the constructor is an OptionsPage.
    return static_cast<OptionsPage*>(m_tabs->widget(page));
}

void OptionsDialog::OnSave()
{
    // The active page is validated first; then each visited page is asked to accept, in tab order.
    // The first one that refuses is brought to the front and the sheet stays open. Pages never
    // visited are not asked.
    if (!Page(m_activePage)->ValidatePage())
        return;
    for (int page = 0; page < kPageCount; ++page) {
        if (m_visited[page] && !Page(page)->Accept()) {
            SetActivePage(page);
            return;
        }
    }
    accept();
}

void OptionsDialog::reject()
{
    // Every page is told, visited or not.
    for (int page = 0; page < kPageCount; ++page)
        Page(page)->Reject();
    QDialog::reject();
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A click on another tab asks the active page first, so that a page that
    // refuses is never replaced, not even for a moment.
    if (watched == m_tabs->tabBar() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // tabAt gives -1 when the press is not on a tab.
        const int index = m_tabs->tabBar()->tabAt(mouse->position().toPoint());
        if (index >= 0 && index != m_activePage) {
            // Returning true swallows the press, so the tab bar never switches.
            if (!Page(m_activePage)->ValidatePage())
                return true;
            // Marks the coming change as already approved so the page is not validated twice.
            m_leaveApproved = true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OptionsDialog::OnCurrentChanged(int index)
{
    // -1 means no current tab, and the active index means the change was just undone.
    if (index == m_activePage || index < 0)
        return;
    // Keys and programmatic changes reach here without asking: a refusal
    // switches back.
    const bool approved = std::exchange(m_leaveApproved, false);
    if (!approved && !Page(m_activePage)->ValidatePage()) {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(m_activePage);
        return;
    }
    m_activePage = index;
    m_visited[index] = true;
    Page(index)->Activate();
}

void OptionsDialog::OnHelp()
{
    // Opens the help topic of the active page, with no parent window.
    HelpWindow::ShowHelp(OptionsPageHelpTopic(m_activePage), nullptr);
}
