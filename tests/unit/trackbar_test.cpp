#include "trackbar.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ondula::platform;

namespace {

struct Settings {
    float min, max, frequency, value;
};

// Settings given in the order a layout gives them; none of this is the user's.
std::unique_ptr<TrackBar> makeTrackBar(const Settings& s)
{
    auto bar = std::make_unique<TrackBar>();
    bar->setMin(s.min);
    bar->setMax(s.max);
    bar->setFrequency(s.frequency);
    bar->setValue(s.value);
    return bar;
}

constexpr Settings kFineness{6, 46, 2, 26};
constexpr Settings kThickness{0.1f, 0.9f, 0.05f, 0.5f};
constexpr Settings kRatio{-1, 1, 0.1f, 0};

TEST(TrackBar, DefaultsBeforeAnySetter)
{
    const TrackBar bar;
    EXPECT_EQ(bar.Min(), 0.0f);
    EXPECT_EQ(bar.Max(), 10.0f);
    EXPECT_EQ(bar.Frequency(), 1.0f);
    EXPECT_EQ(bar.Value(), 0.0f);
    EXPECT_EQ(bar.focusPolicy(), Qt::StrongFocus);
}

struct SnapCase {
    Settings settings;
    float input;
    float expected;
};

TEST(TrackBar, ValuesFromCodeSnapToMultiplesFromZeroThenClampSilently)
{
    const SnapCase cases[] = {
        {kThickness, 0.5f, 0.5f},
        {kThickness, 0.52f, 0.5f},
        {kThickness, 0.53f, 0.55f},
        {kThickness, 0.35f, 0.35f},
        {kThickness, 0.15f, 0.15f},
        {kThickness, 0.9f, 0.9f}, // 18 x 0.05f rounds above 0.9f; the clamp brings it back
        {kThickness, 0.0f, 0.1f},
        {kThickness, 2.0f, 0.9f},
        {kRatio, 0.3f, 0.3f},
        {kRatio, 0.7f, 0.7f},
        {kRatio, 0.24f, 0.2f},
        {kRatio, -0.26f, -0.3f},
        {kRatio, 1.06f, 1.0f},
        {kRatio, -5.0f, -1.0f},
        // Ties go to the even multiple.
        {{-16, 16, 1, 0}, 0.5f, 0.0f},
        {{-16, 16, 1, 0}, 1.5f, 2.0f},
        {{-16, 16, 1, 0}, 2.5f, 2.0f},
        {{-16, 16, 1, 0}, -2.5f, -2.0f},
        {kFineness, 7, 8},
        {kFineness, 9, 8},
        {kFineness, 11, 12},
        {kFineness, 27, 28},
        {kFineness, 5, 6},   // 4, clamped
        {kFineness, 47, 46}, // 48, clamped
        // Multiples count from 0, not from Min: 3 is Min + 1 step but not a multiple of 2.
        {{1, 10, 2, 1}, 3, 4},
        {{1, 10, 2, 1}, 5, 4},
        // Frequency 0 leaves the value as given.
        {{0, 1, 0, 0}, 0.123f, 0.123f},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "frequency " << c.settings.frequency << ", input " << c.input);
        const auto bar = makeTrackBar(c.settings);
        QSignalSpy changes(bar.get(), &TrackBar::changed);
        bar->setValue(c.input);
        EXPECT_EQ(bar->Value(), c.expected);
        EXPECT_EQ(changes.count(), 0);
    }
}

struct RangeCase {
    float value;
    float newMax, newMin; // set in this order, as a range that follows the drawing area is
    float expected;
};

TEST(TrackBar, RangeChangesPullTheValueInSilently)
{
    const RangeCase cases[] = {
        {40, 13, -13, 13},
        {-20, 13, -13, -13},
        {5, 13, -13, 5},
        {7, 0, 0, 0},
        {-55, 55, -55, -55}, // the range as it is: nothing happens
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.value);
        const auto bar = makeTrackBar({-55, 55, 1, c.value});
        QSignalSpy changes(bar.get(), &TrackBar::changed);
        bar->setMax(c.newMax);
        bar->setMin(c.newMin);
        EXPECT_EQ(bar->Min(), c.newMin);
        EXPECT_EQ(bar->Max(), c.newMax);
        EXPECT_EQ(bar->Value(), c.expected);
        // Growing again keeps the pulled-in value.
        bar->setMax(55);
        bar->setMin(-55);
        EXPECT_EQ(bar->Value(), c.expected);
        EXPECT_EQ(changes.count(), 0);
    }
}

