#include "carriedscene.h"
#include "drawnpattern.h"
#include "outsideprogram.h"
#include "patternexamples.h"
#include "fileformat.h"
#include "picturewriter.h"
#include "pngchunks.h"
#include "rasterencoder.h"
#include "scenexml.h"
#include "scenewriter.h"
#include "vectorwriters.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

namespace ondula::output {

// For the tests' messages.
void PrintTo(const CarriedReading& reading, std::ostream* out)
{
    const char* found[] = {"scene", "none", "damaged"};
    *out << found[static_cast<int>(reading.found)];
    if (reading.found == Carried::Scene)
        *out << " " << reading.text.toStdString();
}

} // namespace ondula::output

using namespace ondula::render;
using namespace ondula::scene;
using namespace ondula::output;

namespace {

// Not a valid scene, only text that must come back byte for byte, UTF-8 and
// the characters that formats escape included.
const QByteArray kScene = QByteArray(R"({"ondula": 1, "note": "曲線1 <&> \"quoted\"\n", "size": [640, 600]})");

const CarriedReading kNone{Carried::None, {}};
const CarriedReading kDamaged{Carried::Damaged, {}};

CarriedReading carrying(const QByteArray& text) { return {Carried::Scene, text}; }

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the file that the format's encoder makes of `raster` (or, for SVG,
// PDF and EPS, of `pattern`) carrying `scene`: any text, not only what
// writeScene makes, so that every character a format escapes is tried.
bool encodeFile(const QImage& raster, const PatternSettings& pattern, const QByteArray& scene, const QString& file)
{
    QByteArray bytes;
    QString error;
    const FileFormat format = formatFor(file);
    const bool ok = format == FileFormat::Svg   ? encodeSvg(pattern, scene, bytes, error)
                    : format == FileFormat::Pdf ? encodePdf(pattern, scene, bytes, error)
                    : format == FileFormat::Eps ? encodeEps(pattern, scene, bytes, error)
                                                : encodeRaster(raster, format, scene, 96, patternColours(pattern), bytes, error);
    QFile out(file);
    return ok && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// A small translucent picture carrying `scene`, as `file`.
bool save(const QByteArray& scene, const QString& file)
{
    PatternSettings pattern = startSettings();
    pattern.width = 64;
    pattern.height = 48;
    QImage raster(64, 48, QImage::Format_ARGB32_Premultiplied);
    raster.fill(qPremultiply(0x80C04020));
    return encodeFile(raster, pattern, scene, file);
}

class CarriedScene : public testing::TestWithParam<const char*> {
protected:
    QString file() const { return dir.filePath(QStringLiteral("picture") + QLatin1String(GetParam())); }
    QTemporaryDir dir;
};

TEST_P(CarriedScene, ComesBackFromTheFile)
{
    ASSERT_TRUE(save(kScene, file()));
    EXPECT_EQ(readCarriedScene(contents(file())), carrying(kScene));
}

TEST_P(CarriedScene, IsAbsentWhenThereIsNone)
{
    ASSERT_TRUE(save({}, file()));
    EXPECT_EQ(readCarriedScene(contents(file())), kNone);
}

// What writePicture writes carries the text of the scene the picture is
// made from.
TEST_P(CarriedScene, IsTheTextOfThePicturesScene)
{
    Scene scene;
    scene.width = 64;
    scene.height = 48;
    scene.background = 0x80C04020;
    QImage raster(64, 48, QImage::Format_ARGB32_Premultiplied);
    raster.fill(qPremultiply(scene.background));
    const WriteResult result = writePicture({.raster = raster, .scene = scene}, file());
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // An EPS's header comment holds it on one line.
    const SceneLayout layout = QByteArrayView(GetParam()) == ".eps" ? SceneLayout::OneLine : SceneLayout::Indented;
    EXPECT_EQ(readCarriedScene(contents(file())), carrying(writeScene(scene, layout)));
}

INSTANTIATE_TEST_SUITE_P(Formats, CarriedScene,
                         testing::Values(".png", ".tif", ".jpg", ".gif", ".webp", ".svg", ".pdf", ".eps"));

// A scene longer than a header line of an EPS may be, with line breaks,
// '%' escapes across the lines' ends and bytes past ASCII, comes back byte
// for byte from printable ASCII lines of at most 255 characters.
TEST(CarriedSceneInEps, ComesBackFromManyLinesOfPrintableAscii)
{
    QByteArray scene;
    for (int i = 0; i < 120; ++i)
        scene += "%\n曲線" + QByteArray(i % 7, 'x');
    QByteArray eps;
    QString error;
    PatternSettings pattern = startSettings();
    pattern.width = 64;
    pattern.height = 48;
    ASSERT_TRUE(encodeEps(pattern, scene, eps, error)) << error.toStdString();
    EXPECT_EQ(readCarriedScene(eps), carrying(scene));
    const QByteArray header = eps.first(eps.indexOf("%%EndComments"));
    int continuations = 0;
    for (const QByteArray& line : header.split('\n')) {
        EXPECT_LE(line.size(), 255);
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; }));
        continuations += line.startsWith("%%+ ");
    }
    EXPECT_GT(continuations, 5);
}

