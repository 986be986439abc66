// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/messageboxes.h"

#include "util/appinfo.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Every box gets the program's title and plain text. It is modal only to its parent window when
// there is one, otherwise to the whole application.
std::unique_ptr<QMessageBox> MakeBox(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(kAppDisplayName);
    box->setIcon(icon);
    // Paths and names are shown as they are, never read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return box;
}

// Our own labels with their mnemonics, not the desktop's wording.
void Label(QMessageBox& box, QMessageBox::StandardButton which, const QString& text)
{
    // A standard button that the box does not have is left alone.
    if (QAbstractButton* button = box.button(which))
        button->setText(text);
}

} // namespace

// Enter answers Yes and Escape answers No. The check box is parented to the box, which deletes it.
std::unique_ptr<QMessageBox> QtMessageBoxService::MakeYesNoBox(
    QWidget* parent, const QString& text, bool offerDontAskAgain)
{
    auto box = MakeBox(parent, QMessageBox::Question, text);
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::No);
    Label(*box, QMessageBox::Yes, tr("&Yes"));
    Label(*box, QMessageBox::No, tr("&No"));
    if (offerDontAskAgain)
        box->setCheckBox(new QCheckBox(tr("Don't ask me again"), box.get()));
    return box;
}

std::unique_ptr<QMessageBox> QtMessageBoxService::MakeOkCancelBox(QWidget* parent, const QString& text)
{
    auto box = MakeBox(parent, QMessageBox::Question, text);
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Cancel);
    Label(*box, QMessageBox::Ok, tr("OK"));
    Label(*box, QMessageBox::Cancel, tr("Cancel"));
    return box;
}

// With more to come, the box offers the "to all" answers, and Escape cancels the whole series;
// otherwise it offers only Yes and No. The labels of buttons the box lacks are skipped by Label.
std::unique_ptr<QMessageBox> QtMessageBoxService::MakeDeleteBox(
    QWidget* parent, const QString& text, bool moreToCome)
{
    auto box = MakeBox(parent, QMessageBox::Question, text);
    if (moreToCome) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No
            | QMessageBox::NoToAll | QMessageBox::Cancel);
        box->setEscapeButton(QMessageBox::Cancel);
    } else {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
    }
    box->setDefaultButton(QMessageBox::Yes);
    Label(*box, QMessageBox::Yes, tr("&Yes"));
    Label(*box, QMessageBox::YesToAll, tr("Y&es to All"));
    Label(*box, QMessageBox::No, tr("&No"));
    Label(*box, QMessageBox::NoToAll, tr("N&o to All"));
    Label(*box, QMessageBox::Cancel, tr("Cancel"));
    return box;
}

std::unique_ptr<QMessageBox> QtMessageBoxService::MakeNoticeBox(QWidget* parent, const QString& text)
{
    auto box = MakeBox(parent, QMessageBox::Information, text);
    box->setStandardButtons(QMessageBox::Ok);
    Label(*box, QMessageBox::Ok, tr("OK"));
    return box;
}

// A click on no standard button falls to the default branch. Only the five-button box has Cancel,
// so the two-button box then answers No.
DeleteAnswer QtMessageBoxService::DeleteAnswerOf(const QMessageBox& box)
{
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return kDeleteYes;
    case QMessageBox::YesToAll:
        return kDeleteYesToAll;
    case QMessageBox::No:
        return kDeleteNo;
    case QMessageBox::NoToAll:
        return kDeleteNoToAll;
    default:
        return box.button(QMessageBox::Cancel) ? kDeleteCancel : kDeleteNo;
    }
}

// dontAskAgain is reported even when the answer is No, and only when the box offered the check
// box.
ConfirmAnswer QtMessageBoxService::AskYesNo(QWidget* parent, const QString& text, bool offerDontAskAgain)
{
    auto box = MakeYesNoBox(parent, text, offerDontAskAgain);
    box->exec();
    ConfirmAnswer answer;
    answer.yes = box->standardButton(box->clickedButton()) == QMessageBox::Yes;
    answer.dontAskAgain = box->checkBox() && box->checkBox()->isChecked();
    return answer;
}

bool QtMessageBoxService::AskOkCancel(QWidget* parent, const QString& text)
{
    auto box = MakeOkCancelBox(parent, text);
    box->exec();
    // Any answer other than OK, Escape included, gives false.
    return box->standardButton(box->clickedButton()) == QMessageBox::Ok;
}

DeleteAnswer QtMessageBoxService::AskDelete(QWidget* parent, const QString& text, bool moreToCome)
{
    auto box = MakeDeleteBox(parent, text, moreToCome);
    box->exec();
    return DeleteAnswerOf(*box);
}

// Blocks until the user closes it; the box is deleted when the statement ends.
void QtMessageBoxService::Inform(QWidget* parent, const QString& text)
{
    MakeNoticeBox(parent, text)->exec();
}

void ShowNoticeWithoutWaiting(QWidget* parent, const QString& text)
{
    // Ownership is released because the box must outlive this call. WA_DeleteOnClose frees it when
    // the user closes it, and show() returns at once.
    QMessageBox* box = QtMessageBoxService::MakeNoticeBox(parent, text).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->show();
}
