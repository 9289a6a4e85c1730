#pragma once

#include "bandpool.h"
#include "picturewriter.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace ondula::app {

// One picture drawn and written on a thread of its own, as Qt's mandelbrot
// example renders: the GUI thread hands over plain values, and the outcome,
// failures included, comes back to it as a signal. A vector or scene file
// is written from the scene alone, drawing no pixels; a large PNG or TIFF
// is drawn band by band straight into the file. A cancel holds the file
// back until the encoded file starts going to disk (band by band: it stops
// before the next band); after that it comes too late and the file is saved.
class ExportJob : public QObject {
    Q_OBJECT
public:
    enum class Stage { Drawing, Writing };

    struct Order {
        ondula::scene::Scene scene;  // as it stood at the click
        double scale; // device pixels per logical pixel
        QSize pixels; // the raster's size in device pixels
        QString fileName;
        // What the file shows (picturewriter.h's Picture): one family or
        // both, the marks, and the logical pixels per inch they are sized by.
        render::Layer layer = render::Layer::Both;
        bool marks = false;
        double logicalDpi = 96;
        double penMm = 0; // a pen plotter's file drawn with a pen this wide; 0: none
    };

    // Draws on the threads of `pool`, which must outlive the job.
    ExportJob(Order order, render::BandPool& pool, QObject* parent = nullptr);
    // A job still under way is cancelled and waited for.
    ~ExportJob() override;

    void start();
    // True when nothing will be written; false when the file is already
    // being stored.
    bool cancel();

    // Runs on the job's thread as each stage begins; tests hold a stage here.
    void setStageHook(std::function<void(Stage)> hook);

signals:
    void stageChanged(ExportJob::Stage stage);
    // How many of the picture's `total` rows are drawn (and, band by band,
    // written); a file written from the scene alone draws none.
    void progressed(int rows, int total);
    // Sent once, after the last stage. A cancelled job sends `cancelled` true
    // and a result that is not ok, with no error.
    void finished(const output::WriteResult& result, bool cancelled);

private:
    enum State { Running, Storing, Cancelled };

    void run();
    output::WriteResult writeWhole();
    output::WriteResult writeInBands();
    // Asked before the file goes to disk: true, and a later cancel is
    // refused, unless a cancel came first.
    bool mayStore();
    // The order as the writers take it, with `raster` as its pixels.
    output::Picture picture(QImage raster) const;
    void enter(Stage stage);
    void advance(int rows);
    void report(const output::WriteResult& result, bool cancelled);

    Order order_;
    render::BandPool& pool_;
    std::function<void(Stage)> stageHook_;
    std::atomic<int> state_ = Running;
    std::thread thread_;
};

} // namespace ondula::app
