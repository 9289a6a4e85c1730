#include "commandline.h"
#include "job.h"
#include "options.h"
#include "run.h"

#include <QCoreApplication>

#include <cstdio>

using ondula::cli::ParsedOptions;
using ondula::cli::PlannedJob;
using ondula::cli::Request;
using ondula::cli::helpText;
using ondula::cli::parseOptions;
using ondula::cli::planJob;
using ondula::cli::printLine;
using ondula::cli::runJob;

namespace {

// The exit statuses: a fault in what was asked for, and one while writing.
constexpr int kWriteFailed = 1;
constexpr int kBadRequest = 2;

} // namespace

// A QCoreApplication: drawing and encoding need no display, so this runs
// where no X server is and no Qt platform is named.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ondula-render"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ONDULA_VERSION));

    const ParsedOptions parsed = parseOptions(QCoreApplication::arguments().mid(1));
    if (!parsed.error.isEmpty()) {
        printLine(stderr, QStringLiteral("ondula-render: ") + parsed.error);
        return kBadRequest;
    }
    if (parsed.request == Request::Help) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return 0;
    }
    if (parsed.request == Request::Version) {
        printLine(stdout, QStringLiteral("ondula-render ") + QCoreApplication::applicationVersion());
        return 0;
    }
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
