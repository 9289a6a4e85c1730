/*
 * Presses, moves and releases on the drawing area drive the second family: a left drag moves its
 * offset (dx2, dy2), a turning drag changes its turn (rt2), and other cases leave it alone.
 * FormProbe reads and writes the window's internal fields, such as the offsets, the turn and the
 * Lon, Ron and NowmouseDown flags, and PaintCounter counts paints of pb1. Angles are measured by
 * gettheta about the centre of the 640 × 600 area, (320, 300), with y pointing down.
 */
#include "formprobe.h"
#include "paintcounter.h"
#include "panel.h"
#include "paintbox.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace ondula::app;

namespace {

// Every point below assumes the drawing area is 640 × 600, as SetUp asserts.
class Pointer : public testing::Test {
protected:
    void SetUp() override
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // This size puts the centre at (320, 300), which every angle in the tests depends on.
        ASSERT_EQ(f.Panel2->size(), QSize(640, 600));
        paints.paintsSinceLast();
    }

    void press(Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(f.Panel2, button, mods, at);
    }
    void move(QPoint to) { QTest::mouseMove(f.Panel2, to); }
    void release(Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseRelease(f.Panel2, button, mods, at);
    }

    TOndulaFrom f;
    FormProbe p{f};
    // Declared after f so that the probe and the counter are built on a window that already
    // exists.
    PaintCounter paints{f.pb1};
};

// Needs no fixture, only a shown window. With y pointing down, (420, 400) lies at π/4 clockwise
// from the right, and the centre itself gives π/2.
TEST(GetTheta, AngleAboutTheCentreClockwiseFromTheRight)
{
    TOndulaFrom f;
    f.show();
    struct Case {
        float x, y, theta;
    };
    // Just above the centre line, (420, 299.5) gives 2π − 0.005. At x = 1e6 the small angle is
    // lost in float rounding and the result is exactly 2π.
    const Case cases[] = {
        {420, 300, 0},          {420, 400, 0.7853982f}, {320, 400, 1.5707964f},
        {220, 400, 2.3561945f}, {220, 300, 3.1415927f}, {220, 200, 3.9269907f},
        {320, 200, 4.712389f},  {420, 200, 5.497787f},  {320, 300, 1.5707964f},
        {420, 299.5f, 6.2781854f}, {420, 300.5f, 0.0049999584f},
        // Just above the right half of the centre line: exactly 2 pi.
        {1e6f, 299.99f, 6.2831855f},
    };
    // Exact equality, so each expected value is the very float gettheta returns, not a rounded
    // one.
    for (const Case& c : cases)
        EXPECT_EQ(f.gettheta(c.x, c.y), c.theta) << c.x << ", " << c.y;
}

TEST_F(Pointer, LeftDragMovesTheFamilyWithThePointerWhateverItsTurn)
{
    struct Case {
        float rt2;
        QPoint from, to;
        float dx2, dy2;
    };
    // The pointer's step (x, y) is added in the family's turned frame: dx += x·cos θ + y·sin θ and
    // dy += −x·sin θ + y·cos θ. At θ = π/6 with a step of (10, 5), that gives dx 100 + 11.16 and
    // dy −0.67.
    const Case cases[] = {
        {0, {300, 300}, {310, 300}, 110, 0},
        {1.5707964f, {300, 300}, {310, 300}, 100, -10},
        {0.5235988f, {300, 300}, {310, 305}, 111.160255f, -0.66987306f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rt2);
        p.dx2() = 100;
        p.dy2() = 0;
        p.rt2() = c.rt2;
        press(Qt::LeftButton, c.from);
        move(c.to);
        release(Qt::LeftButton, c.to);
        // A left drag moves the family but leaves its turn alone, and it paints once per move.
        EXPECT_EQ(p.dx2(), c.dx2);
        EXPECT_EQ(p.dy2(), c.dy2);
        EXPECT_EQ(p.rt2(), c.rt2);
        EXPECT_EQ(paints.paintsSinceLast(), 1);
    }
}

TEST_F(Pointer, RightDragTurnsByTheSweptAngle)
{
    struct Case {
        QPoint from, to;
        float rtb, rt2;
    };
    // The turn grows by the difference of the two angles, with no wrapping. From 0.0997 at (420,
    // 310) to 6.1835 at (420, 290), that is 6.0838.
    const Case cases[] = {
        {{420, 300}, {320, 400}, 0, 1.5707964f}, // a quarter turn clockwise
        // Across the seam the turn grows by nearly 2 pi, the same picture as
        // the small counter-clockwise turn the pointer made.
        {{420, 310}, {420, 290}, 0.09966865f, 6.083848f},
    };
    for (const Case& c : cases) {
        p.rt2() = 0;
        press(Qt::RightButton, c.from);
        // The press records in rtb the angle the turn is measured from.
        EXPECT_EQ(p.rtb(), c.rtb);
        move(c.to);
        release(Qt::RightButton, c.to);
        EXPECT_FLOAT_EQ(p.rt2(), c.rt2);
        // A turning drag leaves the starting offset of 100 untouched.
        EXPECT_EQ(p.dx2(), 100.0f);
        EXPECT_EQ(paints.paintsSinceLast(), 1);
    }
}

