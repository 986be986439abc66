// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/statusline.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Tests for the status line widget. Each of its 13 states must show its label and reserve room for
// it. ComputeAreas must split the width into label, main and second text areas. Long texts must be
// fitted by cutting the middle. Texts and states posted from another thread must merge texts,
// deliver every state in order and never overwrite a later direct text. Painting must put each
// part in its area and colour. PumpUntil and the timed loops process events so that posts are
// delivered.
TEST(StatusLine, StatesCarryTheirLabels)
{
    const char* const labels[] = { "Ready",
        "Searching Folder:", "Scanning Archive:", "Adding Archive To List:", "Extracting Photos:", "Pausing",
        "Paused", "Validating:", "Initializing", "Deleting:", "Moving to Trash:", "Moving:", "Processing:" };
    StatusLine status;
    EXPECT_EQ(status.State(), kStateReady);
    EXPECT_EQ(status.Label(), QStringLiteral("Ready"));
    for (int state = 0; state < 13; ++state) {
        status.SetState(state);
        EXPECT_EQ(status.Label(), QString::fromLatin1(labels[state])) << state;
        // LabelWidth must be strictly wider than the label text, so room is left past the text
        // itself.
        EXPECT_GT(status.LabelWidth(), status.fontMetrics().horizontalAdvance(status.Label()));
    }
    // 13 is one past the last state and -1 is below the first; both are ignored, so the state
    // stays at 12, the last one the loop set.
    status.SetState(13);
    status.SetState(-1);
    EXPECT_EQ(status.State(), 12) << "a state outside the table changes nothing";
}

TEST(StatusLine, SecondTextAreaExistsExceptWhileScanningOrFilling)
{
    // States 2 and 3 are left out here because they have no second area, as the next loop checks.
    for (const int state : { 0, 1, 4, 5, 6, 9, 10, 12 }) {
        const StatusLine::Areas areas = StatusLine::ComputeAreas(1000, state, 100);
        EXPECT_TRUE(areas.hasSecond) << state;
        // With a width of 1000 and a label width of 100: separator at 104, main text from 109 to
        // 625, second area from 634 to 994, second separator at 629.
        EXPECT_EQ(areas.separator, 104);
        EXPECT_EQ(areas.mainLeft, 109);
        EXPECT_EQ(areas.secondLeft, 1000 - 366);
        EXPECT_EQ(areas.secondRight, 1000 - 6);
        EXPECT_EQ(areas.mainRight, 1000 - 366 - 9);
        EXPECT_EQ(areas.secondSeparator, areas.mainRight + 4);
    }
    for (const int state : { 2, 3 }) {
        const StatusLine::Areas areas = StatusLine::ComputeAreas(1000, state, 100);
        EXPECT_FALSE(areas.hasSecond) << state;
        // Without a second area the main text runs to 991, nine pixels from the right edge.
        EXPECT_EQ(areas.mainRight, 1000 - 9);
    }
}

TEST(StatusLine, LongPathsAreCutInTheMiddleAndPercentStays)
{
    StatusLine status;
    const QString path = QStringLiteral("/home/user/Pictures/Holiday 100%/") + QString(150, QLatin1Char('x'))
        + QStringLiteral("/last folder");
    const QString fitted = status.FittedText(path, 500);
    EXPECT_TRUE(fitted.startsWith(QStringLiteral("/home/user/Pictures/"))) << fitted.toStdString();
    EXPECT_TRUE(fitted.endsWith(QStringLiteral("/last folder"))) << fitted.toStdString();
    // U+2026 is the horizontal ellipsis that marks where the middle was cut.
    EXPECT_TRUE(fitted.contains(QChar(0x2026)));
    // The fitted text must stay within 500 pixels when measured in a bold copy of the widget's
    // font.
    QFont bold = status.font();
    bold.setBold(true);
    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(fitted), 500);

    const QString wide = QString(400, QLatin1Char('a'));
    // Even at a huge width, 400 characters come back as 259, so the length is capped apart from
    // the pixel width.
    EXPECT_EQ(status.FittedText(wide, 100000), QString(259, QLatin1Char('a')));
    // A short text with a percent sign and an ampersand passes through unchanged.
    EXPECT_EQ(status.FittedText(QStringLiteral("50% & more"), 100000), QStringLiteral("50% & more"));
}

TEST(StatusLine, ClearTextsKeepsTheThirdText)
{
    StatusLine status;
    status.SetText(QStringLiteral("main"));
    status.SetSecondText(QStringLiteral("second"));
    status.SetThirdText(QStringLiteral("third"));
    // ClearTexts empties the main and second texts but leaves the third as it was.
    status.ClearTexts();
    EXPECT_EQ(status.Text(), QString());
    EXPECT_EQ(status.SecondText(), QString());
    EXPECT_EQ(status.ThirdText(), QStringLiteral("third"));
}

