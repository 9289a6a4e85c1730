#include "exportprogress.h"

#include "picturesize.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QTimer>

#include <utility>

namespace ondula::app {

using render::BandPool;
using output::WriteResult;
using output::pictureSizeProblem;

namespace {

constexpr int kQuietMilliseconds = 500;

QString stageText(ExportJob::Stage stage)
{
    return stage == ExportJob::Stage::Drawing ? QStringLiteral("画像を描いています…")
                                              : QStringLiteral("ファイルに書き込んでいます…");
}

} // namespace

std::optional<WriteResult> ExportProgress::run(QWidget* window, ExportJob::Order order)
{
    if (const QString problem = pictureSizeProblem(order.pixels, order.fileName); !problem.isEmpty())
        return WriteResult{false, problem};

    const QScopedValueRollback<bool> busy(busy_, true);
    ExportJob job(std::move(order), *pool_);
    job.setStageHook(stageHook_);
    // A busy bar: neither drawing nor encoding says how far it has come.
    QProgressDialog progress(stageText(ExportJob::Stage::Drawing), QStringLiteral("キャンセル"), 0, 0,
                             window);
    progress.setWindowTitle(QStringLiteral("画像の保存"));
    progress.setWindowModality(Qt::WindowModal);
    // Shown after a quiet time of our own: QProgressDialog starts counting
    // its minimum duration only from a first value, which a busy bar has not.
    QTimer::singleShot(kQuietMilliseconds, &progress, [&] {
        if (!progress.wasCanceled())
            progress.show();
    });

    std::optional<WriteResult> outcome;
    QEventLoop loop;
    QObject::connect(&job, &ExportJob::stageChanged, &progress, [&](ExportJob::Stage stage) {
        if (!progress.wasCanceled())
            progress.setLabelText(stageText(stage));
    });
    // An encoder cannot be stopped half way: after a cancel the dialog stays
    // up, with no button, until the job has let go of the picture.
    QObject::connect(&progress, &QProgressDialog::canceled, &job, [&] {
        if (!job.cancel())
            return;
        progress.setCancelButton(nullptr);
        progress.setLabelText(QStringLiteral("キャンセルしています…"));
        progress.show();
    });
    QObject::connect(&job, &ExportJob::finished, &loop, [&](const WriteResult& result, bool cancelled) {
        if (!cancelled)
            outcome = result;
        loop.quit();
    });
    job.start();
    // Ends early only when the application quits; the job is then cancelled
    // and waited for.
    loop.exec();
    return outcome;
}

bool ExportProgress::busy() const { return busy_; }

void ExportProgress::setStageHook(std::function<void(ExportJob::Stage)> hook)
{
    stageHook_ = std::move(hook);
}

void ExportProgress::setPool(std::unique_ptr<BandPool> pool) { pool_ = std::move(pool); }

} // namespace ondula::app
