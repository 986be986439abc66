// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/statusline.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMutexLocker>
#include <QPainter>
#include <QTimer>

namespace {

// A worker posts a text per file; painting each costs the window more than
// the worker's own work, and nobody reads faster than this anyway.
constexpr int kPostedTextInterval = 40; // ms

// With kSecondAreaRightGap the second text takes the rightmost 366 pixels whatever the width; the
// main text gets what is left.
const int kSecondAreaWidth = 360; // the right-hand part of the line that holds the second text
const int kSecondAreaRightGap = 6;
const int kTextGap = 9;

// Only the Scanning and Adding To List states give the whole right side to the main text.
bool HasSecondArea(int state)
{
    return state != kStateScanning && state != kStateAddingToList;
}

// All measuring and drawing use this bold copy of the widget's font, so computed widths match what
// paintEvent draws.
QFont StatusFont(const QFont& base)
{
    QFont font = base;
    font.setBold(true);
    return font;
}

} // namespace

const QColor StatusLine::kFrameColor(130, 135, 144);
const QColor StatusLine::kLabelColor(42, 123, 186);
const QColor StatusLine::kMainTextColor(84, 84, 84);
const QColor StatusLine::kSecondTextColor(42, 123, 186);

StatusLine::StatusLine(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent fills every pixel white first, so Qt need not clear the background before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SetState(kStateReady);
}

QString StatusLine::StateLabel(int state)
{
    // Indexed by state number, so the order must follow the state constants; QT_TR_NOOP only marks
    // the strings, tr translates them at lookup.
    static const char* const labels[] = {
        QT_TR_NOOP("Ready"),
        QT_TR_NOOP("Searching Folder:"),
        QT_TR_NOOP("Scanning Archive:"),
        QT_TR_NOOP("Adding Archive To List:"),
        QT_TR_NOOP("Extracting Photos:"),
        QT_TR_NOOP("Pausing"),
        QT_TR_NOOP("Paused"),
        QT_TR_NOOP("Validating:"),
        QT_TR_NOOP("Initializing"),
        QT_TR_NOOP("Deleting:"),
        QT_TR_NOOP("Moving to Trash:"),
        QT_TR_NOOP("Moving:"),
        QT_TR_NOOP("Processing:"),
    };
    // An out-of-range state yields an empty label, which SetState reads as a state to ignore.
    if (state < 0 || state >= int(std::size(labels)))
        return QString();
    return tr(labels[state]);
}

void StatusLine::SetState(int state)
{
    // An unknown state leaves state, label and width untouched and emits nothing.
    if (StateLabel(state).isEmpty())
        return;
    m_state = state;
    m_label = StateLabel(state);
    UpdateLabelWidth();
    update();
    emit stateChanged(state);
}

void StatusLine::UpdateLabelWidth()
{
    // Measured in the bold font, so it must be redone whenever the label or the font changes.
    m_labelWidth = QFontMetrics(StatusFont(font())).horizontalAdvance(m_label) + 10;
}

// Texts still waiting to be shown were posted before a text set directly:
// they go first, so that none of them overwrites the newer one later.
void StatusLine::SetText(const QString& text)
{
    ApplyPosted();
    m_text = text;
    update();
}

void StatusLine::SetSecondText(const QString& text)
{
    ApplyPosted();
    m_secondText = text;
    update();
}

void StatusLine::SetThirdText(const QString& text)
{
    ApplyPosted();
    // No repaint: the third text is never drawn.
    m_thirdText = text;
}

void StatusLine::ClearTexts()
{
    ApplyPosted();
    m_text.clear();
    m_secondText.clear();
    update();
}

void StatusLine::PostText(int slot, const QString& text)
{
    QMutexLocker lock(&m_postMutex);
    // Any slot outside the three clears the main and second texts, as ClearTexts does, and leaves
    // the third.
    if (slot >= kStatusMainText && slot <= kStatusThirdText) {
        m_postHas[slot] = true;
        m_posted[slot] = text;
    } else {
        for (const int cleared : { kStatusMainText, kStatusSecondText }) {
            m_postHas[cleared] = true;
            m_posted[cleared].clear();
        }
    }
    // Only one queued call is pending at a time; later posts overwrite the waiting texts until
    // ApplyPosted resets the flag.
    if (!m_postQueued) {
        m_postQueued = true;
        QMetaObject::invokeMethod(this, &StatusLine::ApplyPostedPaced, Qt::QueuedConnection);
    }
}

void StatusLine::PostState(int state)
{
    // Texts posted before the state are applied first, so a state never
    // overtakes them.
    QMetaObject::invokeMethod(
        this,
        [this, state] {
            // Not paced: runs on the widget's thread right after whatever texts are waiting.
            ApplyPosted();
            SetState(state);
        },
        Qt::QueuedConnection);
}

