// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gui/acceleratorfilter.h"

#include <QKeyEvent>

AcceleratorFilter::AcceleratorFilter(QObject* parent)
    : QObject(parent)
{
}

void AcceleratorFilter::SetWindow(QWidget* window, CommandHandler handler)
{
    m_window = window;
    m_handler = std::move(handler);
}

int AcceleratorFilter::CommandForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is masked out so F1 still matches, but any other modifier (Shift+F1,
    // Ctrl+F1) gives no command.
    if (key == Qt::Key_F1 && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier)
        return kHelpCommand;
    return 0;
}

bool AcceleratorFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Passes the event on when there is no window or handler; a QPointer to a destroyed window
    // reads as null here, so translation stops by itself.
    if (event->type() != QEvent::KeyPress || !m_window || !m_handler || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    // Compares top-level windows, so keys pressed in dialogs or message boxes are left to them.
    if (widget->window() != m_window)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int command = CommandForKey(key->key(), key->modifiers());
    if (command == 0)
        return false;
    m_handler(command);
    // Returning true consumes the key, so the focused control never receives it.
    return true;
}
