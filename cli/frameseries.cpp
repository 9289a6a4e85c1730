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
    explicit FrameSeries(const FrameNames& names) : names_(names) {}

    bool add(const QImage& frame, const Scene& scene, QString& error) override
    {
        const WriteResult result = writePicture({frame, scene}, names_.nameOf(next_++));
        error = result.error;
        return result.ok;
    }
    bool finish(QString& /*error*/) override { return true; }

private:
    FrameNames names_;
    int next_ = 0;
};

} // namespace

std::unique_ptr<FrameWriter> openFrameSeries(const FrameNames& names)
{
    return std::make_unique<FrameSeries>(names);
}

} // namespace ondula::cli
