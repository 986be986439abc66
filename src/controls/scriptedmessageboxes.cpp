// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/scriptedmessageboxes.h"

void ScriptedMessageBoxService::ScriptYesNo(bool yes, bool dontAskAgain)
{
    // Each answer is queued with its kind; fields that kind does not use get fixed fillers so Take
    // can copy the whole record.
    m_answers.push_back({ Kind::YesNo, yes, dontAskAgain, kDeleteCancel });
}

void ScriptedMessageBoxService::ScriptOkCancel(bool ok)
{
    m_answers.push_back({ Kind::OkCancel, ok, false, kDeleteCancel });
}

void ScriptedMessageBoxService::ScriptDelete(DeleteAnswer answer)
{
    m_answers.push_back({ Kind::Delete, false, false, answer });
}

bool ScriptedMessageBoxService::Take(Kind kind, Answer& answer)
{
    // A front answer of another kind stays queued, so a script in the wrong order leaves the
    // question unanswered and the answer pending.
    if (m_answers.empty() || m_answers.front().kind != kind)
        return false;
    answer = m_answers.front();
    m_answers.pop_front();
    return true;
}

void ScriptedMessageBoxService::Record(Shown shown)
{
    // The hook sees the record after it is appended, so History already holds the box being asked.
    m_history << shown;
    if (m_hook)
        m_hook(m_history.last());
}

ConfirmAnswer ScriptedMessageBoxService::AskYesNo(
    QWidget* parent, const QString& text, bool offerDontAskAgain)
{
    Answer answer;
    const bool scripted = Take(Kind::YesNo, answer);
    Record({ Kind::YesNo, text, offerDontAskAgain, false, scripted, parent });
    // Unscripted means No; the checkbox counts only when the box offered it, whatever the script
    // says.
    return { scripted && answer.yes, scripted && offerDontAskAgain && answer.dontAskAgain };
}

bool ScriptedMessageBoxService::AskOkCancel(QWidget* parent, const QString& text)
{
    Answer answer;
    const bool scripted = Take(Kind::OkCancel, answer);
    Record({ Kind::OkCancel, text, false, false, scripted, parent });
    return scripted && answer.yes;
}

DeleteAnswer ScriptedMessageBoxService::AskDelete(QWidget* parent, const QString& text, bool moreToCome)
{
    Answer answer;
    const bool scripted = Take(Kind::Delete, answer);
    Record({ Kind::Delete, text, false, moreToCome, scripted, parent });
    // Unscripted, the answer mirrors closing the real box: Cancel when that button exists, No
    // otherwise.
    if (!scripted)
        return moreToCome ? kDeleteCancel : kDeleteNo;
    return answer.deleteAnswer;
}

void ScriptedMessageBoxService::Inform(QWidget* parent, const QString& text)
{
    // A notice takes no scripted answer and is always recorded as scripted.
    Record({ Kind::Notice, text, false, false, true, parent });
}
