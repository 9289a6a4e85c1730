#include "pngfilter.h"

#include <array>
#include <cstdlib>

namespace {

enum Filter : std::uint8_t { None, Sub, Up, Average, Paeth };

std::uint8_t paethPredictor(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

template <Filter F>
int predict(int a, int b, int c)
{
    if constexpr (F == Sub)
        return a;
    else if constexpr (F == Up)
        return b;
    else if constexpr (F == Average)
        return (a + b) / 2;
    else if constexpr (F == Paeth)
        return paethPredictor(a, b, c);
    else
        return 0;
}

// Runs the row through filter F and returns the sum of the output bytes
// read as signed values, the heuristic's measure of how well it compresses;
// writes the output too when `out` is given. The first pixel has no left
// neighbours (they count as 0); the loop over the rest has no branch but
// the one on `Write`, so the compiler makes vector code of it.
template <Filter F, bool Write>
unsigned long apply(const std::uint8_t* x, const std::uint8_t* b, std::size_t n, std::size_t bpp, std::uint8_t* out)
{
    unsigned long cost = 0;
    const auto put = [&](std::size_t i, int a, int c) {
        const auto value = static_cast<std::uint8_t>(x[i] - predict<F>(a, b[i], c));
        if constexpr (Write)
            out[i] = value;
        else
            cost += static_cast<unsigned long>(std::abs(static_cast<std::int8_t>(value)));
    };
    for (std::size_t i = 0; i < bpp && i < n; ++i)
        put(i, 0, 0);
    for (std::size_t i = bpp; i < n; ++i)
        put(i, x[i - bpp], b[i - bpp]);
    return cost;
}

using Apply = unsigned long (*)(const std::uint8_t*, const std::uint8_t*, std::size_t, std::size_t, std::uint8_t*);
constexpr std::array<Apply, 5> kCosts{apply<None, false>, apply<Sub, false>, apply<Up, false>, apply<Average, false>,
                                      apply<Paeth, false>};
constexpr std::array<Apply, 5> kWriters{apply<None, true>, apply<Sub, true>, apply<Up, true>, apply<Average, true>,
                                        apply<Paeth, true>};

} // namespace

void filterRow(std::span<const std::uint8_t> row, std::span<const std::uint8_t> above, int bytesPerPixel,
               std::uint8_t* out)
{
    const auto bpp = static_cast<std::size_t>(bytesPerPixel);
    std::size_t best = None;
    unsigned long bestCost = kCosts[None](row.data(), above.data(), row.size(), bpp, nullptr);
    for (const std::size_t filter : {Sub, Up, Average, Paeth}) {
        const unsigned long cost = kCosts[filter](row.data(), above.data(), row.size(), bpp, nullptr);
        if (cost < bestCost) {
            bestCost = cost;
            best = filter;
        }
    }
    out[0] = static_cast<std::uint8_t>(best);
    kWriters[best](row.data(), above.data(), row.size(), bpp, out + 1);
}
