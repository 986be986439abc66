// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QIcon>
#include <QToolButton>

// The pictures of the main window's buttons.
enum class ButtonImage
{
    Browse,
    Scan,
    Go,
    Pause,
    Stop,
    Options,
    About,
    Help,
    Exit,
};

// A button with a picture from the desktop's icon theme (or the program's own
// drawing when the theme has none) above a short label. A disabled button is
// drawn greyed and takes no clicks; its tooltip follows the ShowTooltips rule.
class ImageButton : public QToolButton
{
    Q_OBJECT

public:
    ImageButton(ButtonImage image, const QString& label, QWidget* parent = nullptr);

    ButtonImage Image() const { return m_image; }
    // A click triggers action; the button is greyed while the action is.
    void SetAction(QAction* action);
    // Keeps tip; shows it on hover only when shown is true (empty otherwise).
    void SetTip(const QString& tip, bool shown);
    const QString& Tip() const { return m_tip; }
    // A small down arrow in the corner says the button opens a menu.
    void SetMenuArrow(bool shown);
    bool HasMenuArrow() const { return m_menuArrow; }

    // The theme's icon names, most fitting first.
    static QStringList ThemeIconNames(ButtonImage image);
    // The theme's icon when it has one, else FallbackIcon.
    static QIcon ImageIcon(ButtonImage image);
    // The program's own drawing of the picture, at the usual icon sizes.
    static QIcon FallbackIcon(ButtonImage image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ButtonImage m_image;
    QString m_tip;
    bool m_menuArrow = false;
};
