#include "application.h"

#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Application, AnExceptionInAHandlerIsShownAndTheLoopGoesOn)
{
    int argc = 1;
    char name[] = "application_tests";
    char* argv[] = {name, nullptr};
    Application app(argc, argv);
    // The message box is the only window here; closing it must not end the run.
    QApplication::setQuitOnLastWindowClosed(false);

    QString shown;
    QTimer closer; // answers the message box as a user would
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    closer.start(20);

    bool ranAfter = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("the handler failed"); });
    QTimer::singleShot(300, [&] {
        ranAfter = true;
        QApplication::quit();
    });
    QTimer::singleShot(10000, [] { QApplication::exit(1); }); // never hang the suite
    EXPECT_EQ(Application::exec(), 0);
    EXPECT_EQ(shown, "the handler failed");
    EXPECT_TRUE(ranAfter);
}
