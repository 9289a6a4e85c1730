#include "fileformat.h"
#include "rasterencoder.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace ondula::output;

namespace {

TEST(FormatFor, ChoosesByTheExtensionInAnyCaseAndPngOtherwise)
{
    const struct {
        const char* name;
        FileFormat format;
    } cases[] = {
        {"a.png", FileFormat::Png},       {"a.BMP", FileFormat::Bmp},       {"a.gif", FileFormat::Gif},
        {"a.jpg", FileFormat::Jpeg},      {"a.JPEG", FileFormat::Jpeg},     {"a.tif", FileFormat::Tiff},
        {"a.Tiff", FileFormat::Tiff},     {"a.webp", FileFormat::Webp},     {"a.WEBP", FileFormat::Webp},
        {"a.svg", FileFormat::Svg},       {"a.pdf", FileFormat::Pdf},       {"a.EPS", FileFormat::Eps},
        {"a.ondula", FileFormat::Scene},
        {"noext", FileFormat::Png},       {"a.picture", FileFormat::Png},   {"a.png.txt", FileFormat::Png},
        {"dir.jpg/noext", FileFormat::Png}, {"a.", FileFormat::Png},       {"a.tar.gif", FileFormat::Gif},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFor(QString::fromUtf8(c.name)), c.format) << c.name;
}

// A raster format has an encoder, and only a raster format: a row added
// without one is caught here, not written as another format.
TEST(Formats, EveryRasterFormatAndNoOtherHasAnEncoder)
{
    for (const FormatRow& format : formats())
        EXPECT_EQ(format.kind == FormatKind::Raster, format.encoder != nullptr) << format.name;
}

// Handed a format it has no encoder for, or a picture wider than the
// format holds, the raster writer says so rather than writing anything.
TEST(EncodeRaster, RefusesWhatTheFormatCannotHold)
{
    const auto white = [](int width, int height) {
        QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        return picture;
    };
    const struct {
        QImage picture;
        FileFormat format;
        const char* says;
    } cases[] = {
        {white(4, 4), FileFormat::Svg, "SVG は画素の画像ではありません"},
        {white(4, 4), FileFormat::Scene, "シーン は画素の画像ではありません"},
        {white(16384, 1), FileFormat::Webp, "WebP は幅・高さが 16383 ピクセルを超える"},
        {white(1, 65501), FileFormat::Jpeg, "JPEG は幅・高さが 65500 ピクセルを超える"},
    };
    for (const auto& c : cases) {
        QByteArray out;
        QString error;
        EXPECT_FALSE(encodeRaster(c.picture, c.format, {}, 96, StraightColours(), out, error)) << c.says;
        EXPECT_TRUE(out.isEmpty()) << c.says;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.says))) << error.toStdString();
    }
    QByteArray out;
    QString error;
    EXPECT_TRUE(encodeRaster(white(16383, 1), FileFormat::Webp, {}, 96, StraightColours(), out, error)) << error.toStdString();
    EXPECT_TRUE(out.startsWith("RIFF"));
}

// The extensions a manual page lists, in its order: the words that begin
// with a dot in the .B and .BR lines after the one ending in "letter case:",
// up to the one that speaks of any other extension.
QStringList listedExtensions(const QString& page)
{
    QFile file(QStringLiteral(ONDULA_SOURCE_DIR "/dist/man/") + page);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("cannot open ") + page};
    QTextStream text(&file);
    QStringList extensions;
    bool inList = false;
    while (!text.atEnd()) {
        const QString line = text.readLine();
        if (line.endsWith(u"letter case:")) {
            inList = true;
        } else if (inList && line.contains(u"any other extension")) {
            break;
        } else if (inList && (line.startsWith(u".B ") || line.startsWith(u".BR "))) {
            static const QRegularExpression word(QStringLiteral("(?:^|\\s)(\\.[a-z]+)"));
            for (const QRegularExpressionMatch& m : word.globalMatch(line.section(u' ', 1)))
                extensions << m.captured(1);
        }
    }
    return extensions;
}

TEST(ManualPages, ListEveryFormatsExtensions)
{
    QStringList table;
    for (const FormatRow& format : formats())
        table += format.dottedExtensions();
    for (const char* page : {"ondula.1", "ondula-render.1"})
        EXPECT_EQ(listedExtensions(QString::fromLatin1(page)).join(u' ').toStdString(), table.join(u' ').toStdString())
            << page;
}

} // namespace