TEST(TrackBar, MinAndMaxNeverCross)
{
    const auto bar = makeTrackBar(kFineness);
    bar->setMin(50);
    EXPECT_EQ(bar->Max(), 50.0f);
    EXPECT_EQ(bar->Value(), 50.0f);
    bar->setMax(-3);
    EXPECT_EQ(bar->Min(), -3.0f);
    EXPECT_EQ(bar->Value(), -3.0f);
}

struct KeyCase {
    Settings settings;
    Qt::Key key;
    float expected;
    int emitted;
};

TEST(TrackBar, KeysStepAndSignalOnlyWhenTheValueChanges)
{
    const KeyCase cases[] = {
        {kFineness, Qt::Key_Left, 24, 1},
        {kFineness, Qt::Key_Up, 24, 1},
        {kFineness, Qt::Key_Right, 28, 1},
        {kFineness, Qt::Key_Down, 28, 1},
        {kFineness, Qt::Key_Home, 6, 1},
        {kFineness, Qt::Key_End, 46, 1},
        {{6, 46, 2, 46}, Qt::Key_End, 46, 0},
        {{6, 46, 2, 46}, Qt::Key_Right, 46, 0},
        {{6, 46, 2, 6}, Qt::Key_Up, 6, 0},
        {{6, 46, 2, 6}, Qt::Key_Home, 6, 0},
        {kThickness, Qt::Key_Right, 0.55f, 1},
        {{0.1f, 0.9f, 0.05f, 0.15f}, Qt::Key_Left, 0.1f, 1},
        {kRatio, Qt::Key_Left, -0.1f, 1},
        {{-1, 1, 0.1f, 0.2f}, Qt::Key_Right, 0.3f, 1},
        {{-1, 1, 0.1f, 0.9f}, Qt::Key_Right, 1.0f, 1},
        // A tenth of the range, snapped: 4 for the fineness, 0.08 of the
        // thickness to the next 0.05, 0.2 of the ratio.
        {kFineness, Qt::Key_PageDown, 30, 1},
        {kFineness, Qt::Key_PageUp, 22, 1},
        {kThickness, Qt::Key_PageDown, 0.6f, 1},
        {kRatio, Qt::Key_PageUp, -0.2f, 1},
        {{6, 46, 2, 44}, Qt::Key_PageDown, 46, 1},
        {{6, 46, 2, 6}, Qt::Key_PageUp, 6, 0},
        {kFineness, Qt::Key_A, 26, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.settings.value << ", key " << c.key);
        const auto bar = makeTrackBar(c.settings);
        QSignalSpy changes(bar.get(), &TrackBar::changed);
        QTest::keyClick(bar.get(), c.key);
        EXPECT_EQ(bar->Value(), c.expected);
        EXPECT_EQ(changes.count(), c.emitted);
    }
}

// A held value stays between steps, silently, until a key moves it: the
// step goes from there and the result snaps as every new value does.
TEST(TrackBar, AHeldValueStaysUntilAKeyStepsFromIt)
{
    struct HeldCase {
        Settings settings;
        float held;
        float stored; // clamped, never snapped
        Qt::Key key;
        float expected;
    };
    const HeldCase cases[] = {
        {kFineness, 31, 31, Qt::Key_Right, 32}, // 33 lies half way: to the even multiple
        {kFineness, 31, 31, Qt::Key_Left, 28},  // 29 likewise
        {kFineness, 31.5f, 31.5f, Qt::Key_Left, 30},
        {kFineness, 50, 46, Qt::Key_Left, 44},
        {kThickness, 0.42f, 0.42f, Qt::Key_Right, 0.45f},
        {kRatio, 0.33f, 0.33f, Qt::Key_Left, 0.2f},
        {kRatio, 0.33f, 0.33f, Qt::Key_Home, -1},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.held << ", key " << c.key);
        const auto bar = makeTrackBar(c.settings);
        QSignalSpy changes(bar.get(), &TrackBar::changed);
        bar->holdValue(c.held);
        EXPECT_EQ(bar->Value(), c.stored);
        EXPECT_EQ(changes.count(), 0);
        QTest::keyClick(bar.get(), c.key);
        // The multiple as the snap forms it.
        EXPECT_EQ(bar->Value(), makeTrackBar({c.settings.min, c.settings.max, c.settings.frequency, c.expected})->Value());
        EXPECT_EQ(changes.count(), 1);
    }
}