// A PDF as the program wrote it before, with the packet in the body.
TEST(CarriedSceneInPdf, ComesBackFromAPacketInTheBody)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setDocumentXmpMetadata(xmpPacket(kScene));
        QPainter painter(&writer);
        painter.drawLine(0, 0, 10, 10);
    }
    EXPECT_EQ(readCarriedScene(pdf), carrying(kScene));
}

// A whole picture without a scene is told apart from one cut short, which
// may have lost it; nothing at all is no picture.
TEST(CarriedSceneInADamagedFile, IsToldApartFromAWholeFileWithout)
{
    QTemporaryDir dir;
    EXPECT_EQ(readCarriedScene({}), kNone);
    for (const char* suffix : {".png", ".tif", ".jpg", ".gif", ".webp", ".pdf", ".eps"}) {
        SCOPED_TRACE(suffix);
        const QString file = dir.filePath(QStringLiteral("plain") + QLatin1String(suffix));
        ASSERT_TRUE(save({}, file));
        const QByteArray whole = contents(file);
        ASSERT_EQ(readCarriedScene(whole), kNone);
        // Cut anywhere past the longest signature, up to the last byte (for
        // PDF and EPS, their end-of-file marker).
        const bool marked = QByteArrayView(suffix) == ".pdf" || QByteArrayView(suffix) == ".eps";
        const qsizetype end = marked ? whole.lastIndexOf("%%EOF") + 1 : whole.size();
        for (qsizetype n = 12; n < end; ++n)
            ASSERT_EQ(readCarriedScene(whole.first(n)), kDamaged) << n << " of " << whole.size();
    }
}

// A TIFF whose directory, or a value it points at, lies past the end.
TEST(CarriedSceneInADamagedFile, IsATiffPointingPastItsEnd)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("plain.tif");
    ASSERT_TRUE(save({}, file));
    const QByteArray whole = contents(file);
    ASSERT_TRUE(whole.startsWith("II*"));
    QByteArray farDirectory = whole;
    farDirectory.replace(4, 4, QByteArray("\xF0\xFF\xFF\x7F", 4));
    EXPECT_EQ(readCarriedScene(farDirectory), kDamaged);
    // Every entry's value offset in turn, pointed past the end.
    const quint32 directory = qFromLittleEndian<quint32>(whole.constData() + 4);
    const quint16 entries = qFromLittleEndian<quint16>(whole.constData() + directory);
    int outOfLine = 0;
    for (int i = 0; i < entries; ++i) {
        const qsizetype entry = directory + 2 + 12 * i;
        const quint16 type = qFromLittleEndian<quint16>(whole.constData() + entry + 2);
        const quint32 count = qFromLittleEndian<quint32>(whole.constData() + entry + 4);
        const int bytes = type == 3 ? 2 : type == 4 ? 4 : type == 2 || type == 1 || type == 7 ? 1 : 0;
        if (bytes == 0 || quint64(count) * bytes <= 4)
            continue;
        ++outOfLine;
        QByteArray far = whole;
        far.replace(entry + 8, 4, QByteArray("\xF0\xFF\xFF\x7F", 4));
        EXPECT_EQ(readCarriedScene(far), kDamaged) << "entry " << i;
    }
    EXPECT_GT(outOfLine, 0);
}

// BMP has no place for text: it carries nothing and reads back as none.
TEST(CarriedSceneElsewhere, BmpCarriesNone)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.bmp");
    ASSERT_TRUE(save(kScene, file));
    EXPECT_EQ(readCarriedScene(contents(file)), kNone);
}

