#pragma once

#include "pattern.h"

class QImage;

// Draws rows `top` .. `top` + band.height() − 1 of the picture of `pattern`
// at `scale` device pixels per logical pixel into `band`.
void drawBand(const PatternSettings& pattern, double scale, QImage& band, int top);
