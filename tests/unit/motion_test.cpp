/*
 * Checks how a Motion is valued over time, how sceneAt applies a scene's motions to a still scene,
 * how loopSeconds finds the length of one whole repeat, and how motions are written to and read
 * back from scene text. The fromTo and about helpers build Motion values field by field, so each
 * case states only what it varies. The withMotion and turning helpers build JSON texts that differ
 * from a valid scene in one key, so each refusal case is traced to a single fault.
 */
#include "motion.h"
#include "scene.h"
#include "scenereader.h"
#include "scenewriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

using namespace ondula::scene;

namespace {

// Sets every field of the Motion. The defaults (Loop, Linear, phase 0) are the values a file may
// leave out, as the brief reading below expects.
Motion fromTo(Moved what, float from, float to, double period, Repeat repeat = Repeat::Loop,
              Easing easing = Easing::Linear, float phase = 0)
{
    Motion m;
    m.what = what;
    m.from = from;
    m.to = to;
    m.period = period;
    m.repeat = repeat;
    m.easing = easing;
    m.phase = phase;
    return m;
}

// A swing about the start value: from and to stay 0, aboutStart is set and the amplitude gives the
// reach. Easing and phase keep fromTo's defaults.
Motion about(Moved what, float amplitude, double period, Repeat repeat)
{
    Motion m = fromTo(what, 0, 0, period, repeat);
    m.aboutStart = true;
    m.amplitude = amplitude;
    return m;
}

// Each repeat and easing at the times that tell them apart: the period's
// start, its quarters and its end, and past it.
TEST(Motion, ValueAtTimeForEachRepeatAndEasing)
{
    // The ease-in-out share a quarter of the way in, (1 − cos(π/4)) / 2 ≈ 0.146. So 1 s into a 4 s
    // loop from 0 to 8 gives about 1.17, and half way gives (1 − cos(π/2)) / 2 × 8 = 4.
    const double quarterEased = (1 - std::cos(std::numbers::pi / 4)) / 2;
    // Worked cases for 0 to 8 over 4 s. A loop at 5 s is a quarter in, so 2. At −1 s it wraps to 3
    // s, so 6. Once holds 0 before its start and 8 after its end. BackAndForth peaks at 8 at 2 s.
    // Phase 0.25 starts a quarter in, so the value is 2 at 0 s and wraps to 0 at 3 s.
    const struct {
        Motion motion;
        double seconds;
        double expected;
    } cases[] = {
        {fromTo(Moved::Turn, 0, 8, 4), 0, 0},
        {fromTo(Moved::Turn, 0, 8, 4), 1, 2},
        {fromTo(Moved::Turn, 0, 8, 4), 3, 6},
        {fromTo(Moved::Turn, 0, 8, 4), 4, 0}, // a loop is back at its start
        {fromTo(Moved::Turn, 0, 8, 4), 5, 2},
        {fromTo(Moved::Turn, 0, 8, 4), -1, 6},
        {fromTo(Moved::Turn, 0, 8, 4, Repeat::Once), 3, 6},
        {fromTo(Moved::Turn, 0, 8, 4, Repeat::Once), 4, 8}, // and stays at its end
        {fromTo(Moved::Turn, 0, 8, 4, Repeat::Once), 400, 8},
        {fromTo(Moved::Turn, 0, 8, 4, Repeat::Once), -1, 0},
        {fromTo(Moved::Turn, 0, 8, 4, Repeat::BackAndForth), 1, 4},
        {fromTo(Moved::Turn, 0, 8, 4, Repeat::BackAndForth), 2, 8},
        {fromTo(Moved::Turn, 0, 8, 4, Repeat::BackAndForth), 3, 4},
        {fromTo(Moved::Turn, 0, 8, 4, Repeat::BackAndForth), 4, 0},
        {fromTo(Moved::Turn, 0, 8, 4, Repeat::Loop, Easing::EaseInOut), 1, 8 * quarterEased},
        {fromTo(Moved::Turn, 0, 8, 4, Repeat::Loop, Easing::EaseInOut), 2, 4},
        {fromTo(Moved::Turn, 0, 8, 4, Repeat::Loop, Easing::Linear, 0.25f), 0, 2},
        {fromTo(Moved::Turn, 0, 8, 4, Repeat::Loop, Easing::Linear, 0.25f), 3, 0},
        {fromTo(Moved::Turn, 8, 0, 4), 1, 6},
    };
    // The expected value is cast to float and compared exactly, so valueAt must land on the
    // nearest float, not merely near it.
    for (const auto& c : cases)
        EXPECT_EQ(valueAt(c.motion, 0, c.seconds), static_cast<float>(c.expected))
            << "at " << c.seconds << " s, repeat " << int(c.motion.repeat) << ", easing " << int(c.motion.easing);
}

// A swing about the start value is at that value at time 0, rising, and
// reaches the value plus and less the amplitude.
TEST(Motion, SwingAboutTheStartBeginsAtTheStart)
{
    const Motion swing = about(Moved::Dx, 10, 4, Repeat::BackAndForth);
    EXPECT_EQ(valueAt(swing, 100, 0), 100);
    EXPECT_EQ(valueAt(swing, 100, 1), 110);
    EXPECT_EQ(valueAt(swing, 100, 2), 100);
    EXPECT_EQ(valueAt(swing, 100, 3), 90);
    EXPECT_EQ(valueAt(swing, 100, 4), 100);
    // As a loop the swing runs linearly from 90 to 110 over 4 s, starting at its middle. So it is
    // at 105 at 1 s, and at 2 s it has wrapped from 110 to 90.
    const Motion loop = about(Moved::Dx, 10, 4, Repeat::Loop);
    EXPECT_EQ(valueAt(loop, 100, 0), 100);
    EXPECT_EQ(valueAt(loop, 100, 1), 105);
    EXPECT_EQ(valueAt(loop, 100, 2), 90); // over its top, back at its bottom
}

TEST(Motion, StillAtATimeMovesOnlyWhatMovesAndKeepsSlidersInRange)
{
    Scene scene;
    EXPECT_EQ(sceneAt(scene, 12.5), scene); // no motion: the still itself

    // At 0.5 s the turn is 2 × 0.5 / 4 = 0.25, and the ratio swing is a quarter into its 2 s
    // period, at 0.8 + 0.5 = 1.3. At 1.5 s it is at 0.8 − 0.5 = 0.3.
    scene.motion = {fromTo(Moved::Turn, 0, 2, 4), about(Moved::Ratio, 0.5f, 2, Repeat::BackAndForth)};
    scene.ratio = 0.8f;
    const Scene at = sceneAt(scene, 0.5);
    // The still that sceneAt returns carries no motions of its own.
    EXPECT_TRUE(at.motion.empty());
    EXPECT_EQ(at.first.turn, 0.25f);
    EXPECT_EQ(at.first.dx, scene.first.dx);
    EXPECT_EQ(at.fineness, scene.fineness);
    EXPECT_EQ(at.ratio, 1); // 1.3 is beyond the slider's end
    EXPECT_FLOAT_EQ(sceneAt(scene, 1.5).ratio, 0.3f);

    // Coarser spacing narrows the crossing position's range.
    Scene coarser;
    coarser.crossing = 13; // the end of the range at fineness 26, 640 wide
    coarser.motion = {fromTo(Moved::Fineness, 26, 6, 2, Repeat::Once)};
    EXPECT_EQ(sceneAt(coarser, 0).crossing, 13);
    // Half way through a 2 s once-only motion from 26 to 6, the fineness is 16. The crossing is
    // not moved itself, yet it is pulled from 13 to 9, the end of the narrower range.
    const Scene end = sceneAt(coarser, 1); // fineness 16, spacing 36
    EXPECT_EQ(end.fineness, 16);
    EXPECT_EQ(end.crossing, 9);
}

// Cases: periods 2 and 3 give 6, and 0.5 with 0.75 gives 1.5, so fractional periods work. A common
// multiple past the limit (6 against 5), or a single period past it (1e9), gives no loop.
TEST(Motion, LoopIsTheCommonMultipleOfThePeriodsBounded)
{
    const struct {
        std::vector<Motion> motions;
        double limit;
        std::optional<double> expected;
    } cases[] = {
        {{}, 3600, std::nullopt},
        {{fromTo(Moved::Turn, 0, 1, 4)}, 3600, 4},
        {{fromTo(Moved::Turn, 0, 1, 2), fromTo(Moved::Dx, 0, 1, 3, Repeat::BackAndForth)}, 3600, 6},
        {{fromTo(Moved::Turn, 0, 1, 0.5), fromTo(Moved::Dx, 0, 1, 0.75)}, 3600, 1.5},
        {{fromTo(Moved::Turn, 0, 1, 2), fromTo(Moved::Dx, 0, 1, 7, Repeat::Once)}, 3600, 7},
        {{fromTo(Moved::Turn, 0, 1, 2), fromTo(Moved::Dx, 0, 1, 3)}, 5, std::nullopt},
        {{fromTo(Moved::Turn, 0, 1, 1e9)}, 3600, std::nullopt},
        // Seven periods of prime milliseconds near a day: the product is far
        // past 64 bits, and is refused before it is formed.
        {{fromTo(Moved::Fineness, 6, 8, 86399.993), fromTo(Moved::Ratio, 0, 1, 86399.959),
          fromTo(Moved::Thickness, 0.1f, 0.2f, 86399.941), fromTo(Moved::Crossing, 0, 1, 86399.911),
          fromTo(Moved::Dx, 0, 1, 86399.899), fromTo(Moved::Dy, 0, 1, 86399.887), fromTo(Moved::Turn, 0, 1, 86399.863)},
         1e12, std::nullopt},
    };
    // The optional is compared exactly, so both "no loop" and the seconds must match.
    for (const auto& c : cases)
        EXPECT_EQ(loopSeconds(c.motions, c.limit), c.expected) << c.motions.size() << " motions";
}

TEST(MotionText, MotionsReadBackExactlyAndAStillSceneHasNone)
{
    // A still scene's text has no motion key at all.
    EXPECT_FALSE(writeScene(Scene{}).contains("motion"));
    Scene scene;
    // Awkward values (a period of 1/3 s, a float just under −2π, a 0.001 s period) test that
    // writing and reading lose no bits in either layout.
    scene.motion = {fromTo(Moved::Turn, 0.1f, -6.2831855f, 1.0 / 3, Repeat::BackAndForth, Easing::EaseInOut, 0.3f),
                    about(Moved::Crossing, 2.5f, 86400, Repeat::Once), fromTo(Moved::Ratio, -1, 1, 0.001)};
    for (SceneLayout layout : {SceneLayout::Indented, SceneLayout::OneLine}) {
        const SceneReading reading = readScene(writeScene(scene, layout), "t");
        ASSERT_TRUE(reading.scene) << reading.error.toStdString();
        EXPECT_EQ(*reading.scene, scene);
    }
    // What a file may leave out: the repeat, the easing and the phase.
    QJsonObject root = QJsonDocument::fromJson(writeScene(Scene{})).object();
    // Only value, from, to and period are given; the result must equal fromTo's defaults.
    root["motion"] = QJsonArray{QJsonObject{{"value", "dy"}, {"from", 0}, {"to", 5}, {"period", 2}}};
    const SceneReading brief = readScene(QJsonDocument(root).toJson(), "t");
    ASSERT_TRUE(brief.scene) << brief.error.toStdString();
    EXPECT_EQ(brief.scene->motion, std::vector<Motion>{fromTo(Moved::Dy, 0, 5, 2)});
}

// Takes a default scene's text and puts any JSON value under "motion", so that non-arrays and bad
// members can be tried.
QByteArray withMotion(const QJsonValue& motion)
{
    QJsonObject root = QJsonDocument::fromJson(writeScene(Scene{})).object();
    root["motion"] = motion;
    return QJsonDocument(root).toJson();
}

// A valid turn from 0 to 1 over 2 s, with one key set to `value`. If `value` is Undefined, that
// key is removed instead.
QJsonObject turning(const char* key, const QJsonValue& value)
{
    QJsonObject motion{{"value", "turn"}, {"from", 0}, {"to", 1}, {"period", 2}};
    if (value.isUndefined())
        motion.remove(key);
    else
        motion[key] = value;
    return motion;
}

// Motions come from files: each fault is refused by name, at once.
TEST(MotionText, RefusesMotionsPastTheirLimits)
{
    // Passed to turning, this removes a key rather than setting it.
    const QJsonValue none(QJsonValue::Undefined);
    QJsonArray thousand;
    // 1000 copies of one valid motion, far past the limit of one motion for each of the 7 values.
    for (int i = 0; i < 1000; ++i)
        thousand.append(turning("phase", 0));
    // A swing whose end lies past the largest float.
    QJsonObject far = QJsonDocument::fromJson(withMotion(QJsonArray{QJsonObject{{"value", "dx"}, {"amplitude", 3e38}, {"period", 2}}})).object();
    // A family moved by 3e38, so a dx swing of amplitude 3e38 from there reaches past the largest
    // float.
    far["family1"] = QJsonObject{{"figure", "rings"}, {"colour", "#FFFF0000"}, {"move", QJsonArray{3e38, 0}}, {"turn", 0}};
    const QByteArray farSwing = QJsonDocument(far).toJson();
    const struct {
        QByteArray text;
        const char* fault;
    } cases[] = {
        {withMotion(QJsonObject{}), "「motion」は動きの配列でなければなりません"},
        {withMotion(QJsonArray{1}), "「motion[0]」はオブジェクトでなければなりません"},
        {withMotion(thousand), "「motion」の動きが多すぎます (1000 個。一つの値に一つ、7 個まで)"},
        {withMotion(QJsonArray{turning("phase", 0), turning("period", 3)}), "「motion[1]」: 「turn」を動かす動きが二つあります"},
        {withMotion(QJsonArray{turning("value", "zoom")}), "「motion[0].value」の「zoom」は動かせる値ではありません"},
        {withMotion(QJsonArray{turning("speed", 1)}), "不明なキー「motion[0].speed」があります"},
        {withMotion(QJsonArray{turning("period", none)}), "「motion[0].period」がありません"},
        {withMotion(QJsonArray{turning("period", 0)}), "「motion[0].period」は 0.001 秒から 86400 秒までの数"},
        {withMotion(QJsonArray{turning("period", -2)}), "「motion[0].period」は 0.001 秒から"},
        {withMotion(QJsonArray{turning("period", 1e9)}), "「motion[0].period」は 0.001 秒から"},
        {withMotion(QJsonArray{turning("period", "2")}), "「motion[0].period」は 0.001 秒から"},
        {withMotion(QJsonArray{turning("to", none)}), "「motion[0].to」がありません"},
        {withMotion(QJsonArray{turning("amplitude", 1)}), "「motion[0]」には「from」と「to」か、「amplitude」のどちらか一方が要ります"},
        {withMotion(QJsonArray{turning("to", 1e300)}), "「motion[0].to」が大きすぎます"},
        {withMotion(QJsonArray{turning("phase", 1)}), "「motion[0].phase」は 0 以上 1 未満"},
        {withMotion(QJsonArray{turning("phase", -0.5)}), "「motion[0].phase」は 0 以上 1 未満"},
        {withMotion(QJsonArray{turning("repeat", "forever")}), "「motion[0].repeat」の「forever」を知りません"},
        {withMotion(QJsonArray{turning("easing", 1)}), "「motion[0].easing」は文字列でなければなりません"},
        {withMotion(QJsonArray{QJsonObject{{"value", "ratio"}, {"from", 0}, {"to", 1.5}, {"period", 2}}}),
         "「motion[0].to」が範囲外です: 1.5 (-1 から 1 まで)"},
        {farSwing, "「motion[0].amplitude」の動きが大きすぎます"},
    };
    // Each text must give no scene, and an error that contains the fault. The period cases give
    // only the message's start, so one check covers zero, negative, huge and string periods.
    for (const auto& c : cases) {
        const SceneReading reading = readScene(c.text, "動き.ondula");
        EXPECT_FALSE(reading.scene) << c.fault;
        EXPECT_TRUE(reading.error.contains(QString::fromUtf8(c.fault)))
            << c.fault << "\n got: " << reading.error.toStdString();
    }
}

} // namespace
