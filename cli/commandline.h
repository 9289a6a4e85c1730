#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

class QCommandLineParser;

// What the command lines of both programs share, free of the rest of
// ondula-render so that the window's program links nothing more than Qt's
// core for it.
namespace ondula::cli {

// Why `parser` refused `arguments` (the program's name left out), as one
// line naming the argument at fault, in the language of the rest: Qt's own
// messages are English. `flags` are the options that take no value, as
// typed ("--help").
QString parseFault(const QCommandLineParser& parser, const QStringList& arguments, const QStringList& flags);

// `text` and a line break on `stream`, in UTF-8.
void printLine(std::FILE* stream, const QString& text);

} // namespace ondula::cli
