#pragma once

#include "exportjob.h"

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace ondula::app {

// Runs one export while the window stays responsive: the job works on its
// own thread and the GUI thread waits in a nested event loop, as a modal
// dialog does. An export that takes longer than about half a second shows a
// progress dialog whose cancel button holds the file back.
class ExportProgress {
public:
    // A size that the format or the memory cannot hold is refused before any
    // work. Returns the outcome, or nothing after a cancel.
    std::optional<output::WriteResult> run(QWidget* window, ExportJob::Order order);
    // True while an export runs; the nested loop lets the window's events in.
    bool busy() const;

    // Runs on each job's thread as a stage begins; tests hold a stage here.
    void setStageHook(std::function<void(ExportJob::Stage)> hook);
    // The threads the exports draw on from now on, the export's own at
    // first; tests put a failing pool here.
    void setPool(std::unique_ptr<render::BandPool> pool);

private:
    bool busy_ = false;
    std::function<void(ExportJob::Stage)> stageHook_;
    // Apart from the window's, so that its paints never wait for an export.
    std::unique_ptr<render::BandPool> pool_ = std::make_unique<render::BandPool>();
};

} // namespace ondula::app
