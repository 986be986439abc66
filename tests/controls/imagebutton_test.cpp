// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/headerband.h"
#include "controls/imagebutton.h"

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Tests for the picture buttons and the header band. Every button picture must have its own
// fallback drawing, an image icon and theme names. A button shows its tooltip only when tips are
// allowed. The quick start text in the band must fit without clipping at several widths.
// kAllImages lists the nine pictures that the first test walks through.
const ButtonImage kAllImages[]
    = { ButtonImage::Browse, ButtonImage::Scan, ButtonImage::Go, ButtonImage::Pause, ButtonImage::Stop,
          ButtonImage::Options, ButtonImage::About, ButtonImage::Help, ButtonImage::Exit };

TEST(ImageButton, EveryPictureHasItsOwnDrawing)
{
    QSet<QByteArray> drawings;
    for (const ButtonImage image : kAllImages) {
        const QIcon fallback = ImageButton::FallbackIcon(image);
        ASSERT_FALSE(fallback.isNull());
        const QImage pixels = fallback.pixmap(32, 32).toImage();
        EXPECT_FALSE(pixels.isNull());
        // The raw bytes of a 32x32 rendering serve as the drawing's fingerprint, so two identical
        // drawings give equal byte arrays and collapse into one set entry.
        drawings.insert(
            QByteArray(reinterpret_cast<const char*>(pixels.constBits()), int(pixels.sizeInBytes())));
        EXPECT_FALSE(ImageButton::ImageIcon(image).isNull());
        EXPECT_FALSE(ImageButton::ThemeIconNames(image).isEmpty());
    }
    // With nine pictures the set must hold nine entries; any two drawn alike would leave eight.
    EXPECT_EQ(drawings.size(), int(std::size(kAllImages)));
}

TEST(ImageButton, TooltipFollowsTheShowTooltipsRule)
{
    ImageButton button(ButtonImage::Go, QStringLiteral("&Go"));
    button.SetTip(QStringLiteral("Start Processing"), true);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Start Processing"));
    // With the flag false the visible tooltip is cleared, but Tip() still keeps the text.
    button.SetTip(QStringLiteral("Resume Processing"), false);
    EXPECT_EQ(button.toolTip(), QString());
    EXPECT_EQ(button.Tip(), QStringLiteral("Resume Processing"));
    EXPECT_EQ(button.text(), QStringLiteral("&Go"));
}

TEST(HeaderBand, QuickStartTextIsNeverCut)
{
    HeaderBand band;
    band.SetTitle(HeaderBand::QuickStartTitle());
    band.SetRichText(HeaderBand::QuickStartText());
    QLabel* text = nullptr;
    // The last child label that wraps is taken to be the quick start body.
    for (QLabel* label : band.findChildren<QLabel*>()) {
        if (label->wordWrap())
            text = label;
    }
    ASSERT_NE(text, nullptr);
    for (const int width : { 1200, 864, 640 }) {
        // The height is kMinimumHeight or what the band needs at this width, whichever is larger.
        band.resize(width, std::max(HeaderBand::kMinimumHeight, band.heightForWidth(width)));
        band.layout()->activate();
        EXPECT_GE(band.height(), HeaderBand::kMinimumHeight);
        // The label must be at least as tall as its wrapped text needs at its width, or lines
        // would be cut off. The width is streamed to name the failing case.
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << width;
    }
    // The quick start names the buttons as they are labelled.
    for (const char* button : { "<b>Browse</b>", "<b>Scan</b>", "<b>Go</b>", "<b>Help</b>" })
        EXPECT_TRUE(band.RichText().contains(QString::fromLatin1(button))) << button;
}

} // namespace
