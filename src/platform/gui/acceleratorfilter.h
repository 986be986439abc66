// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// The command that F1 sends to the main window: open Help.
inline constexpr int kHelpCommand = 32937;

// Turns the program's accelerator keys into commands of the main window,
// whichever of its controls has the keyboard focus: an application-wide event
// filter, so a list or a box that would take the key never sees it. Keys
// pressed in another window (a dialog, a message box) are left alone.
class AcceleratorFilter : public QObject
{
    Q_OBJECT

public:
    using CommandHandler = std::function<void(int command)>;

    explicit AcceleratorFilter(QObject* parent = nullptr);

    // Sends the commands of keys pressed inside window to handler; a null
    // window turns translation off.
    void SetWindow(QWidget* window, CommandHandler handler);

    // The command of a key press, or 0.
    static int CommandForKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    CommandHandler m_handler;
};
