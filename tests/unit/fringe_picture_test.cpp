// The fringes the theory predicts, found again in the rendered picture: the
// picture is low-passed until the families' own members are gone and only
// the moiré is left, then its period (lines over lines) or its brightest
// places (rings over rings) are measured and held against the prediction.
#include "drawnpattern.h"
#include "fringekinds.h"
#include "fringes.h"
#include "numbers.h"
#include "pattern.h"
#include "patternexamples.h"
#include "scene.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

using namespace ondula::render;

namespace {

constexpr double kPi = std::numbers::pi;

struct Vec {
    double x;
    double y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double length(Vec a) { return std::hypot(a.x, a.y); }
Vec heading(double radians) { return {std::cos(radians), std::sin(radians)}; }

// ---------------------------------------------------------------------------
// The prediction: the program's own fringe analysis, which the overlay and
// ondula-render --analyse show.

struct LineFringes {
    double spacing; // logical pixels, across the fringes
    double angle;   // the fringes' direction, degrees clockwise from the x axis, 0 to 180
};

LineFringes predictedLineFringes(const PatternSettings& s)
{
    const FringeAnalysis analysis = analyseFringes(s);
    EXPECT_EQ(analysis.kind, FringeKind::Lines);
    return {analysis.spacing, analysis.angle};
}

// Rings over rings: the index difference phi1 - phi2 at a point of the
// drawing area.
double predictedRingOrder(const PatternSettings& s, Vec p) { return FringeField(s).at(p.x, p.y); }

// Each family's member spacing, exactly as the pattern strokes them.
double secondSpacing(const PatternSettings& s) { return s.spacing; }
double firstSpacing(const PatternSettings& s)
{
    return static_cast<float>(spacingFactorOf(s.ratio) * s.spacing);
}

// ---------------------------------------------------------------------------
// The measurement.

// The picture's luminance (sRGB weights on the stored values), blurred by a
// centred box about `width` pixels wide three times over in each direction:
// near a Gaussian, with zeros at the box's own frequency and its multiples,
// so a family's members of that spacing vanish while the moiré, several
// spacings long, stays.
class LowPassed {
public:
    LowPassed(const QImage& image, double width)
        : w_(image.width()), h_(image.height()), v_(static_cast<std::size_t>(w_) * h_)
    {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const QRgb c = image.pixel(x, y);
                v_[index(x, y)] = static_cast<float>(0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c));
            }
        const int half = static_cast<int>(std::lround(width / 2));
        for (int pass = 0; pass < 3; ++pass) {
            for (int y = 0; y < h_; ++y)
                boxBlur(index(0, y), 1, w_, half);
            for (int x = 0; x < w_; ++x)
                boxBlur(index(x, 0), w_, h_, half);
        }
    }

    // Bilinear between pixel centres.
    double at(Vec p) const
    {
        const double fx = std::clamp(p.x - 0.5, 0.0, w_ - 1.0);
        const double fy = std::clamp(p.y - 0.5, 0.0, h_ - 1.0);
        const int x0 = std::min(static_cast<int>(fx), w_ - 2);
        const int y0 = std::min(static_cast<int>(fy), h_ - 2);
        const double ax = fx - x0;
        const double ay = fy - y0;
        const auto v = [&](int x, int y) { return static_cast<double>(v_[index(x, y)]); };
        return (1 - ay) * ((1 - ax) * v(x0, y0) + ax * v(x0 + 1, y0)) +
               ay * ((1 - ax) * v(x0, y0 + 1) + ax * v(x0 + 1, y0 + 1));
    }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * w_ + x; }

    // One pass of a box 2 * half + 1 wide along a row or column, its ends
    // held at the edge's value.
    void boxBlur(std::size_t start, int stride, int n, int half)
    {
        std::vector<double> line(static_cast<std::size_t>(n) + 2 * half);
        for (int i = 0; i < static_cast<int>(line.size()); ++i)
            line[i] = v_[start + static_cast<std::size_t>(std::clamp(i - half, 0, n - 1)) * stride];
        double sum = 0;
        for (int i = 0; i < 2 * half + 1; ++i)
            sum += line[i];
        for (int i = 0; i < n; ++i) {
            v_[start + static_cast<std::size_t>(i) * stride] = static_cast<float>(sum / (2 * half + 1));
            if (i + 1 < n)
                sum += line[i + 2 * half + 1] - line[i];
        }
    }

    int w_;
    int h_;
    std::vector<float> v_;
};

// The filtered picture across the fringes: along `normal` through a disk
// about `centre`, one value per pixel, each the mean along the chord
// perpendicular to it, which runs along the fringes where the prediction
// has their direction right and washes them out where it has not.
std::vector<double> profileAcross(const LowPassed& picture, Vec centre, Vec normal, double radius)
{
    const Vec along = {-normal.y, normal.x};
    const int n = static_cast<int>(2 * radius);
    std::vector<double> profile(n);
    for (int i = 0; i < n; ++i) {
        const double t = i + 0.5 - radius;
        const double chord = std::sqrt(radius * radius - t * t);
        double sum = 0;
        int count = 0;
        for (double u = -chord; u <= chord; u += 1, ++count)
            sum += picture.at(centre + t * normal + u * along);
        profile[i] = sum / std::max(count, 1);
    }
    return profile;
}

