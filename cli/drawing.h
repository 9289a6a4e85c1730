#pragma once

#include "pattern.h"

class BandPool;
class QImage;

// Draws rows `top` .. `top` + band.height() − 1 of the picture of `pattern`
// at `scale` device pixels per logical pixel into `band`, as the program
// draws its screen and its exports. Throws when drawing fails.
void drawBand(BandPool& pool, const PatternSettings& pattern, double scale, QImage& band, int top);
