/*
 * Writes a clip as one file per frame: add passes each frame, its scene and the fringe width to
 * writePicture under the next name from names_, and finish has nothing left to do, because each
 * file is complete when add returns.
 */
#include "frameseries.h"

#include "picturewriter.h"

#include <QImage>
#include <QString>

namespace ondula::cli {

using scene::Scene;
using output::WriteResult;
using output::writePicture;

namespace {

class FrameSeries final : public FrameWriter {
public:
    FrameSeries(const FrameNames& names, float fringeLine) : names_(names), fringeLine_(fringeLine) {}

    bool add(const QImage& frame, const Scene& scene, QString& error) override
    {
        // The counter advances before the write is tried, so a failed write still uses up its
        // name.
        const WriteResult result = writePicture({.raster = frame, .scene = scene, .fringeLine = fringeLine_}, names_.nameOf(next_++));
        error = result.error;
        return result.ok;
    }
    bool finish(QString& /*error*/) override { return true; }

private:
    FrameNames names_;
    float fringeLine_;
    int next_ = 0;
};

} // namespace

std::unique_ptr<FrameWriter> openFrameSeries(const FrameNames& names, float fringeLine)
{
    return std::make_unique<FrameSeries>(names, fringeLine);
}

} // namespace ondula::cli
