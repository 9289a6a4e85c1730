#include "application.h"
#include "ondulafrom.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    Application::setApplicationName(QStringLiteral("Ondula01"));
    Application::setApplicationVersion(QStringLiteral(ONDULA_VERSION));
    // Names the desktop entry, which gives the window its icon on Wayland.
    Application::setDesktopFileName(QStringLiteral(ONDULA_APP_ID));
    Application::setStyle(QStringLiteral("Fusion"));

    TOndulaFrom form;
    OndulaFrom = &form;
    form.show();
    return Application::exec();
}
