#pragma once

#include <QStringList>

#include <span>

class QByteArray;
class QImage;
class QString;

namespace ondula::render {
struct PatternSettings;
}

namespace ondula::output {

class BandSource;
class StraightColours;
struct BandedFile;
struct Paper;

// Every file the program writes, one row each in formats().
enum class FileFormat { Png, Bmp, Gif, Jpeg, Tiff, Webp, Svg, Pdf, Eps, Scene };

// Whether a format is written from the picture's pixels, from the pattern's
// strokes, or holds the scene text alone.
enum class FormatKind { Raster, Vector, Scene };

// Encodes the picture as drawn (premultiplied, any device scale) and
// appends the file's bytes to `out`, with `scene` carried inside where the
// format has a place for it (none when empty) and the resolution it prints
// at, `pixelsPerInch`, where the format has one; `colours` gives the file's
// straight colours. False with the reason in `error`.
using RasterEncoder = bool (*)(const QImage& picture, const QByteArray& scene, double pixelsPerInch,
                               const StraightColours& colours, QByteArray& out, QString& error);

// Writes a picture too large to hold whole, drawn band by band, straight
// into the file (bandencoders.h); false with the reason, or with none when
// drawing stopped.
using BandEncoder = bool (*)(const BandedFile& file, BandSource& bands, QString& fault);

// Writes the pattern as a pen plotter draws it (the paper's pen, penpaths.h),
// appending the file to `out` with `scene` inside; false with the reason.
using PlotterEncoder = bool (*)(const render::PatternSettings& pattern, const QByteArray& scene, QByteArray& out,
                                QString& error, const Paper& paper);

// One format's every property, read by the writers, the size checks, the
// dialogs and ondula-render's help.
struct FormatRow {
    FileFormat id;
    const char* name;          // as messages name it
    const char* extensions[2]; // lower case, without the dot; the first is the one a typed name gets
    FormatKind kind;
    bool alpha;                // holds transparency, so a family alone lies over nothing
    const char* carries;       // where the file holds the scene, in a word; null for nowhere
    int largestSide;           // the widest and tallest picture it holds; 0: as many as memory
    bool bytesIn32Bits;        // its file's size is counted in 32 bits, pixels stored uncompressed
    bool bands;                // it takes the picture band by band, however large, through bandEncoder
    int peakBytesPerPixel;     // what writing a picture drawn whole holds at its peak, per pixel
    const char* filterLabel;   // the save dialog's name for its type
    RasterEncoder encoder;     // raster formats only
    BandEncoder bandEncoder;   // the rows that take bands only

    // The extensions, with their dots.
    QStringList dottedExtensions() const;
    bool carriesScene() const { return carries != nullptr; }
};

// Every format in the save dialog's order: the five image types of the
// program's first version, then those added since.
std::span<const FormatRow> formats();
const FormatRow& formatRow(FileFormat format);

// The extension compared in any letter case; any extension no row has, or
// none, is PNG.
FileFormat formatFor(const QString& fileName);

// The files a pen plotter or a cutter takes (ondula-render --plotter), one
// row each: the pen's paths, not a picture to view.
struct PlotterRow {
    const char* name;          // as messages name it
    const char* extensions[2]; // lower case, without the dot
    PlotterEncoder encoder;
};
std::span<const PlotterRow> plotterFormats();
// The row of the name's extension, compared in any letter case; null for none.
const PlotterRow* plotterFormatFor(const QString& fileName);

} // namespace ondula::output
