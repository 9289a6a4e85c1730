#include "commandline.h"

#include "systemreason.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>

namespace ondula::cli {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("Options", text); }

// The unknown option `name` as it was typed, its dashes and all; a letter
// of a bundle of short ones ("-qx") with one dash.
QString typedOption(const QStringList& arguments, const QString& name)
{
    for (const QString& argument : arguments) {
        if (argument == QStringLiteral("--"))
            break;
        const QString option = argument.section(u'=', 0, 0);
        QString bare = option;
        while (bare.startsWith(u'-'))
            bare.remove(0, 1);
        if (option.startsWith(u'-') && bare == name)
            return option;
    }
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The options that take no value, each as it may be typed.
QStringList flagsOf(const QList<QCommandLineOption>& options)
{
    QStringList typed;
    for (const QCommandLineOption& option : options)
        if (option.valueName().isEmpty())
            for (const QString& name : option.names())
                typed << u'-' + name << QStringLiteral("--") + name;
    return typed;
}

// The exit status of an answer written to standard output: 0, or 1 with a
// line on stderr when it did not all get there (a full disk, a closed pipe),
// as for any file the programs write.
int answered(const QString& program)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    printLine(stderr, program + tr(": 標準出力に書けませんでした: ") + output::systemReason(errno));
    return 1;
}

} // namespace

QString parseFault(const QCommandLineParser& parser, const QStringList& arguments, const QList<QCommandLineOption>& options)
{
    const QStringList flags = flagsOf(options);
    if (!parser.unknownOptionNames().isEmpty()) {
        return typedOption(arguments, parser.unknownOptionNames().first()) + tr(": そのようなオプションはありません");
    }
    for (const QString& argument : arguments)
        if (flags.contains(argument.section(u'=', 0, 0)) && argument.contains(u'='))
            return argument.section(u'=', 0, 0) + tr(": このオプションは値を取りません");
    // Otherwise the parser stopped at an option whose value should follow.
    return arguments.last() + tr(": 値がありません");
}

void printLine(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
}

std::optional<int> answerWithoutWork(const QString& program, const QString& error, Request request, const QString& help, const QString& version)
{
    if (!error.isEmpty()) {
        printLine(stderr, program + QStringLiteral(": ") + error);
        return kBadRequest;
    }
    if (request == Request::Help) {
        errno = 0;
        std::fputs(help.toUtf8().constData(), stdout);
        return answered(program);
    }
    if (request == Request::Version) {
        errno = 0;
        printLine(stdout, program + u' ' + version);
        return answered(program);
    }
    return std::nullopt;
}

} // namespace ondula::cli
