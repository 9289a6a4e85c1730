/*
 * Computes a picture's amplitude spectrum with FFTW and predicts where the pattern's families
 * should put impulses in it. predictedImpulses turns each drawn family into marks: a circle for
 * rings, six harmonics for lines, and two difference frequencies when both families are lines.
 * Spectrum::of turns the picture into windowed, mean-free lightness, runs a cached real-to-complex
 * plan, and unfolds the half-plane result into a centred grey image plus raw magnitudes.
 * drawSpectrumMarks paints the marks over such an image.
 */
#include "frequencyview.h"

#include "family.h"

#include <QPainter>

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace ondula::render {

namespace {

// FFTW keeps its planner's state for the whole process; only running a
// plan may happen on several threads at once.
std::mutex& plannerMutex()
{
    // A function-local static, so the mutex exists before the first plan is made or destroyed.
    static std::mutex mutex;
    return mutex;
}

QString subscript(int family) { return family == 1 ? QStringLiteral("₁") : QStringLiteral("₂"); }

// "f₁", "2f₁", "−f₁", "−3f₁".
QString harmonicName(int k, int family)
{
    // k is the signed harmonic: k = -3 gives the minus sign, the digit 3 and the subscript, while
    // k = 1 drops the number.
    const QString sign = k < 0 ? QStringLiteral("−") : QString();
    const int n = std::abs(k);
    return sign + (n == 1 ? QString() : QString::number(n)) + QStringLiteral("f") + subscript(family);
}

void addFamily(std::vector<SpectrumMark>& marks, const Family& family, SpectrumMark::Of of, int number)
{
    // The negated test also turns away a NaN spacing, which fails every comparison.
    if (!(family.spacing > 0) || !std::isfinite(family.spacing))
        return;
    if (family.figure == Figure::Rings) {
        // Rings have no single direction, so their mark is a circle of radius 1 / spacing, with fy
        // unused.
        marks.push_back({of, 1 / family.spacing, 0, true, QStringLiteral("1/s") + subscript(number)});
        return;
    }
    if (family.figure != Figure::Lines)
        return;
    // The frequency is the gradient of the family's index at the area's centre; ±1 to ±3 times it
    // marks the fundamental and two harmonics on each side.
    double gx = 0, gy = 0;
    family.index(family.areaWidth / 2.0, family.areaHeight / 2.0, gx, gy);
    if (!std::isfinite(gx) || !std::isfinite(gy))
        return;
    for (const int k : {1, -1, 2, -2, 3, -3})
        marks.push_back({of, k * gx, k * gy, false, harmonicName(k, number)});
}

// Lightness of a premultiplied pixel laid over white, 0 to 1.
float lightness(QRgb p)
{
    // Over white, a premultiplied channel c with alpha a shows c + (255 − a), so a fully
    // transparent pixel gives 1 and opaque black gives 0; the weights are the Rec. 601 luma ones.
    const float white = 255.0f - float(qAlpha(p));
    return (0.299f * (float(qRed(p)) + white) + 0.587f * (float(qGreen(p)) + white) +
            0.114f * (float(qBlue(p)) + white)) /
           255.0f;
}

std::vector<float> hann(int n)
{
    std::vector<float> w(n);
    // A Hann window, 0 at both ends and 1 in the middle, tapers the edges so the transform's
    // wrap-around adds no streaks; a single sample keeps weight 1.
    for (int i = 0; i < n; ++i)
        w[i] = n > 1 ? static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1))) : 1.0f;
    return w;
}

// log(1 + m), near enough for a grey level and cheap: the exponent of
// 1 + m, and a cubic through its mantissa's logarithm.
float lightLog(float m)
{
    int exponent = 0;
    // frexp gives 1 + m as f·2^e with f in [0.5, 1), so e − 1 is the whole part of log2. Example:
    // m = 3 gives f = 0.5, e = 3, log2 = 2, and the result is 1.386.
    const float mantissa = std::frexp(1 + m, &exponent) * 2 - 1; // 0 to 1
    const float log2 = float(exponent - 1) + mantissa * (1.4425449f + mantissa * (-0.7181452f + mantissa * 0.2754233f));
    return log2 * 0.6931472f;
}

