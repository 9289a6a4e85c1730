/*
 * Drives ColorButton and ColorPanel with simulated mouse and key events and checks their state,
 * signals and painted pixels. The button's cases run from a table: each builds a fresh button,
 * sets its start state and acts. It then compares the clicks seen, IsPressed at the click and at
 * the end, and IsPressed as the left release arrives, caught by an event filter before the button
 * handles it. The panel tests share one shown panel and a spy on its changed signal, and find
 * their points through fieldRect, hueBarRect and opacityBarRect.
 */
#include "colorbutton.h"
#include "colorpanel.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <vector>

using namespace ondula::render;
using namespace ondula::platform;

namespace {

// ---- ColorButton ----

struct ButtonCase {
    // One row of the button table. The optional last field stays nullopt for rows whose action
    // never releases the left button, such as keys, setters and the right button; the probe then
    // notes nothing.
    const char* name;
    bool staysPressed;
    bool startPressed;
    std::function<void(ColorButton&)> act;
    int clicks;
    bool pressedAtClick; // IsPressed as the click handler sees it
    bool endPressed;
    // IsPressed while the left button is still down, for the rows that press it.
    std::optional<bool> pressedWhileHeld = std::nullopt;
};

// Notes the button's state as the left button's release arrives, before
// the button handles it.
class ReleaseProbe : public QObject {
public:
    explicit ReleaseProbe(ColorButton& button) : button_(button) { button.installEventFilter(this); }

    std::optional<bool> pressedWhileHeld;

protected:
    // Returns false so the release still reaches the button. Only a left release is noted, so a
    // right click leaves pressedWhileHeld empty.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            pressedWhileHeld = button_.IsPressed();
        return false;
    }

private:
    ColorButton& button_;
};

void leftClick(ColorButton& b) { QTest::mouseClick(&b, Qt::LeftButton); }

// Presses on the button and releases 10 pixels past its right edge at mid height, so the release
// lands outside the widget.
void leftReleasedOutside(ColorButton& b)
{
    QTest::mousePress(&b, Qt::LeftButton);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(b.width() + 10, b.height() / 2));
}

std::function<void(ColorButton&)> key(Qt::Key k)
{
    return [k](ColorButton& b) { QTest::keyClick(&b, k); };
}

TEST(ColorButton, PressClickAndWriteRules)
{
    // Fields in order are name, StaysPressed, start pressed, action, clicks, IsPressed at the
    // click, IsPressed at the end and IsPressed while held. For example, "left click presses"
    // starts released: the press turns IsPressed true before the release, the click sees true, and
    // it ends true. Released outside, the same press is undone and no click comes.
    const ButtonCase cases[] = {
        {"left click presses", true, false, leftClick, 1, true, true, true},
        {"left click releases", true, true, leftClick, 1, false, false, false},
        {"release outside undoes the toggle, no click", true, false, leftReleasedOutside, 0, false, false, true},
        {"release outside leaves a pressed button pressed", true, true, leftReleasedOutside, 0, false, true, false},
        {"right button does nothing", true, false,
         [](ColorButton& b) { QTest::mouseClick(&b, Qt::RightButton); }, 0, false, false},
        {"Enter clicks a pressed button without toggling", true, true, key(Qt::Key_Enter), 1, true, true},
        {"Return clicks a released button without toggling", true, false, key(Qt::Key_Return), 1, false, false},
        {"Space clicks without toggling", true, true, key(Qt::Key_Space), 1, true, true},
        {"writing IsPressed emits nothing", true, false, [](ColorButton& b) { b.setIsPressed(true); }, 0, false, true},
        {"writing Color emits nothing", true, true, [](ColorButton& b) { b.setColor(0x80123456); }, 0, false, true},
        {"without StaysPressed a click does not press", false, false, leftClick, 1, false, false, false},
        {"without StaysPressed IsPressed cannot be written", false, false,
         [](ColorButton& b) { b.setIsPressed(true); }, 0, false, false},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        ColorButton button;
        button.resize(48, 22);
        // StaysPressed is switched on before the start state is written, and only then set to the
        // row's value. Without it setIsPressed does nothing, as the last row checks.
        button.setStaysPressed(true);
        button.setIsPressed(c.startPressed);
        button.setStaysPressed(c.staysPressed);
        button.show();
        const ReleaseProbe probe(button);
        std::vector<bool> seen;
        QObject::connect(&button, &ColorButton::clicked, [&] { seen.push_back(button.IsPressed()); });

        c.act(button);

        // ASSERT rather than EXPECT, so seen[0] below is read only when the click count is right.
        ASSERT_EQ(static_cast<int>(seen.size()), c.clicks);
        if (c.clicks > 0) {
            EXPECT_EQ(seen[0], c.pressedAtClick);
        }
        EXPECT_EQ(button.IsPressed(), c.endPressed);
        EXPECT_EQ(probe.pressedWhileHeld, c.pressedWhileHeld);
    }
}

