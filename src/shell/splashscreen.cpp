// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/splashscreen.h"

#include "shell/aboutdialog.h"
#include "update/updatecheck.h"
#include "util/appinfo.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

// Set only through EnableSplashScreen; while it is false, ShowSplashScreen returns null whatever
// its caller passes.
bool g_splashEnabled = false;
// The splash now on screen. QPointer turns null by itself once the splash is deleted on close,
// which lets the next ShowSplashScreen call show a new one.
QPointer<SplashScreen> g_current;

const QColor kNoticeShadow(53, 53, 53);
constexpr int kNoticeSideMargin = 6;
constexpr int kNoticeBottomMargin = 4;
constexpr int kNoticePixelSize = 11;

} // namespace

void SplashScreen::EnableSplashScreen(bool enable)
{
    g_splashEnabled = enable;
}

SplashScreen* SplashScreen::Current()
{
    return g_current.data();
}

QString SplashScreen::NoticeText()
{
    return AboutDialog::VersionText(ProgramVersion()) + QLatin1Char('\n')
        + tr("Copyright © 2026 %1 and contributors · Open-source software").arg(kAppMakerName);
}

SplashScreen* SplashScreen::ShowSplashScreen(
    bool showSplashscreen, QWidget* mainWindow, int durationMs, const QString& image)
{
    // Only one splash is shown at a time: while g_current still points at a live splash, a second
    // call returns null and shows nothing.
    if (!showSplashscreen || !g_splashEnabled || g_current)
        return nullptr;
    InitShellResources();
    const QPixmap pixmap(image);
    if (pixmap.isNull())
        return nullptr;

    auto* splash = new SplashScreen(pixmap);
    g_current = splash;
    QScreen* screen
        = mainWindow && mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // The frame uses the pixmap's device-independent size, so a 2x image of 800x600 pixels is
        // centred as 400x300 on the available area of the window's screen, or of the primary
        // screen.
        QRect frame(QPoint(), pixmap.deviceIndependentSize().toSize());
        frame.moveCenter(screen->availableGeometry().center());
        splash->move(frame.topLeft());
    }
    splash->show();
    splash->raise();
    // A negative duration is clamped to 0, which closes the splash on the next turn of the event
    // loop. Closing deletes it through WA_DeleteOnClose.
    QTimer::singleShot(qMax(0, durationMs), splash, &QWidget::close);
    return splash;
}

SplashScreen::SplashScreen(const QPixmap& pixmap)
    : QSplashScreen(pixmap, Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
}

void SplashScreen::drawContents(QPainter* painter)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kNoticePixelSize);
    font.setBold(true);
    painter->setFont(font);

    const QSize size = pixmap().deviceIndependentSize().toSize();
    const int width = size.width() - 2 * kNoticeSideMargin;
    const int flags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap;
    const QString text = NoticeText();
    // The wrapped text's height fixes the block so that its bottom sits kNoticeBottomMargin above
    // the image's bottom. For a 400x300 image and a 30-pixel text, the block is x 6, y
    // 300-4-30=266, width 388.
    const int height
        = painter->fontMetrics().boundingRect(QRect(0, 0, width, size.height()), flags, text).height();
    const QRect block(kNoticeSideMargin, size.height() - kNoticeBottomMargin - height, width, height);

    // The dark copy is drawn one pixel down and right first, and the white text is drawn over it,
    // giving a shadow.
    painter->setPen(kNoticeShadow);
    painter->drawText(block.translated(1, 1), flags, text);
    painter->setPen(Qt::white);
    painter->drawText(block, flags, text);
}