QColor colourOf(SpectrumMark::Of of)
{
    switch (of) {
    case SpectrumMark::Of::First: return QColor(255, 110, 80);
    case SpectrumMark::Of::Second: return QColor(90, 200, 255);
    case SpectrumMark::Of::Moire: return QColor(255, 230, 60);
    }
    return Qt::white;
}

} // namespace

std::vector<SpectrumMark> predictedImpulses(const PatternSettings& pattern)
{
    const FamilyPair pair = familiesOf(pattern);
    std::vector<SpectrumMark> marks;
    if (pair.drawsFirst)
        addFamily(marks, pair.first, SpectrumMark::Of::First, 1);
    if (pair.drawsSecond)
        addFamily(marks, pair.second, SpectrumMark::Of::Second, 2);
    const auto frequencyOf = [&](SpectrumMark::Of of) -> const SpectrumMark* {
        for (const SpectrumMark& m : marks)
            if (m.of == of && !m.circle && m.name.startsWith(QStringLiteral("f")))
                return &m;
        return nullptr;
    };
    // Only the k = 1 mark's name begins with f, since the other harmonics begin with a sign or a
    // digit and rings are circles, so moiré is marked only between two line families.
    const SpectrumMark* f1 = frequencyOf(SpectrumMark::Of::First);
    const SpectrumMark* f2 = frequencyOf(SpectrumMark::Of::Second);
    // Where the two coincide there is no moiré to mark: no fringes at all.
    if (f1 && f2 && std::hypot(f1->fx - f2->fx, f1->fy - f2->fy) > 1e-9) {
        const double mx = f1->fx - f2->fx, my = f1->fy - f2->fy;
        marks.push_back({SpectrumMark::Of::Moire, mx, my, false, QStringLiteral("f₁ − f₂")});
        marks.push_back({SpectrumMark::Of::Moire, -mx, -my, false, QStringLiteral("f₂ − f₁")});
    }
    return marks;
}

struct Spectrum::Plan {
    int width;
    int height;
    float* in;
    fftwf_complex* out;
    fftwf_plan plan;
};

Spectrum::Spectrum() = default;

Spectrum::~Spectrum()
{
    if (!plan_)
        return;
    // Destroying a plan touches the planner's shared state, hence the lock.
    const std::lock_guard lock(plannerMutex());
    fftwf_destroy_plan(plan_->plan);
    fftwf_free(plan_->in);
    fftwf_free(plan_->out);
    delete plan_;
}

