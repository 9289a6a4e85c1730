#pragma once

#include <QString>

namespace ondula::app {

// The help window's page: the user's manual, in Japanese Markdown, as it
// is compiled in from the docs, with the program's version under its title.
QString helpMarkdown(const QString& version);

} // namespace ondula::app
