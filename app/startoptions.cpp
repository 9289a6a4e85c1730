/*
 * Reads the window program's arguments with QCommandLineParser, which knows the program's own
 * switches and Qt's. Qt's switches are accepted and left for QApplication. A parse failure becomes
 * a one-line error. -h or -v set the request, and at most one positional file is taken.
 * startHelpText fills in the extensions of the formats that carry a scene.
 */
#include "startoptions.h"

#include "commandline.h"
#include "fileformat.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace ondula::app {

using cli::parseFault;
using output::FormatRow;
using output::formats;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("StartOptions", text); }

// Our own options, and those QApplication reads from the same command
// line: these are known here so that they are not refused, and left for
// Qt to act on (the session manager restarts a program with -session,
// people try -style).
struct Option {
    QStringList names;
    // Whether the option reads the next argument as its value, as -style does with a style's name.
    bool takesValue;
};
const Option kOptions[] = {
    {{"h", "help"}, false},  {{"v", "version"}, false},  {{"style"}, true},       {{"stylesheet"}, true},
    {{"platform"}, true},    {{"platformpluginpath"}, true}, {{"platformtheme"}, true}, {{"plugin"}, true},
    {{"qwindowgeometry"}, true}, {{"qwindowicon"}, true}, {{"qwindowtitle"}, true}, {{"session"}, true},
    {{"display"}, true},     {{"geometry"}, true},       {{"reverse"}, false},    {{"widgetcount"}, false},
};

QList<QCommandLineOption> optionList()
{
    QList<QCommandLineOption> options;
    for (const Option& option : kOptions)
        options << QCommandLineOption(option.names, {}, option.takesValue ? QStringLiteral("VALUE") : QString());
    return options;
}

} // namespace

StartOptions parseStartOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's options are single words after one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QList<QCommandLineOption> options = optionList();
    parser.addOptions(options);
    StartOptions parsed;
    // parse treats the first entry as the program's name, so a name is put in front of the real
    // arguments.
    if (!parser.parse(QStringList{QStringLiteral("ondula")} + arguments)) {
        parsed.error = parseFault(parser, arguments, options);
        return parsed;
    }
    // When both are given, help wins over version.
    if (parser.isSet(QStringLiteral("help")))
        parsed.request = cli::Request::Help;
    else if (parser.isSet(QStringLiteral("version")))
        parsed.request = cli::Request::Version;
    const QStringList files = parser.positionalArguments();
    // Two or more files give one error that lists them all. Any help or version request set above
    // is kept.
    if (files.size() > 1)
        parsed.error = tr("開くファイルは一つだけです: %1").arg(files.join(u' '));
    else if (!files.isEmpty())
        parsed.file = files.first();
    return parsed;
}

QString startHelpText()
{
    QStringList extensions;
    // Only formats whose files carry a scene add their dotted extensions to the %1 in the help
    // text.
    for (const FormatRow& format : formats())
        if (format.carriesScene())
            extensions += format.dottedExtensions();
    return tr("使い方: ondula [ファイル]\n"
              "モアレ模様を描くウィンドウを開きます。ファイルを指定すると、起動時に Ctrl+O と\n"
              "同じように開きます: .ondula のシーンか、シーンを含む画像（%1）。\n"
              "開けないファイルは理由を示して、起動時の模様のまま始めます。\n"
              "\n"
              "  -h, --help               この説明を表示する\n"
              "  -v, --version            版を表示する\n"
              "\n"
              "終了コード: 0 正常、2 オプションの誤り。\n")
        .arg(extensions.join(u' '));
}

} // namespace ondula::app
