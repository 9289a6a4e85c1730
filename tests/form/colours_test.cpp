// The colour buttons and their shared panel stay in one of two states,
// closed (no button pressed) or open on the one pressed button, whatever
// way the buttons are pressed, let go or activated.
#include "colorbutton.h"
#include "colorpanel.h"
#include "formprobe.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A full press and release inside the button, as one mouse click.
void click(ColorButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// The release point lies 20 pixels left of the button's left edge at half its height, so the press
// ends outside the button.
void pressAndLeaveBeforeRelease(ColorButton* b)
{
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-20, b->height() / 2));
}

void space(ColorButton* b) { QTest::keyClick(b, Qt::Key_Space); }

TEST(ColourButtons, PanelOpenExactlyWhileOneButtonIsPressed)
{
    struct Case {
        const char* name;
        std::function<void(TOndulaFrom&)> act;
        // A pointer to member names the expected button before any form exists; each case then
        // resolves it against its own form.
        ColorButton* TOndulaFrom::*pressed; // nullptr: closed
    };
    const Case cases[] = {
        {"a press let go outside leaves it closed",
         [](TOndulaFrom& f) { pressAndLeaveBeforeRelease(f.ColorButton2); }, nullptr},
        {"a press let go outside leaves it open",
         [](TOndulaFrom& f) {
             click(f.ColorButton2);
             pressAndLeaveBeforeRelease(f.ColorButton2);
         },
         &TOndulaFrom::ColorButton2},
        {"a press on another button let go outside leaves it open",
         [](TOndulaFrom& f) {
             click(f.ColorButton2);
             pressAndLeaveBeforeRelease(f.ColorButton3);
         },
         &TOndulaFrom::ColorButton2},
        {"a keyboard click on a released button closes it for good",
         [](TOndulaFrom& f) {
             click(f.ColorButton2);
             space(f.ColorButton3);
         },
         nullptr},
        {"after that one click opens it on any button",
         [](TOndulaFrom& f) {
             click(f.ColorButton2);
             space(f.ColorButton3);
             click(f.ColorButton2);
         },
         &TOndulaFrom::ColorButton2},
        {"a keyboard click on the pressed button keeps it open",
         [](TOndulaFrom& f) {
             click(f.ColorButton1);
             space(f.ColorButton1);
         },
         &TOndulaFrom::ColorButton1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new form, so no pressed button or open panel carries over from the case
        // before.
        TOndulaFrom f;
        f.show();
        c.act(f);
        for (ColorButton* b : {f.ColorButton1, f.ColorButton2, f.ColorButton3})
            EXPECT_EQ(b->IsPressed(), c.pressed && b == f.*c.pressed);
        // The panel is hidden exactly when the case expects no button pressed.
        EXPECT_EQ(f.ColorPanel1->isHidden(), c.pressed == nullptr);
        if (c.pressed) {
            // The button FormProbe reports through cbutton must also be the one pressed.
            EXPECT_EQ(FormProbe{f}.cbutton(), f.*c.pressed);
        }
    }
}

} // namespace
