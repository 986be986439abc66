// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/optionsmessage.h"

#include "util/appinfo.h"

namespace {

OptionsMessageFunction g_messageFunction;

} // namespace

void ShowOptionsMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    if (g_messageFunction) {
        g_messageFunction(parent, icon, text);
        return;
    }
    QMessageBox box(icon, kAppDisplayName, text, QMessageBox::Ok, parent);
    box.exec();
}

OptionsMessageFunction SetOptionsMessageFunction(OptionsMessageFunction function)
{
    OptionsMessageFunction previous = std::move(g_messageFunction);
    g_messageFunction = std::move(function);
    return previous;
}
