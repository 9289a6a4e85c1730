#pragma once

#include "bandpool.h"
#include "family.h"

#include <QImage>

// The picture of a pair of families as it should be: at 16 x 16 points of
// each device pixel, each family's member there from the exact band
// definition (φ from Family::index, the member n nearest φ within the
// kind's numbering, inside it where |φ − n| <= t / 2, or for the spiral's
// stroked turns where the distance |φ − n| / |∇φ| is within t·s / 2), and
// each member's coverage the share of the points in it. A family's members
// never overlap, so its coverage is their sum; the two families are
// composited as a canvas composites coverages, independently, the first
// family on top over the share of the pairs of members under the pixel
// that the crossing rule puts it on top of; at double precision, rounded
// once.
// Format_ARGB32_Premultiplied, `width` x `height` device pixels at `scale`.
QImage fieldReference(ondula::render::BandPool& pool, const ondula::render::FamilyPair& pair, int width,
                      int height, double scale);
