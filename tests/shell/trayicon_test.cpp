// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/trayicon.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A tray that exists (or not) without a desktop; records what it was told.
class StandInTray : public TrayIconBackend
{
public:
    // available is returned by IsSystemTrayAvailable, so tests can have a tray or none without a
    // desktop.
    explicit StandInTray(bool available)
        : m_available(available)
    {
    }
    bool IsSystemTrayAvailable() const override { return m_available; }
    // The setters only store what TrayIcon passes, so tests can read back the tip, the menu and
    // the visibility.
    void SetIcon(const QIcon& icon) override { this->icon = icon; }
    void SetToolTip(const QString& tip) override { this->tip = tip; }
    void SetMenu(QMenu* menu) override { this->menu = menu; }
    void SetVisible(bool visible) override
    {
        this->visible = visible;
        ++visibilityCalls;
    }
    bool IsVisible() const override { return visible; }

    QIcon icon;
    QString tip;
    QMenu* menu = nullptr;
    bool visible = false;
    int visibilityCalls = 0;

private:
    bool m_available;
};

QIcon SomeIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    return QIcon(pixmap);
}

// Gives TrayIcon a factory that records every backend it makes, so tests can count creations and
// reach the latest one while TrayIcon owns it.
struct TrayFixture
{
    // made is declared before tray, so it is constructed before, and destroyed after, the TrayIcon
    // whose factory appends to it.
    explicit TrayFixture(bool available)
        : tray([this, available] {
            auto backend = std::make_unique<StandInTray>(available);
            made << backend.get();
            return backend;
        })
    {
    }
    // Returns nullptr until the factory has run.
    StandInTray* Icon() { return made.isEmpty() ? nullptr : made.last(); }
    QList<StandInTray*> made;
    TrayIcon tray;
};

TEST(TrayIcon, IsMadeOnceAndShownInPlace)
{
    TrayFixture fixture(true);
    TrayIcon& tray = fixture.tray;
    // A null icon makes no backend, so Backend() stays nullptr.
    EXPECT_FALSE(tray.Create(QIcon())) << "a null icon makes nothing";
    EXPECT_EQ(tray.Backend(), nullptr);
    ASSERT_TRUE(tray.Create(SomeIcon()));
    // A second Create is refused and the factory is not called again.
    EXPECT_FALSE(tray.Create(SomeIcon())) << "there is one icon";
    ASSERT_EQ(fixture.made.size(), 1);
    EXPECT_EQ(fixture.Icon()->tip, QStringLiteral("Pictrove"));
    EXPECT_EQ(fixture.Icon()->menu, tray.Menu());
    // Create sets the tip and menu but leaves the icon hidden until Show.
    EXPECT_FALSE(fixture.Icon()->visible) << "made, not shown";

    tray.Show();
    tray.Show();
    EXPECT_EQ(fixture.made.size(), 1) << "showing twice updates the one icon";
    EXPECT_TRUE(tray.IsShown());
    tray.Hide();
    EXPECT_FALSE(fixture.Icon()->visible);
    tray.Show();
    EXPECT_TRUE(fixture.Icon()->visible) << "a hidden icon can come back";

    // Remove drops the backend, and a later Show does not make a new one.
    tray.Remove();
    EXPECT_FALSE(tray.IsShown());
    EXPECT_EQ(tray.Backend(), nullptr);
    tray.Show();
    EXPECT_FALSE(tray.IsShown()) << "a removed icon stays gone";
}

TEST(TrayIcon, TheMenuShowsTheGivenActionsAndADoubleClickTriggersItsAction)
{
    TrayFixture fixture(true);
    TrayIcon& tray = fixture.tray;
    ASSERT_TRUE(tray.Create(SomeIcon()));
    QAction show(QStringLiteral("Show"));
    QAction exit(QStringLiteral("Exit"));
    exit.setEnabled(false);
    // A nullptr entry becomes a separator; the second argument is the action a double-click
    // triggers.
    tray.SetMenuActions({ &show, nullptr, &exit }, &show);
    QStringList labels;
    for (QAction* action : tray.Menu()->actions())
        labels << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(labels, (QStringList { QStringLiteral("Show"), QStringLiteral("-"), QStringLiteral("Exit") }));
    // The menu holds the given QAction itself, so its disabled state shows without any copying.
    EXPECT_FALSE(tray.Menu()->actions().at(2)->isEnabled()) << "the menu shows the action itself";

    QStringList triggered;
    QObject::connect(&show, &QAction::triggered, [&triggered] { triggered << QStringLiteral("show"); });
    QObject::connect(&exit, &QAction::triggered, [&triggered] { triggered << QStringLiteral("exit"); });
    // Of the three clicks only the left double-click triggers an action; the left and middle
    // button releases do nothing.
    fixture.Icon()->onClick(TrayClick::LeftDoubleClick);
    fixture.Icon()->onClick(TrayClick::LeftUp);
    fixture.Icon()->onClick(TrayClick::MiddleUp);
    EXPECT_EQ(triggered, QStringList { QStringLiteral("show") });
}

TEST(TrayIcon, MinimisingToTheTrayHidesTheWindowAndShowingBringsItBack)
{
    TrayFixture fixture(true);
    TrayIcon& tray = fixture.tray;
    ASSERT_TRUE(tray.Create(SomeIcon()));
    QWidget window;
    window.show();
    // With a tray the window is hidden and the icon shown, and the call returns true.
    EXPECT_TRUE(tray.MinimizeWindow(window, true));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(tray.IsShown());
    EXPECT_TRUE(fixture.Icon()->visible);

    // The second argument says whether the icon stays; with false it is hidden once the window is
    // back.
    tray.ShowFromTray(window, false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(tray.IsShown()) << "the icon goes unless it is always shown";

    tray.MinimizeWindow(window, true);
    tray.ShowFromTray(window, true);
    EXPECT_TRUE(tray.IsShown());
}

TEST(TrayIcon, WithoutATrayMinimisingMinimisesNormally)
{
    TrayFixture fixture(false);
    TrayIcon& tray = fixture.tray;
    ASSERT_TRUE(tray.Create(SomeIcon()));
    QWidget window;
    window.show();
    // Without a tray the window is minimized instead of hidden, so the user can still restore it,
    // and false is returned.
    EXPECT_FALSE(tray.MinimizeWindow(window, true));
    EXPECT_TRUE(window.isVisible()) << "a hidden window without an icon could never come back";
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(tray.IsShown());

    // ShowFromTray also clears the minimized state left by the fallback.
    tray.ShowFromTray(window, false);
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
}

TEST(TrayIcon, DestructionTakesTheIconOutOfTheTray)
{
    // Shared so the flag outlives the TrayIcon and its backend and can be read after both are
    // destroyed.
    auto shown = std::make_shared<bool>(false);
    {
        TrayIcon tray([shown] {
            class Watched : public StandInTray
            {
            public:
                explicit Watched(std::shared_ptr<bool> shown)
                    : StandInTray(true)
                    , m_shown(std::move(shown))
                {
                }
                // Writes each visibility change into the shared flag, so the test sees the
                // SetVisible(false) that destroying TrayIcon sends.
                void SetVisible(bool visible) override { *m_shown = visible; }

            private:
                std::shared_ptr<bool> m_shown;
            };
            return std::make_unique<Watched>(shown);
        });
        ASSERT_TRUE(tray.Create(SomeIcon()));
        tray.Show();
        EXPECT_TRUE(*shown);
    }
    EXPECT_FALSE(*shown);
}

} // namespace
