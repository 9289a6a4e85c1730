#pragma once

#include "penpaths.h"

#include <vector>

namespace ondula::output {

// The order a pen follows its paths in, so that it travels little while up.

// How far the pen goes, logical pixels: down along the paths, and up from
// the plotter's home at the drawing area's top left corner to the first
// path's start, then from each path's end to the next one's start.
struct PenLengths {
    double down = 0;
    double up = 0;
};
PenLengths penLengths(const std::vector<PenLayer>& layers);

// Puts each layer's paths in an order and direction that keep the pen-up
// travel short: from home, always the nearest end of a path not yet drawn,
// then a pass that reverses runs of up to kReversedRun paths wherever that
// shortens the travel, repeated at most kImprovementPasses times. The same
// paths give the same order every time; the travel is never longer than
// that of the order given.
void orderForLittleTravel(std::vector<PenPath>& paths);

// The pattern's layers as the paper's pen draws them (penLayersOf), each in
// the order of little travel; false with the reason where penLayersOf refuses.
bool plotterLayersOf(const render::PatternSettings& pattern, const Paper& paper, std::vector<PenLayer>& layers,
                     QString& error);

// The lengths as a file's note says them: "ペンを下ろして描く長さ 1234.5 mm、
// ペンを上げて動く長さ 56.7 mm", at the paper's print size.
QString lengthsNote(const PenLengths& lengths, const Paper& paper);

inline constexpr int kReversedRun = 24;
inline constexpr int kImprovementPasses = 4;

} // namespace ondula::output
