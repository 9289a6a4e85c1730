/*
 * Checks that writePicture and writePoster save a picture in the format its file name asks for,
 * read back as it was drawn, and that every refusal names the file and leaves the folder
 * untouched. Source pictures come from ringsPicture (smoothed rings, far over 256 colours) and
 * blocksPicture (a few flat colours). They are read back by content and compared exactly or by
 * mean channel difference. Each test gets a fresh QTemporaryDir through PictureWriterTest, and
 * FailedWrite seeds it with one file whose name and bytes must survive. DiskFull and PosterFault
 * vary that file's suffix and run the write in a forked child with a file size limit.
 */
#include "carriedscene.h"
#include "picturewriter.h"
#include "scenepattern.h"
#include "pattern.h"
#include "posterwriter.h"
#include "qpaintercanvas.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ondula::render;
using namespace ondula::scene;
using namespace ondula::output;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The returned scene is what the vector formats draw, so its width and height must match the
// raster it goes with.
Scene ringsScene(TAlphaColor background, int width, int height)
{
    Scene scene;
    scene.first = {Figure::Rings, 0xFFFF0000, 25, 10, 0};
    scene.background = background;
    scene.ratio = 0.5f;
    scene.width = width;
    scene.height = height;
    return scene;
}

// Two ring families with smoothed edges: far more than 256 colours.
QImage ringsPicture(TAlphaColor background)
{
    // A premultiplied ARGB image keeps the background's alpha, so a translucent background gives
    // partly transparent pixels to test.
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    composePattern(canvas, patternOf(ringsScene(background, kWidth, kHeight)));
    return image;
}

// Flat blocks of four colours and, where asked, a fully transparent one.
QImage blocksPicture(bool withHole)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFF204080);
    QPainter painter(&image);
    // Source mode replaces pixels instead of blending, so the transparent rectangle really punches
    // a hole; blended over, a fully transparent fill would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, 50, 40, QColor(0xFF, 0xFF, 0x00));
    painter.fillRect(60, 20, 30, 90, QColor(0x01, 0x02, 0x03));
    painter.fillRect(100, 60, 60, 60, QColor(0xFE, 0xFD, 0xFC));
    if (withHole)
        painter.fillRect(20, 70, 40, 30, Qt::transparent);
    return image;
}

// Colours are counted with their alpha, so the same colour at two alphas counts twice.
qsizetype colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, so comparisons fail instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the file is, by its first bytes alone.
QByteArray formatByMagic(const QString& path)
{
    // Eight bytes cover the longest signature checked, PNG's; the TIFF signatures are built with
    // an explicit length because they hold a NUL byte that a plain string literal would end at.
    const QByteArray head = contents(path).left(8);
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (head.startsWith("BM"))
        return "bmp";
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return "gif";
    if (head.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return "tiff";
    return "unknown";
}

QImage readBack(const QString& path)
{
    QImageReader reader(path);
    // The ".dat" and extensionless cases hold PNG data, so the format must come from the bytes and
    // not the suffix, or these files would not read back.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

// Mean difference of a channel, on unpremultiplied pixels.
double meanDifference(const QImage& expected, const QImage& actual)
{
    // Comparing unpremultiplied channels keeps colour errors in translucent pixels from being
    // scaled down by their alpha.
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage b = actual.convertToFormat(QImage::Format_ARGB32);
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qAlpha(p) - qAlpha(q)) + std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                   + std::abs(qBlue(p) - qBlue(q));
        }
    // The precondition is that both images are the same size, which callers assert first. For
    // example, one channel 255 off in a single pixel of 160×120 gives 255 / 76800, about 0.0033.
    return static_cast<double>(sum) / (4.0 * a.width() * a.height());
}

// Keeping only alpha lets the transparency mask be compared exactly while colours are allowed
// palette error.
QImage alphaOf(const QImage& image) { return image.convertToFormat(QImage::Format_Alpha8); }

bool anyPixelHasAlpha(const QImage& image, int alpha)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == alpha)
                return true;
    return false;
}