void StatusLine::ApplyPostedPaced()
{
    // Never shown counts as a full interval ago. Shown 15 ms ago, the texts wait 25 ms more; the
    // flag stays set meanwhile, so posts merge rather than queue more calls.
    const qint64 since = m_sincePostedShown.isValid() ? m_sincePostedShown.elapsed() : kPostedTextInterval;
    if (since < kPostedTextInterval)
        QTimer::singleShot(int(kPostedTextInterval - since), this, &StatusLine::ApplyPosted);
    else
        ApplyPosted();
}

void StatusLine::ApplyPosted()
{
    bool has[3];
    QString texts[3];
    {
        // Texts are moved out under the lock and assigned after it, so a posting thread waits only
        // for the swap.
        QMutexLocker lock(&m_postMutex);
        m_postQueued = false;
        for (int i = 0; i < 3; ++i) {
            has[i] = m_postHas[i];
            m_postHas[i] = false;
            texts[i] = std::move(m_posted[i]);
            m_posted[i].clear();
        }
    }
    if (has[kStatusMainText])
        m_text = std::move(texts[kStatusMainText]);
    if (has[kStatusSecondText])
        m_secondText = std::move(texts[kStatusSecondText]);
    if (has[kStatusThirdText])
        m_thirdText = std::move(texts[kStatusThirdText]);
    // Only a drawn text restarts the pacing clock and repaints; a third text alone changes nothing
    // visible.
    if (has[kStatusMainText] || has[kStatusSecondText]) {
        m_sincePostedShown.start();
        update();
    }
}

// Width 800, label 100, with a second area: separator 104, main 109 to 425, second separator 429,
// second 434 to 794. At width 400 the second area starts at 34, the main width goes negative and
// paintEvent skips the main text and second separator.
StatusLine::Areas StatusLine::ComputeAreas(int width, int state, int labelWidth)
{
    Areas areas;
    areas.labelEnd = labelWidth;
    areas.separator = labelWidth + 4;
    areas.mainLeft = labelWidth + kTextGap;
    if (!HasSecondArea(state)) {
        areas.mainRight = width - kTextGap;
        return areas;
    }
    areas.hasSecond = true;
    areas.secondLeft = width - kSecondAreaWidth - kSecondAreaRightGap;
    areas.secondRight = width - kSecondAreaRightGap;
    areas.mainRight = areas.secondLeft - kTextGap;
    areas.secondSeparator = areas.mainRight + 4;
    return areas;
}

QString StatusLine::FittedText(const QString& text, int width) const
{
    // elidedText needs a positive width; nothing is shown otherwise.
    if (width <= 0)
        return QString();
    // Only the first kMaxDrawnLength characters are measured; what does not fit the width loses
    // its middle to an ellipsis.
    return QFontMetrics(StatusFont(font())).elidedText(text.left(kMaxDrawnLength), Qt::ElideMiddle, width);
}

QSize StatusLine::sizeHint() const
{
    return QSize(640, QFontMetrics(StatusFont(font())).height() + 12);
}

QSize StatusLine::minimumSizeHint() const
{
    return QSize(200, sizeHint().height());
}

void StatusLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, Qt::white);
    painter.setPen(kFrameColor);
    // Shrunk by one pixel so the frame's right and bottom edges fall inside the widget.
    painter.drawRect(all.adjusted(0, 0, -1, -1));
    painter.setFont(StatusFont(font()));
    const Areas areas = ComputeAreas(width(), m_state, m_labelWidth);
    const int top = 1;
    const int height = all.height() - 2;
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;

    painter.setPen(kLabelColor);
    // The label box ends at the separator, with two spaces padding the label on each side.
    painter.drawText(QRect(0, top, areas.labelEnd + 4, height), flags | Qt::AlignLeft,
        QStringLiteral("  ") + m_label + QStringLiteral("  "));

    painter.setPen(kFrameColor);
    painter.drawLine(areas.separator, 0, areas.separator, all.height() - 1);
    // Skipped when the line is so narrow that the second separator would fall left of the first.
    if (areas.hasSecond && areas.secondSeparator > areas.separator)
        painter.drawLine(areas.secondSeparator, 0, areas.secondSeparator, all.height() - 1);

    const int mainWidth = areas.mainRight - areas.mainLeft;
    if (!m_text.isEmpty() && mainWidth > 0) {
        painter.setPen(kMainTextColor);
        painter.drawText(QRect(areas.mainLeft, top, mainWidth, height), flags | Qt::AlignLeft,
            FittedText(m_text, mainWidth));
    }
    const int secondWidth = areas.secondRight - areas.secondLeft;
    if (areas.hasSecond && !m_secondText.isEmpty() && secondWidth > 0) {
        painter.setPen(kSecondTextColor);
        painter.drawText(QRect(areas.secondLeft, top, secondWidth, height), flags | Qt::AlignRight,
            FittedText(m_secondText, secondWidth));
    }
}

void StatusLine::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void StatusLine::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The label width depends on the font, so a font change must recompute it before the next
    // paint.
    if (event->type() == QEvent::FontChange) {
        UpdateLabelWidth();
        update();
    }
}
