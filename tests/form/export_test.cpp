#include "colorbutton.h"
#include "failingpool.h"
#include "formprobe.h"
#include "listeningsocket.h"
#include "ondulafrom.h"
#include "paintbox.h"
#include "renderrun.h"
#include "picture.h"
#include "savedialog.h"
#include "scenepattern.h"
#include "shownmessages.h"
#include "trackbar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QListWidget>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

using namespace ondula::render;
using namespace ondula::scene;
using namespace ondula::app;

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

// Picks size `index` in the dialog's size row as a user would, by keyboard
// (0 as on screen, 1 twice, 2 four times, 3 a width), and types `width`.
std::function<void(QFileDialog&)> size(int index, const char* width = "")
{
    return [=](QFileDialog& dialog) {
        auto* choice = dialog.findChild<QComboBox*>("pictureSize");
        QTest::keyClick(choice, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(choice, Qt::Key_Down);
        if (*width) {
            auto* box = dialog.findChild<QLineEdit*>("pictureWidth");
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, width);
        }
    };
}

// Picks the print size in the dialog's size row and types its width in
// millimetres and its resolution in dpi, as a user would.
std::function<void(QFileDialog&)> printSize(const char* millimetres, const char* dpi)
{
    return [=](QFileDialog& dialog) {
        QTest::keyClick(dialog.findChild<QComboBox*>("pictureSize"), Qt::Key_End);
        for (const auto& [name, text] : {std::pair{"printWidth", millimetres}, std::pair{"printDpi", dpi}}) {
            auto* box = dialog.findChild<QLineEdit*>(name);
            box->clear();
            QTest::keyClicks(box, text);
        }
    };
}

// The pattern drawn off screen at `scale` device pixels per logical pixel.
QImage offscreen(const PatternSettings& pattern, QSize pixels, double scale)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    BandPool pool;
    renderPicture(image, pool, [&](Canvas& canvas) { composePattern(canvas, pattern); }, {.map = {scale, 0}});
    return image;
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
            if (chooseSize)
                chooseSize(dialog);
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

    // Picks the picture's size in the open dialog; as on screen when empty.
    std::function<void(QFileDialog&)> chooseSize;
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
    // JPEG holds no alpha: the picture as it would lie on white paper, not
    // the background's colour at full strength.
    QImage onWhite(expected.size(), QImage::Format_ARGB32_Premultiplied);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, expected);
    save("picture.jpg");
    EXPECT_LT(meanDifference(onWhite, readBack("picture.jpg")), 3);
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

