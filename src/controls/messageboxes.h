// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runs/unpackobserver.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

// The answer to a Yes/No question that may carry "Don't ask me again".
struct ConfirmAnswer
{
    bool yes = false;
    bool dontAskAgain = false;
};

// Every question and notice of the window goes through one service, so a
// test can answer them. All boxes are modal, carry the program's name as
// caption, and are owned by parent (null: no owner).
class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;

    // Question icon, Yes and No; with offerDontAskAgain the box "Don't ask me
    // again" under the text, whose state is reported whichever button was pressed.
    virtual ConfirmAnswer AskYesNo(QWidget* parent, const QString& text, bool offerDontAskAgain) = 0;
    // Question icon, OK and Cancel; true for OK.
    virtual bool AskOkCancel(QWidget* parent, const QString& text) = 0;
    // Question icon; with moreToCome "&Yes", "Y&es to All", "&No", "N&o to All"
    // and "Cancel", otherwise "&Yes" and "&No". Closing the box answers
    // Cancel, or No when there is no Cancel button.
    virtual DeleteAnswer AskDelete(QWidget* parent, const QString& text, bool moreToCome) = 0;
    // Information icon and OK.
    virtual void Inform(QWidget* parent, const QString& text) = 0;
};

// A notice (information icon, OK) shown modal to parent's window without
// waiting for it: for a failure the user should hear of while the caller
// goes on (no program to open a file with, say).
void ShowNoticeWithoutWaiting(QWidget* parent, const QString& text);

// The QMessageBox boxes of the desktop.
class QtMessageBoxService : public MessageBoxService
{
    Q_DECLARE_TR_FUNCTIONS(QtMessageBoxService)

public:
    ConfirmAnswer AskYesNo(QWidget* parent, const QString& text, bool offerDontAskAgain) override;
    bool AskOkCancel(QWidget* parent, const QString& text) override;
    DeleteAnswer AskDelete(QWidget* parent, const QString& text, bool moreToCome) override;
    void Inform(QWidget* parent, const QString& text) override;

    // The boxes as they are shown, not yet run; for the look and for tests.
    static std::unique_ptr<QMessageBox> MakeYesNoBox(
        QWidget* parent, const QString& text, bool offerDontAskAgain);
    static std::unique_ptr<QMessageBox> MakeOkCancelBox(QWidget* parent, const QString& text);
    static std::unique_ptr<QMessageBox> MakeDeleteBox(QWidget* parent, const QString& text, bool moreToCome);
    static std::unique_ptr<QMessageBox> MakeNoticeBox(QWidget* parent, const QString& text);
    // The answer that the button clicked in a delete box stands for.
    static DeleteAnswer DeleteAnswerOf(const QMessageBox& box);
};
