#include "farview.h"

#include "clones.h"
#include "family.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>
#include <vector>

namespace ondula::render {

namespace {

// One box of the filter along a line of n samples: 2r + 1 whole samples
// and the two beyond them weighed by alpha, width 2r + 1 + 2·alpha.
struct Box {
    int r;
    float alpha;
    float norm; // 1 / width

    // Past one side a mirrored line would need its mirror mirrored again.
    static Box along(double width, int n)
    {
        const double w = std::clamp(width, 1.0, 2.0 * n - 1);
        const int r = static_cast<int>((w - 1) / 2);
        return {r, static_cast<float>((w - 1) / 2 - r), static_cast<float>(1 / w)};
    }
    int pad() const { return r + 1; }
};

// A line of n samples of `lanes` floats each (the four channels of one
// pixel, or of a strip of pixels side by side), with room for `pad`
// mirrored samples at both ends: samples -pad .. n + pad - 1.
class Line {
public:
    Line(int n, int lanes, int pad) : n_(n), lanes_(lanes), pad_(pad), data_(std::size_t(n + 2 * pad) * lanes) {}

    float* at(int i) { return data_.data() + std::ptrdiff_t(i + pad_) * lanes_; }
    const float* at(int i) const { return data_.data() + std::ptrdiff_t(i + pad_) * lanes_; }
    int lanes() const { return lanes_; }

    // Sample -1 - j is sample j, sample n + j is n - 1 - j: the line's edge
    // lies between two copies of the same pixel, which keeps the filter
    // symmetric and so keeps the mean.
    void mirror()
    {
        for (int j = 0; j < pad_; ++j) {
            std::copy_n(at(j), lanes_, at(-1 - j));
            std::copy_n(at(n_ - 1 - j), lanes_, at(n_ + j));
        }
    }

private:
    int n_;
    int lanes_;
    int pad_;
    std::vector<float> data_;
};

// out = in through one box, by a running sum; `in` mirrored.
ENGINE_CLONES void boxPass(const Line& in, Line& out, int n, Box box, std::vector<float>& sum)
{
    const int lanes = in.lanes();
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (int k = -box.r; k <= box.r; ++k) {
        const float* s = in.at(k);
        for (int l = 0; l < lanes; ++l)
            sum[l] += s[l];
    }
    float* __restrict running = sum.data();
    for (int i = 0; i < n; ++i) {
        const float* __restrict below = in.at(i - box.r - 1);
        const float* __restrict beyond = in.at(i + box.r + 1);
        const float* __restrict leaving = in.at(i - box.r);
        float* __restrict o = out.at(i);
        for (int l = 0; l < lanes; ++l) {
            o[l] = (running[l] + box.alpha * (below[l] + beyond[l])) * box.norm;
            running[l] += beyond[l] - leaving[l];
        }
    }
}

// The three boxes along a line loaded into `a`; the result ends in `b`.
void threeBoxes(Line& a, Line& b, int n, Box box, std::vector<float>& sum)
{
    a.mirror();
    boxPass(a, b, n, box, sum);
    b.mirror();
    boxPass(b, a, n, box, sum);
    a.mirror();
    boxPass(a, b, n, box, sum);
}

// A low-resolution picture: m rows of n samples, four channels each, as
// floats in the order of a pixel's bytes.
struct Low {
    int n;
    int m;
    std::vector<float> v;
    float* row(int j) { return v.data() + std::ptrdiff_t(j) * n * 4; }
};

// Samples side by side that go through the boxes together.
constexpr int kStrip = 16;

// Three boxes down every column of `low`, a strip of columns at a time.
void blurColumns(Low& low, Box box, BandPool& pool, int threads)
{
    pool.run((low.n + kStrip - 1) / kStrip, threads, [&](int strip) {
        const int i0 = strip * kStrip, count = std::min(kStrip, low.n - i0);
        Line a(low.m, 4 * count, box.pad()), b(low.m, 4 * count, box.pad());
        std::vector<float> sum(4 * count);
        for (int j = 0; j < low.m; ++j)
            std::copy_n(low.row(j) + 4 * i0, 4 * count, a.at(j));
        threeBoxes(a, b, low.m, box, sum);
        for (int j = 0; j < low.m; ++j)
            std::copy_n(b.at(j), 4 * count, low.row(j) + 4 * i0);
    });
}

// Three boxes along every row of `low`, a strip of rows at a time, each
// strip turned crosswise in its lines so that its rows go through together.
void blurRows(Low& low, Box box, BandPool& pool, int threads)
{
    pool.run((low.m + kStrip - 1) / kStrip, threads, [&](int strip) {
        const int j0 = strip * kStrip, count = std::min(kStrip, low.m - j0);
        Line a(low.n, 4 * count, box.pad()), b(low.n, 4 * count, box.pad());
        std::vector<float> sum(4 * count);
        for (int r = 0; r < count; ++r)
            for (int i = 0; i < low.n; ++i)
                std::copy_n(low.row(j0 + r) + 4 * i, 4, a.at(i) + 4 * r);
        threeBoxes(a, b, low.n, box, sum);
        for (int r = 0; r < count; ++r)
            for (int i = 0; i < low.n; ++i)
                std::copy_n(b.at(i) + 4 * r, 4, low.row(j0 + r) + 4 * i);
    });
}

// Where each of `count` pixels lies between two samples of a side of
// `samples` taken every k pixels, each at the centre of its block; held to
// the first and the last sample beyond their centres.
struct Between {
    std::vector<int> first;
    std::vector<float> t; // the second sample's weight

