#pragma once

#include "picturewriter.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// One picture drawn and written on a thread of its own, as Qt's mandelbrot
// example renders: the GUI thread hands over plain values, and the outcome,
// failures included, comes back to it as a signal. A cancel holds the file
// back until the encoded file starts going to disk; after that it comes too
// late and the file is saved.
class ExportJob : public QObject {
    Q_OBJECT
public:
    enum class Stage { Drawing, Writing };

    struct Order {
        Picture picture; // as it stood at the click; the job draws its raster
        double scale;    // device pixels per logical pixel
        QSize pixels;    // the raster's size in device pixels
        QString fileName;
    };

    ExportJob(Order order, QObject* parent = nullptr);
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
    // Sent once, after the last stage. A cancelled job sends `cancelled` true
    // and a result that is not ok, with no error.
    void finished(const WriteResult& result, bool cancelled);

private:
    enum State { Running, Storing, Cancelled };

    void run();
    void enter(Stage stage);
    void report(const WriteResult& result, bool cancelled);

    Order order_;
    std::function<void(Stage)> stageHook_;
    std::atomic<int> state_ = Running;
    std::thread thread_;
};
