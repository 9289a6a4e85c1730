#include "application.h"
#include "commandline.h"
#include "japanese.h"
#include "ondulafrom.h"
#include "startoptions.h"

#include <QTimer>

using ondula::app::OndulaFrom;
using ondula::app::StartOptions;
using ondula::app::TOndulaFrom;
using ondula::app::parseStartOptions;
using ondula::app::startHelpText;
using ondula::cli::answerWithoutWork;
using ondula::platform::Application;
using ondula::platform::speakJapanese;

namespace {

// The arguments as QCoreApplication::arguments() decodes them; read from
// argv because the application object needs a display, and -h must answer
// without one.
QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    const StartOptions start = parseStartOptions(argumentsOf(argc, argv));
    if (const auto status = answerWithoutWork(QStringLiteral("ondula"), start.error, start.request, startHelpText(), QStringLiteral(ONDULA_VERSION)))
        return *status;

    Application app(argc, argv);
    Application::setApplicationName(QStringLiteral("Ondula01"));
    Application::setApplicationVersion(QStringLiteral(ONDULA_VERSION));
    // Names the desktop entry, which gives the window its icon on Wayland.
    Application::setDesktopFileName(QStringLiteral(ONDULA_APP_ID));
    Application::setStyle(QStringLiteral("Fusion"));
    // Qt's own dialogs and message boxes in Japanese like ours.
    speakJapanese(app);

    TOndulaFrom form;
    OndulaFrom = &form;
    form.show();
    // Opened from the event loop, as Ctrl+O opens it: the window has its
    // size, and a refusal's message box comes up over the start pattern.
    if (!start.file.isEmpty())
        QTimer::singleShot(0, &form, [&form, &start] { form.openScene(start.file); });
    return Application::exec();
}
