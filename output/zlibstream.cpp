#include "zlibstream.h"

#include <isa-l/igzip_lib.h>

#include <limits>

namespace ondula::output {

namespace {

// Chosen by measurement on the finest rings at 7680 x 4320 (the export
// benchmark), filtered adaptively: level 1 took about a third of zlib's
// fastest level's time for a file about as small as Qt's writer's; level 0
// saved little time for a tenth more bytes.
constexpr int kLevel = 1;

constexpr std::uint32_t kAdlerModulus = 65521;

} // namespace

QByteArray zlibHeader()
{
    // Deflate with a 32 KiB window (0x78), "fastest" in the level field, and
    // the check bits that make the pair a multiple of 31.
    return QByteArray("\x78\x01", 2);
}

std::uint32_t adler32Of(std::uint32_t adler, std::span<const std::uint8_t> data)
{
    return isal_adler32(adler, data.data(), data.size());
}

std::uint32_t adler32Joined(std::uint32_t first, std::uint32_t second, std::uint64_t secondLength)
{
    // Adler-32 keeps a = 1 + the sum of the bytes and b = the sum of every
    // prefix's a, both modulo 65521. Joined, the second piece's a starts from
    // the first's instead of 1, and each of its prefixes adds that
    // difference (first's a - 1) to b once.
    const std::uint64_t m = kAdlerModulus;
    const std::uint64_t a1 = first & 0xffff, b1 = first >> 16;
    const std::uint64_t a2 = second & 0xffff, b2 = second >> 16;
    const std::uint64_t a = (a1 + a2 + m - 1) % m;
    const std::uint64_t b = (b1 + b2 + (secondLength % m) * ((a1 + m - 1) % m)) % m;
    return static_cast<std::uint32_t>(a | b << 16);
}

RunDeflater::RunDeflater() : levelBuffer_(ISAL_DEF_LVL1_DEFAULT) {}

bool RunDeflater::deflateRun(std::span<const std::uint8_t> data, bool last, QByteArray& out)
{
    // Incompressible data comes out as stored blocks: the data itself, five
    // bytes of framing per 64 KiB, and room for a block header.
    const std::size_t room = data.size() + (data.size() / 65535 + 1) * 5 + ISAL_DEF_MAX_HDR_SIZE;
    if (data.size() > std::numeric_limits<std::uint32_t>::max() || room > std::numeric_limits<std::uint32_t>::max())
        return false;
    const qsizetype start = out.size();
    out.resize(start + static_cast<qsizetype>(room));

    isal_zstream stream;
    isal_deflate_stateless_init(&stream);
    stream.level = kLevel;
    stream.level_buf = levelBuffer_.data();
    stream.level_buf_size = static_cast<std::uint32_t>(levelBuffer_.size());
    // A full flush both byte-aligns the end and keeps the run from looking
    // back into data that is not there when the runs are joined.
    stream.flush = last ? NO_FLUSH : FULL_FLUSH;
    stream.end_of_stream = last ? 1 : 0;
    stream.next_in = const_cast<std::uint8_t*>(data.data()); // only read
    stream.avail_in = static_cast<std::uint32_t>(data.size());
    stream.next_out = reinterpret_cast<std::uint8_t*>(out.data() + start);
    stream.avail_out = static_cast<std::uint32_t>(room);
    const bool ok = isal_deflate_stateless(&stream) == COMP_OK && stream.avail_in == 0;
    out.resize(start + (ok ? static_cast<qsizetype>(stream.total_out) : 0));
    return ok;
}

} // namespace ondula::output