// What the name points at decides how the picture is stored: a FIFO's
// reader gets the file, a link stays a link to the file that is replaced, a
// folder or a socket is refused with the reason and stays as it was.
TEST_F(Export, SavesIntoAFifoOrThroughALinkAndRefusesASocket)
{
    const QString fifo = path("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    std::future<QByteArray> read = std::async(std::launch::async, [fifo] {
        QFile file(fifo);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            for (QByteArray piece; !(piece = file.read(1 << 16)).isEmpty();)
                bytes += piece;
        return bytes;
    });
    save("pipe.png");
    EXPECT_EQ(messages.take(), QStringList());
    EXPECT_EQ(QImage::fromData(read.get()).convertToFormat(QImage::Format_ARGB32_Premultiplied), screenPicture());
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));

    // A reader that goes away early: the save fails with the reason, and the
    // window lives on.
    std::future<void> gone = std::async(std::launch::async, [fifo] {
        QFile file(fifo);
        if (file.open(QIODevice::ReadOnly))
            file.read(10);
    });
    save("pipe.png");
    gone.get();
    const QStringList stopped = messages.take();
    ASSERT_EQ(stopped.size(), 1);
    EXPECT_TRUE(stopped[0].contains(QStringLiteral("書き込み先が閉じられました"))) << stopped[0].toStdString();

    putFile("real.png", "old bytes");
    ASSERT_TRUE(QFile::link("real.png", path("link.png")));
    ASSERT_TRUE(QFile::link("made.png", path("dangling.png")));
    for (const char* link : {"link.png", "dangling.png"}) {
        save(QLatin1String(link));
        EXPECT_EQ(messages.take(), QStringList());
        EXPECT_TRUE(QFileInfo(path(QLatin1String(link))).isSymLink());
    }
    EXPECT_EQ(readBack("real.png"), screenPicture());
    EXPECT_EQ(readBack("made.png"), screenPicture());

    const ListeningSocket listening(path("socket.png"));
    ASSERT_TRUE(listening.bound());
    const QByteArray socketName = QFile::encodeName(path("socket.png"));
    const QStringList before = entries();
    save("socket.png");
    const QStringList shown = messages.take();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("はソケットで、ファイルとして書けません"))) << shown[0].toStdString();
    EXPECT_EQ(entries(), before);
    ASSERT_EQ(::lstat(socketName.constData(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
}

// A folder's name confirmed in the dialog is never written over: the picture
// goes nowhere and the folder stays empty.
TEST_F(Export, AFoldersNameWritesNothing)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    save("folder.png");
    EXPECT_TRUE(QFileInfo(path("folder.png")).isDir());
    EXPECT_TRUE(QDir(path("folder.png")).isEmpty());
    EXPECT_EQ(entries(), QStringList{"folder.png"});
    EXPECT_EQ(messages.take(), QStringList()) << "the dialog opens the folder instead";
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

TEST_F(Export, SavesAtTheChosenSizeTheSamePictureWithFinerPixels)
{
    struct Case {
        int size;
        const char* width;
        const char* name;
        QSize pixels;
        double scale;
    };
    const Case cases[] = {
        {1, "", "twice.png", {1280, 1200}, 2},
        {2, "", "four.tif", {2560, 2400}, 4},
        // 600 × 1000 / 640 = 937.5, halves rounded up.
        {3, "1000", "wide.png", {1000, 938}, 1000.0 / 640},
        {3, "1000", "wide.tif", {1000, 938}, 1000.0 / 640},
    };
    const PatternSettings pattern = patternOf(f.currentScene());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseSize = size(c.size, c.width);
        save(c.name);
        EXPECT_EQ(messages.take(), QStringList());
        const QImage back = readBack(c.name);
        ASSERT_EQ(back.size(), c.pixels);
        EXPECT_EQ(back, offscreen(pattern, c.pixels, c.scale));
    }
}

TEST_F(Export, ASizeTheFormatOrTheMemoryCannotHoldIsRefusedBeforeAnyWork)
{
    struct Case {
        const char* width;
        const char* name;
        const char* says;
    };
    const Case cases[] = {
        {"70000", "huge.gif", "GIF の画像は幅も高さも 65535 ピクセルまで"},
        {"65501", "huge.jpg", "JPEG の画像は幅も高さも 65500 ピクセルまで"},
        // Needs about 47 GiB, more than the machines we test on hold.
        {"65000", "huge.jpg", "メモリが要りますが"},
    };
    std::atomic<bool> worked = false;
    FormProbe{f}.exportProgress().setStageHook([&](ExportJob::Stage) { worked = true; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray old = "the file that was there before\n";
        putFile(c.name, old);
        chooseSize = size(3, c.width);
        save(c.name);

        const QStringList shown = messages.take();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QString::fromUtf8(c.says))) << shown[0].toStdString();
        EXPECT_EQ(contents(c.name), old);
        EXPECT_FALSE(worked);
    }
}

// A print size draws the pixels it comes to and records its resolution, so
// the file prints at the width asked for.
TEST_F(Export, SavesAtAPrintSizeWithItsResolution)
{
    chooseSize = printSize("180", "300");
    save("print.png");
    EXPECT_EQ(messages.take(), QStringList());
    const QImage back(path("print.png"));
    ASSERT_EQ(back.size(), QSize(2126, 1993));
    // 300 dpi in PNG's whole pixels per metre.
    EXPECT_EQ(back.dotsPerMeterX(), 11811);
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              offscreen(patternOf(f.currentScene()), back.size(), 2126.0 / 640));
}

// A print size that does not read, or that makes a picture the format
// cannot hold, is said before anything is drawn; the file stays as it was.
TEST_F(Export, APrintSizeThatCannotBeSavedIsRefusedBeforeAnyWork)
{
    const struct {
        const char* millimetres;
        const char* dpi;
        const char* name;
        const char* says;
    } cases[] = {
        {"0", "300", "p.png", "印刷の幅「0」は正の数"},
        {"abc", "300", "p.png", "印刷の幅「abc」は正の数"},
        {"180", "", "p.png", "印刷の解像度「」は正の数"},
        {"180", "-300", "p.png", "印刷の解像度「-300」は正の数"},
        {"100000", "300000", "p.png", "1 から 1000000 ピクセルの外です"},
        // 1 m at 2400 dpi is 94488 pixels across.
        {"1000", "2400", "p.gif", "GIF の画像は幅も高さも 65535 ピクセルまで"},
    };
    std::atomic<bool> worked = false;
    FormProbe{f}.exportProgress().setStageHook([&](ExportJob::Stage) { worked = true; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const QByteArray old = "the file that was there before\n";
        putFile(c.name, old);
        chooseSize = printSize(c.millimetres, c.dpi);
        save(c.name);

        const QStringList shown = messages.take();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QString::fromUtf8(c.says))) << shown[0].toStdString();
        EXPECT_EQ(contents(c.name), old);
        EXPECT_FALSE(worked);
    }
}

