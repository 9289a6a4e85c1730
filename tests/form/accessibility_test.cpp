// What a screen reader and a tool tip tell the user about each control.
// Qt hands change events on only while an assistive tool listens, which
// no test platform here has; the tests read the interfaces, as a tool does
// when told of a change.
#include "colorbutton.h"
#include "colorpanel.h"
#include "ondulafrom.h"
#include "paintbox.h"
#include "panel.h"
#include "trackbar.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace ondula::platform;
using namespace ondula::app;

namespace {

// A fresh form is shown for each test. The test waits until the window is exposed, because the
// geometry that childAt and the mouse clicks use depends on it.
class Accessibility : public testing::Test {
protected:
    void SetUp() override
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }

    // A missing interface records a non-fatal failure, but the null is still returned, and callers
    // dereference it.
    static QAccessibleInterface* of(QObject* object)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        EXPECT_NE(iface, nullptr);
        return iface;
    }

    // Reads one text of a widget's accessible interface.
    static QString text(QObject* object, QAccessible::Text t) { return of(object)->text(t); }

    // Each test gets its own form, so values set in one test never reach another.
    TOndulaFrom f;
};

TEST_F(Accessibility, EachTrackBarIsASliderNamedByItsLabelWithItsValue)
{
    struct Case {
        TrackBar* bar;
        QLabel* label;
        const char* name;
        float min, max, step, value;
        const char* valueText;
    };
    // Each bar's accessible name must equal its visible label's text. Across these cases the
    // interval bar shows 52 minus its value in pixels: 26 gives 26, 6 gives 46, and 25.5 gives
    // 26.5. The ratio bar shows 2 to the power of half its value: 0 gives 1.00, 0.5 gives 1.19,
    // and 1 gives 1.41.
    for (const Case& c : {Case{f.sbrinterval, f.Label1, "細かさ", 6, 46, 2, 26, "間隔 26 ピクセル"},
                          Case{f.tbRatio, f.Label3, "間隔の比", -1, 1, 0.1f, 0, "1.00 倍"},
                          Case{f.sbrwidth, f.Label2, "線の太さ", 0.1f, 0.9f, 0.05f, 0.5f, "間隔の 0.50"},
                          Case{f.tbBalance, f.Label4, "交差位置", -13, 13, 1, 0, "0"}}) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* bar = of(c.bar);
        EXPECT_EQ(bar->role(), QAccessible::Slider);
        EXPECT_EQ(bar->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(bar->text(QAccessible::Name), c.label->text());
        EXPECT_EQ(bar->text(QAccessible::Value), QString::fromUtf8(c.valueText));
        EXPECT_FALSE(bar->text(QAccessible::Description).isEmpty());
        QAccessibleValueInterface* value = bar->valueInterface();
        ASSERT_NE(value, nullptr);
        // Exact float equality holds because each expected value is written as the same float
        // literal the bar is built with.
        EXPECT_EQ(value->minimumValue().toFloat(), c.min);
        EXPECT_EQ(value->maximumValue().toFloat(), c.max);
        EXPECT_EQ(value->minimumStepSize().toFloat(), c.step);
        EXPECT_EQ(value->currentValue().toFloat(), c.value);
    }
}

TEST_F(Accessibility, ATrackBarsValueFollowsAKeyAndAnAssistiveTool)
{
    QAccessibleInterface* ratio = of(f.tbRatio);
    f.tbRatio->setFocus();
    // Five Right presses at step 0.1 move the ratio from 0 to 0.5.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(f.tbRatio, Qt::Key_Right);
    EXPECT_EQ(ratio->valueInterface()->currentValue().toFloat(), 0.5f);
    EXPECT_EQ(ratio->text(QAccessible::Value), QStringLiteral("1.19 倍"));

    // A value a tool sets is the user's: snapped to a step, and the pattern
    // follows it as after a key.
    bool changed = false;
    QObject::connect(f.tbRatio, &TrackBar::changed, [&] { changed = true; });
    // -0.52 lies nearest the step at -0.5, which the bar must hold and report through its changed
    // signal.
    ratio->valueInterface()->setCurrentValue(-0.52);
    EXPECT_EQ(f.tbRatio->Value(), -0.5f);
    EXPECT_TRUE(changed);
}

