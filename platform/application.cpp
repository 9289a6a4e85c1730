/*
 * Wraps every event delivery in a try block, so an exception escaping a handler becomes a critical
 * message box over the active window.
 */
#include "application.h"

#include "failuremessage.h"

#include <QMessageBox>

#include <exception>

namespace ondula::platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        QMessageBox::critical(activeWindow(), applicationName(), failureMessage(std::current_exception()));
    }
    // After a caught exception, the event counts as not handled.
    return false;
}

} // namespace ondula::platform
