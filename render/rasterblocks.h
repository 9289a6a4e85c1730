#pragma once

#include "rasterband.h"
#include "rasterlanes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// A stroke's pixels in a band as blocks of neighbouring pixels, gathered
// row by row and then blended.
namespace raster {

// Pixels [first, last] of a row, none when first > last.
struct Pixels {
    int first;
    int last;
};

// Spans at least this wide are looked at for a wholly covered run inside.
constexpr int kSplitWidth = 3 * kLanes;

// How a block's coverage is found: wholly covered, or by one of the ways
// the stroke's shape tells apart (its `form`).
constexpr std::uint8_t kCovered = 0;
constexpr std::uint8_t kEdges = 1;
constexpr std::uint8_t kEdgesAndEnds = 2;

// kLanes neighbouring pixels of a row, from x on, that a stroke changes in
// the lanes first <= i < end; the other lanes keep their pixels. `rowY` is
// the height of the row's centres above the shape's origin, as its coverage
// wants it.
struct Block {
    int x;
    int y;
    float rowY;
    std::int8_t first;
    std::int8_t end;
    std::uint8_t form;
};

// The lanes of two blocks side by side: x + 0.5 - origin at each lane's
// pixel, and the rows' `rowY`.
struct PairLanes {
    float x[kPair];
    float rowY[kPair];

    PairLanes(const Block& a, const Block& b, float origin)
    {
        // The part that depends on the lane alone is the same vector for
        // every pair.
        const auto ax = static_cast<float>(a.x);
        const auto bx = static_cast<float>(b.x);
        for (int i = 0; i < kLanes; ++i) {
            const float lane = static_cast<float>(i) + 0.5f - origin;
            x[i] = ax + lane;
            x[kLanes + i] = bx + lane;
            rowY[i] = a.rowY;
            rowY[kLanes + i] = b.rowY;
        }
    }
};

// The blocks of one stroke over a band, in room made once for the band: a
// row's spans are disjoint and at most six (two arcs, each split around a
// wholly covered run), so a row takes at most width / kLanes + 6 blocks;
// one more is room for a block written and not kept.
class BlockList {
public:
    BlockList(int width, int rows)
        : blocks_(std::make_unique_for_overwrite<Block[]>(
              static_cast<std::size_t>(rows) * static_cast<std::size_t>(width / kLanes + 6) + 1))
    {
    }

    void clear() { count_ = 0; }
    void add(const Block& block) { blocks_[count_++] = block; }
    // Adds the block when `keep`, without a branch.
    void addIf(bool keep, const Block& block)
    {
        blocks_[count_] = block;
        count_ += keep ? 1 : 0;
    }
    std::size_t size() const { return count_; }
    const Block& operator[](std::size_t i) const { return blocks_[i]; }

private:
    std::unique_ptr<Block[]> blocks_;
    std::size_t count_ = 0;
};

// Whether the processor has vectors of two blocks. Every instruction set's
// build shares this source, and joining two blocks' pixels pays only with
// 512-bit vectors: with 256-bit ones the join goes lane by lane and costs
// more than it saves.
inline const bool kJoinPairs = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
}();

// What one stroke changes in the rows of a band. Wholly covered runs of an
// opaque paint are stored at once; every other pixel goes into blocks that
// are blended once the stroke's rows are done, their coverages worked out
// two at a time: most rows cross a fine ring in two arcs narrower than a
// block, which alone would leave half of a wide vector idle.
class StrokeBand {
public:
    StrokeBand(const RasterTarget& target, const RasterPaint& paint, BlockList& blocks)
        : target_(target), paint_(paint), blocks_(blocks)
    {
        blocks_.clear();
    }

    int width() const { return target_.width; }

    // Pixels [x0, x1] of row y, inclusive, in blocks lying within a row at
    // least kLanes wide: the last one is shifted back to end with the row.
    void span(int y, float rowY, int x0, int x1, std::uint8_t form)
    {
        const int end = std::min(x1 + 1, target_.width);
        for (int start = std::max(x0, 0); start < end; start += kLanes) {
            const int at = std::min(start, target_.width - kLanes);
            blocks_.add({at, y, rowY, static_cast<std::int8_t>(start - at),
                               static_cast<std::int8_t>(std::min(end - at, kLanes)), form});
        }
    }

