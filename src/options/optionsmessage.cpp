// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/optionsmessage.h"

#include "util/appinfo.h"

void ShowOptionsMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    // A modal box that waits for OK, titled with the application's name.
    QMessageBox box(icon, kAppDisplayName, text, QMessageBox::Ok, parent);
    box.exec();
}