// A scene over several sub-blocks, in a picture of more than 256 colours
// with transparent pixels: ImageMagick finds the comment (it reads one up
// to its first NUL, the mark's end) and decodes the same pixels as from the
// picture saved without it.
TEST(CarriedSceneInGif, IsACommentBesideUnchangedPixels)
{
    PatternSettings s = finestRings(160, 120);
    s.background = 0x00FFFFFF;
    const QImage raster = drawn(s);
    const QByteArray scene = kScene.repeated(8);
    QTemporaryDir dir;
    const QString with = dir.filePath("with.gif"), without = dir.filePath("without.gif");
    ASSERT_TRUE(encodeFile(raster, s, scene, with));
    ASSERT_TRUE(encodeFile(raster, s, {}, without));
    EXPECT_TRUE(contents(with).startsWith("GIF89a"));
    EXPECT_EQ(readCarriedScene(contents(with)), carrying(scene));
    EXPECT_EQ(outputOf("identify", {"-format", "%c", with}), "ondula-scene");
    EXPECT_EQ(outputOf("identify", {"-format", "%c", without}), "");
    const QByteArray pixels = outputOf("convert", {with, "rgba:-"});
    EXPECT_EQ(pixels.size(), 160 * 120 * 4);
    EXPECT_EQ(pixels, outputOf("convert", {without, "rgba:-"}));
}

// A GIF of one pixel made by hand, block by block, its scene "{}" in the
// comment's second sub-block.
const QByteArray kGifHead = QByteArray("GIF89a") + QByteArray("\x01\0\x01\0\x80\0\0", 7) // 1 x 1, two colours
                            + QByteArray(6, '\xFF');
const QByteArray kGifComment = QByteArray("\x21\xFE\x0D" "ondula-scene\0" "\x02{}\0", 20);
const QByteArray kGifImage = QByteArray("\x2C\0\0\0\0\x01\0\x01\0\0" "\x02" "\x02\x44\x01\0", 15);
const QByteArray kGifTrailer = "\x3B";

TEST(CarriedSceneInGif, IsReadFromAWholeFileAlone)
{
    const QByteArray whole = kGifHead + kGifComment + kGifImage + kGifTrailer;
    ASSERT_EQ(readCarriedScene(whole), carrying("{}"));
    const QByteArray unmarked("\x21\xFE\x05" "hello\0", 9);
    EXPECT_EQ(readCarriedScene(kGifHead + unmarked + kGifComment + kGifImage + kGifTrailer), carrying("{}"));

    // Cut short in every block, the trailer included; shorter than its
    // signature it is no GIF at all.
    for (qsizetype n = 0; n < whole.size(); ++n)
        EXPECT_EQ(readCarriedScene(whole.first(n)), n < 6 ? kNone : kDamaged) << n;
    QByteArray bigScreenTable = whole, bigImageTable = whole, longSubBlock = whole;
    bigScreenTable[10] = '\x87'; // 256 colours
    bigImageTable[kGifHead.size() + kGifComment.size() + 9] = '\x87';
    longSubBlock[kGifHead.size() + 2] = '\xFF';
    const struct {
        const char* what;
        QByteArray bytes;
        CarriedReading reading;
    } cases[] = {
        {"a screen's colour table past the end", bigScreenTable, kDamaged},
        {"an image's colour table past the end", bigImageTable, kDamaged},
        {"a sub-block past the end", longSubBlock, kDamaged},
        {"an unknown block", kGifHead + kGifComment + "\x99" + kGifImage + kGifTrailer, kDamaged},
        {"no scene but an unmarked comment", kGifHead + unmarked + kGifImage + kGifTrailer, kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readCarriedScene(c.bytes), c.reading) << c.what;
}

// The scene is an XMP chunk of an extended file, which webpinfo checks; it
// counts only in a file as long as its header says, and only in a chunk
// that lies whole inside it.
TEST(CarriedSceneInWebp, IsAnXmpChunkOfAWholeFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.webp");
    ASSERT_TRUE(save(kScene, file));
    const QByteArray report = outputOf("webpinfo", {file});
    EXPECT_TRUE(report.contains("Chunk VP8X")) << report.toStdString();
    EXPECT_TRUE(report.contains("XMP: 1")) << report.toStdString();
    EXPECT_TRUE(report.contains("Chunk XMP ")) << report.toStdString();
    EXPECT_TRUE(report.contains("No error detected.")) << report.toStdString();

    const QByteArray whole = contents(file);
    ASSERT_EQ(readCarriedScene(whole), carrying(kScene));
    for (qsizetype n = 12; n < whole.size(); ++n)
        ASSERT_EQ(readCarriedScene(whole.first(n)), kDamaged) << n;
    const qsizetype xmp = whole.indexOf("XMP ");
    ASSERT_GT(xmp, 0);
    QByteArray longChunk = whole, longFile = whole;
    longChunk[xmp + 6] = '\x7F'; // the XMP chunk's size past the file's end
    longFile.append(QByteArray(2, '\0'));
    EXPECT_EQ(readCarriedScene(longChunk), kDamaged);
    EXPECT_EQ(readCarriedScene(longFile), kDamaged);
}

// A BigTIFF, as a picture past 4 GiB is written, made by hand in either
// byte order: its one directory holds the description, stored past it.
TEST(CarriedSceneInTiff, IsReadFromABigTiff)
{
    const auto number = [](quint64 value, int bytes, bool little) {
        QByteArray out(bytes, '\0');
        for (int i = 0; i < bytes; ++i)
            out[little ? i : bytes - 1 - i] = char(value >> (8 * i) & 0xFF);
        return out;
    };
    const QByteArray text = "{\"ondula\": 1}";
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "II" : "MM");
        const QByteArray header = QByteArray(little ? "II" : "MM") + number(43, 2, little) + number(8, 2, little) +
                                  number(0, 2, little) + number(16, 8, little);
        const QByteArray directory = number(1, 8, little) + number(270, 2, little) + number(2, 2, little) +
                                     number(quint64(text.size()) + 1, 8, little) + number(16 + 8 + 20 + 8, 8, little) +
                                     number(0, 8, little);
        const QByteArray file = header + directory + text + '\0';
        ASSERT_EQ(readCarriedScene(file), carrying(text));
        for (qsizetype n = 8; n < file.size(); ++n)
            EXPECT_EQ(readCarriedScene(file.first(n)), kDamaged) << n;
        // Strip offsets of eight bytes each, so many that their size wraps
        // round 64 bits to 8: they would seem to fit in their entry.
        const QByteArray wrapping = header + number(1, 8, little) + number(273, 2, little) + number(16, 2, little) +
                                    number((quint64{1} << 61) + 1, 8, little) + number(0, 8, little) +
                                    number(0, 8, little);
        EXPECT_EQ(readCarriedScene(wrapping), kDamaged);
    }
    // And as libtiff writes one.
    QTemporaryDir dir;
    const QString classic = dir.filePath("classic.tif"), big = dir.filePath("big.tif");
    ASSERT_TRUE(save(text, classic));
    outputOf("tiffcp", {"-8", classic, big});
    ASSERT_TRUE(contents(big).startsWith("II+"));
    EXPECT_EQ(readCarriedScene(contents(big)), carrying(text));
}

