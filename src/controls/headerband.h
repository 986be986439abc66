// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QIcon>

class QLabel;

// The quick-start band across the top of the main window: a picture, a title
// and a paragraph of rich text. It is at least 88 pixels high and grows when
// the text needs more lines, so no line is ever cut.
class HeaderBand : public QFrame
{
    Q_OBJECT

public:
    explicit HeaderBand(QWidget* parent = nullptr);

    void SetPicture(const QIcon& picture);
    void SetTitle(const QString& title);
    void SetRichText(const QString& html);

    QString Title() const;
    QString RichText() const;

    static constexpr int kMinimumHeight = 88;

    // The main window's quick-start title and text.
    static QString QuickStartTitle();
    static QString QuickStartText();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_picture;
    QLabel* m_title;
    QLabel* m_text;
};
