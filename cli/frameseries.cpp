#include "frameseries.h"

#include "picturewriter.h"

#include <QImage>
#include <QString>

namespace ondula::cli {

using scene::Scene;
using output::Picture;
using output::WriteResult;
using output::writePicture;

namespace {

class FrameSeries final : public FrameWriter {
public:
    FrameSeries(const FrameNames& names, const Picture& like) : names_(names), like_(like) {}

    bool add(const QImage& frame, const Scene& scene, QString& error) override
    {
        Picture picture = like_;
        picture.raster = frame;
        picture.scene = scene;
        const WriteResult result = writePicture(picture, names_.nameOf(next_++));
        error = result.error;
        return result.ok;
    }
    bool finish(QString& /*error*/) override { return true; }

private:
    FrameNames names_;
    Picture like_;
    int next_ = 0;
};

} // namespace

std::unique_ptr<FrameWriter> openFrameSeries(const FrameNames& names, const Picture& like)
{
    return std::make_unique<FrameSeries>(names, like);
}

} // namespace ondula::cli
