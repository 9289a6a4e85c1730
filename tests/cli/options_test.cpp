// Every option and every refusal, through the real binary: the exit status,
// the one line on stderr, and the file written or not.
#include "carried.h"
#include "carriedscene.h"
#include "renderrun.h"
#include "scenewriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

using namespace ondula::render;
using namespace ondula::scene;
using ondula::output::kMaxSceneFileBytes;

namespace {

struct Accepted {
    QStringList arguments; // the output is out.png
    std::function<void(const Scene&, const QImage&)> check;
};

class OptionsTest : public RenderTest {
protected:
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(OptionsTest, EachOptionReachesTheWrittenScene)
{
    Scene saved;
    saved.fineness = 40;
    saved.second.figure = Figure::Lines;
    saved.width = 300;
    saved.height = 200;
    write("saved.ondula", writeScene(saved));

    const Accepted cases[] = {
        {{}, [](const Scene& s, const QImage& p) {
             EXPECT_EQ(s, Scene{});
             EXPECT_EQ(p.size(), QSize(640, 600));
         }},
        {{"-s", "saved.ondula"}, [&](const Scene& s, const QImage& p) {
             EXPECT_EQ(s, saved);
             EXPECT_EQ(p.size(), QSize(300, 200));
         }},
        {{"--scene", "saved.ondula", "--fineness", "10"}, [](const Scene& s, const QImage&) {
             EXPECT_EQ(s.fineness, 10);
             EXPECT_EQ(s.second.figure, Figure::Lines);
         }},
        {{"--size", "320x200"}, [](const Scene& s, const QImage& p) {
             EXPECT_EQ(s.width, 320);
             EXPECT_EQ(s.height, 200);
             EXPECT_EQ(p.size(), QSize(320, 200));
         }},
        {{"--scale", "1.5"}, [](const Scene& s, const QImage& p) {
             EXPECT_EQ(s.width, 640);
             EXPECT_EQ(p.size(), QSize(960, 900));
         }},
        // Each side rounded to the nearest pixel, halves up, as the screen
        // has it: 150.5 x 100.5, and 603.75 x 376.25.
        {{"--size", "301x201", "--scale", "0.5"}, [](const Scene&, const QImage& p) {
             EXPECT_EQ(p.size(), QSize(151, 101));
         }},
        {{"--size", "483x301", "--scale", "1.25"}, [](const Scene&, const QImage& p) {
             EXPECT_EQ(p.size(), QSize(604, 376));
         }},
        {{"--size", "641x600", "--width", "705"}, [](const Scene&, const QImage& p) {
             EXPECT_EQ(p.size(), QSize(705, 660));
         }},
        {{"--width", "800"}, [](const Scene&, const QImage& p) { EXPECT_EQ(p.size(), QSize(800, 750)); }},
        // 600 × 1001 / 640 = 938.4: rounded to the nearest row, as the save dialog's width does.
        {{"--width", "1001"}, [](const Scene&, const QImage& p) { EXPECT_EQ(p.size(), QSize(1001, 938)); }},
        {{"--fineness", "46"}, [](const Scene& s, const QImage&) { EXPECT_EQ(s.fineness, 46); }},
        {{"--ratio", "-1"}, [](const Scene& s, const QImage&) { EXPECT_EQ(s.ratio, -1); }},
        {{"--thickness", "0.9"}, [](const Scene& s, const QImage&) { EXPECT_EQ(s.thickness, 0.9f); }},
        {{"--crossing", "-13"}, [](const Scene& s, const QImage&) { EXPECT_EQ(s.crossing, -13); }},
        // A scene's crossing position beyond the range of a narrower area is
        // held to it, as the slider holds it.
        {{"--crossing", "13", "--size", "100x100", "--crossing", "2"},
         [](const Scene& s, const QImage&) { EXPECT_EQ(s.crossing, 2); }},
        {{"--figure1", "lines", "--figure2", "lines"}, [](const Scene& s, const QImage&) {
             EXPECT_EQ(s.first.figure, Figure::Lines);
             EXPECT_EQ(s.second.figure, Figure::Lines);
         }},
        {{"--figure1", "spiral", "--figure2", "zoneplate"}, [](const Scene& s, const QImage&) {
             EXPECT_EQ(s.first.figure, Figure::Spiral);
             EXPECT_EQ(s.second.figure, Figure::ZonePlate);
             EXPECT_FALSE(s.wholeArea);
         }},
        {{"--whole-area"}, [](const Scene& s, const QImage&) { EXPECT_TRUE(s.wholeArea); }},
        {{"--colour1", "#80ff0000", "--colour2", "#FF00FF00", "--background", "#00000000"},
         [](const Scene& s, const QImage& p) {
             EXPECT_EQ(s.first.color, 0x80FF0000u);
             EXPECT_EQ(s.second.color, 0xFF00FF00u);
             EXPECT_EQ(s.background, 0x00000000u);
             // The background shows between the rings.
             bool clear = false;
             for (int y = 0; y < p.height() && !clear; ++y)
                 for (int x = 0; x < p.width() && !clear; ++x)
                     clear = qAlpha(p.pixel(x, y)) == 0;
             EXPECT_TRUE(clear);
         }},
        // Six digits are an opaque colour, as people type them.
        {{"--colour1", "#ff8000", "--colour2", "#0000FF", "--background", "#000000"},
         [](const Scene& s, const QImage&) {
             EXPECT_EQ(s.first.color, 0xFFFF8000u);
             EXPECT_EQ(s.second.color, 0xFF0000FFu);
             EXPECT_EQ(s.background, 0xFF000000u);
         }},
        {{"--move", "-20.5,7", "--turn", "0.25"}, [](const Scene& s, const QImage&) {
             EXPECT_EQ(s.first.dx, -20.5f);
             EXPECT_EQ(s.first.dy, 7);
             EXPECT_EQ(s.first.turn, 0.25f);
         }},
        {{"-q", "--quiet"}, [](const Scene& s, const QImage&) { EXPECT_EQ(s, Scene{}); }},
        // The second family's spacing, the fineness read the other way.
        {{"--spacing", "10"}, [](const Scene& s, const QImage&) { EXPECT_EQ(s.fineness, 42); }},
        {{"--spacing", "13.5"}, [](const Scene& s, const QImage&) { EXPECT_EQ(s.fineness, 38.5f); }},
        {{"--turn", "30deg"}, [](const Scene& s, const QImage&) { EXPECT_EQ(s.first.turn, 0.5235988f); }},
        {{"--turn", "-90deg"}, [](const Scene& s, const QImage&) { EXPECT_EQ(s.first.turn, -1.5707964f); }},
        // 210 mm at 300 dpi, the area 640 wide and 640 × 297 / 210 = 905.1 high.
        {{"--paper", "A4"}, [](const Scene& s, const QImage& p) {
             EXPECT_EQ(QSize(s.width, s.height), QSize(640, 905));
             EXPECT_EQ(p.size(), QSize(2480, 3507));
         }},
        // 279.4 mm across: 640 × 215.9 / 279.4 = 494.5 high.
        {{"--paper", "letter-landscape", "--dpi", "100"}, [](const Scene& s, const QImage& p) {
             EXPECT_EQ(QSize(s.width, s.height), QSize(640, 495));
             EXPECT_EQ(p.width(), 1100);
         }},
        // JIS B5, 182 × 257 mm.
        {{"--paper", "b5", "--dpi", "100"}, [](const Scene& s, const QImage& p) {
             EXPECT_EQ(QSize(s.width, s.height), QSize(640, 904));
             EXPECT_EQ(p.width(), 717);
         }},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QFile::remove(path("out.png"));
        const ProgramRun r = run(c.arguments + QStringList{"out.png"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        const std::optional<Scene> scene = carriedScene(path("out.png"));
        ASSERT_TRUE(scene);
        c.check(*scene, QImage(path("out.png")));
    }
}

struct Refused {
    QStringList arguments;
    int exitCode;
    const char* message; // what the one line begins with, after the program's name
    QString file;        // must not exist afterwards
};

TEST_F(OptionsTest, RefusalsSayWhyInOneLineAndWriteNothing)
{
    write("broken.ondula", "{\"ondula\": 1, ");
    // What a later Ondula may write: a key and a figure word this one lacks.
    write("newer.ondula", writeScene(Scene{}).replace("\"ratio\"", "\"stripes\": 3, \"ratio\""));
    write("ellipses.ondula", writeScene(Scene{}).replace("\"rings\"", "\"ellipses\""));
    const QByteArray plain = [] {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    write("plain.png", plain);
    write("cut.png", plain.first(plain.size() / 2));
    write("empty.ondula", "");
    write("empty.png", "");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.ondula"));
    {
        // Sparse: the size is over the reading cap without the disk space.
        QFile huge(path("huge.png"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(kMaxSceneFileBytes + 1));
    }

    const Refused cases[] = {
        {{"--bogus", "a.png"}, 2, "--bogus: そのようなオプションはありません", "a.png"},
        {{"-x", "a.png"}, 2, "-x: そのようなオプションはありません", "a.png"},
        {{"a.png", "--size"}, 2, "--size: 値がありません", "a.png"},
        {{"--quiet=yes", "a.png"}, 2, "--quiet: このオプションは値を取りません", "a.png"},
        {{"--layer", "3", "a.png"}, 2, "--layer: 「3」は both でも 1 でも 2 でもありません", "a.png"},
        {{"--layer", "first", "a.png"}, 2, "--layer: 「first」は both でも 1 でも 2 でもありません", "a.png"},
        {{"--layer", "1", "--layers", "a.png"}, 2, "--layer: --layers と一緒には使えません", "a-1.png"},
        {{"--layers=2", "a.png"}, 2, "--layers: このオプションは値を取りません", "a-2.png"},
        {{"--marks=yes", "a.png"}, 2, "--marks: このオプションは値を取りません", "a.png"},
        {{"--fringes=1", "a.png"}, 2, "--fringes: このオプションは値を取りません", "a.png"},
        {{"-q=1", "a.png"}, 2, "-q: このオプションは値を取りません", "a.png"},
        {{}, 2, "出力ファイルの名前がありません", ""},
        {{"a.png", "b.png"}, 2, "出力ファイルは一つだけです", "a.png"},
        {{"-s", "", "a.png"}, 2, "--scene: ファイルの名前が空です", "a.png"},
        {{"-s", "missing.ondula", "a.png"}, 2, "--scene: 「missing.ondula」のシーンを読めません: ファイルがありません\n", "a.png"},
        {{"-s", "folder.ondula", "a.png"}, 2, "--scene: 「folder.ondula」のシーンを読めません: ファイルではなくフォルダです\n", "a.png"},
        {{"-s", "empty.ondula", "a.png"}, 2, "--scene: 「empty.ondula」のシーンを読めません: ファイルが空です\n", "a.png"},
        {{"-s", "empty.png", "a.png"}, 2, "--scene: 「empty.png」のシーンを読めません: ファイルが空です\n", "a.png"},
        {{"-s", "broken.ondula", "a.png"}, 2, "--scene: 「broken.ondula」のシーンを読めません: JSON として読めません", "a.png"},
        {{"-s", "newer.ondula", "a.png"}, 2,
         "--scene: 「newer.ondula」のシーンを読めません: 不明なキー「stripes」があります (より新しい Ondula で書かれたシーンです)\n", "a.png"},
        {{"-s", "ellipses.ondula", "a.png"}, 2,
         "--scene: 「ellipses.ondula」のシーンを読めません: 「family1.figure」の図形「ellipses」を知りません (より新しい Ondula", "a.png"},
        {{"-s", "plain.png", "a.png"}, 2, "--scene: 「plain.png」のシーンを読めません: シーンを含む画像ではありません\n", "a.png"},
        {{"-s", "cut.png", "a.png"}, 2, "--scene: 「cut.png」のシーンを読めません: 画像が壊れているか途中で切れています\n", "a.png"},
        {{"-s", "huge.png", "a.png"}, 2, "--scene: 「huge.png」のシーンを読めません: 512 MiB を超えています", "a.png"},
        {{"--size", "640", "a.png"}, 2, "--size: 「640」は 幅x高さ", "a.png"},
        {{"--size", "0x600", "a.png"}, 2, "--size: 「0」は 1 以上の整数ではありません", "a.png"},
        {{"--size", "6.5x600", "a.png"}, 2, "--size: 「6.5」は 1 以上の整数ではありません", "a.png"},
        {{"--size", "16777217x1", "a.png"}, 2, "--size: 幅と高さは 1 から 16777216", "a.png"},
        {{"--scale", "0", "a.png"}, 2, "--scale: 「0」は正の数ではありません", "a.png"},
        {{"--scale", "nan", "a.png"}, 2, "--scale: 「nan」は数ではありません", "a.png"},
        {{"--scale", "2", "--width", "100", "a.png"}, 2, "--width: --scale と一緒には使えません", "a.png"},
        {{"--width", "-5", "a.png"}, 2, "--width: 「-5」は 1 以上の整数ではありません", "a.png"},
        {{"--width", "70000", "a.gif"}, 2, "--width: 出力の幅か高さが 70000 ピクセルになり、この形式の上限 65535 を超えます", "a.gif"},
        {{"--width", "65501", "a.jpg"}, 2, "--width: 出力の幅か高さが 65501 ピクセルになり、この形式の上限 65500", "a.jpg"},
        {{"--size", "640x16384", "f-%d.webp", "--frames", "2"}, 2, "--size: 出力の幅か高さが 16384 ピクセルになり、この形式の上限 16383", "f-0.webp"},
        {{"--scale", "1e300", "a.png"}, 2, "--scale: 出力の幅か高さが", "a.png"},
        {{"--scale", "1e-300", "a.png"}, 2, "--scale: 出力の大きさが 1 ピクセルに満たなくなります", "a.png"},
        {{"--scale", "40", "a.bmp"}, 2, "--scale: 出力 25600x24000 はメモリに置くには大きすぎます", "a.bmp"},
        {{"--print-width", "180", "a.png"}, 2, "--print-width: 「180」に単位がありません", "a.png"},
        {{"--print-width", "18pt", "a.png"}, 2, "--print-width: 「18pt」の単位「pt」は mm、cm、in のどれでもありません", "a.png"},
        {{"--print-width", "0mm", "a.png"}, 2, "--print-width: 「0」は正の数ではありません", "a.png"},
        {{"--print-width", "-3cm", "a.png"}, 2, "--print-width: 「-3」は正の数ではありません", "a.png"},
        {{"--print-width", "infin", "a.png"}, 2, "--print-width: 「infin」の単位「infin」は", "a.png"},
        {{"--print-width", "mm", "a.png"}, 2, "--print-width: 「」は数ではありません", "a.png"},
        {{"--print-width", "1e400mm", "a.png"}, 2, "--print-width: 「1e400」は大きすぎます", "a.png"},
        {{"--scale", "-1e999", "a.png"}, 2, "--scale: 「-1e999」は大きすぎます", "a.png"},
        {{"--print-width", "180mm", "--dpi", "abc", "a.png"}, 2, "--dpi: 「abc」は数ではありません", "a.png"},
        {{"--dpi", "0", "a.png"}, 2, "--dpi: 「0」は正の数ではありません", "a.png"},
        {{"--print-width", "180mm", "--scale", "2", "a.png"}, 2, "--print-width: --scale とも --width とも", "a.png"},
        {{"--print-width", "180mm", "--width", "900", "a.png"}, 2, "--print-width: --scale とも --width とも", "a.png"},
        {{"--dpi", "300", "--scale", "2", "a.png"}, 2, "--dpi: --scale とも --width とも", "a.png"},
        // 1 m at 2400 dpi is 94488 pixels across, more than GIF's 65535.
        {{"--print-width", "1000mm", "--dpi", "2400", "a.gif"}, 2, "--print-width: 出力の幅か高さが 94488 ピクセルになり、この形式の上限 65535", "a.gif"},
        {{"--dpi", "6300000", "a.jpg"}, 2, "--dpi: 出力の幅か高さが", "a.jpg"},
        {{"--print-width", "0.001mm", "a.png"}, 2, "--print-width: 出力の大きさが 1 ピクセルに満たなくなります", "a.png"},
        {{"--fineness", "5", "a.png"}, 2, "--fineness: 5 は 6 から 46 までの範囲の外です", "a.png"},
        {{"--spacing", "5", "a.png"}, 2, "--spacing: 5 は 6 から 46 までの範囲の外です", "a.png"},
        {{"--spacing", "46.5", "a.png"}, 2, "--spacing: 46.5 は 6 から 46 までの範囲の外です", "a.png"},
        {{"--spacing", "20", "--fineness", "20", "a.png"}, 2, "--spacing: --fineness と一緒には使えません", "a.png"},
        {{"--paper", "A6", "a.png"}, 2, "--paper: 「A6」は A4、A3、A5、B5、letter、legal のどれでもありません", "a.png"},
        {{"--paper", "A4-portrait", "a.png"}, 2, "--paper: 「A4-portrait」は A4、A3", "a.png"},
        {{"--paper", "A4", "--print-width", "100mm", "a.png"}, 2, "--paper: --print-width と一緒には使えません", "a.png"},
        {{"--paper", "A4", "--size", "640x600", "a.png"}, 2, "--paper: --size と一緒には使えません", "a.png"},
        {{"--paper", "A4", "--scale", "2", "a.png"}, 2, "--paper: --scale とも --width とも", "a.png"},
        {{"--paper", "A3", "--dpi", "2400", "a.webp"}, 2, "--paper: 出力の幅か高さが", "a.webp"},
        {{"--pen", "0.3mm", "a.svg"}, 2, "--pen: --plotter と一緒に使います", "a.svg"},
        {{"--plotter", "--pen", "0mm", "a.svg"}, 2, "--pen: 「0」は正の数ではありません", "a.svg"},
        {{"--plotter", "--pen", "-1mm", "a.svg"}, 2, "--pen: 「-1」は正の数ではありません", "a.svg"},
        {{"--plotter", "--pen", "8mm", "a.svg"}, 2, "--pen: ペン幅 8 mm が曲線1の間隔 6.88 mm より広く", "a.svg"},
        {{"--plotter", "a.png"}, 2, "--plotter: 「a.png」には書けません（プロッタ向けは .svg、.hpgl か .plt の名前に書きます）", "a.png"},
        {{"--plotter", "--frames", "3", "a.gif"}, 2, "--plotter: --frames と一緒には使えません", "a.gif"},
        {{"--plotter", "--pen", "0.0001mm", "--figure1", "lines", "--figure2", "lines", "--thickness", "0.9", "--size",
          "8000x8000", "a.svg"}, 2,
         "--pen: ペンの線が 20000000 点を超え", "a.svg"},
        {{"--thickness", "1000000", "a.png"}, 2, "--thickness: 1000000 は 0.1 から 0.9 までの範囲の外です", "a.png"},
        {{"--turn", "30degrees", "a.png"}, 2, "--turn: 「30degrees」は数ではありません", "a.png"},
        {{"--turn", "deg", "a.png"}, 2, "--turn: 「」は数ではありません", "a.png"},
        {{"--frames", "2", "--turn-by", "xdeg", "a.gif"}, 2, "--turn-by: 「x」は数ではありません", "a.gif"},
        // Digits beyond an int are too large, not something other than a whole number.
        {{"--frames", "99999999999", "a.gif"}, 2, "--frames: 「99999999999」は大きすぎます", "a.gif"},
        {{"--width", "+99999999999", "a.png"}, 2, "--width: 「+99999999999」は大きすぎます", "a.png"},
        {{"--size", "640x99999999999", "a.png"}, 2, "--size: 「99999999999」は大きすぎます", "a.png"},
        {{"--width", "0000", "a.png"}, 2, "--width: 「0000」は 1 以上の整数ではありません", "a.png"},
        {{"--frames", "2", "--fps", "1000000", "a.gif"}, 2, "--fps: 1000000 は 100 を超えています", "a.gif"},
        {{"--fineness", "inf", "a.png"}, 2, "--fineness: 「inf」は数ではありません", "a.png"},
        {{"--fineness", "1e39", "a.png"}, 2, "--fineness: 「1e39」は大きすぎます", "a.png"},
        {{"--ratio", "1.01", "a.png"}, 2, "--ratio: 1.01 は -1 から 1 までの範囲の外です", "a.png"},
        {{"--thickness", "abc", "a.png"}, 2, "--thickness: 「abc」は数ではありません", "a.png"},
        {{"--thickness", "0.05", "a.png"}, 2, "--thickness: 0.05 は 0.1 から 0.9 までの範囲の外です", "a.png"},
        {{"--crossing", "14", "a.png"}, 2, "--crossing: 14 は -13 から 13 までの範囲の外です", "a.png"},
        {{"--figure1", "circles", "a.png"}, 2, "--figure1: 「circles」は図形の名前ではありません（rings、lines、radial、", "a.png"},
        {{"--figure2", "", "a.png"}, 2, "--figure2: 「」は図形の名前ではありません", "a.png"},
        {{"--colour1", "red", "a.png"}, 2, "--colour1: 「red」は #RRGGBB か #AARRGGBB の形の色ではありません", "a.png"},
        {{"--colour2", "#FF00000", "a.png"}, 2, "--colour2: 「#FF00000」は #RRGGBB か #AARRGGBB", "a.png"},
        {{"--colour2", "#F00", "a.png"}, 2, "--colour2: 「#F00」は #RRGGBB か #AARRGGBB", "a.png"},
        {{"--background", "#GG000000", "a.png"}, 2, "--background: 「#GG000000」は #RRGGBB か #AARRGGBB", "a.png"},
        {{"--background", "#GG0000", "a.png"}, 2, "--background: 「#GG0000」は #RRGGBB か #AARRGGBB", "a.png"},
        {{"--move", "10", "a.png"}, 2, "--move: 「10」は DX,DY", "a.png"},
        {{"--move", "1,x", "a.png"}, 2, "--move: 「x」は数ではありません", "a.png"},
        {{"--turn", "", "a.png"}, 2, "--turn: 「」は数ではありません", "a.png"},
        {{"--frames", "0", "a.gif"}, 2, "--frames: 「0」は 1 以上の整数ではありません", "a.gif"},
        {{"--frames", "100001", "a.gif"}, 2, "--frames: 100001 は 100000 を超えています", "a.gif"},
        {{"--frames", "2", "a.png"}, 2, "--frames: 「a.png」には書けません", "a.png"},
        {{"--frames", "2", "--fps", "0", "a.gif"}, 2, "--fps: 「0」は正の数ではありません", "a.gif"},
        {{"--frames", "2", "--fps", "101", "a.gif"}, 2, "--fps: 101 は 100 を超えています", "a.gif"},
        {{"--fps", "30", "a.png"}, 2, "--fps: --frames と一緒に使います", "a.png"},
        {{"--turn-by", "1", "a.png"}, 2, "--turn-by: --frames と一緒に使います", "a.png"},
        {{"--move-by", "1,1", "a.png"}, 2, "--move-by: --frames と一緒に使います", "a.png"},
        {{"--vary", "ratio:0:1", "a.png"}, 2, "--vary: --frames と一緒に使います", "a.png"},
        {{"--frames", "2", "--move-by", "1", "a.gif"}, 2, "--move-by: 「1」は DX,DY", "a.gif"},
        {{"--frames", "2", "--vary", "hue:0:1", "a.gif"}, 2, "--vary: 「hue」は fineness, ratio", "a.gif"},
        {{"--frames", "2", "--vary", "ratio:0", "a.gif"}, 2, "--vary: 「ratio:0」は 名前:始め:終わり", "a.gif"},
        {{"--frames", "2", "--vary", "ratio:0:2", "a.gif"}, 2, "--vary: 2 は -1 から 1 までの範囲の外です", "a.gif"},
        {{"--frames", "2", "--vary", "fineness:4:40", "a.gif"}, 2, "--vary: 4 は 6 から 46", "a.gif"},
        {{"--frames", "2", "--vary", "thickness:0.5:1", "a.gif"}, 2, "--vary: 1 は 0.1 から 0.9", "a.gif"},
        {{"--frames", "2", "--vary", "ratio:0:1", "--vary", "ratio:1:0", "a.gif"}, 2,
         "--vary: 同じ値を二度変えることはできません", "a.gif"},
        // Frame 1 of 2 is half way: crossing 14 where the range is -13 to 13.
        {{"--frames", "2", "--vary", "crossing:0:28", "a.gif"}, 2, "--vary: 14 は -13 から 13", "a.gif"},
        {{"a.mp4"}, 2, "出力ファイル「a.mp4」: 動画や連番には --frames か動きのあるシーンが要ります", "a.mp4"},
        {{"f-%d.png"}, 2, "出力ファイル「f-%d.png」: 動画や連番には --frames か動きのあるシーンが要ります", "f-0.png"},
        {{"--frames", "2", "f-%d-%d.png"}, 2, "出力ファイル「f-%d-%d.png」: 連番の名前には %d か %0Nd", "f-0-0.png"},
        {{"--frames", "2", "f-%s.png"}, 2, "出力ファイル「f-%s.png」: 連番の名前には %d か %0Nd", "f-0.png"},
        {{"--frames", "2", "f-%5d.png"}, 2, "出力ファイル「f-%5d.png」: 連番の名前には %d か %0Nd", "f-    0.png"},
        {{"--frames", "2", "f-%011d.png"}, 2, "出力ファイル「f-%011d.png」: %0Nd の桁数 N は 1 から 10", "f-00000000000.png"},
        {{"--frames", "2", "f-%%d.png"}, 2, "出力ファイル「f-%%d.png」", "f-%d.png"},
        {{"--frames", "2", "--size", "641x600", "a.mp4"}, 2, "--size: H.264 の動画の幅と高さは偶数", "a.mp4"},
        {{"missing-folder/a.png"}, 1, "「missing-folder/a.png」を保存できませんでした", "missing-folder/a.png"},
        {{"--frames", "2", "missing-folder/a.mp4"}, 1, "「missing-folder/a.mp4」を保存できませんでした", "missing-folder/a.mp4"},
        {{"--frames", "2", "missing-folder/a.gif"}, 1, "「missing-folder/a.gif」を保存できませんでした", "missing-folder/a.gif"},
        {{"--size", "640x640", "--width", "8500", "missing-folder/a.png"}, 1,
         "「missing-folder/a.png」を保存できませんでした", "missing-folder/a.png"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode);
        const QString err = QString::fromUtf8(r.err);
        EXPECT_TRUE(err.startsWith(QStringLiteral("ondula-render: ") + QString::fromUtf8(c.message)))
            << err.toStdString();
        EXPECT_TRUE(err.endsWith(u'\n') && err.count(u'\n') == 1) << err.toStdString();
        if (!c.file.isEmpty()) {
            EXPECT_FALSE(QFile::exists(path(c.file)));
        }
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(OptionsTest, HelpAndVersionGoToStdout)
{
    const ProgramRun help = run({"-h"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--scene", "--size", "--scale", "--width", "--fineness", "--ratio",
                               "--thickness", "--crossing", "--figure1", "--figure2", "--colour1",
                               "--colour2", "--background", "--move", "--turn", "--frames", "--fps",
                               "--turn-by", "--move-by", "--vary", "--layer both|1|2", "--layers", "--marks", "--whole-area",
                               "--plotter", "--pen LENGTH",
                               "--format EXT", "--quiet", "--help", "--version"})
        EXPECT_TRUE(help.out.contains(option)) << option;
    // What the numbers mean where their names alone would mislead.
    for (const char* meaning : {"--fineness N         細かさ（6〜46。大きいほど細かく、曲線2の間隔は 52−N ピクセル）",
                                "--ratio R            間隔の比（-1〜1。曲線1の間隔は曲線2の 2^(R/2) 倍、0.71〜1.41 倍）",
                                "--spacing PX         曲線2の間隔（6〜46 ピクセル）", "--paper PAPER", "--turn ANGLE",
                                "--turn-by ANGLE", "30deg"})
        EXPECT_TRUE(QString::fromUtf8(help.out).contains(QString::fromUtf8(meaning))) << meaning;
    // The kinds are listed from their rows, one a line with its list text.
    for (const ondula::scene::FigureKind& kind : ondula::scene::kFigureKinds)
        EXPECT_TRUE(help.out.contains(QString::fromLatin1(kind.optionWord).leftJustified(11).toUtf8() + kind.listText))
            << kind.optionWord;
    const ProgramRun version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "ondula-render " ONDULA_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

} // namespace
