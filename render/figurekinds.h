#pragma once

#include "pattern.h"

#include <array>

namespace ondula::render {

// One row per figure kind: every word the program says of a kind, and what
// its family is, stated once. The window's lists show the rows in this
// order; scenes and the command line name a kind by its words.
struct FigureKindRow {
    Figure figure;
    const char* sceneWord;   // in scene files
    const char* optionWord;  // on ondula-render's command line
    const char* listText;    // the window's lists, UTF-8
    const char* description; // what its members are, for tool tips, help and manuals
    // Whether its members reach only as far as the first drawing put them
    // (rings up to 1.4 widths, lines 1.4 heights long) unless the scene asks
    // for the whole drawing area.
    bool specifiedReach;
};

inline constexpr std::array kFigureRows{
    FigureKindRow{Figure::Rings, "rings", "rings", "同心円", "中心を同じくする円", true},
    FigureKindRow{Figure::Lines, "lines", "lines", "平行線", "平行な直線", true},
    FigureKindRow{Figure::Radial, "radial", "radial", "放射線", "中心から放射状に広がる扇形", false},
    FigureKindRow{Figure::Spiral, "spiral", "spiral", "渦巻き", "一定の間隔で巻く一本の渦巻き", false},
    FigureKindRow{Figure::ZonePlate, "zoneplate", "zoneplate", "ゾーンプレート",
                  "外ほど間隔が狭くなる同心の輪", false},
    FigureKindRow{Figure::Squares, "squares", "squares", "正方形", "中心を同じくする正方形", false},
    FigureKindRow{Figure::Hexagons, "hexagons", "hexagons", "六角形", "中心を同じくする正六角形", false},
    FigureKindRow{Figure::Waves, "waves", "waves", "波線", "平行な波形の線", false},
};

// The row of `figure`.
const FigureKindRow& rowOf(Figure figure);

} // namespace ondula::render
