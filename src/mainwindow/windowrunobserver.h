// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runs/unpackobserver.h"

#include <QPointer>

class CMainDialog;

// The window's side of what the scan and unpack workers report. Every call
// comes from a worker thread and is queued to the window's thread in order;
// the worker never waits for it. Questions and notices are shown on the
// window's thread and answer their query when the box closes.
class WindowRunObserver : public UnpackObserver, public UnpackQuestions
{
public:
    explicit WindowRunObserver(CMainDialog& window);

    void StatusText(int which, const QString& text) override;
    void StatusState(int state) override;
    void ScanFolder(const QString& folder) override;
    void EnsureRowVisible(int index) override;
    void RemoveRow(int index) override;
    void UncheckRow(int index) override;
    void TaskbarStep() override;
    void StopRequested(UnpackStopReason reason) override;

    void AskDeleteArchive(const QString& text, bool moreToCome, const EngineQueryPtr& query) override;
    void ShowNotice(const QString& text, const EngineQueryPtr& query) override;

private:
    template <typename Call> void Queue(Call call);

    QPointer<CMainDialog> m_window;
};
