/*
 * Drives the form's three colour buttons, the colour panel and its close button with real mouse
 * and key events. The tests check which button is pressed, which one the panel edits, that button
 * colours survive a trip through the panel, how the left column makes room for the panel, and how
 * the drawing area shows a translucent or opaque background. The FormProbe reads which button is
 * being edited. The paint counter is read once after each action, and each read restarts the
 * count.
 */
#include "colorbutton.h"
#include "colorpanel.h"
#include "formprobe.h"
#include "paintbox.h"
#include "paintcounter.h"
#include "panel.h"
#include "recordingcanvas.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

using namespace ondula::render;
using namespace ondula::platform;
using namespace ondula::app;

namespace {

void pressAndLeaveBeforeRelease(ColorButton* b)
{
    QTest::mousePress(b, Qt::LeftButton);
    // The release lands 20 pixels left of the button at mid height, outside it, so Qt delivers a
    // press without a click.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-20, b->height() / 2));
}


class Colours : public testing::Test {
protected:
    void SetUp() override
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // Showing the form paints it. Reading the count here discards those paints, so every test
        // starts counting from zero.
        paints.paintsSinceLast();
    }

    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    bool panelShown() const
    {
        // The close button must be visible exactly when the panel is.
        EXPECT_EQ(f.Button1->isVisible(), f.ColorPanel1->isVisible()); // "×" goes with it
        return f.ColorPanel1->isVisible();
    }

    TOndulaFrom f;
    FormProbe p{f};
    // The order is 1, 2, 3 by member number, and arrays indexed in step with it must follow that
    // order, as before[] does.
    ColorButton* const buttons[3] = {f.ColorButton1, f.ColorButton2, f.ColorButton3};
    PaintCounter paints{f.pb1};
};

TEST_F(Colours, ButtonsAndCloseMoveThePanelBetweenClosedAndOpenOnOneButton)
{
    // Near-white colours that come back as pure white from a trip through
    // HSL, and one translucent colour: the panel must take and leave them
    // exactly.
    f.ColorButton2->setColor(0xFFFEFFFE);
    f.ColorButton1->setColor(0x80123456);
    f.ColorButton3->setColor(0xFFFFFFFE);
    // Listed in the order of buttons[], not in the order set above.
    const TAlphaColor before[3] = {0x80123456, 0xFFFEFFFE, 0xFFFFFFFE};

    struct Step {
        const char* what;
        QWidget* target;
        Qt::Key key; // given to `target` with the focus; byMouse: a click
        bool open;
        ColorButton* pressed; // nullptr: none
        ColorButton* edited;
    };
    // A value-initialised key, distinct from the three keys the steps use, marks a step done with
    // a click.
    const Qt::Key byMouse{};
    ColorButton* const curve1 = f.ColorButton2;
    ColorButton* const curve2 = f.ColorButton1;
    ColorButton* const back = f.ColorButton3;
    const Step steps[] = {
        {"a click opens on the button", curve1, byMouse, true, curve1, curve1},
        {"a second click closes", curve1, byMouse, false, nullptr, curve1},
        {"a third click opens again", curve1, byMouse, true, curve1, curve1},
        {"another button takes the panel", back, byMouse, true, back, back},
        {"and a third one", curve2, byMouse, true, curve2, curve2},
        {"x closes", f.Button1, byMouse, false, nullptr, curve2},
        {"x released it: one click reopens", curve2, byMouse, true, curve2, curve2},
        {"Space on the pressed button keeps the panel", curve2, Qt::Key_Space, true, curve2,
         curve2},
        // Keys never toggle: the released button hides the panel, and no
        // button is left pressed with the panel closed.
        {"Return on a released button hides it", back, Qt::Key_Return, false, nullptr, back},
        {"then one click opens on any button", curve2, byMouse, true, curve2, curve2},
        {"and a second one closes", curve2, byMouse, false, nullptr, curve2},
        {"Enter on a released button with the panel closed", curve1, Qt::Key_Enter, false,
         nullptr, curve1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.key != byMouse) {
            s.target->setFocus();
            // The key goes to the widget that holds the focus, so the focus is set on the target
            // first.
            QTest::keyClick(s.target, s.key);
        } else {
            click(s.target);
        }
        EXPECT_EQ(panelShown(), s.open);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(buttons[i]->IsPressed(), buttons[i] == s.pressed) << i;
            // No step may change any colour, not even the near-white ones that HSL rounding would
            // turn into white.
            EXPECT_EQ(buttons[i]->Color(), before[i]) << i;
        }
        EXPECT_EQ(p.cbutton(), s.edited);
        // Even when closed, the panel keeps the colour of the last button it edited.
        EXPECT_EQ(f.ColorPanel1->Color(), s.edited->Color());
        // Opening, closing and moving the panel must not repaint the picture.
        EXPECT_EQ(paints.paintsSinceLast(), 0);
    }
}

