#pragma once

#include "commandline.h"

#include <QString>
#include <QStringList>

namespace ondula::app {

// The window program's command line, read before anything needs a display,
// so that -h and --version answer where there is none.
struct StartOptions {
    cli::Request request = cli::Request::Work;
    QString file;  // opened once the window shows; empty: the start pattern
    QString error; // one line naming the argument at fault; empty: none
};

// `arguments` without the program's name. Qt's own options (-style,
// -platform, -session, …) are let through, for QApplication to take.
StartOptions parseStartOptions(const QStringList& arguments);

// The text of -h.
QString startHelpText();

} // namespace ondula::app
