#include "carriedscene.h"
#include "patternexamples.h"
#include "picturewriter.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Not a valid scene, only text that must come back byte for byte, UTF-8 and
// the characters that formats escape included.
const QByteArray kScene = QByteArray(R"({"ondula": 1, "note": "曲線1 <&> \"quoted\"\n", "size": [640, 600]})");

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Picture picture(const QByteArray& scene)
{
    PatternSettings pattern = startSettings();
    pattern.width = 64;
    pattern.height = 48;
    QImage raster(64, 48, QImage::Format_ARGB32_Premultiplied);
    raster.fill(qPremultiply(0x80C04020));
    return {.raster = raster, .pattern = pattern, .scene = scene};
}

class CarriedScene : public testing::TestWithParam<const char*> {
protected:
    QString file() const { return dir.filePath(QStringLiteral("picture") + QLatin1String(GetParam())); }
    QTemporaryDir dir;
};

TEST_P(CarriedScene, ComesBackFromTheFile)
{
    ASSERT_TRUE(writePicture(picture(kScene), file()).ok);
    EXPECT_EQ(readCarriedScene(contents(file())), kScene);
}

TEST_P(CarriedScene, IsAbsentWhenThereIsNone)
{
    ASSERT_TRUE(writePicture(picture({}), file()).ok);
    EXPECT_EQ(readCarriedScene(contents(file())), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Formats, CarriedScene, testing::Values(".png", ".tif", ".jpg", ".svg", ".pdf"));

// Formats with no place for text carry nothing and read back as none.
TEST(CarriedSceneElsewhere, BmpAndGifCarryNone)
{
    QTemporaryDir dir;
    for (const char* suffix : {".bmp", ".gif"}) {
        const QString file = dir.filePath(QStringLiteral("picture") + QLatin1String(suffix));
        ASSERT_TRUE(writePicture(picture(kScene), file).ok) << suffix;
        EXPECT_EQ(readCarriedScene(contents(file)), std::nullopt) << suffix;
    }
}

TEST(CarriedSceneInPng, IsAValidChunkForAnIndependentChecker)
{
    const QString pngcheck = QStandardPaths::findExecutable("pngcheck");
    ASSERT_FALSE(pngcheck.isEmpty()) << "pngcheck is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.png");
    ASSERT_TRUE(writePicture(picture(kScene), file).ok);
    QProcess check;
    check.start(pngcheck, {"-vt", file});
    ASSERT_TRUE(check.waitForFinished());
    const QString report = QString::fromUtf8(check.readAllStandardOutput());
    EXPECT_EQ(check.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains("iTXt")) << report.toStdString();
    EXPECT_TRUE(report.contains("ondula-scene")) << report.toStdString();
}

TEST(SceneFile, HoldsTheSceneTextAlone)
{
    QTemporaryDir dir;
    for (const char* name : {"scene.ondula", "scene.ONDULA"}) {
        const QString file = dir.filePath(name);
        ASSERT_TRUE(writePicture(picture(kScene), file).ok) << name;
        EXPECT_EQ(contents(file), kScene) << name;
    }
}

} // namespace
