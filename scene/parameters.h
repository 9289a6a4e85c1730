#pragma once

#include "figurekinds.h"
#include "pattern.h"

#include <QString>

#include <array>

namespace ondula::scene {

// The picture's parameters, one row each: everything the window, the scene
// files and the command line say about a slider or a figure kind is read
// from here.

// How a slider's value reads to the user (its tool tip, a screen reader).
enum class ValueShown {
    WholeNumber,   // as the pattern rounds it
    SpacingFactor, // the first family's spacing over the second's, "1.19 倍"
    SpacingPixels, // the second family's spacing at this fineness
    Fraction,      // of each family's spacing
};

struct Slider {
    const char* key;       // in scene files, and the name --vary takes
    const char* option;    // ondula-render's option, without "--"
    const char* label;     // the window's label, UTF-8
    const char* valueName; // -h's name for its value
    float min;             // the designed range and step (floats nearest the decimals)
    float max;
    float step;
    float start;
    // The range is not the designed one but follows the drawing area's
    // width and the fineness (rangeIn in scene.h); the designed one
    // lasts until the window first fits it.
    bool derivedRange;
    ValueShown shown;
    const char* purpose; // what moving it does, in the window's tool tip, UTF-8
};

inline constexpr Slider kFineness{"fineness", "fineness", "細かさ", "N", 6, 46, 2, 26, false,
                                     ValueShown::SpacingPixels, "曲線2の間隔。右へ動かすほど細かくなります"};
inline constexpr Slider kRatio{"ratio", "ratio", "間隔の比", "R", -1, 1, 0.1f, 0, false, ValueShown::SpacingFactor,
                                  "曲線1の間隔の、曲線2の間隔に対する比"};
inline constexpr Slider kThickness{"thickness", "thickness", "線の太さ", "T", 0.1f, 0.9f, 0.05f, 0.5f, false,
                                      ValueShown::Fraction, "線の太さ。それぞれの曲線の間隔に対する割合です"};
inline constexpr Slider kCrossing{"crossing", "crossing", "交差位置", "C", -16, 16, 1, 0, true, ValueShown::WholeNumber,
                                     "交わるところでどちらの曲線が上になるかをずらします"};

// The slider's value as the user reads it: "3", "1.19 倍", "間隔 26 ピクセル",
// "間隔の 0.50".
QString valueWording(const Slider& slider, float value);

// A figure kind's words are its row in the renderer's table of kinds
// (figurekinds.h): the scene word, the option word, the list's text. The
// window's lists hold the rows in that order, so a kind's list row is its
// place in the table.
using FigureKind = render::FigureKindRow;
inline constexpr const auto& kFigureKinds = render::kFigureRows;

const FigureKind& kindOf(render::Figure figure);
// The kind's row in the window's figure lists.
int listRowOf(render::Figure figure);
// The kind at a list's row; the first kind for a row that is none (-1).
render::Figure figureAtRow(int row);

} // namespace ondula::scene
