// The predicted fringes over the drawing area, as the user turns them on
// and drags under them.
#include "formprobe.h"
#include "fringes.h"
#include "paintbox.h"
#include "panel.h"
#include "savedialog.h"
#include "scenepattern.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace ondula::app;
using ondula::render::FringeField;

namespace {

// The label's corner, left out where the pixels are held to the curves.
bool inLabel(int x, int y) { return x < 480 && y < 24; }

class Fringes : public testing::Test {
protected:
    void SetUp() override
    {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        ASSERT_EQ(f.pb1->size(), QSize(640, 600));
    }

    void press(QKeyCombination keys)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
    }

    QImage screen() const { return f.pb1->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    // How many pixels differ from `plain` outside the label, and how many of
    // them lie more than 1.5 pixels from a fringe of the scene shown now.
    struct Changed {
        int pixels = 0;
        int astray = 0;
    };
    Changed changedAgainst(const QImage& plain, const QImage& shown) const
    {
        const FringeField field(ondula::scene::patternOf(f.currentScene()));
        Changed c;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                if (inLabel(x, y) || shown.pixel(x, y) == plain.pixel(x, y))
                    continue;
                ++c.pixels;
                // the index changes by 2 / 26 at most per pixel here
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const double order = field.at(x + 0.5 + dx, y + 0.5 + dy);
                        near = std::abs(order - std::nearbyint(order)) < 0.05;
                    }
                c.astray += !near;
            }
        return c;
    }

    TOndulaFrom f;
};

} // namespace

TEST_F(Fringes, F2ShowsTheFringesAndTheirKindAndHidesThemAgain)
{
    const QImage plain = screen();
    press(Qt::Key_F2);
    const QImage shown = screen();
    const Changed c = changedAgainst(plain, shown);
    EXPECT_GT(c.pixels, 1000);
    EXPECT_EQ(c.astray, 0);
    bool label = false;
    for (int y = 0; y < 24 && !label; ++y)
        for (int x = 0; x < 480 && !label; ++x)
            label = shown.pixel(x, y) != plain.pixel(x, y);
    EXPECT_TRUE(label);
    press(Qt::Key_F2);
    EXPECT_EQ(screen(), plain);
}

// The corner gives the theory's numbers for each pairing of the figures:
// at the start, the first family's centre 100 pixels right of the second's.
TEST_F(Fringes, TheLabelGivesNumbersForRingsAndLinesAlike)
{
    // The label is made with the frame that shows it.
    const auto label = [&] {
        screen();
        return f.pb1->label();
    };
    press(Qt::Key_F2);
    // 100 / 26 spacings apart: the differences −3 … 3 cross between them
    EXPECT_EQ(label(), QStringLiteral("縞の予測: 双曲線、中心の距離 3.85 間隔、中心の間の縞 7 本"));
    QTest::keyClick(f.ListBox2, Qt::Key_Down);
    ASSERT_EQ(f.ListBox2->currentRow(), 1);
    // the difference −100 / 26 at the ring centre, the next whole one
    // 0.846 away, reached 13 times faster along the lines' normal: 11 pixels
    EXPECT_EQ(label(), QStringLiteral("縞の予測: 放物線、円の中心から最も近い縞まで 11.00 ピクセル（2.91 mm）"));
    QTest::keyClick(f.ListBox1, Qt::Key_Down);
    EXPECT_EQ(label(), QStringLiteral("縞なし"));
    // Rings over another kind than lines: the theory names no curve, and
    // the numbers of rings over lines are not theirs.
    QTest::keyClick(f.ListBox1, Qt::Key_Up);
    QTest::keyClick(f.ListBox2, Qt::Key_End);
    EXPECT_EQ(label(), QStringLiteral("縞の予測: 曲線"));
}

TEST_F(Fringes, TheyFollowADragAtOnce)
{
    press(Qt::Key_F2);
    QTest::mousePress(f.Panel2, Qt::LeftButton, {}, {320, 300});
    QTest::mouseMove(f.Panel2, {370, 340});
    const QImage during = screen();
    QTest::mouseRelease(f.Panel2, Qt::LeftButton, {}, {370, 340});
    ASSERT_NE(FormProbe{f}.dx2(), 100.0f);
    const Changed c = changedAgainst(f.currentPicture().convertToFormat(QImage::Format_ARGB32), during);
    EXPECT_GT(c.pixels, 1000);
    EXPECT_EQ(c.astray, 0);
}

TEST_F(Fringes, NeverInTheClipboardOrASavedPicture)
{
    const QImage plain = screen();
    press(Qt::Key_F2);
    ASSERT_NE(screen(), plain);
    f.ListBox1->setFocus(); // a list's own Ctrl+C does not take the key
    press(Qt::CTRL | Qt::Key_C);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(copied->imageData()).convertToFormat(QImage::Format_ARGB32), plain);

    QTemporaryDir dir;
    const QString path = dir.filePath("saved.png");
    f.SaveDialog1->setRunner([&](QFileDialog& dialog) {
        dialog.selectFile(path);
        static_cast<QDialog&>(dialog).accept();
        return dialog.result();
    });
    press(Qt::CTRL | Qt::Key_S);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_ARGB32), plain);
}
