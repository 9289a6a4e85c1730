#include "failingpool.h"
#include "ondulafrom.h"
#include "paintbox.h"
#include "shownmessages.h"
#include "trackbar.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using namespace ondula::app;

namespace {

// The window on threads that fail while the test says so, and a user who
// reads and closes every message box.
class Failures : public testing::Test {
protected:
    void SetUp() override
    {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }

    // The messages shown until one has been, or five seconds have passed.
    QStringList awaitMessages()
    {
        QStringList shown;
        const bool any = QTest::qWaitFor([&] {
            shown += messages.take();
            return !shown.isEmpty();
        });
        EXPECT_TRUE(any) << "no message was shown";
        return shown;
    }

    // Ctrl+C as the user types it, to whatever has the focus.
    void copy()
    {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    }

    static void expectBandFailure(const QStringList& shown)
    {
        ASSERT_FALSE(shown.isEmpty()) << "no message";
        for (const QString& text : shown)
            EXPECT_TRUE(text.startsWith("band ") && text.endsWith(" failed")) << text.toStdString();
    }

    FailingPool pool;
    TOndulaFrom f{&pool};
    ShownMessages messages;
};

TEST_F(Failures, AFailedPaintKeepsTheLastPictureShowsWhyAndTheWindowGoesOn)
{
    const QImage good = f.pb1->grab().toImage();
    pool.failing = true;
    QTest::keyClick(f.tbRatio, Qt::Key_Right); // the picture changes and fails to render
    expectBandFailure(awaitMessages());
    EXPECT_TRUE(f.pb1->grab().toImage() == good) << "the drawing area lost its last picture";

    pool.failing = false;
    messages.take();
    QTest::keyClick(f.tbRatio, Qt::Key_Right);
    const QImage next = f.pb1->grab().toImage();
    EXPECT_FALSE(next == good) << "the window drew nothing after the failure";
    EXPECT_EQ(next.convertToFormat(QImage::Format_ARGB32),
              f.currentPicture().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(messages.take(), QStringList());
}

TEST_F(Failures, AFailedCopyShowsWhyAndLeavesTheClipboardAsItWas)
{
    QApplication::clipboard()->setText("kept");
    pool.failing = true;
    copy();
    expectBandFailure(awaitMessages());
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasImage());

    pool.failing = false;
    copy();
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage()) << "the copy did not work again";
}

} // namespace
