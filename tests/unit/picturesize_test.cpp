#include "picturesize.h"

#include <gtest/gtest.h>

using namespace ondula::output;

namespace {

using Kind = PictureSize::Kind;

TEST(PictureSize, ScalesTheDrawingArea)
{
    struct Case {
        PictureSize size;
        QSize area;
        double scale;
        QSize pixels;
    };
    const Case cases[] = {
        {{Kind::Screen, 0}, {640, 600}, 1, {640, 600}},
        {{Kind::Double, 0}, {640, 600}, 2, {1280, 1200}},
        {{Kind::Quadruple, 0}, {641, 3}, 4, {2564, 12}},
        // The height follows the shape, rounded as the screen rounds it,
        // halves up: 937.5, 1.5 and 2.5.
        {{Kind::Width, 1000}, {640, 600}, 1000.0 / 640, {1000, 938}},
        {{Kind::Width, 3}, {2, 1}, 1.5, {3, 2}},
        {{Kind::Width, 5}, {2, 1}, 2.5, {5, 3}},
        // A shape too flat for one row still gets one.
        {{Kind::Width, 10}, {640, 1}, 10.0 / 640, {10, 1}},
        // An empty drawing area stays empty, so the writer says why.
        {{Kind::Width, 1000}, {0, 600}, 1, {0, 600}},
        {{Kind::Double, 0}, {0, 600}, 2, {0, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.size.kind) << " " << c.area.width() << "x" << c.area.height());
        EXPECT_EQ(pictureScale(c.size, c.area), c.scale);
        EXPECT_EQ(picturePixels(c.size, c.area), c.pixels);
    }
}

TEST(PictureSize, RefusesWhatTheFormatOrTheMemoryCannotHold)
{
    struct Case {
        QSize pixels;
        const char* name;
        const char* says; // empty: can be saved
    };
    const Case cases[] = {
        {{65535, 1}, "a.gif", ""},
        {{1, 65536}, "a.GIF", "GIF の画像は幅も高さも 65535 ピクセルまで"},
        {{65500, 1}, "a.jpeg", ""},
        {{65501, 1}, "a.jpg", "JPEG の画像は幅も高さも 65500 ピクセルまで"},
        {{16383, 1}, "a.webp", ""},
        {{1, 16384}, "a.WebP", "WebP の画像は幅も高さも 16383 ピクセルまで"},
        {{100000, 1}, "a.png", ""},
        // Four bytes a pixel, counted in 32 bits.
        {{32768, 32767}, "a.bmp", ""},
        {{32768, 32768}, "a.bmp", "BMP のファイルは 4 GiB まで"},
        // BigTIFF past 4 GiB; PNG and TIFF too large to hold go band by
        // band, and vector and scene files hold no pixels.
        {{32768, 32768}, "a.tiff", ""},
        {{1000000, 1000000}, "a.png", ""},
        {{1000000, 1000000}, "a.dat", ""},
        {{1000000, 1000000}, "a.tif", ""},
        {{1000000, 1000000}, "a.svg", ""},
        {{1000000, 1000000}, "a.pdf", ""},
        {{1000000, 1000000}, "a.ondula", ""},
        // Drawn whole: about 47 GiB, more than the machines we test on hold.
        {{65000, 65000}, "a.jpg", "メモリが要りますが"},
        {{65000, 65000}, "a.gif", "メモリが要りますが"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.pixels.width() << "x" << c.pixels.height());
        const QString problem = pictureSizeProblem(c.pixels, QStringLiteral("folder/") + c.name);
        if (!*c.says) {
            EXPECT_EQ(problem.toStdString(), "");
        } else {
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.says))) << problem.toStdString();
            EXPECT_TRUE(problem.startsWith(QStringLiteral("「%1」は保存できません: ").arg(c.name))) << problem.toStdString();
        }
    }
}

} // namespace
