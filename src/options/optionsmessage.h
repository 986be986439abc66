// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>

#include <functional>

// The message boxes of the options sheet: the application's name as caption,
// the given icon and an OK button. Tests install their own function so that
// no box waits for a click.
using OptionsMessageFunction
    = std::function<void(QWidget* parent, QMessageBox::Icon icon, const QString& text)>;

void ShowOptionsMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text);

// Installs function (empty restores the real message box) and returns the one
// installed before.
OptionsMessageFunction SetOptionsMessageFunction(OptionsMessageFunction function);
