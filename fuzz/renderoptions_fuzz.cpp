// ondula-render's command line, one argument per input line: the options
// are parsed and planned into a job, and the run stops before drawing.
// The output and the scene file are moved into folders of the target's
// own, keeping their names (the extension picks the format, a %d a
// series): the scene folder holds one scene file, and the output folder
// must stay empty, for planning writes nothing.
#include "fuzzsupport.h"
#include "job.h"
#include "options.h"
#include "scene.h"
#include "scenewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>


using namespace ondula;

namespace {

QTemporaryDir* folder;
QString outputFolder;
QString sceneFolder;

QString movedInto(const QString& into, const QString& name)
{
    return into + u'/' + QFileInfo(name).fileName();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startQt();
    folder = new QTemporaryDir;
    fuzz::require(folder->isValid(), QStringLiteral("no temporary folder"));
    const QDir root(folder->path());
    root.mkdir(QStringLiteral("out"));
    root.mkdir(QStringLiteral("scenes"));
    outputFolder = root.filePath(QStringLiteral("out"));
    sceneFolder = root.filePath(QStringLiteral("scenes"));
    QFile scene(movedInto(sceneFolder, QStringLiteral("start.ondula")));
    fuzz::require(scene.open(QIODevice::WriteOnly) && scene.write(scene::writeScene(scene::Scene{})) > 0,
                  QStringLiteral("the scene file is not written"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList before = fuzz::treeOf(folder->path());
    cli::ParsedOptions parsed = cli::parseOptions(fuzz::argumentsOf(data, size));
    // Help and the version are answered without a job.
    const bool answered = parsed.request == cli::Request::Help || parsed.request == cli::Request::Version;
    if (parsed.error.isEmpty() && !answered) {
        cli::Options& options = parsed.options;
        if (!options.output.isEmpty())
            options.output = movedInto(outputFolder, options.output);
        if (!options.sceneFile.isEmpty())
            options.sceneFile = movedInto(sceneFolder, options.sceneFile);
        const cli::PlannedJob planned = cli::planJob(options);
        fuzz::require(planned.job.has_value() != !planned.error.isEmpty(),
                      QStringLiteral("a plan must be a job or a refusal: ") + planned.error);
        if (planned.job && planned.job->output != cli::Output::Analysis)
            fuzz::require(!planned.job->deviceSize.isEmpty(), QStringLiteral("a job that draws no pixel"));
    } else if (parsed.request == cli::Request::Help) {
        fuzz::require(!cli::helpText().isEmpty(), QStringLiteral("no help text"));
    }
    fuzz::require(fuzz::treeOf(folder->path()) == before, QStringLiteral("planning the job left a file behind"));
    return 0;
}
