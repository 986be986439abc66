// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/headerband.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Side in pixels of the picture label, which is also the size the icon is rendered at.
const int kPictureSide = 48;

} // namespace

HeaderBand::HeaderBand(QWidget* parent)
    : QFrame(parent)
    , m_picture(new QLabel(this))
    , m_title(new QLabel(this))
    , m_text(new QLabel(this))
{
    // With the minimum height and the Minimum vertical policy, the band can grow past 88 pixels
    // when the text wraps, but never shrinks below it.
    setMinimumHeight(kMinimumHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // The band is filled with the palette's Base colour rather than the window colour.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    m_picture->setFixedSize(kPictureSide, kPictureSide);
    m_picture->setAlignment(Qt::AlignCenter);

    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // The title is 15% larger than the default font; for example, 9 pt becomes 10.35 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    m_title->setFont(titleFont);
    m_title->setForegroundRole(QPalette::Text);

    // Rich text lets the bold tags and entities of the quick-start text render. With no text
    // interaction, the text cannot be selected or clicked.
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setForegroundRole(QPalette::Text);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);

    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(m_title);
    // Stretch 1 gives the text the extra height, so the title stays at the top.
    words->addWidget(m_text, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 9);
    layout->setSpacing(12);
    // The picture stays at the top when the band grows taller.
    layout->addWidget(m_picture, 0, Qt::AlignTop);
    layout->addLayout(words, 1);
}

void HeaderBand::SetPicture(const QIcon& picture)
{
    // The icon is rendered at 48×48; an icon without that size yields its nearest smaller pixmap.
    m_picture->setPixmap(picture.pixmap(QSize(kPictureSide, kPictureSide)));
}

void HeaderBand::SetTitle(const QString& title)
{
    m_title->setText(title);
}

void HeaderBand::SetRichText(const QString& html)
{
    m_text->setText(html);
}

QString HeaderBand::Title() const
{
    return m_title->text();
}

QString HeaderBand::RichText() const
{
    return m_text->text();
}

QString HeaderBand::QuickStartTitle()
{
    return tr("QuickStart");
}

QString HeaderBand::QuickStartText()
{
    // The text is markup, so the ampersand and the non-breaking spaces are written as entities.
    return tr(
        "Pictrove searches the <b>Source Folder</b> and every folder below it for ZIP &amp; RAR archives "
        "that hold photos. <b>To get started:</b>&nbsp;&nbsp;click <b>Browse</b> and choose a folder (or "
        "type "
        "one, or drop one on the window); the scan starts by itself, and <b>Scan</b> runs it again. When it "
        "is done, <b>check</b> the archives to unpack and click <b>Go</b>: the photos are written next to "
        "each archive as the <b>Zeziz Edaridezoz™</b> column says, and checked. Click <b>Help</b> for a "
        "tutorial.");
}

// Draws a one-pixel separator in the Mid colour along the bottom row. It comes after the frame's
// own painting so that it lies on top.
void HeaderBand::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
