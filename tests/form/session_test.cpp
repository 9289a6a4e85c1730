// A long random session on the real form: thousands of user actions with
// every pointer button, modifier, key and control, and after each one the
// rules that must always hold.
#include "colorbutton.h"
#include "colorpanel.h"
#include "formprobe.h"
#include "paintbox.h"
#include "panel.h"
#include "recordingcanvas.h"
#include "trackbar.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace ondula::render;
using namespace ondula::platform;
using namespace ondula::app;

namespace {

using Call = RecordingCanvas::Call;

// Compares two recorded drawing calls field by field, including rectangle edges, both points and
// opacity.
bool sameCall(const Call& a, const Call& b)
{
    return a.op == b.op && a.color == b.color && a.thickness == b.thickness &&
           a.rect.Left == b.rect.Left && a.rect.Top == b.rect.Top &&
           a.rect.Right == b.rect.Right && a.rect.Bottom == b.rect.Bottom && a.p1.X == b.p1.X &&
           a.p1.Y == b.p1.Y && a.p2.X == b.p2.X && a.p2.Y == b.p2.Y && a.opacity == b.opacity;
}

// Records the calls that Drawall makes now, without painting anything on screen.
std::vector<Call> pictureOf(TOndulaFrom& f)
{
    RecordingCanvas canvas;
    f.Drawall(canvas);
    return canvas.calls();
}

class Session : public testing::Test {
protected:
    void SetUp() override
    {
        // Runs after the form's own paint handler, so it sees what that
        // paint drew with.
        QObject::connect(f.pb1, &PaintBox::paint, f.pb1,
                         [this](Canvas&) { lastPaint = pictureOf(f); });
        // Setting up the connection before show() means the first paint is already recorded.
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }

    // Returns a uniform value from 0 to n - 1. Because the generator has a fixed seed, every run
    // sees the same sequence of actions.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(int percent) { return pick(100) < percent; }

    // A point inside `w`, or now and then just outside or far outside it.
    QPoint pointAround(const QWidget* w)
    {
        // The x range runs from -width - 100 up to 2 x width + 99; for a width of 100 that is -200
        // to 299.
        if (chance(15))
            return {pick(3 * w->width() + 200) - w->width() - 100,
                    pick(3 * w->height() + 200) - w->height() - 100};
        return pointIn(w->rect());
    }

    QPoint pointIn(const QRect& r)
    {
        // The max(1, ...) keeps the range non-empty, so an empty rectangle gives its own corner.
        return {r.left() + pick(std::max(1, r.width())), r.top() + pick(std::max(1, r.height()))};
    }

    Qt::MouseButton anyButton()
    {
        // The left button is listed twice, so it is picked half the time.
        const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                           Qt::MiddleButton};
        return buttons[pick(4)];
    }

    Qt::KeyboardModifiers anyModifiers()
    {
        Qt::KeyboardModifiers m;
        if (chance(25))
            m |= Qt::ShiftModifier;
        if (chance(15))
            m |= Qt::ControlModifier;
        if (chance(10))
            m |= Qt::AltModifier;
        if (chance(5))
            m |= Qt::MetaModifier;
        return m;
    }

    // Press, a few moves (some outside), release: on any widget that takes
    // pointer input, as a real pointer grab would deliver them.
    void drag(QWidget* w, Qt::MouseButton button, const QPoint& from)
    {
        const Qt::KeyboardModifiers mods = anyModifiers();
        QTest::mousePress(w, button, mods, from);
        QPoint at = from;
        for (int n = pick(6); n > 0; --n) {
            at = pointAround(w);
            QTest::mouseMove(w, at);
        }
        // The release usually keeps the press's modifiers; one time in five it gets fresh ones.
        QTest::mouseRelease(w, button, chance(80) ? mods : anyModifiers(), at);
    }

    TrackBar* anySlider()
    {
        TrackBar* const sliders[] = {f.tbRatio, f.sbrinterval, f.sbrwidth, f.tbBalance};
        return sliders[pick(4)];
    }

    ColorButton* anyColourButton()
    {
        ColorButton* const buttons[] = {f.ColorButton1, f.ColorButton2, f.ColorButton3};
        return buttons[pick(3)];
    }

    QListWidget* anyList() { return chance(50) ? f.ListBox1 : f.ListBox2; }

