// Playing a scene's motion in the window: F5 plays and pauses, and what the
// drawing area shows at a time of the clock is the still for that time.
#include "drawnpattern.h"
#include "ondulafrom.h"
#include "paintbox.h"
#include "scenepattern.h"
#include "scenewriter.h"
#include "trackbar.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

using namespace ondula::app;
using namespace ondula::scene;

namespace {

// The badge's corner, left out where the pixels are compared.
bool inBadge(int x, int y) { return x > 320 && y < 24; }

class Playback : public testing::Test {
protected:
    void SetUp() override
    {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.setPlaybackClock([this] { return now; });
        Scene scene;
        Motion turn;
        turn.what = Moved::Turn;
        turn.to = 2;
        turn.period = 4;
        scene.motion = {turn};
        QApplication::clipboard()->setText(QString::fromUtf8(writeScene(scene)));
        press(Qt::CTRL | Qt::Key_V);
        ASSERT_EQ(f.currentScene().motion, scene.motion);
    }
    void TearDown() override { QApplication::clipboard()->clear(); }

    void press(QKeyCombination keys)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
    }

    // Pixels of the drawing area that differ from the still for `seconds`,
    // drawn off screen from the scene the window holds.
    int differingFrom(double seconds) const
    {
        const QImage shown = f.pb1->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage still = drawn(patternOf(sceneAt(f.currentScene(), seconds))).convertToFormat(QImage::Format_ARGB32);
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += !inBadge(x, y) && shown.pixel(x, y) != still.pixel(x, y);
        return differing;
    }

    double now = 100;
    TOndulaFrom f;
};

TEST_F(Playback, F5PlaysAtTheClocksTimeAndPausesWhereItStopped)
{
    EXPECT_FALSE(f.playing());
    EXPECT_EQ(differingFrom(0), 0); // nothing moves until asked
    EXPECT_TRUE(f.pb1->badge().isEmpty());

    press(Qt::Key_F5);
    EXPECT_TRUE(f.playing());
    EXPECT_FALSE(f.pb1->badge().isEmpty());
    now += 1.5;
    EXPECT_EQ(f.playbackSeconds(), 1.5);
    EXPECT_EQ(differingFrom(1.5), 0);
    EXPECT_GT(differingFrom(0), 0);

    press(Qt::Key_F5); // paused: the clock goes on, the picture does not
    EXPECT_FALSE(f.playing());
    EXPECT_TRUE(f.pb1->badge().isEmpty());
    now += 30;
    EXPECT_EQ(differingFrom(1.5), 0);

    press(Qt::Key_F5); // on from where it stopped
    now += 0.25;
    EXPECT_EQ(f.playbackSeconds(), 1.75);
    EXPECT_EQ(differingFrom(1.75), 0);
}

// The controls change the values the motion starts from, while it plays.
TEST_F(Playback, ASliderStillWorksWhilePlaying)
{
    press(Qt::Key_F5);
    now += 1;
    f.sbrwidth->setFocus();
    press(Qt::Key_Right);
    EXPECT_NE(f.currentScene().thickness, Scene{}.thickness);
    EXPECT_EQ(f.shownScene().thickness, f.currentScene().thickness);
    EXPECT_EQ(differingFrom(1), 0);
}

} // namespace