TEST_F(Colours, ChangesInThePanelRecolourTheEditedButtonAndThePictureOnly)
{
    struct Change {
        const char* what;
        ColorButton* button;
        QRect (ColorPanel::*part)() const;
        // Within the part: pressed at the first point, dragged through the rest.
        std::vector<QPoint> path;
        bool translucent;
    };
    const Change changes[] = {
        {"press in the field, first family", f.ColorButton2, &ColorPanel::fieldRect, {{70, 40}},
         false},
        {"drag in the field, background", f.ColorButton3, &ColorPanel::fieldRect,
         {{5, 80}, {40, 50}, {85, 10}}, false},
        {"press on the opacity bar, second family", f.ColorButton1, &ColorPanel::opacityBarRect,
         {{30, 7}}, true},
        {"drag on the opacity bar, background", f.ColorButton3, &ColorPanel::opacityBarRect,
         {{90, 7}, {20, 7}}, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        click(c.button);
        ASSERT_TRUE(panelShown());
        // The member-function pointer picks the part's rect, and the path's points are offsets
        // from its top-left corner.
        const QPoint origin = (f.ColorPanel1->*c.part)().topLeft();
        for (std::size_t i = 0; i < c.path.size(); ++i) {
            SCOPED_TRACE(i);
            const TAlphaColor was = c.button->Color();
            TAlphaColor others[3];
            for (int n = 0; n < 3; ++n)
                others[n] = buttons[n]->Color();
            // Only the first point is a press; the later ones are moves with the button still
            // held, which makes a drag.
            if (i == 0)
                QTest::mousePress(f.ColorPanel1, Qt::LeftButton, {}, origin + c.path[i]);
            else
                QTest::mouseMove(f.ColorPanel1, origin + c.path[i]);

            const TAlphaColor now = c.button->Color();
            // Each point must actually change the colour, so consecutive points must lie far
            // enough apart to give different colours.
            EXPECT_NE(now, was);
            EXPECT_EQ(now, f.ColorPanel1->Color());
            // The field keeps full opacity, while the opacity bar gives a colour with alpha below
            // 255.
            EXPECT_EQ(qAlpha(now) < 0xFF, c.translucent);
            for (int n = 0; n < 3; ++n)
                if (buttons[n] != c.button) {
                    EXPECT_EQ(buttons[n]->Color(), others[n]) << n;
                }
            // Exactly one repaint follows each change, neither none nor several.
            EXPECT_EQ(paints.paintsSinceLast(), 1);

            // The picture is drawn with the buttons' colours as they are,
            // alpha included.
            RecordingCanvas canvas;
            f.Drawall(canvas);
            const auto& calls = canvas.calls();
            const auto clear = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
                return call.op == RecordingCanvas::Op::Clear;
            });
            ASSERT_NE(clear, calls.end());
            // The picture is cleared with the background button's colour, alpha included.
            EXPECT_EQ(clear->color, f.ColorButton3->Color());
            std::set<TAlphaColor> strokes;
            for (const auto& draw : canvas.draws())
                strokes.insert(draw.color);
            // The strokes use exactly the two family colours, as a set, so their order and the
            // number of draws do not matter.
            EXPECT_EQ(strokes,
                      (std::set<TAlphaColor>{f.ColorButton1->Color(), f.ColorButton2->Color()}));
        }
        // The release happens at the last point. Then the panel is closed, and the close's paint
        // is dropped so the next change starts from zero.
        QTest::mouseRelease(f.ColorPanel1, Qt::LeftButton, {}, origin + c.path.back());
        click(f.Button1);
        paints.paintsSinceLast();
    }
}

TEST_F(Colours, ColumnMakesRoomForThePanelWhileItIsShown)
{
    struct Step {
        const char* what;
        QWidget* clicked; // nullptr: the window is resized to `height` instead
        int height;
        bool shown;
        QRect about;
    };
    // The about block moves from y 349 to 481, a shift of 132, and then fills the column to the
    // bottom: 600 - 481 = 119, 700 - 481 = 219, and once closed, 700 - 349 = 351. The panel spans
    // y 365 to 477, which leaves 4 pixels before the block.
    const Step steps[] = {
        {"opened: the about block moves down by 132", f.ColorButton3, 600, true,
         {0, 481, 160, 119}},
        {"taller window, still open", nullptr, 700, true, {0, 481, 160, 219}},
        {"closed: the about block comes back up", f.Button1, 700, false, {0, 349, 160, 351}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.clicked)
            click(s.clicked);
        else
            f.resize(800, s.height);
        // The column always takes the window's full height.
        EXPECT_EQ(f.Panel1->height(), s.height);
        EXPECT_EQ(f.Panel4->geometry(), s.about);
        EXPECT_EQ(panelShown(), s.shown);
        if (s.shown) {
            EXPECT_EQ(f.ColorPanel1->parentWidget(), f.Panel1);
            EXPECT_EQ(f.ColorPanel1->geometry(), QRect(20, 365, 110, 112));
            EXPECT_EQ(f.Button1->geometry(), QRect(139, 349, 21, 17));
        }
    }
}

