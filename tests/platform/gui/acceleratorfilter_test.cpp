// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gui/acceleratorfilter.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Delivers a key as the window system would, through the application.
void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // sendEvent delivers synchronously and passes through filters installed on the application,
    // which is where the filter sits.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

TEST(AcceleratorFilter, F1IsHelpFromAnyControlOfTheWindow)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* folders = new QComboBox;
    folders->setEditable(true);
    auto* list = new QTreeWidget;
    layout->addWidget(folders);
    layout->addWidget(list);
    QWidget dialog;

    QList<int> commands;
    AcceleratorFilter filter;
    // The filter must be installed on the application to see keys sent to any child widget, then
    // bound to one window and a callback.
    qApp->installEventFilter(&filter);
    filter.SetWindow(&window, [&commands](int command) { commands << command; });

    PressKey(list, Qt::Key_F1);
    PressKey(folders, Qt::Key_F1);
    // An editable combo box has a child line edit; keys aimed at it still belong to the window.
    PressKey(folders->lineEdit(), Qt::Key_F1);
    PressKey(&window, Qt::Key_F1);
    EXPECT_EQ(commands, (QList<int> { kHelpCommand, kHelpCommand, kHelpCommand, kHelpCommand }));

    commands.clear();
    PressKey(list, Qt::Key_F1, Qt::ShiftModifier);
    PressKey(list, Qt::Key_F2);
    // dialog is a separate top-level widget, not a child of window, so F1 there is not reported.
    PressKey(&dialog, Qt::Key_F1);
    EXPECT_TRUE(commands.isEmpty()) << "other keys and other windows are left alone";

    // Unbinding the window makes F1 do nothing, even while the filter stays installed.
    filter.SetWindow(nullptr, {});
    PressKey(list, Qt::Key_F1);
    EXPECT_TRUE(commands.isEmpty());
    qApp->removeEventFilter(&filter);
}

} // namespace