// The distinct colours along the face's middle row, away from the bevel.
std::set<QRgb> middleRowColours(ColorButton& button)
{
    const QImage face = button.grab().toImage();
    std::set<QRgb> colours;
    for (int x = face.width() / 4; x < face.width() * 3 / 4; ++x)
        colours.insert(face.pixel(x, face.height() / 2));
    return colours;
}

TEST(ColorButton, FaceShowsColourAlphaPressAndFocus)
{
    ColorButton button;
    button.resize(48, 22);
    button.setStaysPressed(true);

    button.setColor(0xFF00C000);
    EXPECT_EQ(middleRowColours(button), std::set<QRgb>{0xFF00C000});

    // Half transparent: the checkerboard shows through in two shades.
    button.setColor(0x80000000);
    EXPECT_GE(middleRowColours(button).size(), 2U);

    // The released, unfocused face is the reference: pressing the button, and later focusing it,
    // must each change the grabbed pixels.
    const QImage released = button.grab().toImage();
    button.setIsPressed(true);
    EXPECT_NE(button.grab().toImage(), released);
    button.setIsPressed(false);

    button.show();
    // Focus only takes in an active window, so the button is shown and its window made active
    // before setFocus.
    QApplication::setActiveWindow(&button);
    button.setFocus();
    ASSERT_TRUE(button.hasFocus());
    EXPECT_NE(button.grab().toImage(), released);
}

// ---- ColorPanel ----

class ColorPanelTest : public testing::Test {
protected:
    ColorPanelTest()
    {
        panel.resize(110, 112);
        panel.show();
    }

    void clickAt(QPoint pos)
    {
        // QTest reads QPoint(0, 0) as "the widget's centre": keep clear of it.
        ASSERT_FALSE(pos.isNull());
        QTest::mouseClick(&panel, Qt::LeftButton, {}, pos);
    }

    ColorPanel panel;
    QSignalSpy changes{&panel, &ColorPanel::changed};
};

bool channelsNear(QRgb actual, QRgb expected, int tolerance)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

