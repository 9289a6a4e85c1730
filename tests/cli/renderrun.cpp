/*
 * Launches the test programs with a given working folder and an environment stripped of display
 * settings, optionally with a file-size limit applied through bash. It also gives RenderTest
 * fixtures a helper to name files in their temporary folder and one that requires a successful run
 * with no output on stderr.
 */
#include "renderrun.h"

#include <QDir>
#include <QProcessEnvironment>

RunSettings inFolderWithoutDisplay(const QString& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing all three names leaves Qt no display or platform to pick from its environment.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return {.folder = folder, .environment = environment};
}

ProgramRun runRender(const QStringList& arguments, const QString& folder)
{
    return runProgram(QStringLiteral(ONDULA_RENDER), arguments, inFolderWithoutDisplay(folder));
}

ProgramRun runRenderWithFileLimit(int kib, const QStringList& arguments, const QString& folder)
{
    // An ignored SIGXFSZ stays ignored across exec; the block size of
    // bash's ulimit -f is 1024 bytes.
    const QString script = QStringLiteral("ulimit -f %1; trap '' XFSZ; exec \"$0\" \"$@\"").arg(kib);
    // The binary is passed as $0, so exec replaces bash with it and the limit and the ignored
    // signal carry over.
    return runProgram(QStringLiteral("bash"), QStringList{"-c", script, QStringLiteral(ONDULA_RENDER)} + arguments,
                      inFolderWithoutDisplay(folder));
}

QString RenderTest::path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

void RenderTest::render(const QStringList& arguments) const
{
    const ProgramRun r = run(arguments);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(r.err, "");
}
