// The runner of outside programs, which every reader check relies on to
// fail a test when the reader could not say anything.
#include "outsideprogram.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(OutsideProgram, ARunThatSaysNothingUsefulFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(runProgram("ondula-no-such-program", {}), "ondula-no-such-program is not installed");
    EXPECT_NONFATAL_FAILURE(runProgram("sleep", {"60"}, {.timeout = 200ms}),
                            "sleep 60 did not end within 200 ms and was killed");
    EXPECT_NONFATAL_FAILURE(runProgram("sh", {"-c", "kill -SEGV $$"}), "sh -c kill -SEGV $$ crashed");
    EXPECT_NONFATAL_FAILURE(outputOf("sh", {"-c", "echo broken >&2; exit 3"}), "exited with 3: broken");
    EXPECT_NONFATAL_FAILURE(outputOf("sh", {"-c", "echo warned >&2"}), "complained: warned");
}

TEST(OutsideProgram, GivesBackWhatTheProgramSaidInItsFolderAndEnvironment)
{
    QTemporaryDir dir;
    QProcessEnvironment environment;
    environment.insert("ONDULA_WORD", "given");
    const ProgramRun run = runProgram("/bin/sh", {"-c", "pwd; echo $ONDULA_WORD; echo said >&2; exit 2"},
                                      {.folder = dir.path(), .environment = environment});
    EXPECT_EQ(run.exitCode, 2); // the caller's to judge, no failure
    EXPECT_EQ(run.out, QDir(dir.path()).canonicalPath().toUtf8() + "\ngiven\n");
    EXPECT_EQ(run.err, "said\n");
    EXPECT_EQ(outputOf("sh", {"-c", "printf read"}), "read");
}
