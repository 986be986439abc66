// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runs/runobserver.h"

#include <QColor>
#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <QWidget>

// The status line at the foot of the main window: the state's label, a main
// text and, in most states, a second text at the right, each cut in the
// middle when it does not fit. Texts are shown as given ("%" stays "%").
class StatusLine : public QWidget
{
    Q_OBJECT

public:
    // Where the parts are drawn for a width, a state and a label width.
    struct Areas
    {
        int labelEnd = 0; // the label runs from the left edge to here
        int separator = 0; // x of the line after the label
        int mainLeft = 0;
        int mainRight = 0; // exclusive
        bool hasSecond = false;
        int secondLeft = 0;
        int secondRight = 0; // exclusive
        int secondSeparator = 0; // x of the line before the second text
    };

    static constexpr int kMaxDrawnLength = 259;
    static const QColor kFrameColor;
    static const QColor kLabelColor;
    static const QColor kMainTextColor;
    static const QColor kSecondTextColor;

    explicit StatusLine(QWidget* parent = nullptr);

    // States outside 0..12 are ignored.
    void SetState(int state);
    int State() const { return m_state; }
    const QString& Label() const { return m_label; }
    int LabelWidth() const { return m_labelWidth; }

    void SetText(const QString& text);
    void SetSecondText(const QString& text);
    // Kept, never drawn.
    void SetThirdText(const QString& text);
    // Empties the main and second texts.
    void ClearTexts();
    const QString& Text() const { return m_text; }
    const QString& SecondText() const { return m_secondText; }
    const QString& ThirdText() const { return m_thirdText; }

    // Reports from any thread. Texts are copied and may be merged with later
    // ones (the latest wins); state changes are applied in order, none lost.
    void PostText(int slot, const QString& text);
    void PostState(int state);

    static QString StateLabel(int state);
    static Areas ComputeAreas(int width, int state, int labelWidth);
    // The text as drawn in width pixels: at most 259 characters, cut in the middle.
    QString FittedText(const QString& text, int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void doubleClicked();
    void stateChanged(int state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyPosted();
    // ApplyPosted, or later when posted texts were shown a moment ago.
    void ApplyPostedPaced();
    void UpdateLabelWidth();

    int m_state = kStateReady;
    QString m_label;
    int m_labelWidth = 0;
    QString m_text;
    QString m_secondText;
    QString m_thirdText;

    QMutex m_postMutex;
    bool m_postQueued = false;
    QElapsedTimer m_sincePostedShown; // posted texts are shown at most every kPostedTextInterval
    bool m_postHas[3] = { false, false, false };
    QString m_posted[3];
};