TEST(CarriedSceneInPng, IsAValidChunkForAnIndependentChecker)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.png");
    ASSERT_TRUE(save(kScene, file));
    const QByteArray report = outputOf("pngcheck", {"-vt", file});
    EXPECT_TRUE(report.contains("iTXt")) << report.toStdString();
    EXPECT_TRUE(report.contains("ondula-scene")) << report.toStdString();
}

// The scene chunk is held to its CRC: a damaged chunk whose text is still
// JSON must not open as another scene. Every byte after the keyword is
// flipped in turn: the flags, the text and the CRC itself.
TEST(CarriedSceneInPng, IsDamagedWhereAnyByteOfTheSceneChunkIsFlipped)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.png");
    const QByteArray scene = writeScene(Scene{});
    ASSERT_TRUE(save(scene, file));
    const QByteArray whole = contents(file);
    ASSERT_EQ(readCarriedScene(whole), carrying(scene));
    const qsizetype data = whole.indexOf(QByteArray("iTXt") + kSceneKeyword) + 4;
    ASSERT_GT(data, 4);
    const qsizetype end = data + sceneTextData(scene).size() + 4;
    for (qsizetype at = data + qsizetype(sizeof kSceneKeyword); at < end; ++at) {
        QByteArray damaged = whole;
        damaged[at] = char(damaged[at] ^ 0x04); // a digit mostly stays one: "0.5" becomes "0.1"
        ASSERT_EQ(readCarriedScene(damaged), kDamaged) << at - data << " of the chunk's " << end - data;
    }
    // Cut inside the chunk, with the bytes past the cut still in memory: the
    // chunk's length, not what happens to follow, says where it ends.
    for (qsizetype n = data + 1; n < end; ++n)
        ASSERT_EQ(readCarriedScene(QByteArray::fromRawData(whole.constData(), n)), kDamaged) << n - data;
}

