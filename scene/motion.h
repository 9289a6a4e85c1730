#pragma once

#include "parameters.h"

#include <iterator>
#include <optional>
#include <vector>

namespace ondula::scene {

struct Scene;

// What a motion may move: a slider's value, or the first family's offset
// and turn.
enum class Moved { Fineness, Ratio, Thickness, Crossing, Dx, Dy, Turn };

struct MovedRow {
    Moved what;
    const char* key;      // in scene files and --motion's words
    const char* label;    // what the user reads, UTF-8
    const Slider* slider; // null for the first family's offset and turn
};

inline constexpr MovedRow kMovedRows[] = {
    {Moved::Fineness, "fineness", "細かさ", &kFineness},
    {Moved::Ratio, "ratio", "間隔の比", &kRatio},
    {Moved::Thickness, "thickness", "線の太さ", &kThickness},
    {Moved::Crossing, "crossing", "交差位置", &kCrossing},
    {Moved::Dx, "dx", "曲線1の横の位置", nullptr},
    {Moved::Dy, "dy", "曲線1の縦の位置", nullptr},
    {Moved::Turn, "turn", "曲線1の回転", nullptr},
};

const MovedRow& movedRow(Moved what);
std::optional<Moved> movedNamed(const QString& key);
float& valueOf(Scene& scene, Moved what);

// How a motion goes on after its period.
enum class Repeat {
    Once,        // stays at its end
    Loop,        // starts again from its start
    BackAndForth // out in the first half of the period, back in the second
};

enum class Easing {
    Linear,
    EaseInOut // slow at both ends, a half cosine
};

struct Word {
    const char* key; // in scene files
    const char* label;
};
inline constexpr Word kRepeatWords[] = {{"once", "一度"}, {"loop", "繰り返し"}, {"backAndForth", "往復"}};
inline constexpr Word kEasingWords[] = {{"linear", "一定の速さ"}, {"easeInOut", "ゆっくり始まり、ゆっくり終わる"}};

// One value moving over time. It goes from `from` to `to`; where
// `aboutStart` is set, it swings instead from the scene's own value less
// `amplitude` to that value plus `amplitude`, placed so that at time 0 it is
// the scene's own value, on its way up.
struct Motion {
    Moved what = Moved::Turn;
    bool aboutStart = false;
    float from = 0;
    float to = 0;
    float amplitude = 0;
    double period = 1; // seconds
    Repeat repeat = Repeat::Loop;
    Easing easing = Easing::Linear;
    float phase = 0; // a share of the period, from 0 up to 1, added to the time
    bool operator==(const Motion&) const = default;
};

// Limits for motions read from outside: a period within a day, counted in
// whole milliseconds where loops are joined, and one motion per value.
inline constexpr double kMinPeriod = 0.001;
inline constexpr double kMaxPeriod = 86400;
inline constexpr size_t kMaxMotions = std::size(kMovedRows);

// The value `motion` gives at `seconds` after the start, for a scene whose
// own value is `start`, at double precision and rounded to float once.
// Not held to a slider's range.
float valueAt(const Motion& motion, float start, double seconds);

// The still picture at `seconds`: every moved value at that time, sliders
// held to the ranges they have there (as a slider holds its value), and no
// motion of its own.
Scene sceneAt(const Scene& scene, double seconds);

// The length of the clip after which every motion is where it started,
// so that it plays again without a join: the least common multiple of the
// periods in whole milliseconds, or for motions that run once the longest
// of theirs. Empty where it would be longer than `limit` seconds, or where
// there is no motion.
std::optional<double> loopSeconds(const std::vector<Motion>& motions, double limit);

} // namespace ondula::scene