    // Pixels [from, to) of row y, at most kLanes and within the row: one
    // block, or none when the span is empty.
    void shortSpan(int y, float rowY, int from, int to, std::uint8_t form)
    {
        const int at = std::min(from, target_.width - kLanes);
        blocks_.addIf(from < to, {at, y, rowY, static_cast<std::int8_t>(from - at),
                                  static_cast<std::int8_t>(to - at), form});
    }

    // Pixels [x0, x1] of row y wholly covered.
    void covered(int y, int x0, int x1)
    {
        if (paint_.alpha256 < 256) {
            span(y, 0, x0, x1, kCovered);
            return;
        }
        std::uint32_t* row = target_.pixels + y * target_.stride;
        x0 = std::max(x0, 0);
        std::fill(row + x0, row + std::max(x0, std::min(x1 + 1, target_.width)),
                  paint_.redBlue | paint_.alphaGreen << 8);
    }

    // Pixels [x0, x1] of row y of which `inside()` are wholly covered: those
    // are told apart when they are enough to save blocks.
    template <class Inside>
    void spanAround(int y, float rowY, int x0, int x1, const Inside& inside, std::uint8_t form)
    {
        if (x1 - x0 >= kSplitWidth) {
            Pixels solid = inside();
            solid.first = std::max(solid.first, x0);
            solid.last = std::min(solid.last, x1);
            if (solid.last - solid.first >= 2 * kLanes) {
                span(y, rowY, x0, solid.first - 1, form);
                covered(y, solid.first, solid.last);
                span(y, rowY, solid.last + 1, x1, form);
                return;
            }
        }
        span(y, rowY, x0, x1, form);
    }

    // Blends the blocks gathered; `coverage` fills the coverages of two
    // blocks, kLanes each (an odd one out is paired with itself). Where
    // vectors hold two blocks, two blocks apart from each other are blended
    // in one too; blocks sharing pixels go one after the other, as the
    // second must see what the first wrote.
    template <class Coverage>
    void blendBlocks(const Coverage& coverage) const
    {
        const std::size_t count = blocks_.size();
        for (std::size_t i = 0; i < count; i += 2) {
            const Block& a = blocks_[i];
            const Block& b = blocks_[std::min(i + 1, count - 1)];
            float cov[kPair];
            coverage(a, b, cov);
            if (kJoinPairs && i + 1 < count && (a.y != b.y || std::abs(a.x - b.x) >= kLanes)) {
                blendPair(a, b, cov);
            } else {
                blendBlock(a, cov);
                if (i + 1 < count)
                    blendBlock(b, cov + kLanes);
            }
        }
    }

private:
    std::uint32_t* pixelsOf(const Block& block) const
    {
        return target_.pixels + block.y * target_.stride + block.x;
    }

    // The block's coverages as its lanes take them: all 1 when it is wholly
    // covered, 0 outside its lanes.
    static void laneCoverage(const Block& block, const float* cov, Floats& c)
    {
        c = Floats{} + 1.0f;
        if (block.form != kCovered)
            std::memcpy(&c, cov, sizeof c);
        keepLanes(c, {block.first, block.end});
    }

    void blendBlock(const Block& block, const float* cov) const
    {
        Floats c;
        laneCoverage(block, cov, c);
        Vectors<kLanes>::Words v;
        std::memcpy(&v, pixelsOf(block), sizeof v);
        blendOver<kLanes>(v, c, paint_);
        std::memcpy(pixelsOf(block), &v, sizeof v);
    }

    void blendPair(const Block& a, const Block& b, const float* cov) const
    {
        using Words = Vectors<kLanes>::Words;
        Floats ca;
        Floats cb;
        laneCoverage(a, cov, ca);
        laneCoverage(b, cov + kLanes, cb);
        Words va;
        Words vb;
        std::memcpy(&va, pixelsOf(a), sizeof va);
        std::memcpy(&vb, pixelsOf(b), sizeof vb);
        // Joined and split in registers: through memory, halves stored
        // would be loaded back whole, which processors do not forward.
        const Vectors<kPair>::Floats c = __builtin_shufflevector(
            ca, cb, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        Vectors<kPair>::Words v = __builtin_shufflevector(
            va, vb, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        blendOver<kPair>(v, c, paint_);
        va = __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7);
        vb = __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15);
        std::memcpy(pixelsOf(a), &va, sizeof va);
        std::memcpy(pixelsOf(b), &vb, sizeof vb);
    }

    const RasterTarget& target_;
    const RasterPaint& paint_;
    BlockList& blocks_;
};

} // namespace raster
