#pragma once

class QFileDialog;

namespace ondula::platform {

// Qt's file list writes sizes and dates in the system's locale, whatever
// the program's: this shows them in the program's (QLocale's default), as
// everything else in the dialog. For our own dialogs, before they show.
void listFilesInProgramLocale(QFileDialog& dialog);

} // namespace ondula::platform
