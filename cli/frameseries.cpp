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
    FrameSeries(const FrameNames& names, double logicalDpi) : names_(names), logicalDpi_(logicalDpi) {}

    bool add(const QImage& frame, const Scene& scene, QString& error) override
    {
        const WriteResult result =
            writePicture({.raster = frame, .scene = scene, .logicalDpi = logicalDpi_}, names_.nameOf(next_++));
        error = result.error;
        return result.ok;
    }
    bool finish(QString& /*error*/) override { return true; }

private:
    FrameNames names_;
    double logicalDpi_;
    int next_ = 0;
};

} // namespace

std::unique_ptr<FrameWriter> openFrameSeries(const FrameNames& names, double logicalDpi)
{
    return std::make_unique<FrameSeries>(names, logicalDpi);
}

} // namespace ondula::cli