TEST_F(Accessibility, TrackBarToolTipsSayWhatTheyDoAndTheValueAtEachPosition)
{
    struct Case {
        TrackBar* bar;
        float value;
        const char* shown;
    };
    // Each value is set with holdValue and then read back both from the two-line shown tip and
    // from the accessible Value.
    const Case cases[] = {
        {f.tbBalance, 3, "3"},
        {f.tbBalance, -2.5f, "-2"}, // a held value, rounded as the pattern rounds it
        {f.tbBalance, -0.4f, "0"},
        {f.tbRatio, 0.5f, "1.19 倍"},
        {f.tbRatio, -1, "0.71 倍"},
        {f.tbRatio, 1, "1.41 倍"},
        {f.sbrinterval, 6, "間隔 46 ピクセル"},
        {f.sbrinterval, 46, "間隔 6 ピクセル"},
        {f.sbrinterval, 25.5f, "間隔 26.5 ピクセル"},
        {f.sbrwidth, 0.1f, "間隔の 0.10"},
        {f.sbrwidth, 0.85f, "間隔の 0.85"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        c.bar->holdValue(c.value);
        const QStringList lines = c.bar->shownToolTip().split(u'\n');
        ASSERT_EQ(lines.size(), 2);
        // The first line is the bar's plain tool tip, which says what it does. The second is the
        // value at the held position.
        EXPECT_EQ(lines[0], c.bar->toolTip());
        EXPECT_FALSE(lines[0].isEmpty());
        EXPECT_EQ(lines[1], QString::fromUtf8(c.shown));
        EXPECT_EQ(text(c.bar, QAccessible::Value), QString::fromUtf8(c.shown));
    }

    // The tip that opens over the bar is the one with the value.
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), f.sbrwidth->mapToGlobal(QPoint(5, 5)));
    // Sending the help event directly opens the tip without waiting for a real hover.
    QCoreApplication::sendEvent(f.sbrwidth, &hover);
    EXPECT_EQ(QToolTip::text(), f.sbrwidth->shownToolTip());
    // Hidden again so that an open tip does not stay into later tests.
    QToolTip::hideText();
}

TEST_F(Accessibility, EveryControlHasAToolTip)
{
    QWidget* const controls[] = {f.ColorButton1, f.ColorButton2, f.ColorButton3, f.ListBox1, f.ListBox2,
                                 f.CornerButton1, f.Panel2, f.Button1, f.tbBalance, f.tbRatio,
                                 f.sbrinterval, f.sbrwidth};
    for (QWidget* control : controls)
        EXPECT_FALSE(control->toolTip().isEmpty()) << control->metaObject()->className();
    // The panel's parts are not widgets, so their tips come from partToolTip rather than toolTip.
    for (const ColorPanel::Part part : {ColorPanel::Part::Field, ColorPanel::Part::HueBar, ColorPanel::Part::OpacityBar})
        EXPECT_FALSE(f.ColorPanel1->partToolTip(part).isEmpty());
}

TEST_F(Accessibility, ColourButtonsSayWhoseColourAndWhichItFollowingAChoice)
{
    struct Case {
        ColorButton* button;
        const char* name;
        const char* colour;
    };
    // The names are crossed against the member numbers: ColorButton2 speaks for the first curve,
    // and ColorButton1 for the second.
    for (const Case& c : {Case{f.ColorButton2, "曲線1の色", "#FFFF0000"}, Case{f.ColorButton1, "曲線2の色", "#FF0000FF"},
                          Case{f.ColorButton3, "背面の色", "#FFFFFFFF"}}) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* button = of(c.button);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(button->text(QAccessible::Value), QString::fromUtf8(c.colour));
        EXPECT_TRUE(button->text(QAccessible::Description).startsWith(QString::fromUtf8(c.colour)));
        // Every button is checkable, and none is checked while the panel is closed.
        EXPECT_TRUE(button->state().checkable);
        EXPECT_FALSE(button->state().checked);
    }

    // Open the panel on the background and pick the field's bottom-left
    // corner: black, at full opacity.
    QTest::mouseClick(f.ColorButton3, Qt::LeftButton);
    ASSERT_TRUE(f.ColorPanel1->isVisible());
    // The button whose colour the panel is editing reads as checked.
    EXPECT_TRUE(of(f.ColorButton3)->state().checked);
    // The field's bottom-left corner gives black, and the button's Value follows at once.
    QTest::mouseClick(f.ColorPanel1, Qt::LeftButton, {}, f.ColorPanel1->fieldRect().bottomLeft());
    EXPECT_EQ(text(f.ColorButton3, QAccessible::Value), QStringLiteral("#FF000000"));
    // The drawing area's description ends with the background part, so it follows the new colour
    // too.
    EXPECT_TRUE(text(f.pb1, QAccessible::Description).endsWith(QStringLiteral("背面: #FF000000")));
}

