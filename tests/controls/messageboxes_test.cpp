// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/messageboxes.h"
#include "fixtures/gui/scriptedmessageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Tests for the message box service. Its factory methods must build boxes with the expected
// buttons, labels, icons, escape button and optional "Don't ask me again" check box. The real
// service is driven by answering its modal box from a zero-delay timer. The scripted service must
// hand out queued answers in order, only to a box of the matching kind, and record every box it
// was asked to show. ButtonTexts sorts the labels so that comparisons do not depend on button
// order.
QStringList ButtonTexts(const QMessageBox& box)
{
    QStringList texts;
    const QList<QAbstractButton*> buttons = box.buttons();
    for (const QAbstractButton* button : buttons)
        texts << button->text();
    texts.sort();
    return texts;
}

TEST(QtMessageBoxService, DeletionQuestionHasFiveOrTwoButtonsWithOurLabels)
{
    // The question holds an ampersand. The text() and PlainText checks below show that it is kept
    // literally rather than read as markup.
    auto five = QtMessageBoxService::MakeDeleteBox(nullptr, QStringLiteral("Delete Tom & Jerry.zip?"), true);
    QStringList expected { QStringLiteral("&Yes"), QStringLiteral("Y&es to All"), QStringLiteral("&No"),
        QStringLiteral("N&o to All"), QStringLiteral("Cancel") };
    expected.sort();
    EXPECT_EQ(ButtonTexts(*five), expected);
    // Escape maps to Cancel on the five-button box, and to No on the two-button box below.
    EXPECT_EQ(five->escapeButton(), five->button(QMessageBox::Cancel));
    EXPECT_EQ(five->text(), QStringLiteral("Delete Tom & Jerry.zip?"));
    EXPECT_EQ(five->textFormat(), Qt::PlainText);
    EXPECT_EQ(five->checkBox(), nullptr);
    EXPECT_EQ(five->windowTitle(), QStringLiteral("Pictrove"));
    EXPECT_EQ(five->icon(), QMessageBox::Question);

    auto two = QtMessageBoxService::MakeDeleteBox(nullptr, QStringLiteral("Delete?"), false);
    EXPECT_EQ(ButtonTexts(*two), (QStringList { QStringLiteral("&No"), QStringLiteral("&Yes") }));
    EXPECT_EQ(two->escapeButton(), two->button(QMessageBox::No));
}

TEST(QtMessageBoxService, QuestionOffersDontAskMeAgainOnlyWhenAsked)
{
    auto offered
        = QtMessageBoxService::MakeYesNoBox(nullptr, QStringLiteral("Are you sure you want to Exit?"), true);
    ASSERT_NE(offered->checkBox(), nullptr);
    EXPECT_EQ(offered->checkBox()->text(), QStringLiteral("Don't ask me again"));
    EXPECT_FALSE(offered->checkBox()->isChecked());
    EXPECT_EQ(offered->icon(), QMessageBox::Question);
    // The check box appears only when it is asked for: a yes/no box made with false, and an
    // OK/Cancel box, have none.
    EXPECT_EQ(QtMessageBoxService::MakeYesNoBox(nullptr, QStringLiteral("?"), false)->checkBox(), nullptr);
    EXPECT_EQ(QtMessageBoxService::MakeOkCancelBox(nullptr, QStringLiteral("?"))->checkBox(), nullptr);
    EXPECT_EQ(
        QtMessageBoxService::MakeNoticeBox(nullptr, QStringLiteral("!"))->icon(), QMessageBox::Information);
}

// Answers the box that the service runs once it is open.
void AnswerOpenBox(const std::function<void(QMessageBox&)>& answer)
{
    // The zero-delay timer fires only once the service's modal loop processes events, so
    // activeModalWidget then returns the open box. Each call must come just before the Ask it
    // answers.
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        answer(*box);
    });
}

TEST(QtMessageBoxService, TickedBoxIsReportedWhicheverButtonWasPressed)
{
    QtMessageBoxService service;
    AnswerOpenBox([](QMessageBox& box) {
        // Ticking the box and then pressing No shows that dontAskAgain is reported apart from the
        // yes or no answer.
        box.checkBox()->setChecked(true);
        box.button(QMessageBox::No)->click();
    });
    const ConfirmAnswer answer
        = service.AskYesNo(nullptr, QStringLiteral("Are you sure you want to Exit?"), true);
    EXPECT_FALSE(answer.yes);
    EXPECT_TRUE(answer.dontAskAgain);

    AnswerOpenBox([](QMessageBox& box) { box.button(QMessageBox::NoToAll)->click(); });
    EXPECT_EQ(service.AskDelete(nullptr, QStringLiteral("Delete?"), true), kDeleteNoToAll);

    // Rejecting the box without clicking a button still yields kDeleteCancel.
    AnswerOpenBox([](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(service.AskDelete(nullptr, QStringLiteral("Delete?"), true), kDeleteCancel);
}

TEST(ScriptedMessageBoxService, AnswersInOrderAndRecordsEveryBox)
{
    ScriptedMessageBoxService boxes;
    // Two answers are queued in order: a yes with the box ticked, then Yes to All for a deletion.
    boxes.ScriptYesNo(true, true);
    boxes.ScriptDelete(kDeleteYesToAll);

    const ConfirmAnswer first = boxes.AskYesNo(nullptr, QStringLiteral("one"), true);
    EXPECT_TRUE(first.yes);
    EXPECT_TRUE(first.dontAskAgain);
    EXPECT_EQ(boxes.AskDelete(nullptr, QStringLiteral("two"), true), kDeleteYesToAll);
    boxes.Inform(nullptr, QStringLiteral("three"));
    // No answer is left for this fourth box, so it gets no and is recorded as unscripted.
    const ConfirmAnswer unscripted = boxes.AskYesNo(nullptr, QStringLiteral("four"), false);
    EXPECT_FALSE(unscripted.yes);

    ASSERT_EQ(boxes.History().size(), 4);
    EXPECT_EQ(boxes.History()[0].text, QStringLiteral("one"));
    EXPECT_TRUE(boxes.History()[0].offeredDontAskAgain);
    EXPECT_EQ(boxes.History()[1].kind, ScriptedMessageBoxService::Kind::Delete);
    // moreToCome records the true that was passed to AskDelete.
    EXPECT_TRUE(boxes.History()[1].moreToCome);
    EXPECT_EQ(boxes.History()[2].kind, ScriptedMessageBoxService::Kind::Notice);
    EXPECT_FALSE(boxes.History()[3].scripted);
    // Both queued answers were consumed and nothing is left over.
    EXPECT_EQ(boxes.PendingAnswers(), 0);
}

TEST(ScriptedMessageBoxService, AnswerOfAnotherKindIsNotTaken)
{
    ScriptedMessageBoxService boxes;
    boxes.ScriptDelete(kDeleteYes);
    // The only queued answer is for a deletion, so the OK/Cancel question gets false unscripted,
    // and that answer stays queued.
    EXPECT_FALSE(boxes.AskOkCancel(nullptr, QStringLiteral("rescan?")));
    EXPECT_FALSE(boxes.History().first().scripted);
    EXPECT_EQ(boxes.PendingAnswers(), 1);
}

} // namespace
