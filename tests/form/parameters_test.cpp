/*
 * Drives the window's parameter controls with keys, clicks, wheel events and resizes, then checks
 * slider ranges, chosen figure kinds, repaint counts and the picture. The picture is checked by
 * calling Drawall on a RecordingCanvas and reading the recorded draws, not by grabbing pixels.
 * Repaints of pb1 are counted by a PaintCounter that SetUp zeroes once the window is exposed.
 * Every worked number assumes the drawing area starts 640 pixels wide.
 */
#include "formprobe.h"
#include "paintbox.h"
#include "paintcounter.h"
#include "panel.h"
#include "recordingcanvas.h"
#include "trackbar.h"

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace ondula::render;
using namespace ondula::platform;
using namespace ondula::app;

namespace {

using Op = RecordingCanvas::Op;

// The fixture is shared by every test below. Its members are set up in declaration order, which
// the PaintCounter relies on.
class Parameters : public testing::Test {
protected:
    void SetUp() override
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // The ranges in the tests follow from this width. For example, ±13 at fineness 26 is 0.52
        // × 640 / 26 = 12.8, rounded to 13.
        ASSERT_EQ(f.Panel2->width(), 640);
        // Discards the paints caused by showing the window, so each test counts only its own.
        paints.paintsSinceLast();
    }

    // Draws the current scene into a fresh canvas, independent of when the widget itself paints.
    RecordingCanvas nextPicture()
    {
        RecordingCanvas canvas;
        f.Drawall(canvas);
        return canvas;
    }

    // The crossing position the picture is drawn with: with the second
    // family as lines, its member drawn right before the first family's
    // ring 0 has that index.
    float drawnShift()
    {
        // Looks for the first red draw with zero width (Left equal to Right). The draw just before
        // it gives the position: (p1.X − 320) divided by the spacing, where 320 is the middle of
        // the 640-wide area. For example, with spacing 26 and p1.X 450, the shift is 5.
        const auto draws = nextPicture().draws();
        for (std::size_t n = 1; n < draws.size(); ++n)
            if (draws[n].color == 0xFFFF0000 && draws[n].rect.Left == draws[n].rect.Right)
                return (draws[n - 1].p1.X - 320) / spacing();
        // NaN compares unequal to everything, so if no such draw exists the EXPECT_EQ on
        // drawnShift fails.
        return NAN;
    }

    // Spacing falls as fineness rises: fineness 46 gives 6 and fineness 26 gives 26.
    float spacing() const { return 52 - f.sbrinterval->Value(); }

    void keys(QWidget* w, Qt::Key key, int times)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(w, key);
    }

    TOndulaFrom f;
    // Declared after f, so f.pb1 already exists when the counter installs its event filter on it.
    PaintCounter paints{f.pb1};
};

TEST_F(Parameters, ShrinkingRangePullsTheCrossingPositionInSilently)
{
    struct Case {
        float before, after;
    };
    QTest::keyClick(f.ListBox2, Qt::Key_Down); // second family as lines
    // At spacing 6 the range is ±55 (0.52 × 640 / 6 ≈ 55.5); at spacing 26 it is ±13. So 40 is
    // pulled in to 13, −20 to −13, and 5 stays where it is.
    for (const Case c : {Case{40, 13}, Case{-20, -13}, Case{5, 5}}) {
        SCOPED_TRACE(c.before);
        // End takes the slider to its maximum of 46. Ten presses of Left then bring it back to 26,
        // which is 2 per press.
        keys(f.sbrinterval, Qt::Key_End, 1); // fineness 46: spacing 6
        ASSERT_EQ(f.sbrinterval->Value(), 46.0f);
        EXPECT_EQ(f.tbBalance->Max(), 55.0f);
        EXPECT_EQ(f.tbBalance->Min(), -55.0f);
        f.tbBalance->setValue(c.before);
        paints.paintsSinceLast();

        QSignalSpy balanceChanges(f.tbBalance, &TrackBar::changed);
        keys(f.sbrinterval, Qt::Key_Left, 10); // back to 26
        EXPECT_EQ(f.sbrinterval->Value(), 26.0f);
        EXPECT_EQ(f.tbBalance->Max(), 13.0f);
        EXPECT_EQ(f.tbBalance->Min(), -13.0f);
        EXPECT_EQ(f.tbBalance->Value(), c.after);
        // The clamp happens without emitting TrackBar::changed, and the range change and the clamp
        // together give exactly one paint.
        EXPECT_EQ(balanceChanges.count(), 0);
        EXPECT_EQ(paints.paintsSinceLast(), 1);
        EXPECT_EQ(drawnShift(), c.after);
    }
}