// A width that is no size, typed and confirmed with Enter, is said and
// nothing is written; the dialog stays open for it to be put right.
TEST_F(Export, AWidthThatIsNoSizeIsRefusedOnEnter)
{
    const QByteArray old = "the file that was there before\n";
    putFile("w.png", old);
    for (const char* typed : {"0", "", "-5", "12.5", "abc"}) {
        SCOPED_TRACE(typed);
        bool stayedOpen = false;
        f.SaveDialog1->setRunner([&](QFileDialog& dialog) {
            dialog.show(); // Enter clicks the dialog's shown default button
            dialog.selectFile(path("w.png"));
            size(3)(dialog);
            auto* box = dialog.findChild<QLineEdit*>("pictureWidth");
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, typed);
            QTest::keyClick(box, Qt::Key_Return);
            stayedOpen = dialog.result() != QDialog::Accepted;
            dialog.reject();
            return dialog.result();
        });
        QTest::mouseClick(f.CornerButton1, Qt::LeftButton);

        const QStringList shown = messages.take();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("幅「%1」は 1 以上の整数").arg(typed))) << shown[0].toStdString();
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(contents("w.png"), old);
    }
}

// A vector file is the same at any size: a print size wider than any
// picture of pixels may be still makes its page, at that size.
TEST_F(Export, AVectorFileTakesAPrintSizeTooWideForPixels)
{
    // 100 m at 300 dpi would be 1181102 pixels across.
    chooseSize = printSize("100000", "300");
    save("wide.svg");
    EXPECT_EQ(messages.take(), QStringList());
    const QByteArray svg = contents("wide.svg");
    EXPECT_TRUE(svg.contains("width=\"100000mm\"")) << svg.left(400).toStdString();

    save("wide.png");
    const QStringList shown = messages.take();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("1 から 1000000 ピクセルの外です"))) << shown[0].toStdString();
    EXPECT_FALSE(QFile::exists(path("wide.png")));
}

// A pool that holds the middle job of its first run of several jobs until
// released, so that an export stands still with part of its rows drawn.
class HoldingPool final : public BandPool {
public:
    std::atomic<bool> released = false;
    std::atomic<int> jobsHeldAmong = 0;

    void run(int jobs, int threads, const std::function<void(int)>& job) override
    {
        int none = 0;
        const bool hold = jobs > 1 && jobsHeldAmong.compare_exchange_strong(none, jobs);
        BandPool::run(jobs, threads, [&](int n) {
            for (int i = 0; hold && n == jobs / 2 && !released && i < 2000; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            job(n);
        });
    }
};

// The progress dialog says how far the picture has come and how long it
// has left, as ondula-render's bar does, not only that it is busy; and the
// picture is the one drawn without a pause.
TEST_F(Export, TheProgressDialogShowsAPercentageAndTheTimeLeft)
{
    chooseSize = size(2); // 2560 × 2400
    save("unheld.png");
    auto owned = std::make_unique<HoldingPool>();
    HoldingPool& pool = *owned;
    FormProbe{f}.exportProgress().setPool(std::move(owned));

    QString label;
    int value = -1, maximum = -1;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(window);
                progress && progress->isVisible() && !pool.released) {
                label = progress->labelText();
                value = progress->value();
                maximum = progress->maximum();
                pool.released = true;
            }
    });
    watcher.start(10);
    save("held.png");

    ASSERT_GT(pool.jobsHeldAmong, 1);
    ASSERT_TRUE(pool.released);
    const QRegularExpressionMatch said =
        QRegularExpression(QStringLiteral("^画像を描いています…\\n(\\d+) %、残り \\d+:\\d\\d:\\d\\d$")).match(label);
    ASSERT_TRUE(said.hasMatch()) << label.toStdString();
    const int percent = said.captured(1).toInt();
    EXPECT_GT(percent, 0);
    EXPECT_LT(percent, 100);
    EXPECT_EQ(maximum, 2400); // the picture's rows
    EXPECT_EQ(percent, 100 * value / maximum);
    EXPECT_EQ(readBack("held.png"), readBack("unheld.png"));
}

