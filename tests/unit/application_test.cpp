#include "application.h"
#include "failingpool.h"
#include "paintbox.h"
#include "pattern.h"
#include "patternexamples.h"

#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ondula::render;
using namespace ondula::platform;

namespace {

// The application object, and a user who answers every message box it
// shows, keeping the texts.
class AnsweredApplication {
public:
    AnsweredApplication() : app_(argc_, argv_)
    {
        // A message box may be the only window; closing it must not end the run.
        QApplication::setQuitOnLastWindowClosed(false);
        QObject::connect(&closer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown << box->text();
                box->accept();
            }
        });
        closer_.start(20);
    }

    // Runs the event loop for `ms` milliseconds; whether it ended as asked.
    bool runFor(int ms)
    {
        QTimer::singleShot(ms, [] { QApplication::quit(); });
        QTimer::singleShot(10000, [] { QApplication::exit(1); }); // never hang the suite
        return Application::exec() == 0;
    }

    QStringList shown;

private:
    int argc_ = 1;
    char name_[18] = "application_tests";
    char* argv_[2] = {name_, nullptr};
    Application app_;
    QTimer closer_;
};

} // namespace

TEST(Application, AnExceptionInAHandlerIsShownAndTheLoopGoesOn)
{
    AnsweredApplication app;
    bool ranAfter = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("the handler failed"); });
    QTimer::singleShot(300, [&] { ranAfter = true; });
    EXPECT_TRUE(app.runFor(400));
    EXPECT_EQ(app.shown, QStringList{"the handler failed"});
    EXPECT_TRUE(ranAfter);
}

TEST(Application, AnExceptionOfAnyOtherKindIsShownInJapanese)
{
    AnsweredApplication app;
    QTimer::singleShot(0, [] { throw 42; });
    EXPECT_TRUE(app.runFor(400));
    EXPECT_EQ(app.shown, QStringList{"不明なエラーが発生しました"});
}

// A paint whose rendering fails in its bands keeps the last frame on
// screen and says why through its signal, from the event loop; nothing is
// left for the application's last resort.
TEST(Application, AFailedPaintKeepsTheLastFrameAndSaysWhy)
{
    AnsweredApplication app;
    FailingPool pool;
    QWidget window;
    window.resize(64, 48);
    PaintBox box(&window, pool);
    box.resize(64, 48);
    PatternSettings s = startSettings();
    s.width = 64;
    s.height = 48;
    QObject::connect(&box, &PaintBox::paint, [&](Canvas& canvas) { composePattern(canvas, s); });
    QStringList failures;
    QObject::connect(&box, &PaintBox::failed, [&](const QString& message) { failures << message; });
    window.show();
    const QImage good = box.grab().toImage();

    pool.failing = true;
    s.background = 0xFF000000; // what a frame drawn now would show
    QImage kept;
    QTimer::singleShot(0, [&] { kept = box.grab().toImage(); });
    EXPECT_TRUE(app.runFor(400));

    ASSERT_FALSE(failures.isEmpty());
    EXPECT_TRUE(failures.first().startsWith("band ")) << failures.first().toStdString();
    EXPECT_TRUE(failures.first().endsWith(" failed")) << failures.first().toStdString();
    EXPECT_EQ(app.shown, QStringList()) << "the failure went through the event loop";
    EXPECT_TRUE(kept == good) << "the screen lost its last good frame";
    pool.failing = false;
    EXPECT_FALSE(box.grab().toImage() == good) << "the paint box drew no new frame after the failure";
}