// The balance is set to 13 while the range is ±13. Widening the range, or changing only the
// height, leaves that value untouched.
TEST_F(Parameters, GrowingRangeOrHeightOnlyResizeKeepsThePosition)
{
    keys(f.tbBalance, Qt::Key_End, 1);
    EXPECT_EQ(f.tbBalance->Value(), 13.0f);
    keys(f.sbrinterval, Qt::Key_End, 1);
    EXPECT_EQ(f.tbBalance->Max(), 55.0f);
    EXPECT_EQ(f.tbBalance->Value(), 13.0f);

    f.resize(f.width(), 400);
    EXPECT_EQ(f.Panel2->height(), 400);
    EXPECT_EQ(f.tbBalance->Max(), 55.0f);
    EXPECT_EQ(f.tbBalance->Value(), 13.0f);
}

// The drawing area's own resize runs Panel2Resize, however its size was
// changed, and once per change.
TEST_F(Parameters, SettingTheDrawingAreasGeometryRunsItsResizeHandlerOnce)
{
    // The spy counts Panel::resized. Setting the same geometry a second time must not emit it
    // again.
    QSignalSpy resizes(f.Panel2, &Panel::resized);
    f.Panel2->setGeometry(0, 0, 840, 600);
    EXPECT_EQ(resizes.count(), 1);
    EXPECT_EQ(f.tbBalance->Max(), 17.0f); // 0.52 x 840 / 26 = 16.8
    f.Panel2->setGeometry(0, 0, 840, 600);
    EXPECT_EQ(resizes.count(), 1);
}

// Widths are written as drawing area plus 160. A 25-pixel area collapses the range to zero and
// clamps 5 to 0; widening back restores ±13, but the value stays 0.
TEST_F(Parameters, NarrowAreaCollapsesTheRangeForGood)
{
    keys(f.tbBalance, Qt::Key_Right, 5);
    EXPECT_EQ(f.tbBalance->Value(), 5.0f);
    f.resize(25 + 160, f.height());
    EXPECT_EQ(f.tbBalance->Max(), 0.0f);
    EXPECT_EQ(f.tbBalance->Min(), 0.0f);
    EXPECT_EQ(f.tbBalance->Value(), 0.0f);
    f.resize(640 + 160, f.height());
    EXPECT_EQ(f.tbBalance->Max(), 13.0f);
    EXPECT_EQ(f.tbBalance->Value(), 0.0f);
}

TEST_F(Parameters, ListsSwitchEachFamilyBetweenRingsAndLines)
{
    FormProbe p{f};
    for (QListWidget* list : {f.ListBox1, f.ListBox2}) {
        // Each list's family has its own colour: red for ListBox1 and blue for ListBox2. The kinds
        // lambda gathers only the draw ops in that colour.
        const TAlphaColor color = list == f.ListBox1 ? 0xFFFF0000 : 0xFF0000FF;
        auto kinds = [&] {
            std::set<Op> ops;
            for (const auto& c : nextPicture().draws())
                if (c.color == color)
                    ops.insert(c.op);
            return ops;
        };
        // Clicks the middle of row 1's visual rect, which needs that row to be visible in the
        // short list.
        const QRect lines = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lines.center());
        EXPECT_EQ(list == f.ListBox1 ? p.figure1() : p.figure2(), 1);
        EXPECT_EQ(paints.paintsSinceLast(), 1);
        // Lines draw only DrawLine ops in the family's colour. After Up, rings draw only
        // DrawEllipse. Each switch costs exactly one paint.
        EXPECT_EQ(kinds(), std::set<Op>{Op::DrawLine});

        QTest::keyClick(list, Qt::Key_Up); // back to "同心円" by key
        EXPECT_EQ(list == f.ListBox1 ? p.figure1() : p.figure2(), 0);
        EXPECT_EQ(kinds(), std::set<Op>{Op::DrawEllipse});
        EXPECT_EQ(paints.paintsSinceLast(), 1);
    }
    EXPECT_EQ(p.figure1(), 0);
}

