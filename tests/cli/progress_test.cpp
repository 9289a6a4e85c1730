// The time left and the estimate as a person on a terminal reads them.
#include "progress.h"
#include "renderrun.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using ondula::cli::clockTime;

TEST(ClockTime, ReadsAsHoursMinutesAndSeconds)
{
    const struct {
        double seconds;
        const char* shown;
    } cases[] = {
        {0, "0:00:00"},        {0.2, "0:00:01"}, // a part of a second still to go is one
        {59, "0:00:59"},       {60, "0:01:00"},     {3599.5, "1:00:00"},
        {52310, "14:31:50"},   // the 14-hour poster that read as "871:50"
        {360000, "100:00:00"}, {-3, "0:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clockTime(c.seconds), QLatin1String(c.shown)) << c.seconds;
}

class ProgressTest : public RenderTest {};

// A poster of many minutes says so at once, from its first rows, and the
// bar counts the hours; the run is stopped after a few seconds.
TEST_F(ProgressTest, ALongJobSaysHowLongItWillTake)
{
    const QString command = QStringLiteral("timeout 4 '%1' --size 640x640 --width 400000 '%2'")
                                .arg(ONDULA_RENDER, path("huge.png"));
    RunSettings settings;
    settings.folder = dir_.path();
    // timeout's own exit status for the stopped run, passed on by script -e.
    const ProgramRun r = runProgram("script", {"-qfec", command, path("typescript")}, settings);
    EXPECT_EQ(r.exitCode, 124);
    const QString shown = QString::fromUtf8(r.out);
    const QRegularExpression estimate(QStringLiteral("全体でおよそ \\d+:\\d\\d:\\d\\d かかる見込みです（最初の \\d+ 行の速さから）\r?\n"));
    EXPECT_TRUE(estimate.match(shown).hasMatch()) << shown.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("残り \\d+:\\d\\d:\\d\\d")).match(shown).hasMatch());
    EXPECT_EQ(shown.count(QStringLiteral("全体でおよそ")), 1);
}

} // namespace
