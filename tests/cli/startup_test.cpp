// The window program's command line, through its real binary without a
// display: what answers and what is refused before any window is needed.
#include "renderrun.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

ProgramRun runOndula(const QStringList& arguments)
{
    // The folder exists only for this call and is removed on return.
    const QTemporaryDir folder;
    return runProgram(QStringLiteral(ONDULA), arguments, inFolderWithoutDisplay(folder.path()));
}

TEST(StartupTest, HelpAndVersionAnswerOnStdoutWithoutADisplay)
{
    // Qt's own options are left to Qt, not refused.
    for (const QStringList& arguments : {QStringList{"-h"}, QStringList{"--help"}, QStringList{"-reverse", "-h"},
                                         QStringList{"-style", "Fusion", "--help", "scene.ondula"}}) {
        // Names the argument set in any failure inside this iteration.
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ProgramRun help = runOndula(arguments);
        EXPECT_EQ(help.exitCode, 0);
        const QString text = QString::fromUtf8(help.out);
        EXPECT_TRUE(text.startsWith(QStringLiteral("使い方: ondula [ファイル]\n"))) << text.toStdString();
        for (const char* named : {"--help", "--version", ".ondula", ".png", ".svg"})
            EXPECT_TRUE(text.contains(QLatin1String(named))) << named;
        // The help must name the scene and picture suffixes it accepts, but not .bmp.
        EXPECT_FALSE(text.contains(QStringLiteral(".bmp"))) << "a BMP file carries no scene";
        EXPECT_EQ(help.err, "");
    }
    for (const char* option : {"--version", "-v"}) {
        const ProgramRun version = runOndula({option});
        EXPECT_EQ(version.exitCode, 0) << option;
        // ONDULA_VERSION is joined to the literals by the compiler, so it must expand to a string
        // literal.
        EXPECT_EQ(version.out, "ondula " ONDULA_VERSION "\n") << option;
        EXPECT_EQ(version.err, "") << option;
    }
}

TEST(StartupTest, AnAnswerThatStandardOutputCannotTakeFails)
{
    const QTemporaryDir folder;
    for (const QString& program : {QStringLiteral(ONDULA), QStringLiteral(ONDULA_RENDER)})
        for (const char* option : {"--help", "--version"}) {
            SCOPED_TRACE(option);
            // Writes to /dev/full fail with "no space", so each program has to notice a failed
            // answer on stdout instead of exiting 0.
            const ProgramRun full = runProgram("bash", {"-c", QStringLiteral("exec '%1' %2 >/dev/full").arg(program, option)},
                                               inFolderWithoutDisplay(folder.path()));
            EXPECT_EQ(full.exitCode, 1);
            // QFileInfo::fileName drops the folder, so the message starts with the bare binary
            // name, as the program names itself.
            EXPECT_EQ(full.err, QFileInfo(program).fileName().toUtf8() + ": 標準出力に書けませんでした: ディスクに空きがありません\n");
        }
}

TEST(StartupTest, AFaultyCommandLineIsOneLineOnStderrAndExitStatus2)
{
    struct Refused {
        QStringList arguments;
        const char* line; // after the program's name
    };
    // Each line follows "ondula: " exactly. An option with a value attached is refused by its name
    // alone, and a trailing option that needs a value is refused for lacking one.
    const Refused cases[] = {
        {{"--bogus"}, "--bogus: そのようなオプションはありません"},
        {{"-x", "scene.ondula"}, "-x: そのようなオプションはありません"},
        {{"-abc"}, "-abc: そのようなオプションはありません"},
        {{"--help=yes"}, "--help: このオプションは値を取りません"},
        {{"-reverse=1"}, "-reverse: このオプションは値を取りません"},
        {{"scene.ondula", "-style"}, "-style: 値がありません"},
        {{"a.ondula", "b.png"}, "開くファイルは一つだけです: a.ondula b.png"},
        // -h does not hide a fault beside it.
        {{"-h", "--bogus"}, "--bogus: そのようなオプションはありません"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun r = runOndula(c.arguments);
        EXPECT_EQ(r.exitCode, 2);
        // The whole of stderr is checked, so any extra line or a missing newline fails the case.
        EXPECT_EQ(QString::fromUtf8(r.err), QStringLiteral("ondula: ") + QString::fromUtf8(c.line) + u'\n');
        // A refused command line writes nothing to stdout, not even help.
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
