// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/cpsdlgoptions.h"

#include "options/cppdlgoptionsautomergefolders.h"
#include "options/cppdlgoptionsgeneral.h"
#include "options/cppdlgoptionsimagetypefilters.h"
#include "options/cppdlgoptionsscanprocess.h"
#include "options/cppdlgoptionssmartextraction.h"
#include "shell/cxhelpwindow.h"
#include "shell/helptopics.h"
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

// Pixels between the Save, Cancel and Help buttons.
constexpr int kButtonGap = 6;

} // namespace

CPSDLGOptions::CPSDLGOptions(
    CXSettings& settings, QWidget* parent, int firstPage, OptionsMessageFunction message)
    : QDialog(parent)
    , m_general(new CPPDLGOptionsGeneral(settings))
    , m_scanProcess(new CPPDLGOptionsScanProcess(settings))
    , m_imageTypeFilters(new CPPDLGOptionsImageTypeFilters(settings))
    , m_smartExtraction(new CPPDLGOptionsSmartExtraction(settings))
    , m_autoMergeFolders(new CPPDLGOptionsAutoMergeFolders(settings))
    , m_tabs(new QTabWidget)
    , m_save(new QPushButton(QStringLiteral("Save")))
    , m_cancel(new QPushButton(QStringLiteral("Cancel")))
    , m_help(new QPushButton(QStringLiteral("Help")))
{
    setWindowTitle(QStringLiteral("Options - ") + kAppDisplayName);
    // Window-modal, so that the help window the sheet opens still takes input.
    setWindowModality(Qt::WindowModal);

    // The tab order must match the Page enum, since Page() uses an enum value as the tab index;
    // addTab also gives each page its parent.
    m_tabs->addTab(m_general, QStringLiteral("General"));
    // The doubled ampersand shows one literal "&" instead of marking a shortcut.
    m_tabs->addTab(m_scanProcess, QStringLiteral("Scanning && Processing"));
    m_tabs->addTab(m_imageTypeFilters, QStringLiteral("Image Type Filters"));
    m_tabs->addTab(m_smartExtraction, QString::fromUtf8("Zeziz Edaridezoz™"));
    m_tabs->addTab(m_autoMergeFolders, QStringLiteral("Auto-Merge Folders"));
    // Every page, shown or not, gets the same message function.
    for (int page = 0; page < kPageCount; ++page)
        Page(page)->SetMessageFunction(message);
    // The filter sees tab-bar mouse presses before the bar acts on them; see eventFilter.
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
    // The widest size hint becomes every button's minimum width.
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

    connect(m_save, &QPushButton::clicked, this, &CPSDLGOptions::OnSave);
    connect(m_cancel, &QPushButton::clicked, this, &CPSDLGOptions::reject);
    connect(m_help, &QPushButton::clicked, this, &CPSDLGOptions::OnHelp);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CPSDLGOptions::OnCurrentChanged);

    // An out-of-range first page falls back to General; for example 7 or -1 opens kGeneralPage.
    if (firstPage < 0 || firstPage >= kPageCount)
        firstPage = kGeneralPage;
    {
        // Signals are blocked so that OnCurrentChanged does not run while m_activePage is still
        // -1; the first page is activated by hand below instead.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(firstPage);
    }
    m_activePage = firstPage;
    // Marked visited so that its OnOK runs on Save.
    m_visited[firstPage] = true;
    Page(firstPage)->OnSetActive();
}

OptionsValues CPSDLGOptions::Values() const
{
    OptionsValues values;
    for (int page = 0; page < kPageCount; ++page) {
        // General is always collected; any other page only when it set itself displayed, so an
        // unopened page leaves its settings alone.
        if (page == kGeneralPage || Page(page)->IsDisplayed())
            Page(page)->CollectValues(values);
    }
    return values;
}

bool CPSDLGOptions::HistoryCleared() const
{
    return m_general->HistoryCleared();
}

int CPSDLGOptions::ActivePage() const
{
    return m_activePage;
}

bool CPSDLGOptions::SetActivePage(int page)
{
    // Not blocked: the change runs through OnCurrentChanged, which may switch back, so the result
    // is true only when the requested page is active afterwards.
    m_tabs->setCurrentIndex(page);
    return m_activePage == page;
}

CXOptionsPage* CPSDLGOptions::Page(int page) const
{
    // Valid because every tab was added in the constructor as a CXOptionsPage.
    return static_cast<CXOptionsPage*>(m_tabs->widget(page));
}

void CPSDLGOptions::OnSave()
{
    // The active page is asked as if it were being left; a refusal keeps the sheet open on it.
    if (!Page(m_activePage)->OnKillActive())
        return;
    for (int page = 0; page < kPageCount; ++page) {
        // Only visited pages get the final read, in tab order; the first that refuses becomes the
        // active page, which again asks the current page to let go.
        if (m_visited[page] && !Page(page)->OnOK()) {
            SetActivePage(page);
            return;
        }
    }
    accept();
}

void CPSDLGOptions::reject()
{
    // Every page is told, visited or not; Escape also reaches here through QDialog.
    for (int page = 0; page < kPageCount; ++page)
        Page(page)->OnCancel();
    QDialog::reject();
}

bool CPSDLGOptions::eventFilter(QObject* watched, QEvent* event)
{
    // A click on another tab asks the active page first, so that a page that
    // refuses is never replaced, not even for a moment.
    if (watched == m_tabs->tabBar() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // tabAt gives -1 for a point outside every tab, and such a press asks nothing.
        const int index = m_tabs->tabBar()->tabAt(mouse->position().toPoint());
        if (index >= 0 && index != m_activePage) {
            // Returning true swallows the press, so the tab bar never switches.
            if (!Page(m_activePage)->OnKillActive())
                return true;
            // Tells OnCurrentChanged not to ask the page a second time.
            m_leaveApproved = true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CPSDLGOptions::OnCurrentChanged(int index)
{
    // A negative index means the tab widget has no current tab.
    if (index == m_activePage || index < 0)
        return;
    // Keys and programmatic changes reach here without asking: a refusal
    // switches back.
    const bool approved = std::exchange(m_leaveApproved, false);
    if (!approved && !Page(m_activePage)->OnKillActive()) {
        // The switch back is made with signals blocked so that it does not come back here.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(m_activePage);
        return;
    }
    m_activePage = index;
    m_visited[index] = true;
    Page(index)->OnSetActive();
}

void CPSDLGOptions::OnHelp()
{
    // The help topic follows the active page index.
    CXHelpWindow::ShowHelp(OptionsPageHelpTopic(m_activePage), nullptr);
}
