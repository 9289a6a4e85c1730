#pragma once

#include "commandline.h"
#include "scene.h"

#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ondula::cli {

// A slider value that changes over an animation, from its value at the
// first frame towards `to`.
struct Vary {
    const scene::Slider* slider;
    float from;
    float to;
};

// A slider's value given by its option.
struct SliderValue {
    const scene::Slider* slider;
    float value;
};

struct Offset {
    float dx;
    float dy;
};

// The command line as given: each value read in its own form (a number, a
// colour, a size), not yet checked against a scene (see job.h).
struct Options {
    QString output; // "-": standard output, in the format --format names
    std::optional<QString> format; // --format: a picture format's extension, lower case, without the dot
    QString sceneFile; // empty: the start pattern
    std::optional<QSize> size;
    std::optional<double> scale;
    std::optional<int> width;
    std::optional<double> printWidthMm; // --print-width, in millimetres whatever unit it was given in
    std::optional<double> dpi;
    std::vector<SliderValue> sliders; // in the scene's slider order
    std::optional<float> spacing; // --spacing: the second family's spacing in pixels, the fineness's other side
    std::optional<QSizeF> paperMm; // --paper: the sheet's width and height, in millimetres
    std::optional<render::Figure> figure1;
    std::optional<render::Figure> figure2;
    bool wholeArea = false; // rings and lines to the drawing area's edges, as the scene's switch
    std::optional<render::TAlphaColor> colour1;
    std::optional<render::TAlphaColor> colour2;
    std::optional<render::TAlphaColor> background;
    std::optional<Offset> move;
    std::optional<float> turn; // radians, whatever unit it was given in
    // the families drawn, and the registration marks
    std::optional<render::Layer> layer;
    bool layers = false; // each family alone, in a file of its own
    bool marks = false;
    bool plotter = false;       // the file a pen plotter or a cutter draws (SVG)
    std::optional<double> penMm; // --pen: its pen's width, in millimetres whatever unit it was given in
    // animation
    std::optional<int> frames;
    std::optional<double> fps;
    std::optional<float> turnBy;
    std::optional<Offset> moveBy;
    std::vector<Vary> vary;
    std::optional<double> time; // --time: the scene's motion at this many seconds, as a still
    bool fringes = false; // draw the predicted fringes over the picture
    bool far = false;     // the far view of the picture, in a raster file
    bool spectrum = false; // the picture's spectrum, in a raster file
    bool analyse = false; // say what the fringes are instead of writing a file
    bool quiet = false;
};

struct ParsedOptions {
    Request request = Request::Work;
    Options options;
    QString error; // one line naming the option and its fault; empty: none
};

// `arguments` without the program's name.
ParsedOptions parseOptions(const QStringList& arguments);

// The text of -h: the options, one a line.
QString helpText();

} // namespace ondula::cli