TEST_F(Accessibility, TheColourPanelsPartsSayWhatTheySetAndTheirValues)
{
    // Opening on the first curve's button loads its start colour into the panel.
    QTest::mouseClick(f.ColorButton2, Qt::LeftButton); // red, opaque
    QAccessibleInterface* panel = of(f.ColorPanel1);
    EXPECT_EQ(panel->role(), QAccessible::ColorChooser);
    EXPECT_EQ(panel->text(QAccessible::Name), QStringLiteral("色の選択"));
    // The panel has three accessible children, in the order field, hue bar, opacity bar.
    ASSERT_EQ(panel->childCount(), 3);

    struct Case {
        const char* name;
        QAccessible::Role role;
        const char* value;
    };
    const Case parts[] = {{"彩度と輝度", QAccessible::Graphic, "1.00, 0.50"},
                          {"色相", QAccessible::Slider, "0°"},
                          {"不透明度", QAccessible::Slider, "1.00"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(parts[i].name);
        QAccessibleInterface* part = panel->child(i);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->parent(), panel);
        EXPECT_EQ(panel->indexOfChild(part), i);
        EXPECT_EQ(part->text(QAccessible::Name), QString::fromUtf8(parts[i].name));
        EXPECT_EQ(part->role(), parts[i].role);
        EXPECT_EQ(part->text(QAccessible::Value), QString::fromUtf8(parts[i].value));
        EXPECT_FALSE(part->text(QAccessible::Description).isEmpty());
        EXPECT_FALSE(part->state().invisible);
        // The centre of each part's rect must map back to that same part, so the parts cannot
        // overlap at their centres.
        EXPECT_EQ(panel->childAt(part->rect().center().x(), part->rect().center().y()), part);
    }

    // Half way along the opacity bar: the bar's value follows.
    const QRect bar = f.ColorPanel1->opacityBarRect();
    // left + (width - 1) / 2 is the middle pixel of the bar: with a width of 101 it is left + 50.
    QTest::mouseClick(f.ColorPanel1, Qt::LeftButton, {}, QPoint(bar.left() + (bar.width() - 1) / 2, bar.center().y()));
    QAccessibleValueInterface* opacity = panel->child(2)->valueInterface();
    ASSERT_NE(opacity, nullptr);
    EXPECT_NEAR(opacity->currentValue().toDouble(), 0.5, 0.01);
    EXPECT_EQ(opacity->maximumValue().toDouble(), 1.0);
    EXPECT_EQ(panel->child(1)->valueInterface()->maximumValue().toDouble(), 360.0);
    // The field holds two values at once, so it offers no single value interface.
    EXPECT_EQ(panel->child(0)->valueInterface(), nullptr);
}

TEST_F(Accessibility, TheDrawingAreaDescribesThePatternAsItChanges)
{
    QAccessibleInterface* area = of(f.pb1);
    EXPECT_EQ(area->role(), QAccessible::Graphic);
    EXPECT_FALSE(area->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(area->text(QAccessible::Description),
              QStringLiteral("曲線1: 同心円 #FFFF0000, 曲線2: 同心円 #FF0000FF, 背面: #FFFFFFFF"));

    f.ListBox2->setFocus();
    // Down moves the second list to the next row, and the description follows the new figure
    // immediately.
    QTest::keyClick(f.ListBox2, Qt::Key_Down);
    EXPECT_EQ(area->text(QAccessible::Description),
              QStringLiteral("曲線1: 同心円 #FFFF0000, 曲線2: 平行線 #FF0000FF, 背面: #FFFFFFFF"));

    // Undo brings the words back with the pattern.
    f.undo();
    EXPECT_EQ(area->text(QAccessible::Description),
              QStringLiteral("曲線1: 同心円 #FFFF0000, 曲線2: 同心円 #FF0000FF, 背面: #FFFFFFFF"));
}

} // namespace