// GIF keeps no partial alpha: a pixel is either transparent, whatever its
// colour, or opaque in its own colour.
QImage asGifHoldsIt(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = out.pixel(x, y);
            // A pixel at alpha 0x80 becomes opaque in its own colour, and one at alpha 0 becomes 0
            // in every channel, so two transparent pixels of different colours compare equal.
            out.setPixel(x, y, qAlpha(p) == 0 ? 0 : p | 0xFF000000);
        }
    return out;
}

// Saves a picture with nothing else to carry; the vector formats draw rings
// of the picture's size.
WriteResult writeImage(const QImage& image, const QString& fileName)
{
    return writePicture({.raster = image, .scene = ringsScene(0xFFFFFFFF, image.width(), image.height())},
                        fileName);
}

class PictureWriterTest : public testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    void putFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // Hidden entries are listed too, so a temporary or partial file left beside the target would
    // show up in the equality checks.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QTemporaryDir dir;
};

// How far a read-back picture may be from its source: the mean difference of
// a channel. A picture one pixel out of place is about 10 off.
constexpr double kExact = 0;
constexpr double kPalette = 4; // GIF's 256 colours
constexpr double kJpeg = 10;   // JPEG at its default quality, red on blue edges

struct FormatCase {
    const char* suffix;
    const char* format;
    double tolerance;
};

// This gives gtest a readable name for each parameter in failure messages.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.suffix << '"'; }

class FormatByExtension : public PictureWriterTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(FormatByExtension, WritesTheFormatTheExtensionNames)
{
    const QImage source = ringsPicture(0xFFFFFFFF);
    // Over 256 colours forces GIF to quantise, so the kPalette tolerance is really exercised.
    ASSERT_GT(colourCount(source), 256);
    const QString file = path(QStringLiteral("picture") + QLatin1String(GetParam().suffix));

    const WriteResult result = writeImage(source, file);

    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Only the written file may remain; nothing temporary is left behind.
    EXPECT_EQ(entries(), QStringList{QFileInfo(file).fileName()});
    EXPECT_EQ(formatByMagic(file), GetParam().format);
    const QImage back = readBack(file);
    ASSERT_EQ(back.size(), source.size());
    if (GetParam().tolerance == kExact)
        EXPECT_EQ(back.convertToFormat(source.format()), source);
    else
        EXPECT_LT(meanDifference(source, back), GetParam().tolerance);
}

// The ".dat" and "" cases show that an unknown or missing extension falls back to PNG.
INSTANTIATE_TEST_SUITE_P(AllExtensions, FormatByExtension,
                         testing::Values(FormatCase{".png", "png", kExact},
                                         FormatCase{".PNG", "png", kExact},
                                         FormatCase{".bmp", "bmp", kExact},
                                         FormatCase{".gif", "gif", kPalette},
                                         FormatCase{".GIF", "gif", kPalette},
                                         FormatCase{".jpg", "jpeg", kJpeg},
                                         FormatCase{".jpeg", "jpeg", kJpeg},
                                         FormatCase{".JPG", "jpeg", kJpeg},
                                         FormatCase{".tif", "tiff", kExact},
                                         FormatCase{".tiff", "tiff", kExact},
                                         FormatCase{".dat", "png", kExact},
                                         FormatCase{"", "png", kExact}));

TEST_F(PictureWriterTest, KeepsPartialAlphaInPngAndTiff)
{
    const QImage source = ringsPicture(0x80FFFFFF);
    // This guards the premise: the background's alpha of 0x80 must reach some pixels, or the test
    // would only check opaque ones.
    ASSERT_TRUE(anyPixelHasAlpha(source, 0x80));
    for (const QString name : {"picture.png", "picture.tif"}) {
        ASSERT_TRUE(writeImage(source, path(name)).ok) << name.toStdString();
        EXPECT_EQ(readBack(path(name)).convertToFormat(source.format()), source) << name.toStdString();
    }
}

