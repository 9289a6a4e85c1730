#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

class QCommandLineParser;

// What the command lines of both programs share, free of the rest of
// ondula-render so that the window's program links none of it.
namespace ondula::cli {

// Why `parser` refused `arguments` (the program's name left out), as one
// line naming the argument at fault, in the language of the rest: Qt's own
// messages are English. `options` are those the parser was given.
QString parseFault(const QCommandLineParser& parser, const QStringList& arguments, const QList<QCommandLineOption>& options);

// `text` and a line break on `stream`, in UTF-8.
void printLine(std::FILE* stream, const QString& text);

// What a command line asks for: the program's own work, or one of the two
// answers given without it.
enum class Request { Work, Help, Version };

// The exit status of a command line refused, or of a job that cannot be done
// as asked.
inline constexpr int kBadRequest = 2;

// Answers a command line that needs none of the program's work: a refusal
// (`error`) as one line "program: error" on stderr, the help text or
// "program version" on stdout (exit status 1, said on stderr, where stdout
// did not take it all). Returns the exit status then; nothing when the work
// should begin.
std::optional<int> answerWithoutWork(const QString& program, const QString& error, Request request, const QString& help, const QString& version);

} // namespace ondula::cli
