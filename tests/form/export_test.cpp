#include "colorbutton.h"
#include "ondulafrom.h"
#include "paintbox.h"
#include "picture.h"
#include "savedialog.h"
#include "shownmessages.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

const QString kGifType = "GIF (*.gif)";

// Mean difference of a channel, on unpremultiplied pixels.
double meanDifference(const QImage& expected, const QImage& actual)
{
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage b = actual.convertToFormat(QImage::Format_ARGB32);
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16, 24})
                sum += std::abs(int(a.pixel(x, y) >> shift & 0xFF) - int(b.pixel(x, y) >> shift & 0xFF));
    return static_cast<double>(sum) / (4.0 * a.width() * a.height());
}

bool hasAlpha(const QImage& image, int alpha)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == alpha)
                return true;
    return false;
}

class Export : public testing::Test {
protected:
    void SetUp() override
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        ASSERT_EQ(f.pb1->size(), QSize(640, 600));
    }

    // Clicks the save button and answers the dialog as a user would: notes
    // what it proposes, picks `type` if one is given, types `name` and
    // confirms, or cancels when `name` is empty. `whileOpen` runs while the
    // dialog is open.
    void save(const QString& name, const QString& type = {}, const std::function<void()>& whileOpen = {})
    {
        f.SaveDialog1->setRunner([&](QFileDialog& dialog) {
            proposedFile = dialog.selectedFiles().value(0);
            proposedType = dialog.selectedNameFilter();
            if (whileOpen)
                whileOpen();
            if (!type.isEmpty())
                dialog.selectNameFilter(type);
            if (name.isEmpty()) {
                dialog.reject();
            } else {
                dialog.selectFile(path(name));
                static_cast<QDialog&>(dialog).accept(); // QFileDialog's own checks run
            }
            return dialog.result();
        });
        QTest::mouseClick(f.CornerButton1, Qt::LeftButton);
    }

    // The picture the drawing area shows now.
    QImage screenPicture()
    {
        QImage image(f.pb1->size(), QImage::Format_ARGB32_Premultiplied);
        BandPool pool;
        renderPicture(image, pool, [&](Canvas& canvas) { f.Drawall(canvas); });
        return image;
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
    QImage readBack(const QString& name) const
    {
        return QImage(path(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    QByteArray contents(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void putFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    TOndulaFrom f;
    QTemporaryDir dir;
    ShownMessages messages;
    QString proposedFile;
    QString proposedType;
};

TEST_F(Export, SavesThePictureOnScreenInTheFormatOfTheExtension)
{
    // How far a read-back picture may be from the screen's: the mean
    // difference of a channel; a picture one pixel out of place is about 10 off.
    constexpr double kExact = 0;
    constexpr double kPalette = 4;
    constexpr double kJpeg = 10;
    struct Case {
        const char* typed;
        const char* saved; // the dialog adds "png" to a name without an extension
        double tolerance;
    };
    const Case cases[] = {
        {"a.png", "a.png", kExact},   {"b.PNG", "b.PNG", kExact},   {"c.bmp", "c.bmp", kExact},
        {"d.gif", "d.gif", kPalette}, {"e.jpg", "e.jpg", kJpeg},    {"f.jpeg", "f.jpeg", kJpeg},
        {"g.tif", "g.tif", kExact},   {"h.tiff", "h.tiff", kExact}, {"i.dat", "i.dat", kExact},
        {"j", "j.png", kExact},
    };
    const QImage expected = screenPicture();
    QStringList written;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        save(c.typed);
        EXPECT_EQ(messages.take(), QStringList());
        written << c.saved;
        written.sort();
        ASSERT_EQ(entries(), written);
        const QImage back = readBack(c.saved);
        ASSERT_EQ(back.size(), QSize(640, 600));
        if (c.tolerance == kExact)
            EXPECT_EQ(back, expected);
        else
            EXPECT_LT(meanDifference(expected, back), c.tolerance);
    }
}

TEST_F(Export, SavesThePatternAsItStoodAtTheClick)
{
    const QImage expected = screenPicture();
    save("picture.png", {}, [this] { f.ColorButton3->setColor(0xFF000000); });
    EXPECT_EQ(readBack("picture.png"), expected);
}

TEST_F(Export, KeepsAPartlyTransparentBackgroundWhereTheFormatHoldsIt)
{
    f.ColorButton3->setColor(0x80C04020);
    const QImage expected = screenPicture();
    ASSERT_TRUE(hasAlpha(expected, 0x80));
    for (const char* name : {"picture.png", "picture.tif"}) {
        SCOPED_TRACE(name);
        save(name);
        EXPECT_EQ(readBack(name), expected);
    }
}

TEST_F(Export, CancelWritesNothingAndTheNextDialogProposesTheLastConfirmedChoice)
{
    save("");
    EXPECT_EQ(entries(), QStringList());
    EXPECT_EQ(messages.take(), QStringList());

    save("first.gif", kGifType);
    save("");
    EXPECT_EQ(proposedFile, path("first.gif"));
    EXPECT_EQ(proposedType, kGifType);
    EXPECT_EQ(entries(), QStringList{"first.gif"});
}

TEST_F(Export, ReplacesAnExistingFile)
{
    putFile("picture.png", QByteArray(100000, 'x'));
    save("picture.png");
    EXPECT_EQ(messages.take(), QStringList());
    EXPECT_EQ(entries(), QStringList{"picture.png"});
    EXPECT_EQ(readBack("picture.png"), screenPicture());
}

TEST_F(Export, AFailedSaveSaysWhyAndLeavesTheFolderAsItWas)
{
    const QByteArray old = "the file that was there before\n";
    putFile("existing.png", old);
    save("existing.png/picture.png");

    const QStringList shown = messages.take();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QDir::toNativeSeparators(path("existing.png/picture.png"))))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("はフォルダではありません"))) << shown[0].toStdString();
    EXPECT_EQ(entries(), QStringList{"existing.png"});
    EXPECT_EQ(contents("existing.png"), old);
}

TEST_F(Export, ADrawingAreaWithNoWidthIsReportedAndNothingWritten)
{
    f.resize(160, 600);
    ASSERT_EQ(f.pb1->size(), QSize(0, 600));
    save("picture.png");

    const QStringList shown = messages.take();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QDir::toNativeSeparators(path("picture.png")))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("幅か高さがない"))) << shown[0].toStdString();
    EXPECT_EQ(entries(), QStringList());
}

TEST_F(Export, AfterTheWindowGrowsTheImageGrowsByAsMuch)
{
    save("before.png");
    f.resize(f.width() + 200, f.height() + 100);
    save("after.png");

    const QImage before = readBack("before.png");
    const QImage after = readBack("after.png");
    EXPECT_EQ(after.size() - before.size(), QSize(200, 100));
    EXPECT_EQ(after, screenPicture());
}

} // namespace
