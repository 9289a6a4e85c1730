#include "japanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ondula::platform {

void speakJapanese(QCoreApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // Qt's catalogue is a package of its own and may be missing: its texts
    // are English then. Ours is built in and fills its gaps, so it is
    // asked first, installed last.
    auto* qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    auto* ours = new QTranslator(&app);
    if (ours->load(QStringLiteral(":/translations/qt_ja_gaps.qm")))
        QCoreApplication::installTranslator(ours);
}

} // namespace ondula::platform