// The kinds past the first two follow in the same lists, which keep their
// designed size: the scroll bar shows there is more, the arrow keys walk
// through every kind, the wheel scrolls to them, and a screen reader counts
// every row.
TEST_F(Parameters, TheListsHoldEveryKindBelowTheFirstTwo)
{
    // The row count comes from the scene's table of figure kinds, so the checks below keep up with
    // it as kinds are added.
    FormProbe p{f};
    const int rows = static_cast<int>(ondula::scene::kFigureKinds.size());
    for (QListWidget* list : {f.ListBox1, f.ListBox2}) {
        SCOPED_TRACE(list == f.ListBox1 ? "ListBox1" : "ListBox2");
        const auto figure = [&] { return list == f.ListBox1 ? f.currentScene().first.figure : f.currentScene().second.figure; };
        // The list keeps its 54 × 42 size even though it holds more kinds than it can show, which
        // is why the scroll bar is visible.
        EXPECT_EQ(list->size(), QSize(54, 42));
        EXPECT_TRUE(list->verticalScrollBar()->isVisible());
        // The accessible table interface must report every row, including the ones hidden below.
        QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(list);
        ASSERT_TRUE(seen && seen->tableInterface());
        EXPECT_EQ(seen->tableInterface()->rowCount(), rows);

        // The wheel scrolls the hidden rows into view; a click takes one.
        QWheelEvent wheel(QPointF(20, 20), list->viewport()->mapToGlobal(QPointF(20, 20)), {}, {0, -120},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        // One notch down (−120) sent to the viewport scrolls the list, which brings row 3's centre
        // into view so it can be clicked.
        QApplication::sendEvent(list->viewport(), &wheel);
        EXPECT_GT(list->verticalScrollBar()->value(), 0);
        const QRect below = list->visualItemRect(list->item(3));
        ASSERT_TRUE(list->viewport()->rect().contains(below.center()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below.center());
        EXPECT_EQ(figure(), ondula::scene::figureAtRow(3));
        EXPECT_EQ(paints.paintsSinceLast(), 1);

        // Up to the top by keys, then down through every kind, each in view.
        keys(list, Qt::Key_Up, 3);
        EXPECT_EQ(figure(), Figure::Rings);
        // Starting from row 0, each Down selects the next kind and scrolls it into view.
        for (int row = 1; row < rows; ++row) {
            QTest::keyClick(list, Qt::Key_Down);
            EXPECT_EQ(figure(), ondula::scene::figureAtRow(row));
            EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(list->item(row)).center())) << row;
        }
        // Down on the last row keeps it chosen. Then `rows` presses of Up return to the top,
        // scrolled back to 0.
        QTest::keyClick(list, Qt::Key_Down); // the last stays chosen
        EXPECT_EQ(list->currentRow(), rows - 1);
        keys(list, Qt::Key_Up, rows);
        EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    }
    EXPECT_EQ(p.figure1(), 0);
    EXPECT_EQ(p.figure2(), 0);
}

TEST_F(Parameters, EverySliderRepaintsAndABurstGivesOnePaint)
{
    // Three quick key presses on each slider give a single paint, showing that repaint requests
    // are merged.
    for (TrackBar* bar : {f.tbBalance, f.tbRatio, f.sbrinterval, f.sbrwidth}) {
        keys(bar, Qt::Key_Right, 3);
        EXPECT_EQ(paints.paintsSinceLast(), 1);
    }
    EXPECT_FLOAT_EQ(f.sbrwidth->Value(), 0.65f);
    // The first draw's thickness is the width slider's value times 20, here 0.65 × 20 = 13.
    EXPECT_FLOAT_EQ(nextPicture().draws().front().thickness, 0.65f * 20);
}

} // namespace