// The period of the profile's strongest component between the two periods:
// the peak of its Hann-windowed Fourier transform, found on a grid of a
// quarter of the transform's resolution and then refined on a grid 64 times
// finer around the best.
double dominantPeriod(const std::vector<double>& profile, double shortest, double longest)
{
    const int n = static_cast<int>(profile.size());
    double mean = 0;
    for (double v : profile)
        mean += v / n;
    std::vector<double> windowed(n);
    for (int i = 0; i < n; ++i)
        windowed[i] = (profile[i] - mean) * (0.5 - 0.5 * std::cos(2 * kPi * (i + 0.5) / n));
    const auto power = [&](double frequency) {
        std::complex<double> sum = 0;
        for (int i = 0; i < n; ++i)
            sum += windowed[i] * std::polar(1.0, -2 * kPi * frequency * i);
        return std::norm(sum);
    };
    const auto peakOn = [&](double from, double to, double step) {
        double best = from;
        double bestPower = -1;
        for (double f = from; f <= to; f += step)
            if (const double p = power(f); p > bestPower) {
                best = f;
                bestPower = p;
            }
        return best;
    };
    const double step = 0.25 / n;
    const double coarse = peakOn(1 / longest, 1 / shortest, step);
    return 1 / peakOn(coarse - step, coarse + step, step / 64);
}

// ---------------------------------------------------------------------------

struct LinesCase {
    float fineness;
    float ratio;
    float turn;
    float dx;
    float dy;
};

std::string describe(const LinesCase& c)
{
    return "fineness " + std::to_string(c.fineness) + ", ratio " + std::to_string(c.ratio) + ", turn " +
           std::to_string(c.turn);
}

PatternSettings linesOverLines(const LinesCase& c, float side)
{
    PatternSettings s = startSettings();
    s.first = {Figure::Lines, kRed, c.dx, c.dy, c.turn};
    s.second.figure = Figure::Lines;
    s.spacing = static_cast<float>(ondula::scene::spacingAt(c.fineness));
    s.ratio = c.ratio;
    s.width = side;
    s.height = side;
    return s;
}

TEST(FringePicture, LinesOverLinesRepeatAtThePredictedSpacing)
{
    // Each setting's fringes lie between 2 and 8 of the larger spacing
    // apart, so that the low-pass keeps them, and at least 5 of them fit
    // across the measured disk; coarse spacings get the larger picture.
    // Both ends of each slider's range, with offsets, which move the
    // fringes but must not change their period.
    const struct {
        LinesCase settings;
        float side;
    } cases[] = {
        {{26, 1, 0, 100, 0}, 800},          // upright fringes, first family wider
        {{46, -1, 0, -40, 30}, 400},        // the finest spacing, first family narrower
        {{36, 0, 0.5f, 100, 0}, 500},       // equal spacings, turned the most
        {{6, -1, 0.1f, 0, 0}, 1200},        // the coarsest spacing
        {{16, 0.5f, 0.3f, 250, -120}, 900}, // slanted fringes
        {{40, -0.5f, 0.4f, 30, 60}, 500},   // slanted the other way
        {{30, 0.2f, 0.25f, -80, 0}, 600},   // nearly equal spacings, slightly turned
        {{20, 0.8f, 0.15f, 0, 200}, 1000},  // wide ratio, slightly turned
    };
    for (const auto& [settings, side] : cases) {
        SCOPED_TRACE(describe(settings));
        const PatternSettings s = linesOverLines(settings, side);
        const double larger = std::max(firstSpacing(s), secondSpacing(s));
        const LineFringes predicted = predictedLineFringes(s);
        const double radius = 0.45 * side;
        ASSERT_GE(predicted.spacing, 2 * larger) << "fringes too fine for the low-pass";
        ASSERT_LE(predicted.spacing, 8 * larger);
        ASSERT_GE(2 * radius / predicted.spacing, 5) << "too few fringes in the picture";

        const LowPassed picture(drawn(s), larger);
        const Vec normal = heading((predicted.angle + 90) * kPi / 180);
        const std::vector<double> profile = profileAcross(picture, {side / 2.0, side / 2.0}, normal, radius);
        const double measured = dominantPeriod(profile, 1.5 * larger, radius);
        EXPECT_NEAR(measured, predicted.spacing, 0.03 * predicted.spacing) << "angle " << predicted.angle;
    }
}

// Positions along a profile, in pixels from its start.
using Places = std::vector<double>;

// The profile's maxima (or minima, for a sign of -1): samples that are the
// extreme of everything within `reach` on either side, the whole window
// inside the profile.
Places extremaOf(const std::vector<double>& profile, double step, double reach, int sign)
{
    const int window = static_cast<int>(std::ceil(reach / step));
    Places found;
    for (int i = window; i + window < static_cast<int>(profile.size()); ++i) {
        bool extreme = sign * profile[i] > sign * profile[i - 1];
        for (int j = i - window; extreme && j <= i + window; ++j)
            extreme = sign * profile[i] >= sign * profile[j];
        if (extreme)
            found.push_back(i * step);
    }
    return found;
}