// A track bar of the fineness slider's designed size in an active window,
// beside another control that holds the keyboard focus, for the pointer.
class ShownTrackBar : public testing::Test {
protected:
    void SetUp() override
    {
        other.setParent(&window);
        other.setFocusPolicy(Qt::StrongFocus);
        bar = makeTrackBar(kFineness);
        bar->setParent(&window);
        bar->setGeometry(20, 0, 131, 18);
        window.resize(171, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other.setFocus();
        ASSERT_FALSE(bar->hasFocus());
    }

    QPoint at(int x) const { return {x, bar->height() / 2}; }
    int centre() const { return bar->width() / 2; }
    int right() const { return bar->width() - 1; }

    QWidget window;
    QWidget other;
    std::unique_ptr<TrackBar> bar;
};

TEST_F(ShownTrackBar, PressOnTheTrackMovesTheThumbThereAndTakesFocus)
{
    QSignalSpy changes(bar.get(), &TrackBar::changed);
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, at(right()));
    EXPECT_EQ(bar->Value(), 46.0f);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(bar->hasFocus());

    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, at(0));
    EXPECT_EQ(bar->Value(), 6.0f);
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, at(centre()));
    EXPECT_EQ(bar->Value(), 26.0f);
    EXPECT_EQ(changes.count(), 3);

    QTest::mouseClick(bar.get(), Qt::RightButton, {}, at(right()));
    EXPECT_EQ(bar->Value(), 26.0f);
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(ShownTrackBar, DraggingTracksThePointerUntilRelease)
{
    QSignalSpy changes(bar.get(), &TrackBar::changed);
    // The thumb starts in the middle: pressing on it changes nothing.
    QTest::mousePress(bar.get(), Qt::LeftButton, {}, at(centre()));
    EXPECT_EQ(changes.count(), 0);
    QTest::mouseMove(bar.get(), at(right()));
    EXPECT_EQ(bar->Value(), 46.0f);
    QTest::mouseMove(bar.get(), at(right() + 200)); // past the end: stays at Max, no signal
    QTest::mouseMove(bar.get(), at(0));
    EXPECT_EQ(bar->Value(), 6.0f);
    EXPECT_EQ(changes.count(), 2);
    QTest::mouseRelease(bar.get(), Qt::LeftButton, {}, at(0));

    QTest::mouseMove(bar.get(), at(right()));
    EXPECT_EQ(bar->Value(), 6.0f);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(ShownTrackBar, PressOnTheTrackKeepsDragging)
{
    bar->setValue(6);
    QSignalSpy changes(bar.get(), &TrackBar::changed);
    QTest::mousePress(bar.get(), Qt::LeftButton, {}, at(centre()));
    EXPECT_EQ(bar->Value(), 26.0f);
    QTest::mouseMove(bar.get(), at(right()));
    EXPECT_EQ(bar->Value(), 46.0f);
    QTest::mouseRelease(bar.get(), Qt::LeftButton, {}, at(right()));
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(ShownTrackBar, ThumbIsHeldWhereItWasGrabbed)
{
    bar->setMin(0);
    bar->setMax(10);
    bar->setFrequency(0);
    bar->setValue(5);
    QSignalSpy changes(bar.get(), &TrackBar::changed);
    // Off the thumb's centre but on it: no jump to the pointer.
    const int grab = centre() + 3;
    QTest::mousePress(bar.get(), Qt::LeftButton, {}, at(grab));
    EXPECT_EQ(bar->Value(), 5.0f);
    QTest::mouseMove(bar.get(), at(grab + 20));
    EXPECT_GT(bar->Value(), 5.0f);
    QTest::mouseMove(bar.get(), at(grab));
    EXPECT_EQ(bar->Value(), 5.0f);
    QTest::mouseRelease(bar.get(), Qt::LeftButton, {}, at(grab));
    EXPECT_EQ(changes.count(), 2);
}

// The thumb of a held value stands between those of the steps about it.
TEST_F(ShownTrackBar, AHeldValuesThumbLiesWhereTheValueDoes)
{
    const auto thumbLeft = [this](float value) {
        bar->holdValue(value);
        const QImage image = bar->grab().toImage();
        const int y = bar->height() / 2 - 4; // above the groove: only the thumb is drawn there
        for (int x = 1; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, y))
                return x;
        return -1;
    };
    const int at30 = thumbLeft(30), at31 = thumbLeft(31), at32 = thumbLeft(32);
    EXPECT_LT(at30, at31);
    EXPECT_LT(at31, at32);
}

TEST_F(ShownTrackBar, FocusIsVisible)
{
    const QImage unfocused = bar->grab().toImage();
    // A click on the thumb focuses without moving it.
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, at(centre()));
    ASSERT_TRUE(bar->hasFocus());
    ASSERT_EQ(bar->Value(), 26.0f);
    EXPECT_NE(bar->grab().toImage(), unfocused);
}

} // namespace
