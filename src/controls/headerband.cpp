// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/headerband.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const int kPictureSide = 48;

} // namespace

HeaderBand::HeaderBand(QWidget* parent)
    : QFrame(parent)
    , m_picture(new QLabel(this))
    , m_title(new QLabel(this))
    , m_text(new QLabel(this))
{
    setMinimumHeight(kMinimumHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    m_picture->setFixedSize(kPictureSide, kPictureSide);
    m_picture->setAlignment(Qt::AlignCenter);

    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    m_title->setFont(titleFont);
    m_title->setForegroundRole(QPalette::Text);

    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setForegroundRole(QPalette::Text);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);

    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(m_title);
    words->addWidget(m_text, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 9);
    layout->setSpacing(12);
    layout->addWidget(m_picture, 0, Qt::AlignTop);
    layout->addLayout(words, 1);
}

void HeaderBand::SetPicture(const QIcon& picture)
{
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
    return QStringLiteral("QuickStart");
}

QString HeaderBand::QuickStartText()
{
    return QStringLiteral(
        "Pictrove works by recursively searching the <b>Source Folder to Scan</b> for ZIP & RAR archives "
        "containing supported image formats to extract. <b>To get Started:</b>&nbsp;&nbsp;Click on the "
        "<b>Choose Source Folder</b> button and select a source folder to scan.  When the scan completes "
        "you can <b>check</b> each archive to perform in-place extraction and validation of the archives "
        "photos using <b>Zeziz Edaridezoz™</b>.  Click on the <b>Help</b> button for a tutorial and "
        "additional usage information.");
}

void HeaderBand::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
