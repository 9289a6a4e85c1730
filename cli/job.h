#pragma once

#include "animation.h"
#include "framenames.h"
#include "options.h"
#include "scene.h"

#include <QSize>
#include <QString>

#include <optional>

namespace ondula::cli {

// What ondula-render writes, chosen by the output's name and --frames.
enum class Output {
    Picture,      // one file by writePicture, drawn whole
    Poster,       // one PNG or TIFF too large to hold, drawn band by band
    Analysis,     // --analyse: a line of JSON per frame on stdout, no file
    GifAnimation, // --frames into a .gif
    Video,        // --frames into a .mp4 or .webm
    Series,       // --frames into one file per frame
};

// Everything checked: what to draw, at which size, into what.
struct Job {
    scene::Scene scene; // the picture, or the scene whose motion the frames show
    Animation animation;
    double scale = 1;  // device pixels per logical pixel
    double logicalDpi = 96; // the scene's logical pixels per inch where printed
    QSize deviceSize;  // the written picture's pixels
    Output output = Output::Picture;
    QString fileName; // "-": standard output
    // The name whose extension names the format: fileName, or for standard
    // output one made from --format; never written.
    QString formatName;
    std::optional<FrameNames> names; // Series only
    // What each file shows (picturewriter.h's Picture): one family or both,
    // or each alone in a file of its own (NAME-1.EXT, NAME-2.EXT), and
    // the marks, sized by the logical pixels per inch.
    render::Layer layer = render::Layer::Both;
    bool separateLayers = false;
    bool marks = false;
    double penMm = 0;                // a plotter's file with a pen this wide; 0: none
    bool fringes = false;            // the predicted fringes drawn over every picture
    bool far = false;                // the far view of the picture (farview.h)
    bool spectrum = false;           // the picture's spectrum (frequencyview.h)
    bool quiet = false;
};

struct PlannedJob {
    std::optional<Job> job;
    QString error; // one line naming the option and the fault
};

// Reads the scene, lays the options over it and checks every value as the
// scene reader would, the crossing position against the range its slider
// has for the resulting size and fineness; a crossing position given only
// by the scene is held to that range, as the slider holds it. The output is
// refused where nothing can be written into it (a folder, a socket) and,
// for a file whose size is known before drawing, where its filesystem has
// no room for it.
PlannedJob planJob(const Options& options);

} // namespace ondula::cli
