// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/messageboxes.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>

// Answers questions from a script instead of asking, and records every box
// it was asked to show, in order. An unscripted question is answered No
// (Cancel for OK/Cancel and for the deletion question) and recorded as such.
class ScriptedMessageBoxService : public MessageBoxService
{
public:
    enum class Kind
    {
        YesNo,
        OkCancel,
        Delete,
        Notice,
    };

    struct Shown
    {
        Kind kind;
        QString text;
        bool offeredDontAskAgain = false;
        bool moreToCome = false;
        bool scripted = true;
        QWidget* parent = nullptr;
    };

    // Next answers, in the order they are to be given.
    void ScriptYesNo(bool yes, bool dontAskAgain = false);
    void ScriptOkCancel(bool ok);
    void ScriptDelete(DeleteAnswer answer);

    const QList<Shown>& History() const { return m_history; }
    int PendingAnswers() const { return int(m_answers.size()); }
    // Runs before each answer is given, with the box's record; a test can
    // use it to look at the program's state while the question is open.
    void OnAsk(std::function<void(const Shown&)> hook) { m_hook = std::move(hook); }

    ConfirmAnswer AskYesNo(QWidget* parent, const QString& text, bool offerDontAskAgain) override;
    bool AskOkCancel(QWidget* parent, const QString& text) override;
    DeleteAnswer AskDelete(QWidget* parent, const QString& text, bool moreToCome) override;
    void Inform(QWidget* parent, const QString& text) override;

private:
    struct Answer
    {
        Kind kind;
        bool yes = false;
        bool dontAskAgain = false;
        DeleteAnswer deleteAnswer = kDeleteCancel;
    };
    // The next answer when it is of kind; otherwise nothing is consumed.
    bool Take(Kind kind, Answer& answer);
    void Record(Shown shown);

    std::deque<Answer> m_answers;
    QList<Shown> m_history;
    std::function<void(const Shown&)> m_hook;
};
