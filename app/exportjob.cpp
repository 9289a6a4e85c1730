#include "exportjob.h"

#include "picture.h"

#include <QImage>

#include <exception>
#include <new>
#include <utility>

namespace {

// The one place the export draws: the pattern laid out by the logical
// drawing area, at `scale` device pixels per logical pixel, on threads of
// the job's own, so that the window's paints never wait for it.
void drawPicture(QImage& image, const PatternSettings& pattern, double scale)
{
    BandPool pool;
    drawBand(pool, pattern, scale, image, 0);
}

WriteResult failure(const QString& fileName, const QString& why) { return {false, saveFailure(fileName, why)}; }

} // namespace

ExportJob::ExportJob(Order order, QObject* parent) : QObject(parent), order_(std::move(order)) {}

ExportJob::~ExportJob()
{
    cancel();
    if (thread_.joinable())
        thread_.join();
}

void ExportJob::start() { thread_ = std::thread([this] { run(); }); }

bool ExportJob::cancel()
{
    int running = Running;
    return state_.compare_exchange_strong(running, Cancelled) || running == Cancelled;
}

void ExportJob::setStageHook(std::function<void(Stage)> hook) { stageHook_ = std::move(hook); }

// Nothing may escape the thread: every failure becomes a result.
void ExportJob::run()
{
    Picture& picture = order_.picture;
    try {
        enter(Stage::Drawing);
        // A drawing area with no width or no height gives a null picture,
        // which the writer reports with the file's name.
        picture.raster = QImage(order_.pixels, QImage::Format_ARGB32_Premultiplied);
        if (!picture.raster.isNull())
            drawPicture(picture.raster, picture.pattern, order_.scale);
        else if (!order_.pixels.isEmpty())
            throw std::bad_alloc();

        // Drawing cannot stop half way, but a cancel that came meanwhile
        // spares the encoding.
        if (state_ == Cancelled)
            return report({false, {}}, true);
        enter(Stage::Writing);
        // The file goes to disk only if no cancel has come by then, and a
        // cancel that comes later is refused.
        const auto mayStore = [this] {
            int running = Running;
            return state_.compare_exchange_strong(running, Storing);
        };
        const WriteResult result = writePicture(picture, order_.fileName, mayStore);
        report(result, state_ == Cancelled);
    } catch (const std::bad_alloc&) {
        report(failure(order_.fileName, QStringLiteral("メモリが足りません")), false);
    } catch (const std::exception& error) {
        report(failure(order_.fileName, QString::fromLocal8Bit(error.what())), false);
    }
}

void ExportJob::enter(Stage stage)
{
    QMetaObject::invokeMethod(this, [this, stage] { emit stageChanged(stage); }, Qt::QueuedConnection);
    if (stageHook_)
        stageHook_(stage);
}

void ExportJob::report(const WriteResult& result, bool cancelled)
{
    QMetaObject::invokeMethod(
        this, [this, result, cancelled] { emit finished(result, cancelled); }, Qt::QueuedConnection);
}