TEST_F(PictureWriterTest, GifKeepsFewColoursExactlyAndTransparentPixels)
{
    struct Picture {
        const char* name;
        QImage image;
        double tolerance;
    };
    // The blocks fit in a palette and must come back exactly; the rings on a transparent
    // background need quantising, so only their alpha mask must match exactly.
    for (const Picture& p : {Picture{"blocks", blocksPicture(false), kExact},
                             Picture{"blocks with hole", blocksPicture(true), kExact},
                             Picture{"rings on nothing", ringsPicture(0x00FFFFFF), kPalette}}) {
        SCOPED_TRACE(p.name);
        // Each picture is written to the same name, so every pass after the first also replaces a
        // file.
        const QString file = path("picture.gif");
        ASSERT_TRUE(writeImage(p.image, file).ok);
        const QImage expected = asGifHoldsIt(p.image);
        const QImage back = asGifHoldsIt(readBack(file));
        ASSERT_EQ(back.size(), expected.size());
        if (p.tolerance == kExact) {
            EXPECT_EQ(back, expected);
        } else {
            EXPECT_EQ(alphaOf(back), alphaOf(expected));
            EXPECT_LT(meanDifference(expected, back), p.tolerance);
        }
    }
}

TEST_F(PictureWriterTest, ReplacesAnExistingFile)
{
    const QString file = path("picture.png");
    // The old file is bytes that are not a picture and larger than the new one, so only a real
    // replacement reads back as the source and leaves one entry.
    putFile("picture.png", QByteArray(100000, 'x'));

    const QImage source = blocksPicture(false);
    ASSERT_TRUE(writeImage(source, file).ok);

    EXPECT_EQ(entries(), QStringList{"picture.png"});
    EXPECT_EQ(readBack(file).convertToFormat(source.format()), source);
}

// A failed write reports the file and leaves the folder as it was.
class FailedWrite : public PictureWriterTest {
protected:
    // DiskFull changes `existing` before this runs, so the seeded file carries the suffix under
    // test.
    void SetUp() override { putFile(existing, kOldBytes); }

    void expectRefused(const WriteResult& result, const QString& file) const
    {
        EXPECT_FALSE(result.ok);
        // The error must name the file in the platform's separators, as the user sees it.
        EXPECT_TRUE(result.error.contains(QDir::toNativeSeparators(file))) << result.error.toStdString();
        EXPECT_EQ(entries(), QStringList{existing});
        EXPECT_EQ(contents(path(existing)), kOldBytes);
    }

    static inline const QByteArray kOldBytes = "the file that was there before\n";
    // This member is not static so that each parameter can give the seeded file its own suffix.
    QString existing = "existing.png";
};

TEST_F(FailedWrite, RefusesWhatCannotBeWritten)
{
    struct Case {
        const char* what;
        QString file;
        QImage image;
        QString fault;
    };
    const QImage picture = blocksPicture(false);
    for (const Case& c :
         {Case{"folder is a regular file", path(existing) + "/picture.png", picture, "はフォルダではありません"},
          Case{"folder missing", path("missing/picture.png"), picture, "がありません"},
          Case{"no height", path(existing), QImage(kWidth, 0, QImage::Format_ARGB32_Premultiplied), "画像が空です"},
          Case{"null picture", path(existing), QImage(), "画像が空です"},
          Case{"vector file of no area", path("picture.svg"), QImage(), "幅か高さがない"}}) {
        SCOPED_TRACE(c.what);
        const WriteResult result = writeImage(c.image, c.file);
        expectRefused(result, c.file);
        EXPECT_TRUE(result.error.contains(c.fault)) << result.error.toStdString();
    }
}

// The largest file the child process below may write.
constexpr rlim_t kFileSizeLimit = 512;

// What the user reads when a write goes past the file size limit: the step
// and the system's reason, in Japanese.
const QString kPastTheLimit = QStringLiteral("書き込みが途中で止まりました（ファイルの大きさの上限を超えました）");

