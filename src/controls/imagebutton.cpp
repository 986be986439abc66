// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/imagebutton.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>
#include <QtMath>

namespace {

// Colours of the program's own drawings, used when the icon theme lacks a picture; darker()
// variants of these give outlines and back faces.
const QColor kBlue(42, 123, 186);
const QColor kGreen(46, 139, 60);
const QColor kRed(196, 58, 50);
const QColor kGrey(90, 95, 102);
const QColor kFolder(226, 170, 60);

// Draws the picture into a square of side 1.0 (the painter is scaled).
void DrawPicture(QPainter& p, ButtonImage image)
{
    // Antialiasing matters because every shape uses fractional coordinates on pixmaps as small as
    // 16 pixels.
    p.setRenderHint(QPainter::Antialiasing);
    // Base stroke width in unit coordinates. Scaled by 1.3 it is about 0.117, roughly 2.8 pixels
    // on a 24-pixel icon.
    const qreal line = 0.09;
    switch (image) {
    // The back of the folder, with its tab, is drawn first; the slanted front flap is then painted
    // over it.
    case ButtonImage::Browse: {
        QPainterPath back;
        back.moveTo(0.08, 0.22);
        back.lineTo(0.40, 0.22);
        back.lineTo(0.48, 0.32);
        back.lineTo(0.92, 0.32);
        back.lineTo(0.92, 0.84);
        back.lineTo(0.08, 0.84);
        back.closeSubpath();
        p.setPen(QPen(kFolder.darker(140), 0.05));
        p.setBrush(kFolder.darker(110));
        p.drawPath(back);
        QPainterPath front;
        front.moveTo(0.08, 0.84);
        front.lineTo(0.20, 0.44);
        front.lineTo(0.98, 0.44);
        front.lineTo(0.92, 0.84);
        front.closeSubpath();
        p.setBrush(kFolder);
        p.drawPath(front);
        break;
    }
    case ButtonImage::Scan: {
        p.setPen(QPen(kBlue, line * 1.3, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree. It starts at 60° and runs 270°
        // counter-clockwise to 330°, leaving a gap at the upper right.
        p.drawArc(QRectF(0.18, 0.18, 0.64, 0.64), 60 * 16, 270 * 16);
        QPainterPath head;
        // The arrowhead's base is the arc's start point at 60° on radius 0.32. Qt's y axis points
        // down, hence the minus: (0.66, about 0.223).
        const QPointF tip(
            0.5 + 0.32 * qCos(qDegreesToRadians(60.0)), 0.5 - 0.32 * qSin(qDegreesToRadians(60.0)));
        head.moveTo(tip + QPointF(0.20, 0.04));
        head.lineTo(tip + QPointF(-0.06, 0.16));
        head.lineTo(tip + QPointF(-0.02, -0.14));
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawPath(head);
        break;
    }
    // A play triangle, outlined in a darker green with round joins.
    case ButtonImage::Go: {
        QPainterPath play;
        play.moveTo(0.24, 0.14);
        play.lineTo(0.86, 0.50);
        play.lineTo(0.24, 0.86);
        play.closeSubpath();
        p.setPen(QPen(kGreen.darker(130), 0.04, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kGreen);
        p.drawPath(play);
        break;
    }
    // Two rounded bars of equal width, with no outline.
    case ButtonImage::Pause:
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(0.20, 0.16, 0.20, 0.68), 0.04, 0.04);
        p.drawRoundedRect(QRectF(0.60, 0.16, 0.20, 0.68), 0.04, 0.04);
        break;
    case ButtonImage::Stop:
        p.setPen(QPen(kRed.darker(130), 0.04));
        p.setBrush(kRed);
        p.drawRoundedRect(QRectF(0.18, 0.18, 0.64, 0.64), 0.06, 0.06);
        break;
    // Sixteen steps of π/8 alternate between tooth radius 0.44 (even i) and gap radius 0.33 (odd
    // i). Each step adds two points about ±0.18 rad apart, so tooth and gap edges are straight.
    case ButtonImage::Options: {
        QPainterPath gear;
        const int teeth = 8;
        for (int i = 0; i < teeth * 2; ++i) {
            const qreal angle = M_PI * i / teeth;
            const qreal radius = (i % 2 == 0) ? 0.44 : 0.33;
            const qreal half = M_PI / teeth / 2.2;
            const QPointF a(0.5 + radius * qCos(angle - half), 0.5 + radius * qSin(angle - half));
            const QPointF b(0.5 + radius * qCos(angle + half), 0.5 + radius * qSin(angle + half));
            if (i == 0)
                gear.moveTo(a);
            else
                gear.lineTo(a);
            gear.lineTo(b);
        }
        gear.closeSubpath();
        gear.addEllipse(QPointF(0.5, 0.5), 0.13, 0.13);
        // With OddEvenFill, the inner circle becomes a hole in the gear.
        gear.setFillRule(Qt::OddEvenFill);
        p.setPen(Qt::NoPen);
        p.setBrush(kGrey);
        p.drawPath(gear);
        break;
    }
    case ButtonImage::About:
    // Both draw a blue disc; About adds an "i" (dot and bar), Help a stroked hook with a dot
    // below.
    case ButtonImage::Help: {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(0.06, 0.06, 0.88, 0.88));
        p.setBrush(Qt::white);
        if (image == ButtonImage::About) {
            p.drawEllipse(QPointF(0.5, 0.28), 0.07, 0.07);
            p.drawRoundedRect(QRectF(0.43, 0.42, 0.14, 0.36), 0.03, 0.03);
        } else {
            p.setPen(QPen(Qt::white, 0.11, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            QPainterPath mark;
            mark.moveTo(0.34, 0.38);
            mark.cubicTo(0.34, 0.16, 0.68, 0.16, 0.67, 0.37);
            mark.cubicTo(0.66, 0.50, 0.50, 0.50, 0.50, 0.60);
            p.drawPath(mark);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(0.5, 0.77), 0.065, 0.065);
        }
        break;
    }
    case ButtonImage::Exit: {
        p.setPen(QPen(kRed, line * 1.3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // A negative span runs clockwise: from 125° through 250° to 235°. This leaves a gap at the
        // top, where the vertical line goes.
        p.drawArc(QRectF(0.16, 0.18, 0.68, 0.68), 125 * 16, -250 * 16);
        p.drawLine(QPointF(0.5, 0.10), QPointF(0.5, 0.48));
        break;
    }
    }
}

} // namespace

// The icon is shown at 24 pixels above the label, and the button keeps its size hint in both
// directions.
ImageButton::ImageButton(ButtonImage image, const QString& label, QWidget* parent)
    : QToolButton(parent)
    , m_image(image)
{
    setIcon(ImageIcon(image));
    setText(label);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));
    setAutoRaise(false);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The enabled state is copied now and again on every changed signal. Both connections end when the
// button or the action is destroyed. Calling this twice makes a click trigger the action twice.
void ImageButton::SetAction(QAction* action)
{
    setEnabled(action->isEnabled());
    connect(this, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, this, [this, action] { setEnabled(action->isEnabled()); });
}

// The accessible description always gets the tip, even when the hover tooltip is hidden.
void ImageButton::SetTip(const QString& tip, bool shown)
{
    m_tip = tip;
    setToolTip(shown ? tip : QString());
    setAccessibleDescription(tip);
}

QStringList ImageButton::ThemeIconNames(ButtonImage image)
{
    switch (image) {
    case ButtonImage::Browse:
        return { QStringLiteral("folder-open"), QStringLiteral("document-open-folder") };
    case ButtonImage::Scan:
        return { QStringLiteral("view-refresh") };
    case ButtonImage::Go:
        return { QStringLiteral("media-playback-start") };
    case ButtonImage::Pause:
        return { QStringLiteral("media-playback-pause") };
    case ButtonImage::Stop:
        return { QStringLiteral("media-playback-stop"), QStringLiteral("process-stop") };
    case ButtonImage::Options:
        return { QStringLiteral("preferences-system"), QStringLiteral("configure") };
    case ButtonImage::About:
        return { QStringLiteral("help-about") };
    case ButtonImage::Help:
        return { QStringLiteral("help-contents"), QStringLiteral("help-browser") };
    case ButtonImage::Exit:
        return { QStringLiteral("application-exit"), QStringLiteral("system-log-out") };
    }
    return {};
}

// The first name the theme has wins; when none is found, the program's own drawing is used.
QIcon ImageButton::ImageIcon(ButtonImage image)
{
    for (const QString& name : ThemeIconNames(image)) {
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return FallbackIcon(image);
}

QIcon ImageButton::FallbackIcon(ButtonImage image)
{
    QIcon icon;
    // One pixmap per common icon size, so the icon never has to be scaled from another size.
    for (const int side : { 16, 22, 24, 32, 48, 64 }) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // Scaling maps the unit square to the pixmap; for example, 0.5 becomes 12 pixels at side
        // 24.
        painter.scale(side, side);
        DrawPicture(painter, image);
        // Painting must end before the pixmap is added to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void ImageButton::SetMenuArrow(bool shown)
{
    m_menuArrow = shown;
    update();
}

void ImageButton::paintEvent(QPaintEvent* event)
{
    // The button is painted first, so the arrow lies on top of it.
    QToolButton::paintEvent(event);
    if (!m_menuArrow)
        return;
    QStyleOption option;
    option.initFrom(this);
    // The arrow is half the font's line height but at least 7 pixels (for example, 8 for a
    // 16-pixel line), set 3 pixels in from the bottom-right corner.
    const int size = qMax(7, fontMetrics().height() / 2);
    option.rect = QRect(width() - size - 3, height() - size - 3, size, size);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
}