TEST_F(Export, ACancelledExportLeavesTheOldFileByteForByte)
{
    const QByteArray old = "the file that was there before\n";
    putFile("picture.png", old);
    // The job waits before it writes until the cancel has been clicked.
    std::atomic<bool> cancelled = false;
    FormProbe{f}.exportProgress().setStageHook([&](ExportJob::Stage stage) {
        for (int i = 0; stage == ExportJob::Stage::Writing && !cancelled && i < 2000; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    QStringList texts;
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(window);
                progress && progress->isVisible() && !cancelled) {
                auto* button = progress->findChild<QPushButton*>();
                texts = QStringList{progress->windowTitle(), progress->labelText(), button->text()};
                QTest::mouseClick(button, Qt::LeftButton);
                cancelled = true;
            }
    });
    canceller.start(10);
    save("picture.png");

    EXPECT_EQ(texts, (QStringList{QStringLiteral("画像の保存"), QStringLiteral("ファイルに書き込んでいます…"),
                                  QStringLiteral("キャンセル")}));
    EXPECT_EQ(messages.take(), QStringList());
    EXPECT_EQ(entries(), QStringList{"picture.png"});
    EXPECT_EQ(contents("picture.png"), old);
}

// A vector file is written from the scene: no pixels are drawn at any
// size, so a width whose pixels no memory holds is written at once, and the
// file is the same at every size.
TEST_F(Export, AVectorFileDrawsNoPixelsAndIsTheSameAtEverySize)
{
    std::mutex mutex;
    std::vector<ExportJob::Stage> stages;
    FormProbe{f}.exportProgress().setStageHook([&](ExportJob::Stage stage) {
        const std::lock_guard lock(mutex);
        stages.push_back(stage);
    });
    for (const char* name : {"a.svg", "a.pdf", "a.eps"}) {
        SCOPED_TRACE(name);
        QByteArray first;
        for (const auto& [index, width] : {std::pair{0, ""}, {2, ""}, {3, "100000"}}) {
            stages.clear();
            chooseSize = size(index, width);
            save(name);
            EXPECT_EQ(messages.take(), QStringList());
            EXPECT_EQ(stages, std::vector{ExportJob::Stage::Writing});
            const QByteArray bytes = contents(name);
            EXPECT_TRUE(bytes.startsWith("<?xml") || bytes.startsWith("%PDF") || bytes.startsWith("%!PS"))
                << bytes.first(20).toStdString();
            if (first.isEmpty())
                first = bytes;
            else
                EXPECT_EQ(bytes, first);
        }
    }
}

// Chooses the plotter's file in the open dialog, with a pen `penMm` wide
// and the marks, as a user would.
std::function<void(QFileDialog&)> plotter(double penMm)
{
    return [=](QFileDialog& dialog) {
        printSize("180", "300")(dialog);
        QTest::keyClick(dialog.findChild<QComboBox*>("layerChoice"), Qt::Key_End);
        dialog.findChild<QCheckBox*>("marksCheck")->setChecked(true);
        dialog.findChild<QDoubleSpinBox*>("penWidth")->setValue(penMm);
    };
}

// The plotter's file saved from the window is the one ondula-render writes
// for the same scene, print size and pen; a pen wider than the spacing is
// said and writes nothing.
TEST_F(Export, ThePlottersFileIsTheOneOndulaRenderWrites)
{
    f.tbRatio->setValue(0.3f); // not the start scene
    chooseSize = {};
    save("scene.ondula");
    for (const char* name : {"window.svg", "window.hpgl"}) {
        SCOPED_TRACE(name);
        chooseSize = plotter(0.5);
        save(name);
        EXPECT_EQ(messages.take(), QStringList());
        const QString cli = QStringLiteral("cli.") + QFileInfo(name).suffix();
        const ProgramRun run = runRender({"-q", "-s", "scene.ondula", "--plotter", "--pen", "0.5mm", "--print-width",
                                          "180mm", "--marks", cli},
                                         dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QByteArray bytes = contents(name);
        EXPECT_TRUE(bytes.contains("3 トンボ") || bytes.contains("SP3;"));
        EXPECT_EQ(bytes, contents(cli));
    }
    chooseSize = plotter(8); // the start rings are 6.9 mm apart at 180 mm across
    save("wide.svg");
    const QStringList shown = messages.take();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("ペン幅 8 mm"))) << shown[0].toStdString();
    EXPECT_FALSE(QFile::exists(path("wide.svg")));

    // A radial grating's sectors come closer than any pen at its hub: the
    // file is written, and what it leaves out is said.
    f.ListBox1->setCurrentRow(2);
    chooseSize = plotter(0.5);
    save("radial.svg");
    const QStringList said = messages.take();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("より内側を描いていません"))) << said[0].toStdString();
    EXPECT_TRUE(contents("radial.svg").contains(said[0].toUtf8()));
}

