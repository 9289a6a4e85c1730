// ondula-render's fringes: drawn over every kind of output, or only
// analysed, one line of JSON per frame.
#include "carried.h"
#include "fringekinds.h"
#include "fringes.h"
#include "renderrun.h"
#include "scenepattern.h"
#include "scenewriter.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace ondula::render;

namespace {

// FringesTest only renames RenderTest for these tests, which use its folder dir_ and its run,
// render, path and outputOf helpers.
class FringesTest : public RenderTest {};

// Lines over turned lines, whose fringes are straight and evenly spaced.
const QStringList kLines{"--size", "320x200", "--figure1", "lines", "--figure2", "lines", "--turn", "0.3"};

} // namespace

TEST_F(FringesTest, AnalysisIsOneLineOfJsonPerFrameAndWritesNothing)
{
    // Each case gives the options that follow --analyse and the whole standard output they must
    // produce; a frame series gives one JSON line per frame, in frame order.
    const struct {
        QStringList arguments;
        const char* out;
    } cases[] = {
        {{}, "{\"fringes\": \"hyperbolas\"}\n"},
        {{"--move", "0,0"}, "{\"fringes\": \"none\"}\n"},
        {{"--move", "0,0", "--ratio", "0.5"}, "{\"fringes\": \"circles\"}\n"},
        {{"--figure1", "lines"}, "{\"fringes\": \"parabolas\"}\n"},
        {{"--figure2", "lines", "--ratio", "-0.5"}, "{\"fringes\": \"ellipses\"}\n"},
        // 26 / (2 sin 0.15) and half the turn, in degrees
        {kLines + QStringList{"--fineness", "26"}, "{\"fringes\": \"lines\", \"spacing\": 86.99, \"angle\": 8.6}\n"},
        {kLines + QStringList{"--turn", "0", "--frames", "3", "--turn-by", "0.6", "a.png"},
         "{\"fringes\": \"none\"}\n"
         "{\"fringes\": \"lines\", \"spacing\": 130.22, \"angle\": 5.7}\n"
         "{\"fringes\": \"lines\", \"spacing\": 65.44, \"angle\": 11.5}\n"},
    };
    // Every case must exit with 0 and write nothing to standard error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun analysed = run(QStringList{"--analyse"} + c.arguments);
        EXPECT_EQ(analysed.exitCode, 0);
        EXPECT_EQ(analysed.out, c.out);
        EXPECT_EQ(analysed.err, "");
    }
    // The a.png named in the frame series is never created, so the test folder stays empty after
    // every case.
    EXPECT_TRUE(QDir(dir_.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    // Standard output is the analysis's file: one that takes nothing fails.
    const ProgramRun full = runProgram("bash", {"-c", QStringLiteral("exec '%1' --analyse >/dev/full").arg(ONDULA_RENDER)},
                                       inFolderWithoutDisplay(dir_.path()));
    // Every write to /dev/full fails for lack of space, so the program has to notice the failed
    // write, report it and exit with 1.
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.err, "ondula-render: 標準出力に書けませんでした: 書き込みが途中で止まりました（ディスクに空きがありません）\n");
}

TEST_F(FringesTest, FringesAreDrawnAlongThePredictedLinesInBlackAndWhite)
{
    // Both renders use the same options apart from --fringes, so any pixel that differs belongs to
    // the overlay.
    render(kLines + QStringList{"plain.png"});
    render(kLines + QStringList{"--fringes", "fringes.png"});
    const QImage plain = QImage(path("plain.png")).convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = QImage(path("fringes.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(plain.size(), drawn.size());

    // The scene carried in the plain picture gives the pattern, from which FringeField predicts
    // the fringe order at any point.
    ondula::scene::Scene scene = *carriedScene(path("plain.png"));
    const PatternSettings pattern = ondula::scene::patternOf(scene);
    const FringeField field(pattern);
    const double spacing = analyseFringes(pattern).spacing;
    int changed = 0, black = 0, white = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb p = drawn.pixel(x, y);
            if (p == plain.pixel(x, y))
                continue;
            ++changed;
            // The order is sampled at the pixel's centre; whole numbers mark fringe lines, and the
            // fractional distance times the spacing gives that distance in pixels.
            const double order = field.at(x + 0.5, y + 0.5);
            // within a pixel and a half of a fringe line
            ASSERT_LE(std::abs(order - std::nearbyint(order)) * spacing, 1.5) << x << "," << y;
            // Dark and light pixels are counted separately, so the test fails unless the overlay
            // uses both black and white.
            black += qGray(p) < 40;
            white += qGray(p) > 215;
        }
    // These lower bounds fail a run whose overlay is missing or changes only a few pixels.
    EXPECT_GT(changed, 500);
    EXPECT_GT(black, 50);
    EXPECT_GT(white, 50);
    // The scene carried is the picture's, with nothing of the overlay.
    EXPECT_EQ(ondula::scene::writeScene(*carriedScene(path("fringes.png"))),
              ondula::scene::writeScene(scene));
}

TEST_F(FringesTest, VectorFilesAndEveryFrameHaveThem)
{
    render({"--size", "320x200", "plain.svg"});
    render({"--size", "320x200", "--fringes", "fringes.svg"});
    // Counts the occurrences of "<line" in the SVG's raw text.
    const auto elements = [this](const char* name) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().count("<line");
    };
    // The fringes must add more than 100 line elements to the SVG.
    EXPECT_GT(elements("fringes.svg"), elements("plain.svg") + 100);
    // The fringed SVG is also passed to rsvg-convert, which draws it into svg.png.
    outputOf("rsvg-convert", {"-o", path("svg.png"), path("fringes.svg")});

    // In the second frame the turn goes from 0.3 to 0.5. Each frame is checked on its own, so an
    // overlay drawn only on the first frame is caught.
    render(kLines + QStringList{"--frames", "2", "--turn-by", "0.4", "plain%d.png"});
    render(kLines + QStringList{"--frames", "2", "--turn-by", "0.4", "--fringes", "fringes%d.png"});
    for (const char* frame : {"0", "1"})
        EXPECT_NE(QImage(path(QStringLiteral("plain%1.png").arg(frame))),
                  QImage(path(QStringLiteral("fringes%1.png").arg(frame))))
            << "frame " << frame;
}
