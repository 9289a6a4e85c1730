#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ondula::output {

// PNG's image data is one zlib stream: two header bytes, deflate blocks, and
// the Adler-32 of the uncompressed data. Here it is made of runs deflated
// each on its own (so on any core, in any order) and joined in order: every
// run but the last ends on a byte boundary with its history cut, so the next
// run's blocks can follow it; the last run ends the deflate stream.

// The header of a stream with a 32 KiB window made by a fast compressor.
QByteArray zlibHeader();

// The Adler-32 of `data` continued from `adler` (1 for none yet).
std::uint32_t adler32Of(std::uint32_t adler, std::span<const std::uint8_t> data);
// The Adler-32 of two pieces joined, from each piece's own and the second's
// length.
std::uint32_t adler32Joined(std::uint32_t first, std::uint32_t second, std::uint64_t secondLength);

// Deflates one run after another with ISA-L's fastest level that still
// looks back for matches; keeps its working memory from run to run.
class RunDeflater {
public:
    RunDeflater();

    // Appends `data` deflated to `out`: ending on a byte boundary, or, when
    // `last`, with the stream's final block. False when it failed.
    bool deflateRun(std::span<const std::uint8_t> data, bool last, QByteArray& out);

private:
    std::vector<std::uint8_t> levelBuffer_;
};

} // namespace ondula::output
