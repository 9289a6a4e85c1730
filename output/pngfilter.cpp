#include "pngfilter.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace ondula::output {

namespace {

enum Filter : std::uint8_t { None, Sub, Up, Average, Paeth };

// The filters' predictions in 16-bit lanes, without branches, so that the
// loops below become vector code that handles many bytes at a time.
template <Filter F>
std::int16_t predict(std::int16_t a, std::int16_t b, std::int16_t c)
{
    if constexpr (F == Sub)
        return a;
    else if constexpr (F == Up)
        return b;
    else if constexpr (F == Average)
        return static_cast<std::int16_t>((a + b) >> 1);
    else if constexpr (F == Paeth) {
        // The neighbour closest to a + b - c, ties to a, then b.
        const auto pa = static_cast<std::int16_t>(std::abs(b - c));
        const auto pb = static_cast<std::int16_t>(std::abs(a - c));
        const auto pc = static_cast<std::int16_t>(std::abs(a + b - c - c));
        const std::int16_t bOrC = pb <= pc ? b : c;
        return pa <= pb && pa <= pc ? a : bOrC;
    } else
        return 0;
}

template <Filter F>
std::uint8_t filtered(std::uint8_t x, std::int16_t a, std::int16_t b, std::int16_t c)
{
    return static_cast<std::uint8_t>(x - predict<F>(a, b, c));
}

// Calls `use(i, filtered byte)` for the whole row: the first pixel has no
// left neighbours (they count as 0), so the loop over the rest has no
// branch at all.
template <Filter F, typename Use>
void forEachFiltered(const std::uint8_t* x, const std::uint8_t* b, std::size_t begin, std::size_t end,
                     std::size_t bpp, Use use)
{
    std::size_t i = begin;
    for (; i < std::min(end, bpp); ++i)
        use(i, filtered<F>(x[i], 0, b[i], 0));
    for (; i < end; ++i)
        use(i, filtered<F>(x[i], x[i - bpp], b[i], b[i - bpp]));
}

// The filter's output bytes read as signed values, summed by their size:
// the heuristic's measure of how well a row compresses. Summed in blocks
// small enough for 32-bit lanes, which vectorize better than 64-bit ones.
template <Filter F>
unsigned long long cost(const std::uint8_t* x, const std::uint8_t* b, std::size_t n, std::size_t bpp)
{
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    unsigned long long total = 0;
    for (std::size_t start = 0; start < n; start += kBlock) {
        std::uint32_t sum = 0;
        forEachFiltered<F>(x, b, start, std::min(n, start + kBlock), bpp, [&](std::size_t, std::uint8_t value) {
            sum += std::min(value, static_cast<std::uint8_t>(-value)); // |value as int8|
        });
        total += sum;
    }
    return total;
}

template <Filter F>
void write(const std::uint8_t* x, const std::uint8_t* b, std::size_t n, std::size_t bpp, std::uint8_t* out)
{
    forEachFiltered<F>(x, b, 0, n, bpp, [out](std::size_t i, std::uint8_t value) { out[i] = value; });
}

using Cost = unsigned long long (*)(const std::uint8_t*, const std::uint8_t*, std::size_t, std::size_t);
using Write = void (*)(const std::uint8_t*, const std::uint8_t*, std::size_t, std::size_t, std::uint8_t*);
constexpr std::array<Cost, 5> kCosts{cost<None>, cost<Sub>, cost<Up>, cost<Average>, cost<Paeth>};
constexpr std::array<Write, 5> kWriters{write<None>, write<Sub>, write<Up>, write<Average>, write<Paeth>};

} // namespace

void filterRow(std::span<const std::uint8_t> row, std::span<const std::uint8_t> above, int bytesPerPixel,
               std::uint8_t* out)
{
    const auto bpp = static_cast<std::size_t>(bytesPerPixel);
    std::size_t best = None;
    unsigned long long bestCost = kCosts[None](row.data(), above.data(), row.size(), bpp);
    for (const std::size_t filter : {Sub, Up, Average, Paeth}) {
        const unsigned long long rowCost = kCosts[filter](row.data(), above.data(), row.size(), bpp);
        if (rowCost < bestCost) {
            bestCost = rowCost;
            best = filter;
        }
    }
    out[0] = static_cast<std::uint8_t>(best);
    kWriters[best](row.data(), above.data(), row.size(), bpp, out + 1);
}

} // namespace ondula::output