// Calls `write` in a child process that may not write more than
// kFileSizeLimit bytes to a file, as on a full disk.
void writeWithLittleSpace(const std::function<WriteResult()>& write, WriteResult& result)
{
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    // The limit must hold only in a child: the parent keeps writing freely, and gtest failures in
    // the child never reach the parent, so the result comes back through the pipe.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(channel[0]);
        const rlimit limit{kFileSizeLimit, kFileSizeLimit};
        // Soft and hard limits are both 512 bytes; files the child creates still land in the
        // shared temporary folder for the parent to inspect.
        setrlimit(RLIMIT_FSIZE, &limit);
        // Otherwise the first write beyond the limit kills the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const WriteResult inChild = write();
        // The first byte carries ok as '1' or '0', and the rest is the error in UTF-8.
        const QByteArray report = (inChild.ok ? "1" : "0") + inChild.error.toUtf8();
        const bool sent =
            ::write(channel[1], report.constData(), static_cast<size_t>(report.size())) == report.size();
        // _exit skips the copied process's exit handlers and destructors, such as the temporary
        // folder's removal.
        _exit(sent ? 0 : 1);
    }
    // The parent closes its write end, or the read loop would never see end of file.
    close(channel[1]);
    QByteArray report;
    char buffer[256];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    close(channel[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A clean exit with 0 proves the whole report was written.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_FALSE(report.isEmpty());
    result = {report.front() == '1', QString::fromUtf8(report.mid(1))};
}

class DiskFull : public FailedWrite, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // The suffix picks the encoder, and it is set before the base SetUp seeds the file.
        existing = QStringLiteral("existing") + GetParam();
        FailedWrite::SetUp();
    }
};

TEST_P(DiskFull, KeepsTheFileItWasToReplace)
{
    const QImage picture = ringsPicture(0xFFFFFFFF);
    {
        // The file must need more room than the child has.
        QTemporaryDir roomy;
        // A separate, unlimited folder proves the encoded file exceeds 512 bytes, so the child
        // must hit the limit; it is removed at the brace, leaving `dir` with only the seeded file.
        const QString unlimited = roomy.filePath(existing);
        ASSERT_TRUE(writeImage(picture, unlimited).ok);
        ASSERT_GT(QFileInfo(unlimited).size(), static_cast<qint64>(kFileSizeLimit));
    }
    // This starts as ok, so a report that never overwrote it would fail expectRefused.
    WriteResult result{true, {}};
    ASSERT_NO_FATAL_FAILURE(writeWithLittleSpace([&] { return writeImage(picture, path(existing)); }, result));
    expectRefused(result, path(existing));
    EXPECT_TRUE(result.error.endsWith(kPastTheLimit)) << result.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryEncoder, DiskFull, testing::Values(".png", ".bmp", ".gif", ".jpg", ".tif", ".svg", ".pdf"));

// A picture written band by band goes to its file as it is drawn: a full
// disk or a missing folder is said in the same words as for one written
// whole, and the file it was to replace stays.
class PosterFault : public DiskFull {};

TEST_P(PosterFault, IsSaidInTheUsersWords)
{
    const QImage picture = ringsPicture(0xFFFFFFFF);
    const auto poster = [&](const QString& file) {
        // The raster is empty, so pixels reach the poster only through the band callback, which
        // copies the picture's rows from `top` down for the band's height.
        return writePoster(
            picture.size(),
            [&](QImage& band, int top) {
                band = picture.copy(0, top, band.width(), band.height());
                return true;
            },
            {.raster = {}, .scene = ringsScene(0xFFFFFFFF, kWidth, kHeight)}, file);
    };
    const QString missing = path(QStringLiteral("missing/poster") + GetParam());
    const WriteResult noFolder = poster(missing);
    expectRefused(noFolder, missing);
    // For a missing folder, the error names that folder.
    EXPECT_TRUE(noFolder.error.contains(QStringLiteral("フォルダ「"))) << noFolder.error.toStdString();

    WriteResult full{true, {}};
    ASSERT_NO_FATAL_FAILURE(writeWithLittleSpace([&] { return poster(path(existing)); }, full));
    expectRefused(full, path(existing));
    EXPECT_TRUE(full.error.endsWith(kPastTheLimit)) << full.error.toStdString();
}

// Only PNG and TIFF are written band by band.
INSTANTIATE_TEST_SUITE_P(BandByBand, PosterFault, testing::Values(".png", ".tif"));

} // namespace
