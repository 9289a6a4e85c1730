#pragma once

#include <QApplication>

namespace ondula::platform {

// The application object. Failures are values by the time they reach the
// event loop; should an exception escape an event handler all the same, it
// ends that handler only: it is shown in a message box and the event loop
// goes on.
class Application final : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ondula::platform
