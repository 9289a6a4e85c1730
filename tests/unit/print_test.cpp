// Printing onto a printer that writes PDF: what poppler renders of each page
// against our raster canvas's picture of the same scene at the same size.
#include "imagedifference.h"
#include "marks.h"
#include "outsideprogram.h"
#include "picture.h"
#include "printjob.h"
#include "scenepattern.h"
#include "testpool.h"

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace ondula::app;
using namespace ondula::render;
using namespace ondula::scene;
using ondula::platform::PrintChoices;

namespace {

Scene sized(int width, int height)
{
    Scene s;
    s.width = width;
    s.height = height;
    // Translucent colours over a coloured background: a family alone must
    // leave the paper white around its strokes.
    s.second.color = 0x800000FF;
    s.background = 0xFFFFFF80;
    return s;
}

// A printer writing `file`, its paper `paper` points large with `margins`.
void usePdf(QPrinter& printer, const QString& file, QSizeF paper, QMarginsF margins = {})
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(QPageLayout(QPageSize(paper, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, margins, QPageLayout::Point));
}

// The scene's picture, or a family's alone with the registration marks, at
// `scale` device pixels per logical pixel, as it lies on white paper.
QImage reference(const Scene& scene, Layer layer, double scale)
{
    const PatternSettings pattern = patternOf(scene, layer);
    QImage picture(deviceSize(QSizeF(scene.width, scene.height), scale), QImage::Format_ARGB32_Premultiplied);
    renderPicture(picture, testPool(), [&](Canvas& canvas) {
        composePattern(canvas, pattern);
        if (layer != Layer::Both)
            drawRegistrationMarks(canvas, pattern.width, pattern.height, kPixelsPerMmAt96Dpi);
    }, {.map = {scale, 0}});
    QImage paper(picture.size(), QImage::Format_ARGB32_Premultiplied);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, picture);
    return paper;
}

class Printing : public testing::Test {
protected:
    // Prints and returns the pages as poppler renders them at `dpi`.
    // Only the pages of `range` when it has any.
    QList<QImage> print(const Scene& scene, PrintChoices choices, QSizeF paper, QMarginsF margins = {}, int dpi = 96,
                        const QPageRanges& range = {})
    {
        for (const QString& old : QDir(dir.path()).entryList({"*.pdf", "page-*.png"}))
            QFile::remove(dir.filePath(old));
        QPrinter printer(QPrinter::HighResolution);
        usePdf(printer, pdf, paper, margins);
        if (!range.isEmpty()) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setPageRanges(range);
        }
        QString error;
        EXPECT_TRUE(printScene(scene, 96, choices, printer, error)) << error.toStdString();
        if (!QFile::exists(pdf))
            return {};
        info = QString::fromUtf8(outputOf("pdfinfo", {pdf}));
        outputOf("pdftocairo", {"-r", QString::number(dpi), "-png", pdf, dir.filePath("page")});
        QList<QImage> pages;
        for (int page = 1; QFile::exists(dir.filePath(QStringLiteral("page-%1.png").arg(page))); ++page)
            pages << QImage(dir.filePath(QStringLiteral("page-%1.png").arg(page))).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return pages;
    }

    void expectPageSize(QSizeF paper)
    {
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +%1 x %2 pts").arg(paper.width()).arg(paper.height()))))
            << info.toStdString();
    }

    QTemporaryDir dir;
    QString pdf = dir.filePath("print.pdf");
    QString info;
};

// The mean difference of the worst channel, as the vector files are judged:
// a stroke a pixel out of place throughout gives tens, anti-aliasing about 1.
constexpr double kSmall = 4;

// Nothing but white paper outside `picture`.
void expectWhiteOutside(const QImage& page, const QRect& picture)
{
    int marked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!picture.contains(x, y) && page.pixel(x, y) != 0xFFFFFFFF)
                ++marked;
    EXPECT_EQ(marked, 0);
}

TEST_F(Printing, ThePictureAtItsSizeIsCentredOnThePaper)
{
    const Scene scene = sized(320, 240);
    // 640 × 480 pixels at 96 per inch; margins leave the centre where it is.
    const QSizeF paper(480, 360);
    const QList<QImage> pages = print(scene, {}, paper, {30, 10, 10, 10});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +1\n"))) << info.toStdString();
    expectPageSize(paper);
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(pages[0].size(), QSize(640, 480));
    const QRect at(160, 120, 320, 240);
    EXPECT_LT(differenceBetween(pages[0].copy(at), reference(scene, Layer::Both, 1)).worstMean(), kSmall);
    expectWhiteOutside(pages[0], at);
}

