#include "application.h"
#include "ondulafrom.h"

#include <QLibraryInfo>
#include <QTranslator>

using ondula::platform::Application;
using ondula::app::OndulaFrom;
using ondula::app::TOndulaFrom;

int main(int argc, char** argv)
{
    Application app(argc, argv);
    Application::setApplicationName(QStringLiteral("Ondula01"));
    Application::setApplicationVersion(QStringLiteral(ONDULA_VERSION));
    // Names the desktop entry, which gives the window its icon on Wayland.
    Application::setDesktopFileName(QStringLiteral(ONDULA_APP_ID));
    Application::setStyle(QStringLiteral("Fusion"));
    // Qt's own texts (the file dialogs' titles and buttons, the message
    // boxes' buttons) in Japanese like ours; English where the translation
    // is not installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        Application::installTranslator(&qtTexts);

    TOndulaFrom form;
    OndulaFrom = &form;
    form.show();
    return Application::exec();
}
