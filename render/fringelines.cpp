#include "fringelines.h"

#include "fringes.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ondula::render {

namespace {

constexpr TAlphaColor kUnder = 0xFFFFFFFF;
constexpr TAlphaColor kDash = 0xFF000000;
// Dashes and gaps this many line widths long.
constexpr float kDashLength = 4;

// The plot's fixed point: pixels and dashes in 2^-32 parts, exact to add
// whatever the step a band starts at.
constexpr int kFixedBits = 32;
constexpr double kFixedOne = static_cast<double>(std::int64_t{1} << kFixedBits);
std::int64_t fixed(double value) { return static_cast<std::int64_t>(value * kFixedOne); }
// No chord the tracer gives reaches this far from the band, where the
// fixed point would overflow.
constexpr double kFarthest = 1 << 26;

TPointF between(TPointF a, TPointF b, double t)
{
    return {static_cast<float>(a.X + t * (b.X - a.X)), static_cast<float>(a.Y + t * (b.Y - a.Y))};
}

// The dashes along one curve, continuing from one segment into the next, so
// that a curve of many short segments is dashed as one line.
void dash(Canvas& canvas, const Polyline& line, double period)
{
    double phase = 0; // where along the current dash-and-gap period a segment starts
    for (std::size_t n = 1; n < line.size(); ++n) {
        const TPointF a = line[n - 1], b = line[n];
        const double length = std::hypot(b.X - a.X, b.Y - a.Y);
        double at = 0;
        while (at < length) {
            const double inPeriod = std::fmod(phase + at, period);
            const double next = std::min(length, at + (inPeriod < period / 2 ? period / 2 - inPeriod
                                                                              : period - inPeriod));
            if (inPeriod < period / 2)
                canvas.DrawLine(between(a, b, at / length), between(a, b, next / length), 1);
            at = next;
        }
        phase = std::fmod(phase + length, period);
    }
}

} // namespace

BandPixels pixelsOf(QImage& band)
{
    return {reinterpret_cast<std::uint32_t*>(band.bits()), static_cast<std::size_t>(band.bytesPerLine()) / 4,
            band.width(), band.height()};
}

FringePlot::FringePlot(const std::vector<Polyline>& lines, float width, double scale, int top, int columns,
                       int rows)
    : FringePlot(1, width, scale, top, columns, rows)
{
    add(0, lines);
}

FringePlot::FringePlot(int parts, float width, double scale, int top, int columns, int rows)
    : scale_(scale), top_(top), columns_(columns), rows_(rows), parts_(static_cast<std::size_t>(std::max(parts, 0)))
{
    const double device = width * scale; // the line's width in pixels
    if (device > 0 && std::isfinite(device) && columns > 0 && rows > 0)
        thick_ = static_cast<int>(std::lround(std::clamp(device, 1.0, 64.0)));
}

void FringePlot::add(int part, const std::vector<Polyline>& lines)
{
    if (thick_ == 0)
        return;
    std::vector<Chord>& chords = parts_[static_cast<std::size_t>(part)];
    std::size_t vertices = 0;
    for (const Polyline& line : lines)
        vertices += line.size();
    chords.reserve(vertices);
    for (const Polyline& line : lines) {
        // How far along the curve each chord starts, in pixels: dashes and
        // gaps take turns along the whole curve.
        double phase = 0;
        for (std::size_t n = 0; n + 1 < line.size(); ++n) {
            const double ax = line[n].X * scale_, ay = line[n].Y * scale_ - top_;
            const double bx = line[n + 1].X * scale_, by = line[n + 1].Y * scale_ - top_;
            const double length = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
            addChord(chords, ax, ay, bx, by, length, phase);
            phase += length;
        }
    }
}

