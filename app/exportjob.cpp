#include "exportjob.h"

#include "picture.h"
#include "posterwriter.h"
#include "sheet.h"
#include "systemreason.h"

#include <QImage>

#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <utility>

namespace ondula::app {

using render::BandPool;
using output::Picture;
using output::Sheet;
using output::WriteResult;
using output::drawSheetBand;
using output::drawnInBands;
using output::exceptionReason;
using output::formatFor;
using output::needsRaster;
using output::saveFailure;
using output::sheetFor;
using output::writePicture;
using output::writePoster;

namespace {

WriteResult failure(const QString& fileName, const QString& why) { return {false, saveFailure(fileName, why)}; }

// The export's threads, telling as each job of a run is done how many of
// its jobs are: the bands a picture drawn whole is split into, which say
// how far it has come without changing how it is drawn. Told again only
// when the share done has grown by a hundredth.
class CountingPool final : public BandPool {
public:
    CountingPool(BandPool& pool, std::function<void(int done, int jobs)> tell)
        : pool_(pool), tell_(std::move(tell))
    {
    }

    void run(int jobs, int threads, const std::function<void(int)>& job) override
    {
        std::mutex mutex;
        int done = 0, told = 0;
        pool_.run(jobs, threads, [&](int n) {
            job(n);
            const std::lock_guard lock(mutex);
            if (const int percent = int(100 * qint64(++done) / jobs); percent > told) {
                told = percent;
                tell_(done, jobs);
            }
        });
    }

private:
    BandPool& pool_;
    std::function<void(int, int)> tell_;
};

} // namespace

ExportJob::ExportJob(Order order, BandPool& pool, QObject* parent)
    : QObject(parent), order_(std::move(order)), pool_(pool)
{
}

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

bool ExportJob::mayStore()
{
    int running = Running;
    return state_.compare_exchange_strong(running, Storing);
}

Picture ExportJob::picture(QImage raster) const
{
    return {std::move(raster), order_.scene, order_.logicalDpi, order_.layer, order_.marks, 0, order_.penMm};
}

// Nothing may escape the thread: every failure becomes a result.
void ExportJob::run()
{
    try {
        WriteResult result{false, {}};
        // A plotter's file is drawn from the scene, whatever its name says.
        if (!needsRaster(order_.fileName) || order_.penMm > 0) {
            enter(Stage::Writing);
            result = writePicture(picture(QImage()), order_.fileName, [this] { return mayStore(); });
        } else if (drawnInBands(formatFor(order_.fileName), order_.pixels)) {
            result = writeInBands();
        } else {
            result = writeWhole();
        }
        report(result, state_ == Cancelled);
    } catch (const std::bad_alloc&) {
        report(failure(order_.fileName, QStringLiteral("メモリが足りません")), false);
    } catch (const std::exception& error) {
        report(failure(order_.fileName, exceptionReason(error)), false);
    }
}

// The picture drawn on the pool's threads, laid out by the logical drawing
// area at the order's scale, then encoded whole.
WriteResult ExportJob::writeWhole()
{
    enter(Stage::Drawing);
    // A drawing area with no width or no height gives a null picture, which
    // the writer reports with the file's name.
    QImage raster(order_.pixels, QImage::Format_ARGB32_Premultiplied);
    if (!raster.isNull()) {
        const int rows = raster.height();
        CountingPool counted(pool_, [this, rows](int done, int jobs) { advance(static_cast<int>(rows * qint64(done) / jobs)); });
        drawSheetBand(counted, sheetFor(picture(QImage()), order_.fileName), order_.scale, raster, 0);
    } else if (!order_.pixels.isEmpty()) {
        throw std::bad_alloc();
    }

    // Drawing cannot stop half way, but a cancel that came meanwhile spares
    // the encoding.
    if (state_ == Cancelled)
        return {false, {}};
    enter(Stage::Writing);
    return writePicture(picture(raster), order_.fileName, [this] { return mayStore(); });
}

// Drawn and written together: each band goes to the file as soon as it is
// drawn, and a cancel stops before the next.
WriteResult ExportJob::writeInBands()
{
    enter(Stage::Writing);
    const Picture whole = picture(QImage());
    const Sheet sheet = sheetFor(whole, order_.fileName);
    return writePoster(
        order_.pixels,
        [&](QImage& band, int top) {
            if (state_ == Cancelled)
                return false;
            drawSheetBand(pool_, sheet, order_.scale, band, top);
            advance(top + band.height());
            return true;
        },
        whole, order_.fileName, [this] { return mayStore(); });
}

void ExportJob::enter(Stage stage)
{
    QMetaObject::invokeMethod(this, [this, stage] { emit stageChanged(stage); }, Qt::QueuedConnection);
    if (stageHook_)
        stageHook_(stage);
}

void ExportJob::advance(int rows)
{
    QMetaObject::invokeMethod(
        this, [this, rows, total = order_.pixels.height()] { emit progressed(rows, total); }, Qt::QueuedConnection);
}

void ExportJob::report(const WriteResult& result, bool cancelled)
{
    QMetaObject::invokeMethod(
        this, [this, result, cancelled] { emit finished(result, cancelled); }, Qt::QueuedConnection);
}

} // namespace ondula::app