    Between(int count, int k, int samples) : first(count), t(count)
    {
        for (int x = 0; x < count; ++x) {
            const double u = (x + 0.5) / k - 0.5;
            const int i = std::clamp(static_cast<int>(std::floor(u)), 0, std::max(0, samples - 2));
            first[x] = i;
            t[x] = samples > 1 ? static_cast<float>(std::clamp(u - i, 0.0, 1.0)) : 0.0f;
        }
    }
    int second(int x, int samples) const { return std::min(first[x] + 1, samples - 1); }
    // How much each sample weighs in the whole side.
    std::vector<double> weights(int samples) const
    {
        std::vector<double> w(samples);
        for (std::size_t x = 0; x < first.size(); ++x) {
            w[first[x]] += 1 - t[x];
            w[second(int(x), samples)] += t[x];
        }
        return w;
    }
};

constexpr int kAlphaByte = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;

// The innermost loops, each over plain arrays that nothing else writes, so
// that they become vector code.

ENGINE_CLONES void addBytes(std::uint32_t* __restrict sum, const uchar* __restrict bytes, int count)
{
    for (int b = 0; b < count; ++b)
        sum[b] += bytes[b];
}

ENGINE_CLONES void interpolate(const float* __restrict p, const float* __restrict q, float t, uchar* __restrict bytes, int count)
{
    for (int b = 0; b < count; ++b)
        bytes[b] = static_cast<uchar>(static_cast<int>(std::min(255.0f, p[b] + t * (q[b] - p[b])) + 0.5f));
}

} // namespace

double farViewWidth(const PatternSettings& pattern)
{
    const FamilyPair pair = familiesOf(pattern);
    double width = 1;
    if (pair.drawsFirst && std::isfinite(pair.first.spacing))
        width = std::max(width, pair.first.spacing);
    if (pair.drawsSecond && std::isfinite(pair.second.spacing))
        width = std::max(width, pair.second.spacing);
    return width;
}

void applyFarView(QImage& frame, BandPool& pool, double width, int threads, RowOverlay* overlay)
{
    if (frame.isNull())
        return;
    if (frame.format() != QImage::Format_ARGB32_Premultiplied)
        frame.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int W = frame.width(), H = frame.height();
    const int preparations = overlay ? overlay->preparations() : 0;
    // Detached before any thread writes.
    frame.bits();
    if (!(width >= 1)) {
        pool.run(preparations + 1, threads, [&](int job) {
            if (job < preparations)
                overlay->prepare(job);
            else if (overlay)
                overlay->drawRows(0, H);
        });
        return;
    }
    // Beyond the picture's longer side every width flattens it alike.
    width = std::min(width, 4.0 * std::max(W, H));
    const int k = std::max(1, static_cast<int>(width / 3));
    Low low{(W + k - 1) / k, (H + k - 1) / k, {}};
    low.v.resize(std::size_t(low.n) * low.m * 4);

    // 1. Each k × k block's mean, a band of block rows a job; the
    // overlay's preparations meanwhile.
    constexpr int kBlockRowsPerJob = 8;
    const int blockBands = (low.m + kBlockRowsPerJob - 1) / kBlockRowsPerJob;
    std::vector<std::array<double, 4>> sums(blockBands);
    pool.run(preparations + blockBands, threads, [&](int job) {
        if (job < preparations)
            return overlay->prepare(job);
        const int band = job - preparations;
        std::vector<std::uint32_t> column(std::size_t(W) * 4);
        std::array<double, 4> total{};
        for (int j = band * kBlockRowsPerJob; j < std::min(low.m, (band + 1) * kBlockRowsPerJob); ++j) {
            const int y0 = j * k, y1 = std::min(H, y0 + k);
            std::uint32_t* __restrict sum = column.data();
            std::copy_n(frame.constScanLine(y0), 4 * W, sum);
            for (int y = y0 + 1; y < y1; ++y)
                addBytes(sum, frame.constScanLine(y), 4 * W);
            float* out = low.row(j);
            for (int i = 0; i < low.n; ++i) {
                const int x0 = i * k, x1 = std::min(W, x0 + k);
                std::array<std::uint64_t, 4> block{};
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 4; ++c)
                        block[c] += sum[4 * x + c];
                for (int c = 0; c < 4; ++c) {
                    out[4 * i + c] = static_cast<float>(double(block[c]) / (double(x1 - x0) * (y1 - y0)));
                    total[c] += double(block[c]);
                }
            }
        }
        sums[band] = total;
    });