// Where `order` sampled along a profile passes a whole number plus `offset`.
Places crossingsOf(const std::vector<double>& order, double step, double offset)
{
    Places found;
    for (std::size_t i = 1; i < order.size(); ++i) {
        const double a = order[i - 1] - offset;
        const double b = order[i] - offset;
        for (double k = std::floor(std::min(a, b)) + 1; k <= std::max(a, b); ++k)
            found.push_back((static_cast<double>(i - 1) + (k - a) / (b - a)) * step);
    }
    return found;
}

double distanceTo(const Places& places, double x)
{
    double nearest = INFINITY;
    for (double p : places)
        nearest = std::min(nearest, std::abs(p - x));
    return nearest;
}

struct RingsCase {
    float fineness;
    float ratio;
    float dx;
    float dy;
    float turn;
    float width;
    float height;
};

TEST(FringePicture, RingsOverRingsBrightestWhereTheMembersCoincide)
{
    // Two ring families with offset centres, seen along the line through
    // both centres. Beyond either centre the indices run the same way and
    // the fringes are 1 / |1/p1 - 1/p2| apart along the line, several
    // spacings: the low-pass keeps them. Between the centres the indices
    // run opposite ways, the fringes crowd to half a spacing and the
    // low-pass takes them away with the members, so that stretch, and a
    // margin about each centre, is left out.
    //
    // Where the indices differ by a whole number, members of both families
    // lie on each other and cover the least: the white background shows
    // most, so every whole k is a luminance maximum; half-way, at k + 1/2,
    // the members interleave and cover the most: the minima.
    const RingsCase cases[] = {
        {36, 0.6f, 150, 0, 0.3f, 900, 700},   // first family wider, turned
        {40, -1, -100, 60, 0, 800, 600},      // first family narrower
        {16, 1, 120, -90, 0.5f, 1100, 1000},  // coarse spacing, the widest ratio
    };
    for (const RingsCase& c : cases) {
        SCOPED_TRACE("fineness " + std::to_string(c.fineness) + ", ratio " + std::to_string(c.ratio));
        PatternSettings s = startSettings();
        s.first = {Figure::Rings, kRed, c.dx, c.dy, c.turn};
        s.spacing = static_cast<float>(ondula::scene::spacingAt(c.fineness));
        s.ratio = c.ratio;
        s.width = c.width;
        s.height = c.height;
        const double larger = std::max(firstSpacing(s), secondSpacing(s));

        // The centres where the pattern strokes them: the second at the
        // area's centre, the first moved by its offset in its turned frame.
        const Vec centre2 = {c.width / 2.0, c.height / 2.0};
        const double sn = std::sin(c.turn);
        const double cs = std::cos(c.turn);
        const Vec centre1 = centre2 + Vec{c.dx * cs - c.dy * sn, c.dx * sn + c.dy * cs};
        const double between = length(centre1 - centre2);
        const Vec axis = (1 / between) * (centre1 - centre2);

        // The line through the centres, from edge to edge less the blur's
        // reach at the edges.
        const double margin = 1.5 * larger;
        const auto inside = [&](double t) {
            const Vec p = centre2 + t * axis;
            return p.x >= margin && p.x <= c.width - margin && p.y >= margin && p.y <= c.height - margin;
        };
        constexpr double kStep = 0.5;
        double start = 0;
        while (inside(start - kStep))
            start -= kStep;
        const LowPassed picture(drawn(s), larger);
        std::vector<double> luminance;
        std::vector<double> order;
        for (double t = start; inside(t); t += kStep) {
            luminance.push_back(picture.at(centre2 + t * axis));
            order.push_back(predictedRingOrder(s, centre2 + t * axis));
        }
        const double near2 = -start - 2 * larger; // profile places, the second centre at -start
        const double near1 = -start + between + 2 * larger;
        const double end = (static_cast<double>(luminance.size()) - 1) * kStep;
        const auto kept = [&](double x, double clearance) {
            return (x >= clearance && x <= near2 - clearance) || (x >= near1 + clearance && x <= end - clearance);
        };

        const struct {
            const char* what;
            int sign;
            double offset;
        } extremes[] = {{"maximum", 1, 0}, {"minimum", -1, 0.5}};
        for (const auto& e : extremes) {
            SCOPED_TRACE(e.what);
            const Places measured = extremaOf(luminance, kStep, larger, e.sign);
            const Places predicted = crossingsOf(order, kStep, e.offset);
            int checked = 0;
            for (double x : predicted)
                if (kept(x, larger)) {
                    ++checked;
                    EXPECT_LE(distanceTo(measured, x), larger) << "predicted at " << x + start << " along the line";
                }
            for (double x : measured)
                if (kept(x, 0)) {
                    EXPECT_LE(distanceTo(predicted, x), larger) << "measured at " << x + start << " along the line";
                }
            EXPECT_GE(checked, 3) << "too few fringes on the line to tell";
        }
    }
}

} // namespace
