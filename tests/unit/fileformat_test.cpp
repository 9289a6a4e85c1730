#include "fileformat.h"
#include "projectfiles.h"
#include "rasterencoder.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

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

// A row that says it takes bands names the encoder that takes them, and
// only a raster row does: a format claiming bands without one would be
// drawn band by band into nothing.
TEST(Formats, EveryRowThatTakesBandsAndNoOtherHasABandEncoder)
{
    for (const FormatRow& format : formats()) {
        EXPECT_EQ(format.bands, format.bandEncoder != nullptr) << format.name;
        EXPECT_TRUE(!format.bands || format.kind == FormatKind::Raster) << format.name;
    }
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

// The extensions the manual's list of formats gives, in its order.
QStringList listedExtensions(const QString& formats)
{
    static const QRegularExpression extension(QStringLiteral("`(\\.[a-z]+)`"));
    QStringList extensions;
    for (const QRegularExpressionMatch& m : extension.globalMatch(formats))
        extensions << m.captured(1);
    return extensions;
}

TEST(Manual, ListsEveryFormatsExtensionsAndTheManPagesToo)
{
    const QString listed = manualSection(sourceText(QStringLiteral("docs/manual.ja.md")), QStringLiteral("### ファイル形式"));
    QStringList table;
    for (const FormatRow& format : formats())
        table += format.dottedExtensions();
    EXPECT_EQ(listedExtensions(listed).join(u' ').toStdString(), table.join(u' ').toStdString());
    for (const char* page : {"ondula.1", "ondula-render.1"}) {
        const QString roff = manPage(QString::fromLatin1(page));
        for (const QString& extension : table)
            EXPECT_TRUE(roff.contains(extension)) << page << " lacks " << extension.toStdString();
    }
}

// The metainfo's description in each language and the package's name every
// format a picture is saved in, as the formats' rows have them.
TEST(DistributionTexts, NameEveryPictureFormat)
{
    const QString metainfo = sourceText(QStringLiteral("dist/app.metainfo.xml.in"));
    QStringList paragraphs;
    static const QRegularExpression paragraph(QStringLiteral("<p( xml:lang=\"[a-z]+\")?>(.*?)</p>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch& m : paragraph.globalMatch(metainfo))
        paragraphs << m.captured(2);
    ASSERT_GE(paragraphs.size(), 2);
    const QString cpack = readProjectText(QStringLiteral(ONDULA_BINARY_DIR "/CPackConfig.cmake"));
    const qsizetype description = cpack.indexOf(QStringLiteral("set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "));
    ASSERT_GE(description, 0);
    paragraphs << cpack.mid(description, cpack.indexOf(u')', description) - description);
    for (const QString& text : paragraphs) {
        for (const FormatRow& format : formats()) {
            if (format.kind != FormatKind::Scene) {
                EXPECT_TRUE(text.contains(QString::fromUtf8(format.name)))
                    << "lacks " << format.name << ": " << text.toStdString();
            }
        }
    }
}

} // namespace
