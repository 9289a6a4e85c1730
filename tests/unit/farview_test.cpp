// The far view: the members blur away, the moiré stays, the mean colour is
// kept, and what is drawn over it comes after the filter.
#include "drawnpattern.h"
#include "farview.h"
#include "patternexamples.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

using namespace ondula::render;

namespace {

std::array<double, 4> meanChannels(const QImage& image)
{
    std::array<double, 4> sum{};
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            sum[0] += qRed(row[x]);
            sum[1] += qGreen(row[x]);
            sum[2] += qBlue(row[x]);
            sum[3] += qAlpha(row[x]);
        }
    }
    for (double& s : sum)
        s /= double(image.width()) * image.height();
    return sum;
}

// The spread of the green channel away from the edges: how much of any
// stripe is left.
int spread(const QImage& image, int margin)
{
    int lo = 255, hi = 0;
    for (int y = margin; y < image.height() - margin; ++y)
        for (int x = margin; x < image.width() - margin; ++x) {
            const int g = qGreen(image.pixel(x, y));
            lo = std::min(lo, g);
            hi = std::max(hi, g);
        }
    return hi - lo;
}

PatternSettings lines(float turn, float ratio)
{
    PatternSettings s = finestLines(320, 240);
    s.spacing = 16;
    s.ratio = ratio;
    s.first.turn = turn;
    s.first.dx = 0;
    s.wholeArea = true;
    return s;
}

QImage farView(const PatternSettings& s, double width)
{
    QImage image = drawn(s);
    applyFarView(image, testPool(), width);
    return image;
}

} // namespace

TEST(FarView, KeepsTheMeanColour)
{
    PatternSettings translucent = startSettings();
    translucent.width = 300;
    translucent.height = 200;
    translucent.background = 0x40FFFF00;
    translucent.first.color = 0xA0FF0000;
    PatternSettings flat = lines(0.3f, 0.4f);
    flat.height = 1;
    struct Row {
        const char* name;
        PatternSettings pattern;
        double width;
        // A picture the filter leaves flat has one level per channel, which
        // cannot hold a fractional mean closer than half a level.
        double levels = 0.05;
    };
    const Row rows[] = {
        {"start rings", startSettings(), farViewWidth(startSettings())},
        {"turned lines", lines(0.3f, 0.4f), farViewWidth(lines(0.3f, 0.4f))},
        {"translucent colours and background", translucent, 37.5},
        {"a box wider than the picture", lines(0.3f, 0.4f), 1e9, 0.5},
        {"one row", flat, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage before = drawn(row.pattern);
        const QImage after = farView(row.pattern, row.width);
        const auto m0 = meanChannels(before), m1 = meanChannels(after);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(m1[k], m0[k], row.levels) << "channel " << k;
        EXPECT_NE(before, after);
    }
}

// One family alone in any direction leaves under 1 % of its stripes; two
// whose spacings differ a little keep their wide moiré.
TEST(FarView, BlursTheMembersAwayAndKeepsTheMoire)
{
    for (const float turn : {0.0f, 0.4f, 0.785f, 1.2f}) {
        SCOPED_TRACE(turn);
        PatternSettings alone = lines(turn, 0.4f);
        alone.layer = Layer::First;
        alone.background = kWhite;
        const QImage picture = drawn(alone);
        const int margin = static_cast<int>(2 * farViewWidth(alone));
        ASSERT_GT(spread(picture, margin), 200);
        EXPECT_LE(spread(farView(alone, farViewWidth(alone)), margin), 3);
    }
    // Spacings 16 and 16 · 2^0.05: a moiré about 29 spacings wide.
    const PatternSettings both = lines(0, 0.1f);
    EXPECT_GT(spread(farView(both, farViewWidth(both)), 0), 60);
}

TEST(FarView, WidthIsTheCoarserShownFamilysSpacing)
{
    PatternSettings s = lines(0, 1.0f); // the first family 2^0.5 times wider
    EXPECT_NEAR(farViewWidth(s), 16 * std::sqrt(2.0), 1e-3);
    s.layer = Layer::Second;
    EXPECT_NEAR(farViewWidth(s), 16, 1e-3);
    s.spacing = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(farViewWidth(s), 1);

    // A width that is no width leaves the picture alone.
    const QImage picture = drawn(lines(0.3f, 0.4f));
    for (const double width : {std::numeric_limits<double>::quiet_NaN(), 0.5, -3.0}) {
        QImage same = picture;
        applyFarView(same, testPool(), width);
        EXPECT_EQ(same, picture) << width;
    }
}

namespace {

// Paints its rows black, once each, and notes whether its preparation came
// first.
class BlackRows : public RowOverlay {
public:
    explicit BlackRows(QImage& image) : image_(image), rows_(image.height()) {}
    int preparations() const override { return 1; }
    void prepare(int) override { prepared_ = true; }
    void drawRows(int from, int to) override
    {
        inOrder_ = inOrder_ && prepared_;
        for (int y = from; y < to; ++y) {
            ++rows_[y];
            std::fill_n(reinterpret_cast<QRgb*>(image_.scanLine(y)), image_.width(), 0xFF000000u);
        }
    }
    bool inOrder() const { return inOrder_; }
    bool eachRowOnce() const
    {
        return std::all_of(rows_.begin(), rows_.end(), [](const std::atomic<int>& n) { return n == 1; });
    }

private:
    QImage& image_;
    std::vector<std::atomic<int>> rows_;
    std::atomic<bool> prepared_ = false;
    std::atomic<bool> inOrder_ = true;
};

} // namespace

TEST(FarView, DrawsTheOverlayOverTheFilteredRows)
{
    QImage image = drawn(lines(0.3f, 0.4f));
    BlackRows overlay(image);
    applyFarView(image, testPool(), 20, 0, &overlay);
    EXPECT_TRUE(overlay.inOrder());
    EXPECT_TRUE(overlay.eachRowOnce());
    EXPECT_EQ(image.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(image.pixel(319, 239), 0xFF000000u);
}