TEST_F(ColorPanelTest, ColourSetByCodeReadsBackExactlyAndSilently)
{
    // 0xFFFEFEFF comes back from HSL as white: it shows a trip through HSL.
    const TAlphaColor colours[] = {0xFFFF0000, 0xFF0000FF, 0xFFFFFFFF, 0x00000000,
                                   0x80123456, 0xFF7F7F80, 0x01FEDCBA, 0xFFFEFEFF};
    for (TAlphaColor c : colours) {
        panel.setColor(c);
        EXPECT_EQ(panel.Color(), c);
    }
    // Also after the user has changed it once.
    clickAt(panel.fieldRect().center());
    ASSERT_EQ(changes.count(), 1);
    panel.setColor(0x80123456);
    EXPECT_EQ(panel.Color(), 0x80123456U);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ColorPanelTest, PressPicksFromFieldAndHueBar)
{
    struct Case {
        const char* name;
        std::function<QPoint(const ColorPanel&)> where;
        QRgb expected;
        int tolerance;
    };
    // Each row starts from half-opaque blue, 0x800000FF. In the field, the top is white and the
    // bottom black at either side, the left edge is grey, and the right edge is the loaded hue in
    // full, here blue. The hue bar's top gives red exactly, keeping the loaded saturation and
    // luminance, and its middle gives cyan.
    const Case cases[] = {
        {"field top left: white", [](const ColorPanel& p) { return p.fieldRect().topLeft() + QPoint(1, 1); },
         0xFFFFFF, 6},
        {"field top right: white", [](const ColorPanel& p) { return p.fieldRect().topRight() + QPoint(0, 1); },
         0xFFFFFF, 6},
        {"field bottom left: black", [](const ColorPanel& p) { return p.fieldRect().bottomLeft() + QPoint(1, 0); },
         0x000000, 6},
        {"field bottom right: black", [](const ColorPanel& p) { return p.fieldRect().bottomRight(); },
         0x000000, 6},
        {"field left middle: grey",
         [](const ColorPanel& p) { return QPoint(p.fieldRect().left() + 1, p.fieldRect().center().y()); },
         0x808080, 6},
        {"field right middle: the hue in full",
         [](const ColorPanel& p) { return QPoint(p.fieldRect().right(), p.fieldRect().center().y()); },
         0x0000FF, 6},
        {"hue bar top: red at the loaded saturation and luminance",
         [](const ColorPanel& p) { return QPoint(p.hueBarRect().center().x(), p.hueBarRect().top()); },
         0xFF0000, 0},
        {"hue bar middle: cyan", [](const ColorPanel& p) { return p.hueBarRect().center(); }, 0x00FFFF, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before each row, so every row picks from the same hue and opacity and the spy
        // counts only this row's click.
        panel.setColor(0x800000FF);
        changes.clear();

        clickAt(c.where(panel));

        EXPECT_EQ(changes.count(), 1);
        EXPECT_TRUE(channelsNear(panel.Color(), c.expected, c.tolerance))
            << std::hex << panel.Color();
        EXPECT_EQ(qAlpha(panel.Color()), 0x80) << "the opacity stays";
    }
}

TEST_F(ColorPanelTest, GreyKeepsTheHue)
{
    // Blue first, then grey. Grey has no hue of its own, so a pick at the field's right edge must
    // bring back the blue set before it.
    panel.setColor(0xFF0000FF);
    panel.setColor(0xFF808080);
    clickAt({panel.fieldRect().right(), panel.fieldRect().center().y()});
    EXPECT_TRUE(channelsNear(panel.Color(), 0x0000FF, 6)) << std::hex << panel.Color();
}

TEST_F(ColorPanelTest, DragOnOpacityBarLowersAlphaAtEveryStep)
{
    panel.setColor(0xFF00FF00);
    const QRect bar = panel.opacityBarRect();
    const int y = bar.center().y();

    // Pressing where the opacity already is changes nothing.
    QTest::mousePress(&panel, Qt::LeftButton, {}, {bar.right(), y});
    EXPECT_EQ(changes.count(), 0);

    // lastAlpha starts at full opacity. Each 20-pixel step left along the bar must emit one more
    // change and a lower alpha; for example, step 3 at bar.right() - 60 gives the third change.
    int lastAlpha = 0xFF;
    for (int step = 1; step <= 3; ++step) {
        QTest::mouseMove(&panel, {bar.right() - 20 * step, y});
        EXPECT_EQ(changes.count(), step);
        const TAlphaColor c = panel.Color();
        EXPECT_LT(qAlpha(c), lastAlpha);
        EXPECT_EQ(c & 0xFFFFFF, 0x00FF00U) << "the loaded hue, saturation and luminance stay";
        lastAlpha = qAlpha(c);
    }
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, {bar.right() - 60, y});
    // After the release, a move to the bar's left end would lower the opacity further if the drag
    // were still held, so the count must stay at three.
    QTest::mouseMove(&panel, {bar.left() + 1, y});
    EXPECT_EQ(changes.count(), 3) << "no change after the release";
}

} // namespace