Spectrum::Result Spectrum::of(const QImage& picture)
{
    const int w = picture.width(), h = picture.height();
    if (w < 1 || h < 1)
        return {{}, QStringLiteral("描画領域が空なので、スペクトルを描けません")};
    if (w > kMaxSpectrumSide || h > kMaxSpectrumSide)
        return {{},
                QStringLiteral("スペクトルを求められるのは幅も高さも %1 ピクセルまでの絵です（この絵は %2 × %3）")
                    .arg(kMaxSpectrumSide)
                    .arg(w)
                    .arg(h)};
    // A real-to-complex transform keeps only columns 0 .. w / 2 of each row; for example, w = 5
    // gives 3.
    const int half = w / 2 + 1;
    // One plan is cached for the last size; a new size frees the old buffers and plans anew.
    if (!plan_ || plan_->width != w || plan_->height != h) {
        const std::lock_guard lock(plannerMutex());
        if (plan_) {
            fftwf_destroy_plan(plan_->plan);
            fftwf_free(plan_->in);
            fftwf_free(plan_->out);
            delete plan_;
            plan_ = nullptr;
        }
        auto* in = static_cast<float*>(fftwf_malloc(sizeof(float) * std::size_t(w) * h));
        auto* out = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * std::size_t(half) * h));
        // FFTW_ESTIMATE plans without trial transforms, so the input buffer is not overwritten and
        // no picture data is needed yet.
        fftwf_plan plan = in && out ? fftwf_plan_dft_r2c_2d(h, w, in, out, FFTW_ESTIMATE) : nullptr;
        // plan_ stays null here, so the next call tries again.
        if (!plan) {
            fftwf_free(in);
            fftwf_free(out);
            return {{}, QStringLiteral("スペクトルを求めるためのメモリが足りません")};
        }
        plan_ = new Plan{w, h, in, out, plan};
    }

    // The picture's lightness, its mean taken away, through the window.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double mean = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        float* in = plan_->in + std::size_t(y) * w;
        for (int x = 0; x < w; ++x)
            mean += in[x] = lightness(row[x]);
    }
    mean /= double(w) * h;
    const std::vector<float> wx = hann(w), wy = hann(h);
    for (int y = 0; y < h; ++y) {
        float* in = plan_->in + std::size_t(y) * w;
        for (int x = 0; x < w; ++x)
            in[x] = (in[x] - float(mean)) * wx[x] * wy[y];
    }
    fftwf_execute(plan_->plan);

    // |F| and its log over the half plane the transform holds; the other
    // half is its mirror through the centre, conjugated, of the same size.
    const std::size_t bins = std::size_t(half) * h;
    std::vector<float> raw(bins), level(bins);
    float largest = 0;
    for (std::size_t i = 0; i < bins; ++i) {
        const float re = plan_->out[i][0], im = plan_->out[i][1];
        raw[i] = std::sqrt(re * re + im * im);
        level[i] = lightLog(raw[i]);
        largest = std::max(largest, level[i]);
    }
    magnitudes_.resize(std::size_t(w) * h);
    QImage image(w, h, QImage::Format_RGB32);
    // A uniform picture leaves every level at 0, and then the image is all black instead of
    // dividing by zero.
    const float scale = largest > 0 ? 255.0f / largest : 0.0f;
    for (int y = 0; y < h; ++y) {
        const int v = y - h / 2;
        // Bins of the rows of +v and −v.
        const std::size_t up = std::size_t(((v % h) + h) % h) * half, down = std::size_t(((-v % h) + h) % h) * half;
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        float* magnitude = magnitudes_.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            const int u = x - w / 2;
            // Negative u is not stored: |F(u, v)| equals |F(−u, −v)|, which is read from column −u
            // of row −v. Example: w = 4 and x = 0 give u = −2, column 2 of the down row.
            const std::size_t i = u >= 0 ? up + std::size_t(u) : down + std::size_t(-u);
            magnitude[x] = raw[i];
            const int g = std::min(255, static_cast<int>(level[i] * scale + 0.5f));
            row[x] = qRgb(g, g, g);
        }
    }
    return {image, {}};
}

void drawSpectrumMarks(QImage& spectrum, const std::vector<SpectrumMark>& marks, double scale, bool named)
{
    if (spectrum.isNull() || !(scale > 0))
        return;
    QPainter painter(&spectrum);
    painter.setRenderHint(QPainter::Antialiasing);
    if (named) {
        QFont font = painter.font();
        font.setPixelSize(12);
        painter.setFont(font);
    }
    const double w = spectrum.width(), h = spectrum.height();
    const QPointF centre(w / 2, h / 2);
    for (const SpectrumMark& mark : marks) {
        painter.setPen(QPen(colourOf(mark.of), 1.5));
        painter.setBrush(Qt::NoBrush);
        // Cycles per device pixel, then bins of the transform.
        const double fx = mark.fx / scale, fy = mark.fy / scale;
        // A circle's radius is fx in both directions, scaled separately by width and height
        // because bins are counted per side; a circle that reaches the image's side is skipped.
        if (mark.circle) {
            const double rx = fx * w, ry = fx * h;
            if (!(rx < w && ry < h))
                continue;
            painter.drawEllipse(centre, rx, ry);
            if (named)
                painter.drawText(centre + QPointF(rx * 0.71 + 4, -ry * 0.71 - 4), mark.name);
            continue;
        }
        const QPointF at = centre + QPointF(fx * w, fy * h);
        if (!(at.x() >= 0 && at.x() < w && at.y() >= 0 && at.y() < h))
            continue;
        painter.drawEllipse(at, 6, 6);
        if (named)
            painter.drawText(at + QPointF(8, -8), mark.name);
    }
}

} // namespace ondula::render