void FringePlot::addChord(std::vector<Chord>& part, double ax, double ay, double bx, double by, double length,
                          double phase) const
{
    if (!(length > 0) || !(std::max({std::abs(ax), std::abs(ay), std::abs(bx), std::abs(by)}) < kFarthest))
        return;
    const bool steep = std::abs(by - ay) > std::abs(bx - ax);
    const double am = steep ? ay : ax, bm = steep ? by : bx;
    const double ac = steep ? ax : ay, bc = steep ? bx : by;
    // The steps whose pixel centres the chord passes, and the rows or
    // columns its pixels may reach across, within the band.
    const double half = (thick_ - 1) / 2.0; // across, from the chord to its first pixel
    const double highM = steep ? rows_ : columns_, highC = steep ? columns_ : rows_;
    const double low = std::max(std::ceil(std::min(am, bm) - 0.5), 0.0);
    const double high = std::min(std::ceil(std::max(am, bm) - 0.5), highM);
    const double lowC = std::floor(std::min(ac, bc) - half), highC1 = std::floor(std::max(ac, bc) - half) + thick_;
    if (!(low < high) || !(lowC < highC && highC1 > 0))
        return;
    // Dashes per pixel along the curve: a power of two at the usual widths,
    // where the product is the quotient to the last bit.
    const double perDash = 1 / (double{kDashLength} * thick_);
    const double perM = 1 / (bm - am);
    const double dashesPerM = perM * length * perDash, acrossPerM = perM * (bc - ac);
    // Only whether a dash or a gap shows matters: the count along the curve
    // is kept below two periods.
    const double dashes = phase * perDash - am * dashesPerM;
    part.push_back({steep,
                    static_cast<int>(low),
                    static_cast<int>(high),
                    steep ? static_cast<int>(low) : static_cast<int>(std::max(lowC - 1, 0.0)),
                    steep ? static_cast<int>(high) : static_cast<int>(std::min(highC1 + 1, double(rows_))),
                    fixed(dashes - 2 * std::floor(dashes / 2) + 0.5 * dashesPerM),
                    fixed(dashesPerM),
                    fixed(ac - half + (0.5 - am) * acrossPerM),
                    fixed(acrossPerM)});
}

void FringePlot::plot(const BandPixels& band, int from, int to) const
{
    from = std::max(from, 0);
    to = std::min({to, band.rows, rows_});
    if (from >= to)
        return;
    for (const std::vector<Chord>& part : parts_)
        for (const Chord& chord : part)
            if (chord.rowLow < to && chord.rowHigh > from)
                plot(chord, band, from, to);
}

void FringePlot::plot(const Chord& chord, const BandPixels& band, int from, int to) const
{
    const int thick = thick_;
    const int lowM = chord.steep ? std::max(chord.mLow, from) : chord.mLow;
    const int highM = std::min(chord.mHigh, chord.steep ? to : band.columns);
    const int lowC = chord.steep ? 0 : from, highC = chord.steep ? band.columns : to;
    const std::size_t stepM = chord.steep ? band.stride : 1, stepC = chord.steep ? 1 : band.stride;
    std::int64_t dashes = chord.dashes + lowM * chord.dashesPerM;
    std::int64_t across = chord.across + lowM * chord.acrossPerM;
    if (thick == 1) {
        // The usual line, one pixel across: a store a step, where it falls
        // inside.
        const auto room = static_cast<unsigned>(highC - lowC);
        for (int m = lowM; m < highM; ++m, dashes += chord.dashesPerM, across += chord.acrossPerM) {
            const auto c = static_cast<int>(across >> kFixedBits);
            if (static_cast<unsigned>(c - lowC) < room)
                band.first[static_cast<std::size_t>(m) * stepM + static_cast<std::size_t>(c) * stepC] =
                    (dashes >> kFixedBits) & 1 ? kUnder : kDash;
        }
        return;
    }
    for (int m = lowM; m < highM; ++m, dashes += chord.dashesPerM, across += chord.acrossPerM) {
        const std::uint32_t colour = (dashes >> kFixedBits) & 1 ? kUnder : kDash;
        const auto first = static_cast<int>(across >> kFixedBits);
        const int c0 = std::max(first, lowC), c1 = std::min(first + thick, highC);
        std::uint32_t* pixel = band.first + m * stepM + c0 * stepC;
        for (int c = c0; c < c1; ++c, pixel += stepC)
            *pixel = colour;
    }
}

void plotFringes(QImage& band, const PatternSettings& s, float width, double scale, int top)
{
    if (band.depth() != 32)
        return;
    FringePlot(traceFringes(s), width, scale, top, band.width(), band.height()).plot(pixelsOf(band), 0, band.height());
}

void drawFringes(Canvas& canvas, const PatternSettings& s, float width)
{
    if (!(width > 0) || !std::isfinite(width))
        return;
    const std::vector<Polyline> lines = traceFringes(s);
    canvas.SetStrokeDash(TStrokeDash::sdSolid);
    canvas.SetStrokeThickness(width);
    canvas.SetStrokeColor(kUnder);
    for (const Polyline& line : lines)
        for (std::size_t n = 1; n < line.size(); ++n)
            canvas.DrawLine(line[n - 1], line[n], 1);
    canvas.SetStrokeColor(kDash);
    for (const Polyline& line : lines)
        dash(canvas, line, 2.0 * kDashLength * width);
}

} // namespace ondula::render
