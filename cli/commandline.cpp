#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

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

} // namespace

QString parseFault(const QCommandLineParser& parser, const QStringList& arguments, const QStringList& flags)
{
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

} // namespace ondula::cli
