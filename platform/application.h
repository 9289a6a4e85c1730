#pragma once

#include <QApplication>

// The application object. An exception that escapes an event handler ends
// that handler only: it is shown in a message box and the event loop goes on.
class Application final : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
