// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/windowrunobserver.h"

#include "controls/cxinformationst.h"
#include "mainwindow/cmaindialog.h"

#include <QMetaObject>

WindowRunObserver::WindowRunObserver(CMainDialog& window)
    : m_window(&window)
{
}

template <typename Call> void WindowRunObserver::Queue(Call call)
{
    QPointer<CMainDialog> window = m_window;
    if (!window)
        return;
    QMetaObject::invokeMethod(
        window.data(),
        [window, call] {
            if (window)
                call(*window);
        },
        Qt::QueuedConnection);
}

void WindowRunObserver::StatusText(int which, const QString& text)
{
    // The status line merges texts (the latest wins), so a fast worker never
    // floods the window's queue.
    if (m_window && m_window->Status())
        m_window->Status()->PostText(which, text);
}

void WindowRunObserver::StatusState(int state)
{
    Queue([state](CMainDialog& window) { window.OnStatusState(state); });
}

void WindowRunObserver::ScanFolder(const QString& folder)
{
    Queue([folder](CMainDialog& window) { window.OnScanFolder(folder); });
}

void WindowRunObserver::EnsureRowVisible(int index)
{
    Queue([index](CMainDialog& window) { window.OnEnsureRowVisible(index); });
}

void WindowRunObserver::RemoveRow(int index)
{
    Queue([index](CMainDialog& window) { window.OnRemoveRow(index); });
}

void WindowRunObserver::UncheckRow(int index)
{
    Queue([index](CMainDialog& window) { window.OnUncheckRow(index); });
}

void WindowRunObserver::TaskbarStep()
{
    if (m_window)
        m_window->Taskbar().Step(-1);
}

void WindowRunObserver::StopRequested(UnpackStopReason reason)
{
    const bool noSpace = reason == UnpackStopReason::NotEnoughSpace;
    Queue([noSpace](CMainDialog& window) { window.OnStopRequested(noSpace); });
}

void WindowRunObserver::AskDeleteArchive(const QString& text, bool moreToCome, const EngineQueryPtr& query)
{
    Queue([text, moreToCome, query](CMainDialog& window) {
        if (query->IsSettled())
            return;
        window.BringToFront();
        const int answer = window.AskDeleteArchiveBox(text, moreToCome);
        query->Answer(answer);
    });
}

void WindowRunObserver::ShowNotice(const QString& text, const EngineQueryPtr& query)
{
    Queue([text, query](CMainDialog& window) {
        if (!query->IsSettled())
            window.Inform(text);
        query->Answer(0);
    });
}
