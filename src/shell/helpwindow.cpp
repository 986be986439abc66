// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/helpwindow.h"

#include "platform/desktoplauncher.h"
#include "shell/helptopics.h"
#include "shell/shellresources.h"
#include "util/appinfo.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// QPointer turns null once the window is deleted on close, so ShowHelp makes a new one after the
// user closes it.
QPointer<HelpWindow> g_helpWindow;

} // namespace

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_browser(new QTextBrowser)
{
    setWindowTitle(kAppDisplayName + tr(" Help"));
    setWindowIcon(ProgramIcon());
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false);
    // Pages outside the help go to the desktop's browser; the help itself
    // stays in this window.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (!url.isLocalFile() && !url.isRelative())
            CurrentDesktopLauncher().OpenUrl(url);
    });
    // Lets relative links resolve inside the help folder. The folder is looked up once, when the
    // window is made.
    m_browser->setSearchPaths({ HelpFolder() });

    auto* back = new QPushButton(tr("&Back"));
    auto* forward = new QPushButton(tr("&Forward"));
    auto* contents = new QPushButton(tr("&Contents"));
    // Both stay disabled until the browser reports history through backwardAvailable and
    // forwardAvailable.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    // Goes through ShowTopic, so an index that cannot be found leaves the page as it is.
    connect(contents, &QPushButton::clicked, this, [this] { ShowTopic(kHelpIndexTopic); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(contents);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);
    resize(760, 620);
}

bool HelpWindow::ShowTopic(const QString& topic)
{
    // The topic is checked before setSource, so an unknown topic leaves the page and history
    // untouched.
    const QUrl url = HelpTopicUrl(topic);
    if (url.isEmpty())
        return false;
    m_browser->setSource(url);
    return true;
}

QUrl HelpWindow::CurrentUrl() const
{
    // After the user follows links, this can differ from the last topic ShowTopic was given.
    return m_browser->source();
}

HelpWindow* HelpWindow::ShowHelp(const QString& topic, QWidget* owner)
{
    // Checked before any window is made, so a missing topic never creates one.
    if (HelpTopicUrl(topic).isEmpty()) {
        QMessageBox::information(owner, kAppDisplayName,
            tr("The help topic \"%1\" could not be found. Looked in: %2")
                .arg(topic, HelpFolder().isEmpty() ? tr("(no help folder)") : HelpFolder()));
        return nullptr;
    }
    // Only the first call's owner becomes the parent; later callers reuse the window whatever
    // owner they pass.
    if (!g_helpWindow) {
        g_helpWindow = new HelpWindow(owner);
        g_helpWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_helpWindow->ShowTopic(topic);
    // An existing window may be hidden or behind others; show, raise and activateWindow bring it
    // forward.
    g_helpWindow->show();
    g_helpWindow->raise();
    g_helpWindow->activateWindow();
    return g_helpWindow;
}