// A press let go off the button is no click: it must not leave a button
// pressed without the panel, or the panel open on a released button.
TEST(ColourButtons, PanelOpenExactlyWhileOneButtonIsPressed)
{
    struct Case {
        const char* name;
        std::function<void(TOndulaFrom&)> act;
        // A pointer to member names the pressed button before any form exists, and each case
        // applies it to its own form.
        ColorButton* TOndulaFrom::*pressed; // nullptr: closed
    };
    const Case cases[] = {
        {"a press let go outside leaves it closed",
         [](TOndulaFrom& f) { pressAndLeaveBeforeRelease(f.ColorButton2); }, nullptr},
        {"a press let go outside leaves it open",
         [](TOndulaFrom& f) {
             QTest::mouseClick(f.ColorButton2, Qt::LeftButton);
             pressAndLeaveBeforeRelease(f.ColorButton2);
         },
         &TOndulaFrom::ColorButton2},
        {"a press on another button let go outside leaves it open",
         [](TOndulaFrom& f) {
             QTest::mouseClick(f.ColorButton2, Qt::LeftButton);
             pressAndLeaveBeforeRelease(f.ColorButton3);
         },
         &TOndulaFrom::ColorButton2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new form, so no pressed button or open panel carries over from the
        // previous case.
        TOndulaFrom f;
        f.show();
        c.act(f);
        for (ColorButton* b : {f.ColorButton1, f.ColorButton2, f.ColorButton3})
            EXPECT_EQ(b->IsPressed(), c.pressed && b == f.*c.pressed);
        // Uses isHidden and not isVisible: the test never waits for exposure, but the panel's own
        // hidden flag still holds.
        EXPECT_EQ(f.ColorPanel1->isHidden(), c.pressed == nullptr);
        if (c.pressed) {
            EXPECT_EQ(FormProbe{f}.cbutton(), f.*c.pressed);
        }
    }
}

} // namespace

// A background less than opaque shows over a light checkerboard, as the
// colour buttons show a colour, never over the window's black: half white
// over the board's grey cells is a lighter grey, over its white cells white.
TEST_F(Colours, ATranslucentBackgroundShowsOverACheckerboard)
{
    f.ColorButton1->setColor(0x00000000);
    // Both families are made fully transparent, so only the background over the board is seen.
    f.ColorButton2->setColor(0x00000000);
    f.ColorButton3->setColor(0x80FFFFFF);
    const QImage shown = f.pb1->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The samples fit 4-pixel cells, grey where x/4 + y/4 is even: (0,0) and (5,6) are grey, (4,0)
    // and (0,4) are white, (300,200) is 75 + 50 and white, and (302,205) is 75 + 51 and grey.
    const struct {
        QPoint at;
        int grey;
    } cells[] = {{{0, 0}, 224}, {{4, 0}, 255}, {{0, 4}, 255}, {{5, 6}, 224}, {{300, 200}, 255}, {{302, 205}, 224}};
    for (const auto& c : cells) {
        const QRgb pixel = shown.pixel(c.at);
        EXPECT_EQ(qAlpha(pixel), 255) << c.at.x() << "," << c.at.y();
        EXPECT_NEAR(qRed(pixel), c.grey, 1) << c.at.x() << "," << c.at.y();
        // Red equal to blue keeps the result a neutral grey, with no tint from the window behind.
        EXPECT_EQ(qRed(pixel), qBlue(pixel));
    }
}

// Once the background is opaque again the screen is the picture itself,
// pixel for pixel, with nothing of the board left under it, as it is at
// start.
TEST_F(Colours, AnOpaqueBackgroundShowsThePictureAsItIs)
{
    // Compares the widget as grabbed from the screen with the picture the form renders.
    const auto shown = [this] { return f.pb1->grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    const auto picture = [this] { return f.currentPicture().convertToFormat(QImage::Format_ARGB32); };
    const QImage atStart = shown();
    EXPECT_EQ(atStart, picture());
    f.ColorButton3->setColor(0x80FFFFFF);
    // While the background is translucent, the board shows through, so the screen differs from the
    // start.
    EXPECT_NE(shown(), atStart);
    f.ColorButton3->setColor(0xFF20A040);
    // An opaque colour other than the start one must still match the rendered picture exactly.
    EXPECT_EQ(shown(), picture());
}