    void step()
    {
        // Twelve kinds of action. The drawing-area drags (0 to 2) and the colour buttons (7 and 8)
        // take several values each, so they are picked more often.
        action = pick(12);
        switch (action) {
        case 0:
        case 1:
        case 2:
            // A window resized very small can leave the drawing area empty; there is nothing to
            // drag in it then.
            if (!f.Panel2->rect().isEmpty())
                drag(f.Panel2, anyButton(), pointIn(f.Panel2->rect()));
            break;
        case 3: {
            const int keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                                Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp};
            QTest::keyClick(anySlider(), Qt::Key(keys[pick(7)]), anyModifiers());
            break;
        }
        case 4: {
            TrackBar* bar = anySlider();
            if (chance(50))
                QTest::mouseClick(bar, anyButton(), anyModifiers(), pointIn(bar->rect()));
            else
                drag(bar, Qt::LeftButton, pointIn(bar->rect()));
            break;
        }
        case 5: {
            QListWidget* list = anyList();
            // Most clicks land on an item's centre, and the rest land anywhere in the viewport.
            QListWidgetItem* item = list->item(pick(list->count()));
            QTest::mouseClick(list->viewport(), anyButton(), anyModifiers(),
                              chance(85) ? list->visualItemRect(item).center()
                                         : pointIn(list->viewport()->rect()));
            break;
        }
        case 6: {
            const int keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                                Qt::Key_Space, Qt::Key_PageDown};
            QTest::keyClick(anyList(), Qt::Key(keys[pick(6)]), anyModifiers());
            break;
        }
        case 7:
        case 8: {
            ColorButton* button = anyColourButton();
            if (chance(70)) {
                QTest::mouseClick(button, anyButton(), anyModifiers(), pointIn(button->rect()));
            } else if (chance(50)) {
                // Pressed on the button, released wherever the pointer went.
                drag(button, Qt::LeftButton, pointIn(button->rect()));
            } else {
                const int keys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter};
                QTest::keyClick(button, Qt::Key(keys[pick(3)]));
            }
            break;
        }
        case 9:
            // The panel only takes input while it is shown, and Button1 likewise below.
            if (!f.ColorPanel1->isHidden()) {
                const QRect parts[] = {f.ColorPanel1->fieldRect(), f.ColorPanel1->hueBarRect(),
                                       f.ColorPanel1->opacityBarRect(), f.ColorPanel1->rect()};
                drag(f.ColorPanel1, chance(85) ? Qt::LeftButton : anyButton(),
                     pointIn(parts[pick(4)]));
            }
            break;
        case 10:
            if (!f.Button1->isHidden())
                QTest::mouseClick(f.Button1, Qt::LeftButton, {}, pointIn(f.Button1->rect()));
            break;
        case 11:
            // Three resizes in ten go down to 1 x 1 to 200 x 200, small enough to empty the
            // drawing areas; the rest range from 160 x 200 to 859 x 799.
            if (chance(30))
                f.resize(1 + pick(200), 1 + pick(200));
            else
                f.resize(160 + pick(700), 200 + pick(600));
            break;
        }
        // Lets pending events, such as paints, be handled before the checks read the state.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // What holds after every step.
    void checkInvariants()
    {
        const TrackBar& balance = *f.tbBalance;
        // The crossing range must stay symmetric around zero, and its value must stay inside it.
        ASSERT_EQ(balance.Min(), -balance.Max());
        ASSERT_GE(balance.Value(), balance.Min());
        ASSERT_LE(balance.Value(), balance.Max());

        int pressed = 0;
        for (const ColorButton* b : {f.ColorButton1, f.ColorButton2, f.ColorButton3})
            pressed += b->IsPressed() ? 1 : 0;
        const bool open = !f.ColorPanel1->isHidden();
        // The panel is shown exactly when one colour button is pressed, never with two or with
        // none.
        ASSERT_EQ(open, pressed == 1) << pressed << " colour buttons pressed";
        ASSERT_EQ(f.Button1->isHidden(), !open);
        if (open) {
            ColorButton* edited = p.cbutton();
            ASSERT_NE(edited, nullptr);
            ASSERT_TRUE(edited->IsPressed());
            // The open panel shows the colour of the probe's cbutton, which must be the pressed
            // button.
            ASSERT_EQ(f.ColorPanel1->Color(), edited->Color());
        }

        // An empty paint box is never painted; otherwise the picture on
        // screen is the one the controls describe now.
        if (f.pb1->rect().isEmpty())
            return;
        const std::vector<Call> now = pictureOf(f);
        // The calls recorded at the last paint must equal a fresh recording, so no change to the
        // controls went unpainted.
        ASSERT_EQ(lastPaint.size(), now.size()) << "the last paint is out of date";
        for (std::size_t i = 0; i < now.size(); ++i)
            ASSERT_TRUE(sameCall(lastPaint[i], now[i])) << "the last paint differs at call " << i;
    }

    TOndulaFrom f;
    FormProbe p{f};
    // A fixed seed makes a failure reproducible from its step number.
    std::mt19937 rng{8128};
    std::vector<Call> lastPaint;
    int action = 0; // the kind of the last step, for the failure message
};

TEST_F(Session, ThousandsOfRandomActionsKeepTheFormConsistent)
{
    for (int n = 0; n < 3000; ++n) {
        step();
        checkInvariants();
        // An ASSERT inside a helper only returns from that helper, so the loop checks for a fatal
        // failure itself and reports the step and its kind.
        ASSERT_FALSE(HasFatalFailure()) << "after step " << n << " of kind " << action;
    }
}

} // namespace