    // 2. The blocks blurred so that, with the blocks' own averaging and the
    // interpolation back, the variance is that of three boxes `width` wide.
    // A grid this small takes longer to share out than to blur.
    const int blurThreads = low.v.size() < (std::size_t(1) << 18) ? 1 : threads;
    const double b = k > 1 ? std::sqrt(std::max(0.0, width * width - double(k) * k)) / k : width;
    blurColumns(low, Box::along(b, low.m), pool, blurThreads);
    blurRows(low, Box::along(b, low.n), pool, blurThreads);

    // 3. What the edges shift of the mean, given back evenly; then no
    // colour below 0 or above its alpha, which the interpolation keeps.
    const Between across(W, k, low.n), down(H, k, low.m);
    const std::vector<double> wx = across.weights(low.n), wy = down.weights(low.m);
    for (int c = 0; c < 4; ++c) {
        double in = 0, out = 0;
        for (const std::array<double, 4>& total : sums)
            in += total[c];
        for (int j = 0; j < low.m; ++j) {
            double row = 0;
            for (int i = 0; i < low.n; ++i)
                row += wx[i] * low.row(j)[4 * i + c];
            out += wy[j] * row;
        }
        const float shift = static_cast<float>((in - out) / (double(W) * H));
        for (int j = 0; j < low.m; ++j)
            for (int i = 0; i < low.n; ++i)
                low.row(j)[4 * i + c] += shift;
    }
    for (float* sample = low.v.data(); sample != low.v.data() + low.v.size(); sample += 4) {
        sample[kAlphaByte] = std::clamp(sample[kAlphaByte], 0.0f, 255.0f);
        for (int c = 0; c < 4; ++c)
            sample[c] = std::clamp(sample[c], 0.0f, sample[kAlphaByte]);
    }

    // 4. Each picture row between two block rows, each of them interpolated
    // across to the picture's width as a band first needs it.
    constexpr int kRowsPerJob = 64;
    const int bands = (H + kRowsPerJob - 1) / kRowsPerJob;
    pool.run(bands, threads, [&](int band) {
        const int y0 = band * kRowsPerJob, y1 = std::min(H, y0 + kRowsPerJob);
        std::array<std::vector<float>, 2> wide{std::vector<float>(std::size_t(W) * 4),
                                               std::vector<float>(std::size_t(W) * 4)};
        std::array<int, 2> widened{-1, -1};
        const auto widen = [&](int j) -> const float* {
            std::vector<float>& row = wide[j % 2];
            if (widened[j % 2] == j)
                return row.data();
            const float* in = low.row(j);
            float* __restrict out = row.data();
            for (int x = 0; x < W; ++x) {
                const float* p = in + 4 * across.first[x];
                const float* q = in + 4 * across.second(x, low.n);
                const float t = across.t[x];
                for (int c = 0; c < 4; ++c)
                    out[4 * x + c] = p[c] + t * (q[c] - p[c]);
            }
            widened[j % 2] = j;
            return row.data();
        };
        for (int y = y0; y < y1; ++y)
            interpolate(widen(down.first[y]), widen(down.second(y, low.m)), down.t[y], frame.scanLine(y), 4 * W);
        if (overlay)
            overlay->drawRows(y0, y1);
    });
}

} // namespace ondula::render
