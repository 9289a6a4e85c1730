// The pictures the landed program drew (tests/fixtures/landed/, remade by
// scripts/landed-pictures only when a change of picture is meant): every
// scene of scenes.txt drawn again by today's ondula-render in every format
// must give the same pixels, draw the same vectors, and carry the same
// scene; and every landed file must still open as the scene it was written
// from.
#include "carried.h"
#include "fileformat.h"
#include "imagedifference.h"
#include "renderrun.h"
#include "scenewriter.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace ondula;
using output::FileFormat;
using output::FormatKind;

namespace {

const QString kLanded = QStringLiteral(ONDULA_LANDED_DIR);

struct LandedScene {
    std::string name;
    QStringList options;
};

std::vector<LandedScene> landedScenes()
{
    QFile file(QDir(kLanded).filePath("scenes.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<LandedScene> scenes;
    for (const QByteArray& line : file.readAll().split('\n')) {
        QStringList words = QString::fromUtf8(line).split(' ', Qt::SkipEmptyParts);
        if (words.isEmpty() || words.front().startsWith('#'))
            continue;
        const QString name = words.takeFirst();
        scenes.push_back({name.toStdString(), words});
    }
    return scenes;
}

// A raster file as a reader we did not write decodes it: its size and
// channels, and every pixel's values. ImageMagick warns of WebP's XMP chunk
// on standard error, so libwebp's own reader takes those.
struct Decoded {
    QByteArrayList header; // the PAM header's lines but its comments, which hold the carried scene
    QByteArray pixels;
};

Decoded decoded(const QString& file, FileFormat format)
{
    const QByteArray pam = format == FileFormat::Webp ? outputOf("dwebp", {"-quiet", "-pam", file, "-o", "-"})
                                                      : outputOf("convert", {file, "-depth", "8", "pam:-"});
    const QByteArray end = "ENDHDR\n";
    const qsizetype body = pam.indexOf(end);
    if (body < 0)
        return {};
    Decoded d{{}, pam.mid(body + end.size())};
    for (const QByteArray& line : pam.left(body).split('\n'))
        if (!line.startsWith('#'))
            d.header << line;
    return d;
}

// How many bytes of the pixels differ.
qsizetype differingBytes(const QByteArray& a, const QByteArray& b)
{
    qsizetype differing = std::abs(a.size() - b.size());
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        differing += a[i] != b[i];
    return differing;
}

// A vector file drawn at twice its size by the reader of its kind.
QImage rasterised(const QString& file, FileFormat format, const QString& png)
{
    switch (format) {
    case FileFormat::Svg:
        outputOf("rsvg-convert", {"-z", "2", "-o", png, file});
        break;
    case FileFormat::Pdf:
        outputOf("pdftocairo", {"-r", "192", "-png", "-singlefile", file, png.chopped(4)});
        break;
    default:
        outputOf("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r192", "-sDEVICE=pngalpha",
                        "-sOutputFile=" + png, file});
        break;
    }
    return QImage(png).convertToFormat(QImage::Format_ARGB32);
}

// A vector file draws the same as its landed one when rasterising both the
// same way differs by less than 1 % of full scale on average in every
// channel: a member missing or moved by a pixel costs several times that.
constexpr double kVectorBound = 0.01 * 255;

class Landed : public RenderTest, public testing::WithParamInterface<LandedScene> {
protected:
    QString landed(const QString& extension) const
    {
        return QDir(kLanded).filePath(QString::fromStdString(GetParam().name) + '.' + extension);
    }
};

TEST_P(Landed, DrawsAsTheLandedProgramDid)
{
    for (const output::FormatRow& row : output::formats()) {
        const QString extension = QLatin1String(row.extensions[0]);
        SCOPED_TRACE(extension.toStdString());
        const QString before = landed(extension);
        ASSERT_TRUE(QFile::exists(before)) << before.toStdString();
        const QString now = path("now." + extension);
        render(QStringList{"-q"} + GetParam().options + QStringList{now});
        switch (row.kind) {
        case FormatKind::Raster: {
            const Decoded was = decoded(before, row.id);
            const Decoded is = decoded(now, row.id);
            ASSERT_FALSE(was.pixels.isEmpty());
            EXPECT_EQ(is.header, was.header);
            EXPECT_EQ(differingBytes(is.pixels, was.pixels), 0);
            break;
        }
        case FormatKind::Vector: {
            const QImage was = rasterised(before, row.id, path("before.png"));
            const QImage is = rasterised(now, row.id, path("now.png"));
            ASSERT_FALSE(was.isNull());
            ASSERT_EQ(is.size(), was.size());
            EXPECT_LT(differenceBetween(is, was).worstMean(), kVectorBound);
            break;
        }
        case FormatKind::Scene: {
            QFile a(before), b(now);
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            // Today's scenes keep their text byte for byte.
            EXPECT_EQ(b.readAll().toStdString(), a.readAll().toStdString());
            break;
        }
        }
    }
}

TEST_P(Landed, EveryFileOpensAsItsScene)
{
    render(QStringList{"-q"} + GetParam().options + QStringList{path("scene.ondula")});
    const std::optional<scene::Scene> written = carriedScene(path("scene.ondula"));
    ASSERT_TRUE(written);
    for (const output::FormatRow& row : output::formats()) {
        if (!row.carriesScene() && row.kind != FormatKind::Scene)
            continue;
        const QString file = landed(QLatin1String(row.extensions[0]));
        SCOPED_TRACE(file.toStdString());
        const scene::SceneReading reading = output::readSceneFile(file);
        ASSERT_TRUE(reading.scene) << reading.error.toStdString();
        EXPECT_EQ(scene::writeScene(*reading.scene).toStdString(), scene::writeScene(*written).toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Landed, testing::ValuesIn(landedScenes()),
                         [](const testing::TestParamInfo<LandedScene>& scene) {
                             std::string name = scene.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A manifest that went missing would leave nothing to compare.
TEST(LandedScenes, AreListed) { EXPECT_GE(landedScenes().size(), 10u); }

} // namespace
