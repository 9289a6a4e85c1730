#pragma once

#include "pattern.h"

#include <QImage>
#include <QString>

#include <vector>

namespace ondula::render {

// The Fourier view of a picture: the log magnitude of its 2-D transform,
// and where the theory puts the families' and the moiré's impulses in it.

// A place the theory marks in the spectrum of a pattern, in cycles per
// logical pixel: an impulse at (fx, fy), or for rings, whose frequency
// vector turns about their centre, a circle of radius fx.
struct SpectrumMark {
    enum class Of { First, Second, Moire };
    Of of;
    double fx;
    double fy;
    bool circle;
    QString name; // "f₁", "2f₁", "−f₁", "f₁ − f₂", "1/s₁"
};

// Lines: each family's frequency vector (its gradient of φ) and its
// harmonics up to the third, both signs; rings: the circle at one over
// their spacing; two sets of lines: the moiré's f₁ − f₂ and its negative,
// unless the two coincide. Only the families shown, only finite places;
// the other kinds have no single frequency and are left unmarked.
std::vector<SpectrumMark> predictedImpulses(const PatternSettings& pattern);

// The largest side whose spectrum is taken: larger ones are refused, as
// more than a window or a spectrum file can usefully hold.
inline constexpr int kMaxSpectrumSide = 4096;

// Takes spectra of pictures of one size after another, keeping the
// transform's plan and buffers for the last size (FFTW's planner is slow to
// ask and not to be asked from two threads at once; one object serves one
// thread at a time).
class Spectrum {
public:
    Spectrum();
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    struct Result {
        QImage image; // null where nothing can be drawn
        QString error; // then why, in the words the user reads
    };
    // The spectrum of `picture`'s lightness over white, its mean taken away
    // and a Hann window over it, so that the picture's edges add no streaks:
    // log(1 + |F|) in grey, scaled to its largest value, centred, the
    // frequency (u / width, v / height) at pixel (width / 2 + u,
    // height / 2 + v), the same size as the picture.
    Result of(const QImage& picture);
    // |F| of the last spectrum, centred as its image, row by row.
    const std::vector<float>& magnitudes() const { return magnitudes_; }

private:
    struct Plan;
    Plan* plan_ = nullptr;
    std::vector<float> magnitudes_;
};

// Draws `marks` over a spectrum image of a picture drawn at `scale` device
// pixels per logical pixel: each a small ring or a circle, coloured by whose
// it is (the first family orange, the second sky blue, the moiré yellow),
// with its name where `named` (text needs the fonts of a GUI application);
// marks beyond the image are left out.
void drawSpectrumMarks(QImage& spectrum, const std::vector<SpectrumMark>& marks, double scale, bool named = true);

} // namespace ondula::render
