#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>

// Where and how long an outside program runs. The timeout only catches a
// hung program: it is far longer than any of them takes.
struct RunSettings {
    QString folder = {}; // the test's own working folder when empty
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::chrono::milliseconds timeout = std::chrono::minutes(5);
};

// What a run gave back. exitCode is -1 where the program did not end by
// itself.
struct ProgramRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Runs `program` (a name looked up on PATH, or a path) with `arguments` and
// waits for it. A program that is not installed, does not start, outlasts
// the timeout (it is killed then) or crashes fails the test, named with its
// arguments; the exit code is the caller's to judge.
ProgramRun runProgram(const QString& program, const QStringList& arguments, const RunSettings& settings = {});

// The standard output of a program that must succeed, such as a reader of
// the files we write: an exit code other than 0, or anything it says on its
// standard error, fails the test too.
QByteArray outputOf(const QString& program, const QStringList& arguments, const RunSettings& settings = {});
