// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>

#include <functional>

// How the options sheet shows its messages: the application's name as
// caption, the given icon and an OK button. Tests give the sheet their own,
// so that no box waits for a click.
using OptionsMessageFunction
    = std::function<void(QWidget* parent, QMessageBox::Icon icon, const QString& text)>;

// The desktop's message box.
void ShowOptionsMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text);
