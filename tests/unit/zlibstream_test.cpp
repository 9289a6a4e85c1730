#include "zlibstream.h"

#include <QByteArray>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <vector>

using namespace ondula::output;

namespace {

std::span<const std::uint8_t> bytesOf(const QByteArray& data)
{
    return {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())};
}

} // namespace

// Runs deflated each on its own and joined must make one zlib stream that
// zlib itself (behind qUncompress) inflates to the whole, checksum and all:
// pieces that cannot be compressed (stored blocks), that compress well,
// longer than Adler-32's modulus, and of a single byte.
TEST(ZlibStream, JoinedRunsInflateToTheWhole)
{
    std::mt19937 random(7);
    QByteArray noise(200000, Qt::Uninitialized);
    for (char& byte : noise)
        byte = static_cast<char>(random());
    const std::vector<QByteArray> pieces{noise, QByteArray("moire ").repeated(50000), QByteArray(1, 'x'),
                                         QByteArray(70000, '\0')};

    QByteArray whole;
    QByteArray stream = zlibHeader();
    std::uint32_t adler = adler32Of(1, {});
    RunDeflater deflater;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_TRUE(deflater.deflateRun(bytesOf(pieces[i]), i + 1 == pieces.size(), stream));
        adler = adler32Joined(adler, adler32Of(1, bytesOf(pieces[i])), static_cast<std::uint64_t>(pieces[i].size()));
        whole += pieces[i];
    }
    EXPECT_EQ(adler, adler32Of(1, bytesOf(whole)));
    QByteArray trailer(4, Qt::Uninitialized);
    qToBigEndian(adler, trailer.data());
    stream += trailer;

    // qUncompress wants the inflated size in front, big-endian.
    QByteArray framed(4, Qt::Uninitialized);
    qToBigEndian(static_cast<quint32>(whole.size()), framed.data());
    EXPECT_EQ(qUncompress(framed + stream), whole);
    EXPECT_LT(stream.size(), noise.size() + 20000); // the rest compressed
}
