#include "colorbutton.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace {

// ---- ColorButton ----

struct ButtonCase {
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
    const ButtonCase cases[] = {
        {"left click presses", true, false, leftClick, 1, true, true, true},
        {"left click releases", true, true, leftClick, 1, false, false, false},
        {"release outside keeps the toggle, no click", true, false, leftReleasedOutside, 0, false, true, true},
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
        button.setStaysPressed(true);
        button.setIsPressed(c.startPressed);
        button.setStaysPressed(c.staysPressed);
        button.show();
        const ReleaseProbe probe(button);
        std::vector<bool> seen;
        QObject::connect(&button, &ColorButton::clicked, [&] { seen.push_back(button.IsPressed()); });

        c.act(button);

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

    const QImage released = button.grab().toImage();
    button.setIsPressed(true);
    EXPECT_NE(button.grab().toImage(), released);
    button.setIsPressed(false);

    button.show();
    QApplication::setActiveWindow(&button);
    button.setFocus();
    ASSERT_TRUE(button.hasFocus());
    EXPECT_NE(button.grab().toImage(), released);
}

} // namespace