void PumpUntil(const std::function<bool()>& done)
{
    // The 20-second limit makes a lost post fail the test rather than hang it.
    const QDeadlineTimer guard(20000);
    while (!done() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A worker may post texts faster than the window paints: texts merge (the
// latest wins) but every state arrives, in order.
TEST(StatusLine, PostedTextsMergeAndStatesArriveInOrder)
{
    StatusLine status;
    QList<int> states;
    QObject::connect(&status, &StatusLine::stateChanged, [&states](int state) { states << state; });
    std::thread worker([&status] {
        // States 1 to 4 are posted at i = 0, 500, 1000 and 1500, among 2000 main text posts.
        for (int i = 0; i < 2000; ++i) {
            status.PostText(kStatusMainText, QStringLiteral("folder %1").arg(i));
            if (i % 500 == 0)
                status.PostState(i / 500 + 1);
        }
        status.PostText(kStatusSecondText, QStringLiteral("second"));
        // The final check shows that this empty post, sent after the second text, leaves
        // SecondText empty.
        status.PostText(7, QString());
        status.PostText(kStatusMainText, QStringLiteral("last %"));
        status.PostState(kStateReady);
    });
    // Joining first means every post is made before the GUI thread processes any of them.
    worker.join();
    // Five states are expected: 1 to 4 from the loop, then kStateReady, which is 0.
    PumpUntil([&] { return states.size() == 5; });
    EXPECT_EQ(states, (QList<int> { 1, 2, 3, 4, 0 }));
    EXPECT_EQ(status.Text(), QStringLiteral("last %"));
    EXPECT_EQ(status.SecondText(), QString()) << "the clear came after the second text";
}

// Posted texts may be painted a little later, but never over a text the
// window set after them.
TEST(StatusLine, APostedTextNeverOverwritesALaterDirectOne)
{
    StatusLine status;
    for (int round = 0; round < 3; ++round) {
        status.PostText(kStatusMainText, QStringLiteral("worker %1").arg(round));
        status.PostText(kStatusSecondText, QStringLiteral("file %1").arg(round));
        status.SetText(QStringLiteral("window %1").arg(round));
        // SetText has already applied the older pending post to the second text, before any events
        // are pumped.
        EXPECT_EQ(status.SecondText(), QStringLiteral("file %1").arg(round)) << "the older post goes first";
        // Long enough for any paced showing to have run; the outcome must
        // not depend on whether it had.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Whether or not the posted main text was shown during the wait, the direct text set after
        // it must remain.
        EXPECT_EQ(status.Text(), QStringLiteral("window %1").arg(round));
    }
}

int CountColour(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    }
    return count;
}

// The label is drawn in blue left of its separator, the main text in grey
// after it, the second text in blue at the right, all on white in a frame.
TEST(StatusLine, DrawsEachPartInItsAreaAndColour)
{
    StatusLine status;
    // The widget gets its natural height so that the grabbed image matches normal drawing.
    status.resize(900, status.sizeHint().height());
    status.SetState(kStateExtracting);
    status.SetText(QStringLiteral("/home/user/Pictures/Summer 2021/beach.zip"));
    status.SetSecondText(QStringLiteral("IMG_0001.JPG"));
    // Converting to RGB32 drops alpha, so pixelColor can be compared with the opaque colour
    // constants.
    const QImage image = status.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const StatusLine::Areas areas = StatusLine::ComputeAreas(900, kStateExtracting, status.LabelWidth());
    const int h = image.height();

    EXPECT_EQ(image.pixelColor(0, h / 2), StatusLine::kFrameColor);
    EXPECT_EQ(image.pixelColor(areas.separator, h / 2), StatusLine::kFrameColor);
    EXPECT_EQ(image.pixelColor(areas.secondSeparator, h / 2), StatusLine::kFrameColor);
    // Text is anti-aliased, so the darkest pixel in each area is compared with the expected colour
    // at a tolerance of 40 per channel.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40
            && std::abs(a.blue() - b.blue()) < 40;
    };
    const auto darkest = [&](const QRect& area) {
        QColor best = Qt::white;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y).lightness() < best.lightness())
                    best = image.pixelColor(x, y);
        return best;
    };
    // Each area is inset by 2 pixels top and bottom before looking for its darkest pixel.
    EXPECT_TRUE(near(darkest(QRect(2, 2, areas.labelEnd - 2, h - 4)), StatusLine::kLabelColor));
    EXPECT_TRUE(near(darkest(QRect(areas.mainLeft, 2, areas.mainRight - areas.mainLeft, h - 4)),
        StatusLine::kMainTextColor));
    EXPECT_TRUE(near(darkest(QRect(areas.secondLeft, 2, areas.secondRight - areas.secondLeft, h - 4)),
        StatusLine::kSecondTextColor));
    // The first ten columns of the main text area must show some white background.
    EXPECT_GT(CountColour(image, QRect(areas.mainLeft, 2, 10, h - 4), Qt::white), 0);
}

} // namespace
