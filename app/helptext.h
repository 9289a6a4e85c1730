#pragma once

#include <QString>

namespace ondula::app {

// The help window's page, in Japanese: the controls, the mouse, every key
// (the window's actions read from their table), the file formats and what
// each carries (read from the formats' table), and the program's version.
QString helpHtml(const QString& version);

} // namespace ondula::app