TEST_F(Pointer, WhichPressMovesTurnsOrDoesNothing)
{
    enum class Drag { Idle, Moving, Turning };
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        Drag drag;
    };
    // Left moves with or without Shift, and Right turns with or without Shift. Middle turns only
    // with Shift; without it, middle does nothing.
    const Case cases[] = {
        {Qt::LeftButton, Qt::NoModifier, Drag::Moving},
        {Qt::LeftButton, Qt::ShiftModifier, Drag::Moving},
        {Qt::RightButton, Qt::NoModifier, Drag::Turning},
        {Qt::RightButton, Qt::ShiftModifier, Drag::Turning},
        {Qt::MiddleButton, Qt::ShiftModifier, Drag::Turning},
        {Qt::MiddleButton, Qt::NoModifier, Drag::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << c.mods);
        p.dx2() = 100;
        p.dy2() = 0;
        p.rt2() = 0;
        press(c.button, {420, 300}, c.mods);
        EXPECT_TRUE(p.NowmouseDown());
        EXPECT_EQ(p.Mx(), 420.0f);
        EXPECT_EQ(p.My(), 300.0f);
        // A press alone records the point and sets NowmouseDown but does not repaint.
        EXPECT_EQ(paints.paintsSinceLast(), 0);
        move({320, 400});
        // From (420, 300) to (320, 400), a move changes dx2 and a turn changes rt2. Exactly one of
        // them changes, or neither for an idle drag.
        EXPECT_EQ(p.dx2() != 100.0f, c.drag == Drag::Moving);
        EXPECT_EQ(p.rt2() != 0.0f, c.drag == Drag::Turning);
        EXPECT_EQ(paints.paintsSinceLast(), c.drag == Drag::Idle ? 0 : 1);
        release(c.button, {320, 400}, c.mods);
        // The release clears every drag flag, whichever button started the drag.
        EXPECT_FALSE(p.NowmouseDown() || p.Lon() || p.Ron());
    }
}

TEST_F(Pointer, IdleMotionAndAClickChangeNothing)
{
    // Moves with no button held, and a click with no move in between, leave the family and the
    // paint count unchanged.
    move({100, 100});
    move({200, 150});
    press(Qt::LeftButton, {200, 150});
    release(Qt::LeftButton, {200, 150});
    EXPECT_EQ(p.dx2(), 100.0f);
    EXPECT_EQ(p.dy2(), 0.0f);
    EXPECT_EQ(p.rt2(), 0.0f);
    EXPECT_EQ(paints.paintsSinceLast(), 0);
}

TEST_F(Pointer, APressWhileHoldingSwitchesTheDrag)
{
    press(Qt::LeftButton, {300, 300});
    move({310, 300});
    EXPECT_EQ(p.dx2(), 110.0f);
    // Right pressed too: from here on the pointer turns the family.
    QTest::mousePress(f.Panel2, Qt::RightButton, {}, {420, 300});
    // Once Right is pressed during the left drag, moves turn the family: the angle goes from 0 to
    // π/2 while dx2 stays at 110.
    move({320, 400});
    EXPECT_EQ(p.dx2(), 110.0f);
    EXPECT_EQ(p.rt2(), 1.5707964f);
    // Releasing the left button ends the drag even though Right was pressed later.
    release(Qt::LeftButton, {320, 400});
    EXPECT_FALSE(p.Lon() || p.Ron());
}

// Back, Forward and the like are not the drawing area's buttons: neither
// their press (with Shift, which would turn) nor their release touches the
// left drag under way.
TEST_F(Pointer, OtherButtonsDuringALeftDragChangeNothing)
{
    // Back and Forward presses, with or without Shift, leave the left drag in place: Lon stays
    // set, Ron stays clear, and the next move still shifts the family by 10.
    for (const Qt::MouseButton other : {Qt::BackButton, Qt::ForwardButton}) {
        for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ShiftModifier}}) {
            SCOPED_TRACE(testing::Message() << other << " " << mods);
            p.dx2() = 100;
            press(Qt::LeftButton, {300, 300});
            QTest::mousePress(f.Panel2, other, mods, {300, 300});
            EXPECT_TRUE(p.Lon());
            EXPECT_FALSE(p.Ron());
            QTest::mouseRelease(f.Panel2, other, mods, {300, 300});
            EXPECT_TRUE(p.NowmouseDown() && p.Lon());
            move({310, 300});
            EXPECT_EQ(p.dx2(), 110.0f);
            EXPECT_EQ(p.rt2(), 0.0f);
            release(Qt::LeftButton, {310, 300});
        }
    }
}

TEST_F(Pointer, DraggingOutEndsTheDragAndComingBackMovesNothing)
{
    press(Qt::LeftButton, {300, 300});
    move({310, 300});
    move({700, 300}); // over the control column, button still held
    // Leaving the area at x = 700, beyond the 640-wide area, ends the drag and clears all three
    // flags while the button is still held.
    EXPECT_FALSE(p.NowmouseDown() || p.Lon() || p.Ron());
    EXPECT_EQ(p.dx2(), 110.0f);
    // Coming back in with the button still down moves nothing, because no drag is under way.
    move({320, 300});
    move({330, 310});
    EXPECT_EQ(p.dx2(), 110.0f);
    EXPECT_EQ(p.dy2(), 0.0f);
    release(Qt::LeftButton, {330, 310});
    // Discards the paints so far, so that what follows is measured on its own.
    paints.paintsSinceLast();
    // The next press starts a fresh drag.
    press(Qt::LeftButton, {330, 310});
    move({340, 310});
    // The fresh drag starts at 110 and adds the new 10-pixel step, giving 120.
    EXPECT_EQ(p.dx2(), 120.0f);
}

} // namespace
