#include "exportprogress.h"

#include "clocktime.h"
#include "picturesize.h"

#include <QElapsedTimer>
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

// How far, and the time left at the rate so far, as ondula-render's bar
// says it.
QString progressText(ExportJob::Stage stage, int rows, int total, double seconds)
{
    const QString left = rows > 0 ? cli::clockTime(seconds * (total - rows) / rows) : QStringLiteral("-:--:--");
    return QStringLiteral("%1\n%2 %、残り %3").arg(stageText(stage)).arg(100 * qint64(rows) / total).arg(left);
}

} // namespace

std::optional<WriteResult> ExportProgress::run(QWidget* window, ExportJob::Order order)
{
    if (const QString problem = pictureSizeProblem(order.pixels, order.fileName); !problem.isEmpty())
        return WriteResult{false, problem};

    const QScopedValueRollback<bool> busy(busy_, true);
    ExportJob job(std::move(order), *pool_);
    job.setStageHook(stageHook_);
    // A busy bar until the rows say how far the picture has come; again
    // while a picture drawn whole is encoded, which says nothing.
    QProgressDialog progress(stageText(ExportJob::Stage::Drawing), QStringLiteral("キャンセル"), 0, 0,
                             window);
    progress.setWindowTitle(QStringLiteral("画像の保存"));
    progress.setWindowModality(Qt::WindowModal);
    // The last row drawn is not the end: the file may still be written.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    ExportJob::Stage stage = ExportJob::Stage::Drawing;
    QElapsedTimer clock;
    clock.start();
    // Shown after a quiet time of our own: QProgressDialog starts counting
    // its minimum duration only from a first value, which a busy bar has not.
    QTimer::singleShot(kQuietMilliseconds, &progress, [&] {
        if (!progress.wasCanceled())
            progress.show();
    });

    std::optional<WriteResult> outcome;
    QEventLoop loop;
    QObject::connect(&job, &ExportJob::stageChanged, &progress, [&](ExportJob::Stage next) {
        stage = next;
        if (progress.wasCanceled())
            return;
        progress.setLabelText(stageText(stage));
        progress.setRange(0, 0);
    });
    QObject::connect(&job, &ExportJob::progressed, &progress, [&](int rows, int total) {
        if (progress.wasCanceled() || total <= 0)
            return;
        progress.setRange(0, total);
        progress.setValue(rows);
        progress.setLabelText(progressText(stage, rows, total, static_cast<double>(clock.elapsed()) / 1000));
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