// PNG files made by hand, chunk by chunk, each with its right CRC: only an
// uncompressed scene chunk whose fields all end inside it is the scene.
TEST(CarriedSceneInPng, IsOnlyAWholeUncompressedSceneChunk)
{
    const auto chunk = [](QByteArrayView type, const QByteArray& data) {
        QByteArray bytes(4, '\0');
        qToBigEndian(quint32(data.size()), bytes.data());
        bytes += type.toByteArray() + data;
        QByteArray crc(4, '\0');
        qToBigEndian(pngChunkCrc(type, data), crc.data());
        return bytes + crc;
    };
    const QByteArray keyword(kSceneKeyword, sizeof kSceneKeyword);
    const QByteArray end = chunk("IEND", {});
    const struct {
        const char* what;
        QByteArray data;
        CarriedReading reading;
    } cases[] = {
        {"the scene", sceneTextData("{}"), carrying("{}")},
        {"an empty scene", sceneTextData({}), carrying({})},
        {"compressed", keyword + QByteArray("\1\0\0\0{}", 6), kNone},
        {"the keyword alone", keyword, kNone},
        {"no compression method", keyword + QByteArray(1, '\0'), kNone},
        {"no end to the language tag", keyword + QByteArray("\0\0en", 4), kNone},
        {"no end to the translated keyword", keyword + QByteArray("\0\0\0x", 4), kNone},
        {"another keyword", QByteArray("ondula-scenes", 14) + QByteArray("\0\0\0\0{}", 6), kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readCarriedScene(kPngSignature + chunk("iTXt", c.data) + end), c.reading) << c.what;
}

TEST(SceneFile, HoldsTheSceneTextAlone)
{
    QTemporaryDir dir;
    Scene scene;
    scene.fineness = 30;
    for (const char* name : {"scene.ondula", "scene.ONDULA"}) {
        const QString file = dir.filePath(name);
        ASSERT_TRUE(writePicture({.raster = {}, .scene = scene}, file).ok) << name;
        EXPECT_EQ(contents(file), writeScene(scene)) << name;
    }
}

} // namespace

namespace {

// The scene reader takes outside input: random bytes and damaged files of
// every format it reads. A short run here; ONDULA_FUZZ_ITERATIONS asks for more.
TEST(CarriedSceneFuzz, AnyBytesAreReadWithoutHarm)
{
    const int rounds = qEnvironmentVariableIsSet("ONDULA_FUZZ_ITERATIONS")
                           ? qEnvironmentVariableIntValue("ONDULA_FUZZ_ITERATIONS")
                           : 300;
    QTemporaryDir dir;
    std::vector<QByteArray> files;
    for (const char* suffix : {".png", ".tif", ".jpg", ".gif", ".webp", ".svg", ".pdf", ".eps"}) {
        const QString file = dir.filePath(QStringLiteral("seed") + QLatin1String(suffix));
        ASSERT_TRUE(save(kScene, file));
        files.push_back(contents(file));
    }
    QRandomGenerator random(20261216);
    const auto anyByte = [&] { return static_cast<char>(random.bounded(256)); };
    for (int round = 0; round < rounds; ++round) {
        QByteArray bytes(random.bounded(64), Qt::Uninitialized);
        std::generate(bytes.begin(), bytes.end(), anyByte);
        EXPECT_LE(readCarriedScene(bytes).text.size(), bytes.size());

        for (const QByteArray& file : files) {
            QByteArray damaged = file;
            switch (random.bounded(4)) {
            case 0: // cut short
                damaged.truncate(random.bounded(damaged.size()));
                break;
            case 1: // a few bytes changed
                for (int i = 0; i < 4; ++i)
                    damaged[random.bounded(damaged.size())] = anyByte();
                break;
            case 2: // a length or an offset made huge or tiny
                damaged.replace(random.bounded(damaged.size() - 4), 4, random.bounded(2) ? "\xFF\xFF\xFF\xF0" : QByteArray(4, '\0'));
                break;
            default: // bytes put in
                damaged.insert(random.bounded(damaged.size()), QByteArray(random.bounded(1, 40), anyByte()));
                break;
            }
            const CarriedReading reading = readCarriedScene(damaged);
            EXPECT_LE(reading.text.size(), damaged.size());
            EXPECT_TRUE(reading.found == Carried::Scene || reading.text.isEmpty());
        }
    }
}

// A PNG cut off after its scene chunk still gives the scene: the chunk sits
// before the pixels.
TEST(CarriedSceneInPng, SurvivesTheLossOfThePixels)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.png");
    ASSERT_TRUE(save(kScene, file));
    const QByteArray png = contents(file);
    const qsizetype pixels = png.indexOf("IDAT");
    ASSERT_GT(pixels, 0);
    EXPECT_EQ(readCarriedScene(png.first(pixels + 4)), carrying(kScene));
}

} // namespace
