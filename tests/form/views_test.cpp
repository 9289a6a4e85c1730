// The far view in the window: F3 and the menu turn it on and off, it follows
// a drag, and it never reaches the scene or a picture drawn for saving. The
// spectrum's window: F4 opens it, it follows a drag, its menu saves it.
#include "formprobe.h"
#include "imagewindow.h"
#include "paintbox.h"
#include "panel.h"
#include "sharpeststep.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ondula::app;

namespace {

class Views : public testing::Test {
protected:
    void SetUp() override
    {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }

    void press(Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QTest::keyClick(target, key);
    }

    QImage screen() const { return f.pb1->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    TOndulaFrom f;
};

// Below the label's corner.
constexpr int kBelowLabel = 40;

} // namespace

TEST_F(Views, F3ShowsTheFarViewWhichFollowsADragAndNeverReachesTheScene)
{
    const QImage plain = screen();
    const auto scene = f.currentScene();
    ASSERT_GT(sharpestStep(plain, kBelowLabel), 100);

    press(Qt::Key_F3);
    ASSERT_TRUE(f.farViewShown());
    const QImage far = screen();
    EXPECT_LT(sharpestStep(far, kBelowLabel), 8);
    EXPECT_TRUE(f.pb1->label().startsWith(QStringLiteral("遠目")));
    EXPECT_EQ(f.currentScene(), scene);
    EXPECT_GT(sharpestStep(f.currentPicture().convertToFormat(QImage::Format_ARGB32), kBelowLabel), 100);

    QTest::mousePress(f.Panel2, Qt::LeftButton, {}, {320, 300});
    QTest::mouseMove(f.Panel2, {370, 340});
    const QImage dragged = screen();
    QTest::mouseRelease(f.Panel2, Qt::LeftButton, {}, {370, 340});
    EXPECT_NE(dragged, far);
    EXPECT_LT(sharpestStep(dragged, kBelowLabel), 8);

    press(Qt::Key_F3);
    EXPECT_FALSE(f.farViewShown());
    EXPECT_GT(sharpestStep(screen(), kBelowLabel), 100);
    EXPECT_TRUE(f.pb1->label().isEmpty());
}

TEST_F(Views, F4OpensTheSpectrumWhichFollowsADragAndIsSaved)
{
    press(Qt::Key_F4);
    ondula::platform::ImageWindow* window = f.spectrumWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const QImage before = window->image();
    ASSERT_EQ(before.size(), f.pb1->size());

    f.activateWindow();
    QTest::mousePress(f.Panel2, Qt::LeftButton, {}, {320, 300});
    QTest::mouseMove(f.Panel2, {370, 340});
    QTest::qWait(50);
    QTest::mouseRelease(f.Panel2, Qt::LeftButton, {}, {370, 340});
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->image() != before; }));

    // F4 again shows the same window.
    press(Qt::Key_F4);
    EXPECT_EQ(f.spectrumWindow(), window);

    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(window->save(dir.filePath("spectrum.png"), error)) << error.toStdString();
    EXPECT_EQ(QImage(dir.filePath("spectrum.png")).convertToFormat(QImage::Format_RGB32),
              window->image().convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(window->save(dir.filePath("no/such/folder.png"), error));
    EXPECT_FALSE(error.isEmpty());
}
