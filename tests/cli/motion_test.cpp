// A scene's own motion through the real ondula-render, its files read by
// ffprobe, FFmpeg and ImageMagick: frame n of a clip is the still for
// n / fps seconds.
#include "carried.h"
#include "renderrun.h"
#include "scenewriter.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace ondula::scene;

namespace {

class MotionTest : public RenderTest {
protected:
    // Black rings on white, coarse, turning in a second and swinging
    // sideways and back twice a second: a loop of one second.
    void writeMovingScene(const QString& name) const
    {
        Scene scene;
        scene.width = 320;
        scene.height = 240;
        scene.fineness = 6;
        scene.first.color = scene.second.color = 0xFF000000;
        Motion turn;
        turn.what = Moved::Turn;
        turn.to = 0.5f;
        turn.period = 1;
        Motion swing;
        swing.what = Moved::Dx;
        swing.aboutStart = true;
        swing.amplitude = 20;
        swing.period = 0.5;
        swing.repeat = Repeat::BackAndForth;
        swing.easing = Easing::EaseInOut;
        scene.motion = {turn, swing};
        writeFile(name, writeScene(scene));
    }
    void writeFile(const QString& name, const QByteArray& text) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString probe(const QString& name) const
    {
        return QString::fromUtf8(outputOf("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0",
                                                      "-show_entries", "stream=r_frame_rate,nb_read_frames:format=duration",
                                                      "-of", "default=noprint_wrappers=1", path(name)}));
    }
    // ImageMagick's count of pixels that differ between two pictures.
    int differing(const QString& a, const QString& b) const
    {
        const ProgramRun r = runProgram("compare", {"-metric", "AE", path(a), path(b), "null:"});
        bool counted = false;
        const int count = r.err.trimmed().toInt(&counted);
        EXPECT_TRUE(counted && (r.exitCode == 0 || r.exitCode == 1)) << r.err.toStdString();
        return counted ? count : -1;
    }
    double psnr(const QString& a, const QString& b) const
    {
        const ProgramRun r = runProgram("compare", {"-metric", "PSNR", path(a), path(b), "null:"});
        bool measured = false;
        const double db = r.err.trimmed().toDouble(&measured);
        EXPECT_TRUE(measured && (r.exitCode == 0 || r.exitCode == 1)) << r.err.toStdString();
        return measured ? db : 0;
    }
    QString still(int frame, const char* extension) const
    {
        const QString name = QStringLiteral("still-%1.%2").arg(frame).arg(QLatin1String(extension));
        render({"-s", "m.ondula", "--time", QString::number(frame / 10.0), name});
        return name;
    }
};

TEST_F(MotionTest, ASceneRendersItsLoopOneStepShortOfItsStart)
{
    writeMovingScene("m.ondula");
    render({"-s", "m.ondula", "--fps", "10", "a.mp4"});
    EXPECT_EQ(probe("a.mp4"), "r_frame_rate=10/1\nnb_read_frames=10\nduration=1.000000\n");

    // A video's frame is its still, as near as the codec keeps it, and
    // nearer to it than to the still one step on.
    render({"-s", "m.ondula", "--fps", "10", "a.webm"});
    still(3, "png");
    still(4, "png");
    for (const char* video : {"a.mp4", "a.webm"}) {
        outputOf("ffmpeg", {"-v", "error", "-y", "-i", path(video), "-vf",
                            "select=eq(n\\,3),scale=in_color_matrix=bt709:in_range=tv,format=rgb24", "-vframes", "1",
                            path("decoded.png")});
        EXPECT_GE(psnr("decoded.png", "still-3.png"), 40) << video;
        EXPECT_LT(psnr("decoded.png", "still-4.png"), 30) << video;
    }

    // A numbered series holds the stills themselves.
    render({"-s", "m.ondula", "--fps", "10", "f-%d.png"});
    EXPECT_FALSE(QFile::exists(path("f-10.png")));
    for (const int frame : {0, 3, 9})
        EXPECT_EQ(differing(QStringLiteral("f-%1.png").arg(frame), still(frame, "png")), 0) << frame;
    // The frame after the last is the first again; the last is one step before it.
    render({"-s", "m.ondula", "--time", "1", "end.png"});
    EXPECT_EQ(differing("end.png", "f-0.png"), 0);
    EXPECT_GT(differing("f-9.png", "f-0.png"), 0);

    // A GIF's frames are its stills, colour for colour.
    render({"-s", "m.ondula", "--fps", "10", "a.gif"});
    outputOf("convert", {path("a.gif"), "-coalesce", path("g-%d.png")});
    for (const int frame : {0, 4, 9})
        EXPECT_EQ(differing(QStringLiteral("g-%1.png").arg(frame), still(frame, "gif")), 0) << frame;
}

// The clip options become motions of the clip's length, once: a scene file
// written with them keeps them, and plays as the clip did.
TEST_F(MotionTest, ClipOptionsAreWrittenIntoTheScene)
{
    render({"--size", "160x120", "--frames", "6", "--fps", "3", "--turn-by", "1", "--vary", "ratio:-1:1", "m.ondula"});
    const std::optional<Scene> scene = carriedScene(path("m.ondula"));
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->motion.size(), 2u);
    EXPECT_EQ(scene->motion[0].what, Moved::Turn);
    EXPECT_EQ(scene->motion[0].to, 1);
    EXPECT_EQ(scene->motion[0].period, 2);
    EXPECT_EQ(scene->motion[0].repeat, Repeat::Once);
    EXPECT_EQ(scene->motion[1].what, Moved::Ratio);
    render({"--size", "160x120", "--frames", "6", "--fps", "3", "--turn-by", "1", "--vary", "ratio:-1:1", "a-%d.png"});
    render({"-s", "m.ondula", "--fps", "3", "--frames", "6", "b-%d.png"});
    for (const int frame : {0, 5})
        EXPECT_EQ(differing(QStringLiteral("a-%1.png").arg(frame), QStringLiteral("b-%1.png").arg(frame)), 0);
    // A still of a moving scene carries its motion.
    render({"-s", "m.ondula", "start.png"});
    EXPECT_EQ(carriedScene(path("start.png"))->motion, scene->motion);
}

TEST_F(MotionTest, RefusesLoopsTooLongAndClipOptionsWithoutAClip)
{
    Scene scene;
    Motion a;
    a.what = Moved::Turn;
    a.period = 86399.993;
    Motion b = a;
    b.what = Moved::Dx;
    b.period = 86399.959;
    scene.motion = {a, b};
    writeFile("long.ondula", writeScene(scene));
    const struct {
        QStringList arguments;
        const char* fault;
    } cases[] = {
        {{"-s", "long.ondula", "a.mp4"}, "--scene: シーンの動きが継ぎ目なく繰り返すまでの長さが 3333.33"},
        {{"--turn-by", "1", "a.ondula"}, "--turn-by: --frames と一緒に使います"},
        {{"--time", "1", "--frames", "2", "a.gif"}, "--time: --frames"},
        {{"--time", "-1", "a.png"}, "--time: 「-1」は 0 以上の秒数ではありません"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.fault;
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QString::fromUtf8(c.fault))) << r.err.toStdString();
    }
    // A long loop is fine where the clip's length is given.
    render({"-s", "long.ondula", "--frames", "2", "--size", "64x48", "a.gif"});
}

} // namespace