// Past what is drawn whole, a PNG or TIFF goes to the file band by band; a
// cancel stops before the next band and leaves the old file.
TEST_F(Export, ACancelledExportInBandsStopsAndLeavesTheOldFile)
{
    const QByteArray old = "the file that was there before\n";
    std::atomic<bool> cancelled = false;
    std::atomic<int> writing = 0, drawing = 0;
    FormProbe{f}.exportProgress().setStageHook([&](ExportJob::Stage stage) {
        writing += stage == ExportJob::Stage::Writing;
        drawing += stage == ExportJob::Stage::Drawing;
        for (int i = 0; stage == ExportJob::Stage::Writing && !cancelled && i < 2000; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(window);
                progress && progress->isVisible() && !cancelled) {
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
                cancelled = true;
            }
    });
    canceller.start(10);
    // 40000 × 37500 pixels: 5.6 GiB, which the whole-picture path would
    // have to hold.
    chooseSize = size(3, "40000");
    for (const char* name : {"poster.png", "poster.tif"}) {
        SCOPED_TRACE(name);
        putFile(name, old);
        cancelled = false;
        writing = 0;
        save(name);
        EXPECT_TRUE(cancelled);
        // Drawn and written together, in one stage.
        EXPECT_EQ(writing, 1);
        EXPECT_EQ(drawing, 0);
        EXPECT_EQ(messages.take(), QStringList());
        EXPECT_EQ(contents(name), old);
    }
    EXPECT_EQ(entries(), (QStringList{"poster.png", "poster.tif"}));
}

// A picture larger than what is drawn whole goes to the file band by band,
// with the rows the whole picture has: those at the top, across a band's
// edge and at the bottom, against the same rows drawn off screen.
TEST_F(Export, ALargePictureGoesBandByBandWithTheRowsOfTheWholeOne)
{
    std::atomic<int> drawing = 0;
    FormProbe{f}.exportProgress().setStageHook(
        [&](ExportJob::Stage stage) { drawing += stage == ExportJob::Stage::Drawing; });
    // 9000 × 8438 pixels, 290 MiB: more than is drawn whole.
    chooseSize = size(3, "9000");
    const PatternSettings pattern = patternOf(f.currentScene());
    const double scale = 9000.0 / 640;
    // Qt's readers refuse pictures past 256 MiB unless told otherwise.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1024);
    const auto restore = qScopeGuard([&] { QImageReader::setAllocationLimit(limit); });
    for (const char* name : {"poster.png", "poster.tif"}) {
        SCOPED_TRACE(name);
        save(name);
        EXPECT_EQ(messages.take(), QStringList());
        EXPECT_EQ(drawing, 0);
        const QImage back = readBack(name);
        ASSERT_EQ(back.size(), QSize(9000, 8438));
        for (const int top : {0, 931, 8435}) {
            QImage rows(9000, 3, QImage::Format_ARGB32_Premultiplied);
            BandPool pool;
            renderPicture(rows, pool, [&](Canvas& canvas) { composePattern(canvas, pattern); },
                          {.map = {scale, static_cast<double>(top)}});
            EXPECT_EQ(back.copy(0, top, 9000, 3), rows) << top;
        }
    }
}

// A failure while drawing comes back as a message naming the file; the old
// file stays, and the next export works.
TEST_F(Export, AFailureWhileDrawingIsReportedAndTheProgramGoesOn)
{
    auto pool = std::make_unique<FailingPool>();
    FailingPool& failing = *pool;
    FormProbe{f}.exportProgress().setPool(std::move(pool));
    const QByteArray old = "the file that was there before\n";
    putFile("picture.png", old);
    failing.failing = true;
    save("picture.png");
    const QStringList shown = messages.take();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("「%1」を保存できませんでした: band ")
                                        .arg(QDir::toNativeSeparators(path("picture.png")))))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(" failed")) << shown[0].toStdString();
    EXPECT_EQ(contents("picture.png"), old);

    failing.failing = false;
    save("picture.png");
    EXPECT_EQ(messages.take(), QStringList());
    EXPECT_EQ(readBack("picture.png"), screenPicture());
}

} // namespace
