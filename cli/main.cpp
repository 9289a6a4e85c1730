#include "commandline.h"
#include "job.h"
#include "options.h"
#include "run.h"

#include <QCoreApplication>

using ondula::cli::ParsedOptions;
using ondula::cli::PlannedJob;
using ondula::cli::answerWithoutWork;
using ondula::cli::helpText;
using ondula::cli::kBadRequest;
using ondula::cli::parseOptions;
using ondula::cli::planJob;
using ondula::cli::printLine;
using ondula::cli::runJob;

namespace {

// The exit status of a fault while writing.
constexpr int kWriteFailed = 1;

} // namespace

// A QCoreApplication: drawing and encoding need no display, so this runs
// where no X server is and no Qt platform is named.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ondula-render"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ONDULA_VERSION));

    const ParsedOptions parsed = parseOptions(QCoreApplication::arguments().mid(1));
    if (const auto status = answerWithoutWork(QCoreApplication::applicationName(), parsed.error, parsed.request, helpText(), QCoreApplication::applicationVersion()))
        return *status;
    const PlannedJob planned = planJob(parsed.options);
    if (!planned.job) {
        printLine(stderr, QStringLiteral("ondula-render: ") + planned.error);
        return kBadRequest;
    }
    QString error;
    if (!runJob(*planned.job, error)) {
        printLine(stderr, QStringLiteral("ondula-render: ") + error);
        return kWriteFailed;
    }
    return 0;
}
