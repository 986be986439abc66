// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/shellresources.h"

#include <QSplashScreen>

// The splash screen shown while the main window starts: the splash image,
// centred on the work area and above other windows, with a two-line notice
// drawn over its lower part. It closes itself after its duration. At most one
// exists at a time, and only once the application has allowed splashes.
class CSplashWnd : public QSplashScreen
{
public:
    static constexpr int kDefaultDurationMs = 3000;

    // The process-wide permission, given by the application at start-up.
    static void EnableSplashScreen(bool enable = true);

    // Shows the splash when showSplashscreen (the setting of that name) is
    // on, splashes are allowed, none is shown and the image loads. mainWindow
    // (may be null) picks the screen. Returns the splash, or null when none
    // was shown.
    static CSplashWnd* ShowSplashScreen(bool showSplashscreen, QWidget* mainWindow = nullptr,
        int durationMs = kDefaultDurationMs, const QString& image = kSplashImage);

    // The splash being shown, or null.
    static CSplashWnd* Current();

    // The two lines drawn over the image.
    static QString NoticeText();

protected:
    void drawContents(QPainter* painter) override;

private:
    explicit CSplashWnd(const QPixmap& pixmap);
};
