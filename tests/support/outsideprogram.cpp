/*
 * Runs outside programs for tests through QProcess, turning each way a run can go wrong into a
 * test failure that names the command line. runProgram reports only a failed start, a timeout or a
 * crash, and returns -1 for those. outputOf builds on it and also judges the exit code and the
 * standard error.
 */
#include "outsideprogram.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Joined with plain spaces and no quoting, for messages only.
std::string commandLine(const QString& program, const QStringList& arguments)
{
    return (QStringList{program} + arguments).join(u' ').toStdString();
}

} // namespace

ProgramRun runProgram(const QString& program, const QStringList& arguments, const RunSettings& settings)
{
    // Resolves a bare name on PATH, so an absent tool is reported as not installed rather than as
    // a failed start.
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is not installed";
        return {-1, {}, {}};
    }
    QProcess process;
    process.setProcessEnvironment(settings.environment);
    process.setWorkingDirectory(settings.folder);
    process.start(found, arguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << commandLine(program, arguments) << " did not start: " << process.errorString().toStdString();
        return {-1, {}, {}};
    }
    if (!process.waitForFinished(static_cast<int>(settings.timeout.count()))) {
        process.kill();
        // Waiting after the kill lets the process end before its partial output is read below.
        process.waitForFinished();
        ADD_FAILURE() << commandLine(program, arguments) << " did not end within "
                      << settings.timeout.count() << " ms and was killed";
        return {-1, process.readAllStandardOutput(), process.readAllStandardError()};
    }
    const QByteArray out = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << commandLine(program, arguments) << " crashed: " << err.toStdString();
        return {-1, out, err};
    }
    return {process.exitCode(), out, err};
}

QByteArray outputOf(const QString& program, const QStringList& arguments, const RunSettings& settings)
{
    const ProgramRun run = runProgram(program, arguments, settings);
    // An exitCode of -1 was already reported by runProgram, so only a real non-zero exit fails
    // here. A zero exit that wrote anything to standard error fails too.
    if (run.exitCode > 0)
        ADD_FAILURE() << commandLine(program, arguments) << " exited with " << run.exitCode << ": "
                      << (run.err + run.out).toStdString();
    else if (run.exitCode == 0 && !run.err.isEmpty())
        ADD_FAILURE() << commandLine(program, arguments) << " complained: " << run.err.toStdString();
    return run.out;
}
