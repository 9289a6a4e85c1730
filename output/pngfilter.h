#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ondula::output {

// PNG's row filters: each byte stored as its difference from a prediction
// made from the byte to its left (a), above (b) and above-left (c).
// filterRow writes the filter's type byte and the filtered row into `out`
// (row.size() + 1 bytes), choosing for each row the filter whose output
// looks smallest (the least sum of absolute differences, as libpng does).
// `above` is the unfiltered row before (zeros for the first row); `bytesPerPixel`
// says how far left the left neighbour lies.
void filterRow(std::span<const std::uint8_t> row, std::span<const std::uint8_t> above, int bytesPerPixel,
               std::uint8_t* out);

} // namespace ondula::output
