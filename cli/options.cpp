/*
 * Turns the command line into an Options value and builds the text of -h. parseOptions registers
 * every option of optionList with a QCommandLineParser, answers -h and -v before any value is
 * read, then lets readOptions read each given option through a reader that throws BadValue;
 * parseOptions catches it as the one-line error. readOptions then refuses options that set the
 * same thing twice, and takes the paper's width as the print width. The help text takes its slider
 * options from kSceneSliders and its extensions from formats(), so it follows those tables.
 */
#include "options.h"

#include "frequencyview.h"

#include "commandline.h"
#include "fileformat.h"
#include "numbers.h"
#include "scenenumber.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QPageSize>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <numbers>

namespace ondula::cli {

using render::Figure;
using render::TAlphaColor;
using scene::FigureKind;
using scene::SceneSlider;
using scene::Slider;
using scene::jsonNumberOf;
using scene::kFigureKinds;
using scene::kSceneSliders;
using output::FormatRow;
using output::formats;

namespace {

// Without an installed translator, QCoreApplication::translate returns the Japanese text as it
// stands.
QString tr(const char* text) { return QCoreApplication::translate("Options", text); }

// A value that is not of its option's form; the message names the option.
struct BadValue {
    // Already the whole line, "--name: fault", which parseOptions hands on unchanged.
    QString message;
};

QString optionName(const QString& name) { return QStringLiteral("--") + name; }

// Throws instead of returning, and only parseOptions catches it, so each reader below may end in a
// call to refuse with no return after it.
[[noreturn]] void refuse(const QString& option, const QString& fault)
{
    throw BadValue{optionName(option) + QStringLiteral(": ") + fault};
}

// Reads with the C locale, so the decimal point is "." whatever locale the user runs under.
double number(const QString& option, const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // A number beyond a double's range reads as an infinity, not ok.
    if (!ok && std::isinf(value))
        refuse(option, tr("「%1」は大きすぎます").arg(text));
    // Any other failure is refused as not a number, and so is a value that read as ok but is not
    // finite.
    if (!ok || !std::isfinite(value))
        refuse(option, tr("「%1」は数ではありません").arg(text));
    return value;
}

// A double beyond float's range, such as "1e39", is refused as too large rather than turned into
// an infinity by the cast. Smaller values keep only float's precision.
float floatNumber(const QString& option, const QString& text)
{
    const double value = number(option, text);
    if (std::fabs(value) > FLT_MAX)
        refuse(option, tr("「%1」は大きすぎます").arg(text));
    return static_cast<float>(value);
}

// Only ints of 1 or more pass. "0" and "-3" read ok but fail the range and fall through to the
// not-a-whole-number message.
int wholeNumber(const QString& option, const QString& text)
{
    bool ok = false;
    const int value = QLocale::c().toInt(text, &ok);
    if (ok && value >= 1)
        return value;
    // Digits that no int holds are a number all the same, only too large.
    const QStringView digits = QStringView(text).sliced(text.startsWith(u'+') ? 1 : 0);
    if (!ok && !digits.isEmpty() &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        refuse(option, tr("「%1」は大きすぎます").arg(text));
    refuse(option, tr("「%1」は 1 以上の整数ではありません").arg(text));
}

// Zero is refused too. This reader serves --scale, --dpi, --fps and the number in front of each
// length's unit.
double positive(const QString& option, const QString& text)
{
    const double value = number(option, text);
    if (value <= 0)
        refuse(option, tr("「%1」は正の数ではありません").arg(text));
    return value;
}

// Seconds from a motion's start, for one still of it.
double seconds(const QString& option, const QString& text)
{
    // Zero passes: it is the motion's start.
    const double value = number(option, text);
    if (value < 0)
        refuse(option, tr("「%1」は 0 以上の秒数ではありません").arg(text));
    return value;
}

// A length on paper with its unit, "180mm", "18cm" or "7in", in millimetres.
double length(const QString& option, const QString& text)
{
    struct Unit {
        const char* name;
        double millimetres;
    };
    static constexpr Unit kUnits[] = {{"mm", 1}, {"cm", 10}, {"in", 25.4}};
    // The unit is what follows the number's last digit.
    qsizetype end = text.size();
    // Walks back over trailing characters that are neither digits nor '.', so "180mm" splits into
    // "180" and "mm" and "7.5in" into "7.5" and "in". A bare "180" leaves the unit empty.
    while (end > 0 && !text[end - 1].isDigit() && text[end - 1] != u'.')
        --end;
    const QString unit = text.sliced(end);
    if (unit.isEmpty())
        refuse(option, tr("「%1」に単位がありません（180mm、18cm、7in のように書きます）").arg(text));
    // Units match case-sensitively, so "MM" is refused. The number must be positive, and "18cm"
    // gives 18 × 10 = 180.
    for (const Unit& known : kUnits)
        if (unit == QLatin1String(known.name))
            return positive(option, text.first(text.size() - unit.size())) * known.millimetres;
    refuse(option, tr("「%1」の単位「%2」は mm、cm、in のどれでもありません").arg(text, unit));
}

// Radians, or degrees with "deg" after them ("30deg").
float angle(const QString& option, const QString& text)
{
    // Text without the "deg" suffix is radians, read as a float.
    if (!text.endsWith(QLatin1String("deg")))
        return floatNumber(option, text);
    // The degrees are read as a float and converted in long double, then rounded once to float:
    // "30deg" gives 30 × π / 180 ≈ 0.5236.
    const long double degrees = floatNumber(option, text.chopped(3));
    return static_cast<float>(degrees * std::numbers::pi_v<long double> / 180);
}

// A sheet of paper by its name, upright or with "-landscape" after it
// lying on its side. B5 is the JIS size, as paper in Japan is sold.
QSizeF paper(const QString& option, const QString& text)
{
    struct Sheet {
        const char* name;
        QPageSize::PageSizeId id;
    };
    static constexpr Sheet kSheets[] = {{"A4", QPageSize::A4},         {"A3", QPageSize::A3},
                                        {"A5", QPageSize::A5},         {"B5", QPageSize::JisB5},
                                        {"letter", QPageSize::Letter}, {"legal", QPageSize::Legal}};
    const QLatin1String landscape("-landscape");
    // The suffix and the sheet names both match case-insensitively, so "a4-LANDSCAPE" reads as A4
    // lying on its side.
    const bool lying = text.endsWith(landscape, Qt::CaseInsensitive);
    const QString name = lying ? text.chopped(landscape.size()) : text;
    for (const Sheet& sheet : kSheets)
        if (name.compare(QLatin1String(sheet.name), Qt::CaseInsensitive) == 0) {
            // QPageSize gives the sheet upright, width by height, in millimetres. transposed swaps
            // the two, so A4's 210×297 becomes 297×210.
            const QSizeF upright = QPageSize(sheet.id).size(QPageSize::Millimeter);
            return lying ? upright.transposed() : upright;
        }
    refuse(option, tr("「%1」は A4、A3、A5、B5、letter、legal のどれでもありません（横置きは A4-landscape のように）")
                       .arg(text));
}

// "WxH", whole logical pixels, as the scene's size.
QSize size(const QString& option, const QString& text)
{
    // Only a lower-case 'x' separates the two parts. "640X600" and "640x600x2" fail the count, and
    // each part must be a whole number of at least 1.
    const QStringList parts = text.split(u'x');
    if (parts.size() != 2)
        refuse(option, tr("「%1」は 幅x高さ（例 640x600）ではありません").arg(text));
    return {wholeNumber(option, parts[0]), wholeNumber(option, parts[1])};
}

Offset offset(const QString& option, const QString& text)
{
    // Both parts are floats of any sign, so "100,0" and "-2.5,3" pass.
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        refuse(option, tr("「%1」は DX,DY（例 100,0）ではありません").arg(text));
    return {floatNumber(option, parts[0]), floatNumber(option, parts[1])};
}

// "#AARRGGBB", as scenes write colours, or "#RRGGBB", opaque, as people
// type them.
TAlphaColor colour(const QString& option, const QString& text)
{
    // Seven or nine characters after a '#', each an ASCII hex digit. The check below 128 keeps
    // non-ASCII code units out of isxdigit.
    bool ok = (text.size() == 9 || text.size() == 7) && text[0] == u'#';
    for (qsizetype i = 1; ok && i < text.size(); ++i)
        ok = text[i].unicode() < 128 && std::isxdigit(text[i].unicode());
    if (!ok)
        refuse(option, tr("「%1」は #RRGGBB か #AARRGGBB の形の色ではありません").arg(text));
    // "#336699" fills only the low 24 bits, so the alpha byte 0xFF is ORed in to give 0xFF336699.
    // "#00336699" keeps its own alpha and is fully transparent.
    const TAlphaColor opaque = text.size() == 7 ? 0xFF000000 : 0;
    return opaque | text.mid(1).toUInt(nullptr, 16);
}

// Matches each kind's optionWord exactly and case-sensitively, in kFigureKinds order. On no match,
// the refusal lists every word it tried.
Figure figure(const QString& option, const QString& text)
{
    QStringList words;
    for (const FigureKind& kind : kFigureKinds) {
        if (text == QLatin1String(kind.optionWord))
            return kind.figure;
        words << QLatin1String(kind.optionWord);
    }
    refuse(option, tr("「%1」は図形の名前ではありません（%2 のどれか）").arg(text, words.join(tr("、"))));
}

// "both", "1" or "2": the families drawn.
render::Layer layer(const QString& option, const QString& text)
{
    if (text == QLatin1String("both"))
        return render::Layer::Both;
    if (text == QLatin1String("1"))
        return render::Layer::First;
    if (text == QLatin1String("2"))
        return render::Layer::Second;
    refuse(option, tr("「%1」は both でも 1 でも 2 でもありません").arg(text));
}

// The names --vary takes, as -h and its refusal list them.
QString varyNames()
{
    QStringList names;
    for (const SceneSlider& slider : kSceneSliders)
        names << QLatin1String(slider.slider.key);
    return names.join(QStringLiteral(", "));
}

// "NAME:FROM:TO".
Vary vary(const QString& option, const QString& text)
{
    // "ratio:-1:1" gives a slider key and two floats. The stored pointer points at that slider's
    // entry in kSceneSliders.
    const QStringList parts = text.split(u':');
    if (parts.size() != 3)
        refuse(option, tr("「%1」は 名前:始め:終わり（例 ratio:-1:1）ではありません").arg(text));
    for (const SceneSlider& slider : kSceneSliders)
        if (parts[0] == QLatin1String(slider.slider.key))
            return {&slider.slider, floatNumber(option, parts[1]), floatNumber(option, parts[2])};
    refuse(option, tr("「%1」は %2 のどれでもありません").arg(parts[0], varyNames()));
}

// An extension of a format the pictures are written in, as a file's name
// would end.
QString formatExtension(const QString& option, const QString& text)
{
    QStringList extensions;
    for (const FormatRow& format : formats())
        for (const QString& dotted : format.dottedExtensions()) {
            // Compares without the dot and case-insensitively, and returns the extension as the
            // format table writes it, not as it was typed.
            if (text.compare(dotted.mid(1), Qt::CaseInsensitive) == 0)
                return dotted.mid(1);
            extensions << dotted.mid(1);
        }
    refuse(option, tr("「%1」は書ける形式ではありません（%2）").arg(text, extensions.join(u' ')));
}

// Leaves `into` empty when the option is absent. When the option is given more than once,
// QCommandLineParser::value returns the last value. Each reader receives the option's name for its
// messages.
template <typename T, typename Read>
void take(const QCommandLineParser& parser, const QString& name, std::optional<T>& into, Read read)
{
    if (parser.isSet(name))
        into = read(name, parser.value(name));
}

// The names here must be the ones readOptions and parseOptions look up. Descriptions stay empty
// because -h comes from helpText, not from the parser.
QList<QCommandLineOption> optionList()
{
    QList<QCommandLineOption> options;
    const auto valued = [&options](const QStringList& names, const char* valueName) {
        options << QCommandLineOption(names, {}, QString::fromLatin1(valueName));
    };
    const auto flag = [&options](const QStringList& names) { options << QCommandLineOption(names); };
    valued({"s", "scene"}, "FILE");
    valued({"format"}, "EXT");
    valued({"size"}, "WxH");
    valued({"scale"}, "K");
    valued({"width"}, "PX");
    valued({"print-width"}, "LENGTH");
    valued({"dpi"}, "D");
    valued({"paper"}, "PAPER");
    // Slider options come from kSceneSliders, under each slider's option name.
    for (const SceneSlider& slider : kSceneSliders)
        valued({QLatin1String(slider.slider.option)}, slider.slider.valueName);
    valued({"spacing"}, "PX");
    valued({"figure1"}, "KIND");
    valued({"figure2"}, "KIND");
    flag({"whole-area"});
    valued({"colour1"}, "COLOUR");
    valued({"colour2"}, "COLOUR");
    valued({"background"}, "COLOUR");
    valued({"move"}, "DX,DY");
    valued({"turn"}, "ANGLE");
    valued({"layer"}, "both|1|2");
    flag({"layers"});
    flag({"marks"});
    flag({"plotter"});
    valued({"pen"}, "LENGTH");
    valued({"frames"}, "N");
    valued({"fps"}, "F");
    valued({"turn-by"}, "ANGLE");
    valued({"move-by"}, "DX,DY");
    valued({"vary"}, "NAME:FROM:TO");
    valued({"time"}, "SECONDS");
    flag({"fringes"});
    flag({"far"});
    flag({"spectrum"});
    flag({"analyse"});
    flag({"q", "quiet"});
    flag({"h", "help"});
    flag({"v", "version"});
    return options;
}

// Values are read in this order, and the first refuse throws, so with several bad values only the
// first in this order is reported. The combination checks run only after every value has read.
Options readOptions(const QCommandLineParser& parser)
{
    Options o;
    o.sceneFile = parser.value(QStringLiteral("scene"));
    take(parser, QStringLiteral("format"), o.format, formatExtension);
    take(parser, QStringLiteral("size"), o.size, size);
    take(parser, QStringLiteral("scale"), o.scale, positive);
    take(parser, QStringLiteral("width"), o.width, wholeNumber);
    take(parser, QStringLiteral("print-width"), o.printWidthMm, length);
    take(parser, QStringLiteral("dpi"), o.dpi, positive);
    take(parser, QStringLiteral("paper"), o.paperMm, paper);
    // Slider values go in kSceneSliders order, whatever order the command line gave them in.
    for (const SceneSlider& slider : kSceneSliders) {
        const QString name = QLatin1String(slider.slider.option);
        if (parser.isSet(name))
            o.sliders.push_back({&slider.slider, floatNumber(name, parser.value(name))});
    }
    take(parser, QStringLiteral("spacing"), o.spacing, floatNumber);
    take(parser, QStringLiteral("figure1"), o.figure1, figure);
    take(parser, QStringLiteral("figure2"), o.figure2, figure);
    o.wholeArea = parser.isSet(QStringLiteral("whole-area"));
    take(parser, QStringLiteral("colour1"), o.colour1, colour);
    take(parser, QStringLiteral("colour2"), o.colour2, colour);
    take(parser, QStringLiteral("background"), o.background, colour);
    take(parser, QStringLiteral("move"), o.move, offset);
    take(parser, QStringLiteral("turn"), o.turn, angle);
    take(parser, QStringLiteral("layer"), o.layer, layer);
    o.layers = parser.isSet(QStringLiteral("layers"));
    o.marks = parser.isSet(QStringLiteral("marks"));
    o.plotter = parser.isSet(QStringLiteral("plotter"));
    take(parser, QStringLiteral("pen"), o.penMm, length);
    take(parser, QStringLiteral("frames"), o.frames, wholeNumber);
    take(parser, QStringLiteral("fps"), o.fps, positive);
    take(parser, QStringLiteral("turn-by"), o.turnBy, angle);
    take(parser, QStringLiteral("move-by"), o.moveBy, offset);
    // --vary may be repeated, and each occurrence is kept in the order given.
    for (const QString& text : parser.values(QStringLiteral("vary")))
        o.vary.push_back(vary(QStringLiteral("vary"), text));
    take(parser, QStringLiteral("time"), o.time, seconds);
    o.fringes = parser.isSet(QStringLiteral("fringes"));
    o.far = parser.isSet(QStringLiteral("far"));
    o.spectrum = parser.isSet(QStringLiteral("spectrum"));
    o.analyse = parser.isSet(QStringLiteral("analyse"));
    o.quiet = parser.isSet(QStringLiteral("quiet"));
    // An explicit "--scene ''" is refused, while leaving --scene out gives the empty name that
    // means the start pattern.
    if (parser.isSet(QStringLiteral("scene")) && o.sceneFile.isEmpty())
        refuse(QStringLiteral("scene"), tr("ファイルの名前が空です"));
    // --spacing and --fineness both set the second family's spacing, so at most one of them may be
    // given.
    if (o.spacing && parser.isSet(QLatin1String(scene::kFineness.option)))
        refuse(QStringLiteral("spacing"), tr("--fineness と一緒には使えません"));
    if (o.scale && o.width)
        refuse(QStringLiteral("width"), tr("--scale と一緒には使えません"));
    // The paper gives the print width and the drawing area's shape.
    if (o.paperMm && o.printWidthMm)
        refuse(QStringLiteral("paper"), tr("--print-width と一緒には使えません"));
    if (o.paperMm && o.size)
        refuse(QStringLiteral("paper"), tr("--size と一緒には使えません（描画領域の縦横比は用紙のものになります）"));
    if (o.paperMm && (o.scale || o.width))
        refuse(QStringLiteral("paper"), tr("--scale とも --width とも一緒には使えません"));
    // Each of them sets the pixels per logical pixel.
    if ((o.printWidthMm || o.dpi) && (o.scale || o.width))
        refuse(QLatin1String(o.printWidthMm ? "print-width" : "dpi"), tr("--scale とも --width とも一緒には使えません"));
    if (o.layer && o.layers)
        refuse(QStringLiteral("layer"), tr("--layers と一緒には使えません"));
    if (o.penMm && !o.plotter)
        refuse(QStringLiteral("pen"), tr("--plotter と一緒に使います"));
    // The checks above ensure --print-width was not given, so the sheet's width becomes the print
    // width: A4-landscape prints 297 mm wide.
    if (o.paperMm)
        o.printWidthMm = o.paperMm->width();
    return o;
}

} // namespace

ParsedOptions parseOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QList<QCommandLineOption> options = optionList();
    parser.addOptions(options);
    ParsedOptions parsed;
    // QCommandLineParser::parse treats the first element as the program's name, so one is put in
    // front of the arguments.
    if (!parser.parse(QStringList{QStringLiteral("ondula-render")} + arguments)) {
        parsed.error = parseFault(parser, arguments, options);
        return parsed;
    }
    // -h is checked before -v, and both before any value is read, so "-h --size bad" still shows
    // the help.
    if (parser.isSet(QStringLiteral("help"))) {
        parsed.request = Request::Help;
        return parsed;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parsed.request = Request::Version;
        return parsed;
    }
    try {
        parsed.options = readOptions(parser);
    } catch (const BadValue& bad) {
        parsed.error = bad.message;
        return parsed;
    }
    // Exactly one positional argument names the output. Having none is allowed only with
    // --analyse. When there are too many, the error is set but the options read so far are still
    // returned.
    const QStringList outputs = parser.positionalArguments();
    if (outputs.size() > 1)
        parsed.error = tr("出力ファイルは一つだけです: %1").arg(outputs.join(u' '));
    else if (!outputs.isEmpty())
        parsed.options.output = outputs.first();
    else if (!parsed.options.analyse) // the analysis writes no file
        parsed.error = tr("出力ファイルの名前がありません（ondula-render -h で使い方を表示します）");
    return parsed;
}

namespace {

// One option's line of -h: its name and value, then what it does.
QString helpLine(const QString& option, const QString& text)
{
    const QString named = QStringLiteral("      ") + option;
    // The option column is 27 characters wide. A name of up to 26 characters, counting the
    // six-space indent, gets its text padded onto the same line. Longer ones, such as the
    // --figure1 line, put the text on the next line under column 27.
    if (named.size() < 27)
        return named.leftJustified(27) + text + u'\n';
    return named + u'\n' + QString(27, u' ') + text + u'\n';
}

QString rangeText(const Slider& slider)
{
    // A range that depends on the drawing area's width and the fineness has no fixed numbers, so
    // it is named in words.
    if (slider.derivedRange)
        return tr("描画領域の幅と細かさで決まる範囲");
    const auto number = [](float value) {
        // Prints each end through jsonNumberOf in the shortest form that reads back as the same
        // value.
        return QString::number(jsonNumberOf(value), 'g', QLocale::FloatingPointShortest);
    };
    return number(slider.min) + tr("〜") + number(slider.max);
}

// What a slider's number does to the picture, where the number alone does
// not say it.
QString meaningText(const Slider& slider)
{
    const auto twoPlaces = [](long double value) { return QString::number(double(value), 'f', 2); };
    switch (slider.shown) {
    case scene::ValueShown::SpacingPixels:
        // The text starts with "。" because it is appended inside the range's parentheses. It shows
        // the second family's spacing as the range's two ends added together, minus the slider's
        // value.
        return tr("。大きいほど細かく、曲線2の間隔は %1−%2 ピクセル").arg(slider.min + slider.max).arg(
            QLatin1String(slider.valueName));
    case scene::ValueShown::SpacingFactor:
        // The first family's spacing is 2^(N/2) times the second's, with the ends printed from
        // spacingFactorOf at min and max, to two places.
        return tr("。曲線1の間隔は曲線2の 2^(%1/2) 倍、%2〜%3 倍")
            .arg(QLatin1String(slider.valueName), twoPlaces(render::spacingFactorOf(slider.min)),
                 twoPlaces(render::spacingFactorOf(slider.max)));
    default:
        return {};
    }
}

QString sceneOptionsHelp()
{
    QString text;
    for (const SceneSlider& slider : kSceneSliders)
        text += helpLine(QStringLiteral("--%1 %2").arg(QLatin1String(slider.slider.option),
                                                       QLatin1String(slider.slider.valueName)),
                         tr("%1（%2%3）")
                             .arg(QString::fromUtf8(slider.slider.label), rangeText(slider.slider),
                                  meaningText(slider.slider)));
    // spacingAt at the fineness's max is printed first and at its min second, matching the
    // slider's help, which says a larger value is finer.
    const auto spacing = [](float fineness) { return double(scene::spacingAt(fineness)); };
    text += helpLine(QStringLiteral("--spacing PX"), tr("曲線2の間隔（%1〜%2 ピクセル）。--fineness の代わりに")
                                                         .arg(spacing(scene::kFineness.max))
                                                         .arg(spacing(scene::kFineness.min)));
    text += helpLine(QStringLiteral("--figure1 KIND  --figure2 KIND"), tr("曲線1・曲線2 の図形。KIND は次のどれか:"));
    // Each figure kind gets a line of its own, indented 29 columns, with its word padded to 11.
    for (const FigureKind& kind : kFigureKinds)
        text += QString(29, u' ') + QString::fromLatin1(kind.optionWord).leftJustified(11) +
                tr("%1（%2）").arg(QString::fromUtf8(kind.listText), QString::fromUtf8(kind.description)) + u'\n';
    text += helpLine(QStringLiteral("--whole-area"), tr("同心円と平行線も描画領域の端まで描く（画面の端まで）"));
    text += helpLine(QStringLiteral("--colour1 COLOUR  --colour2 COLOUR  --background COLOUR"),
                     tr("曲線1・曲線2・背面の色（#RRGGBB か #AARRGGBB）"));
    return text;
}

} // namespace

// Each .arg applies only to the tr block it follows. The extensions fill the first block,
// varyNames and kMaxSpectrumSide fill the last, and a "%" inside sceneOptionsHelp's output is
// never substituted.
QString helpText()
{
    QStringList extensions;
    for (const FormatRow& format : formats())
        extensions += format.dottedExtensions();
    return tr("使い方: ondula-render [オプション] 出力ファイル\n"
              "モアレ模様を描いてファイルに書きます。形式は出力ファイルの拡張子で決まります\n"
              "（%1、\n"
              "--frames では .gif .mp4 .webm か %d を含む連番の名前）。\n"
              "出力ファイルが - なら標準出力に、--format の形式で書きます。装置や FIFO には\n"
              "そのまま書き込み、シンボリックリンクはその先のファイルを置き換えます。\n")
               .arg(extensions.join(u' ')) +
           tr("\n"
              "      --format EXT         出力が - のときの形式（png、bmp、svg など拡張子で）\n"
              "  -s, --scene FILE         .ondula のシーンか Ondula で保存した画像（既定: 起動時の模様）\n"
              "      --size WxH           描画領域の大きさ（論理ピクセル、既定: シーンのもの）\n"
              "      --scale K            論理ピクセルあたりのデバイスピクセル（既定 1）、または\n"
              "      --width PX           出力の幅（ピクセル）、倍率はこれから決まる\n"
              "      --print-width LENGTH 印刷の幅（180mm、18cm、7in）、--dpi の解像度で（既定 300）\n"
              "      --dpi D              記録する解像度（dpi）。--print-width なしでは倍率 D÷96 で描く\n"
              "      --paper PAPER        用紙 A4、A3、A5、B5（JIS）、letter、legal、横置きは A4-landscape の\n"
              "                           ように。印刷の幅を用紙の幅に、描画領域の高さを用紙の縦横比にする\n") +
           sceneOptionsHelp() +
           tr("      --move DX,DY  --turn ANGLE\n"
              "                           曲線1 の移動と回転（ラジアン、または 30deg のように度で）\n"
              "      --layer both|1|2     描く曲線: 両方（既定）、曲線1だけ、曲線2だけ（背面は透明、\n"
              "                           JPEG と動画では背面の色）\n"
              "      --layers             曲線1と曲線2を別々のファイルに書く（NAME-1.EXT と NAME-2.EXT、\n"
              "                           連番では frame-%03d-1.png のように拡張子の前に番号）\n"
              "      --marks              四隅にトンボ（位置合わせの十字）を描く\n"
              "      --plotter            ペンプロッタ・カッター向けの .svg（曲線ごとのレイヤー、描画領域で\n"
              "                           切った線だけ、寸法は mm）か .hpgl .plt（HPGL、曲線ごとのペン）\n"
              "      --pen LENGTH         --plotter のペン幅（既定 0.3mm）。太い線はペン幅おきの複数の線で描く\n"
              "                           --analyse と一緒なら、ペンを下ろして描く長さ penDown と上げて\n"
              "                           動く長さ penUp（mm）も書く\n"
              "アニメーション:\n"
              "      --frames N           フレーム数（1〜100000）。シーンに動きがあれば、省くと\n"
              "                           動きが継ぎ目なく繰り返す長さ（周期の最小公倍数）\n"
              "      --fps F              毎秒のフレーム数（既定 30）\n"
              "      --turn-by ANGLE      曲線1 をクリップ全体でこれだけ回す（ラジアンか 30deg のように度で）\n"
              "      --move-by DX,DY      曲線1 をクリップ全体でこれだけ動かす\n"
              "      --vary NAME:FROM:TO  %1 を FROM から TO へ変える（繰り返し可）\n"
              "                           この三つはクリップ全体で一度の動きとしてシーンに加わる\n"
              "      --time SECONDS       シーンの動きのこの時刻の静止画を描く\n"
              "\n"
              "      --fringes            予測したモアレ縞を破線で重ねて描く（静止画・ベクター・各フレーム）\n"
              "      --far                遠目: 曲線が見分けられないほど遠くから見た模様（粗い方の曲線の\n"
              "                           間隔の半分を σ とするガウスぼかしに近いフィルタ）。一枚の画像だけ\n"
              "      --spectrum           絵の代わりにそのスペクトル（2 次元フーリエ変換の大きさの対数、中心が 0）\n"
              "                           に曲線とモアレの予測の印を付けて書く。画像の形式に、一辺 %2 ピクセルまで\n"
              "      --analyse            縞の種類を（平行線どうしなら間隔と向きも）JSON で\n"
              "                           フレームごとに一行ずつ標準出力に書き、ファイルは書かない\n"
              "\n"
              "  -q, --quiet              進み具合を表示しない\n"
              "  -h, --help               この説明を表示する\n"
              "  -v, --version            版を表示する\n"
              "\n"
              "終了コード: 0 成功、1 書き込みの失敗、2 オプション・値・シーンの誤りか、書けない出力\n"
              "（フォルダ、ソケット、空きの足りないディスクへの BMP）。\n")
               .arg(varyNames())
               .arg(render::kMaxSpectrumSide);
}

} // namespace ondula::cli