TEST_F(Printing, EachFamilyAloneOnAPageOfItsOwnWithTheMarks)
{
    const Scene scene = sized(320, 240);
    const QList<QImage> pages = print(scene, {.pagePerFamily = true}, {480, 360}, {}, 192);
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +2\n"))) << info.toStdString();
    ASSERT_EQ(pages.size(), 2);
    const QRect at(320, 240, 640, 480);
    const Layer layers[] = {Layer::First, Layer::Second};
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page + 1);
        ASSERT_EQ(pages[page].size(), QSize(1280, 960));
        const QImage picture = pages[page].copy(at);
        EXPECT_LT(differenceBetween(picture, reference(scene, layers[page], 2)).worstMean(), kSmall);
        // The other family, or the background, would be far off.
        EXPECT_GT(differenceBetween(picture, reference(scene, Layer::Both, 2)).worstMean(), 3 * kSmall);
        expectWhiteOutside(pages[page], at);
        // The marks are too small for the mean to see: their crossings are
        // black, 7 mm in from both edges of each corner.
        const double inset = 7 * kPixelsPerMmAt96Dpi * 2;
        for (const double x : {inset, 640 - inset})
            for (const double y : {inset, 480 - inset}) {
                const QRgb centre = picture.pixel(int(x), int(y));
                EXPECT_LT(qRed(centre) + qGreen(centre) + qBlue(centre), 3 * 96) << x << "," << y;
            }
    }
}

TEST_F(Printing, APageRangePrintsItsPagesAlone)
{
    const Scene scene = sized(320, 240);
    struct Case {
        bool pagePerFamily;
        int page;
        Layer printed;
        bool any; // false: there is no such page
    };
    const Case cases[] = {
        {true, 2, Layer::Second, true},
        {true, 1, Layer::First, true},
        {false, 1, Layer::Both, true},
        {false, 2, Layer::Both, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pagePerFamily << " page " << c.page);
        QPageRanges range;
        range.addPage(c.page);
        const QList<QImage> pages = print(scene, {.pagePerFamily = c.pagePerFamily}, {480, 360}, {}, 96, range);
        ASSERT_EQ(pages.size(), c.any ? 1 : 0);
        if (c.any) {
            EXPECT_LT(differenceBetween(pages[0].copy(160, 120, 320, 240), reference(scene, c.printed, 1)).worstMean(),
                      kSmall);
        }
    }
}

TEST_F(Printing, FittedThePictureFillsThePrintableAreaKeepingItsShape)
{
    // 544 × 384 pixels inside the margins: a 4:3 picture, small or large,
    // becomes 512 × 384, centred there.
    const QSizeF paper(480, 360);
    const QMarginsF margins(36, 36, 36, 36);
    for (const Scene& scene : {sized(320, 240), sized(1600, 1200)}) {
        SCOPED_TRACE(scene.width);
        const QList<QImage> pages = print(scene, {.fitToPage = true}, paper, margins);
        expectPageSize(paper);
        ASSERT_EQ(pages.size(), 1);
        const QRect at(64, 48, 512, 384);
        EXPECT_LT(differenceBetween(pages[0].copy(at), reference(scene, Layer::Both, 512.0 / scene.width)).worstMean(),
                  kSmall);
        expectWhiteOutside(pages[0], at);
    }
}

TEST_F(Printing, APictureLargerThanThePaperIsPrintedAtItsSizeAndCut)
{
    const Scene scene = sized(800, 600);
    const QList<QImage> pages = print(scene, {}, {480, 360});
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(pages[0].size(), QSize(640, 480));
    EXPECT_LT(differenceBetween(pages[0], reference(scene, Layer::Both, 1).copy(80, 60, 640, 480)).worstMean(), kSmall);
}

TEST(PrintPlacement, APictureIsCutWhenEitherSideIsLongerThanThePaper)
{
    QPrinter printer(QPrinter::HighResolution);
    usePdf(printer, QString(), {480, 360}, {20, 20, 20, 20});
    struct Case {
        QSizeF logical;
        double dpi;
        bool cut;
    };
    const Case cases[] = {
        {{640, 480}, 96, false},  // exactly the paper, margins and all
        {{641, 10}, 96, true},
        {{10, 481}, 96, true},
        {{1280, 960}, 192, false}, // the same inches at a finer dpi
        {{640, 480}, 95, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.logical.width() << "x" << c.logical.height() << " at " << c.dpi);
        const PrintPlacement placed = placementOf(c.logical, c.dpi, printer, false);
        EXPECT_EQ(placed.cut, c.cut);
        EXPECT_FALSE(placementOf(c.logical, c.dpi, printer, true).cut);
        // Centred on the paper, 8000 × 6000 of the printer's pixels.
        EXPECT_NEAR(placed.picture.center().x(), 4000, 1e-6);
        EXPECT_NEAR(placed.picture.center().y(), 3000, 1e-6);
    }
}

} // namespace
