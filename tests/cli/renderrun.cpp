#include "renderrun.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

RenderRun run(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.waitForFinished(-1);
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

RenderRun runRender(const QStringList& arguments, const QString& folder)
{
    return run(QStringLiteral(ONDULA_RENDER), arguments, folder);
}

RenderRun runRenderWithFileLimit(int kib, const QStringList& arguments, const QString& folder)
{
    // An ignored SIGXFSZ stays ignored across exec; the block size of
    // bash's ulimit -f is 1024 bytes.
    const QString script = QStringLiteral("ulimit -f %1; trap '' XFSZ; exec \"$0\" \"$@\"").arg(kib);
    return run(QStringLiteral("bash"), QStringList{"-c", script, QStringLiteral(ONDULA_RENDER)} + arguments,
               folder);
}

ToolRun runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, process.readAllStandardOutput()};
}

QString RenderTest::path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

void RenderTest::render(const QStringList& arguments) const
{
    const RenderRun r = run(arguments);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(r.err, "");
}
