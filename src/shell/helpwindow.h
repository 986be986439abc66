// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

// The program's help window: a browser over the help topics with Back,
// Forward and Contents. Links to web pages open in the desktop's browser.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows topic (see HelpTopicUrl). False, with the window unchanged, when
    // the topic cannot be found.
    bool ShowTopic(const QString& topic);
    // The address shown now.
    QUrl CurrentUrl() const;

    // Help, F1 and the options sheet's Help button: opens the one help window
    // of the program (making it when needed) at topic and brings it to the
    // front. The window is owned by owner when it is made (may be null).
    // Returns the window, or null when the topic cannot be found; then a
    // message box says where the help was looked for.
    static HelpWindow* ShowHelp(const QString& topic, QWidget* owner = nullptr);

private:
    QTextBrowser* m_browser;
};
