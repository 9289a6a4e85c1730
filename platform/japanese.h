#pragma once

class QCoreApplication;

namespace ondula::platform {

// Makes the program speak Japanese whatever the system's language: numbers,
// dates and sizes in Japanese forms (the default QLocale), and Qt's own
// texts from Qt's Japanese catalogue where it is installed, then from ours
// for the few it lacks. The catalogues live as long as `app`.
void speakJapanese(QCoreApplication& app);

} // namespace ondula::platform
