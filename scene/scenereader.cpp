/*
 * Reads scene JSON into a Scene or a refusal. readScene calls parse, which checks size, emptiness,
 * JSON syntax and the top object before sceneOf reads the keys; sceneOf reads the families,
 * colours, sliders, size and flags through ObjectReader, then motionsOf and motionOf read the
 * motions against the finished scene. Each check throws a Fault, so the first fault ends the
 * reading, and only readScene and motionFault catch it. ObjectReader refuses unknown keys when it
 * is built and names each key by its dotted path in messages.
 */
#include "scenereader.h"

#include "scenenumber.h"
#include "scenewriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <cfloat>
#include <cmath>
#include <algorithm>
#include <vector>

namespace ondula::scene {

using render::Figure;
using render::TAlphaColor;

namespace {

// The first fault found; it ends the reading.
struct Fault {
    // The message without its source; readScene adds that through sceneRefusal.
    QString text;
};

QString quoted(const QString& key) { return QStringLiteral("「%1」").arg(key); }

// What a key, a word or a version this reader does not know most likely
// means: the scene was saved by a later Ondula, whose files grow that way.
const QString kFromNewer = QStringLiteral("より新しい Ondula で書かれたシーンです");

QString numberText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

// Through jsonNumberOf, so a float read from 0.1 is shown as 0.1 rather than as its exact binary
// value.
QString numberText(float value) { return numberText(jsonNumberOf(value)); }

// One JSON object of the scene, its keys named by their path from the top.
class ObjectReader {
public:
    // Every key of the object is checked against `keys` at once, so an unknown key is reported
    // before any missing or mistyped one, and later lookups only meet missing keys.
    ObjectReader(const QJsonObject& object, const QString& path, const std::vector<const char*>& keys)
        : object_(object), path_(path)
    {
        for (const QString& key : object.keys())
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == QLatin1String(k); }))
                throw Fault{QStringLiteral("不明なキー%1があります (%2)").arg(quoted(nameOf(key)), kFromNewer)};
    }

    // At the top the path is empty, giving "ratio"; within a family it gives "family1.turn",
    // within a motion "motion[0].period".
    QString nameOf(const QString& key) const { return path_.isEmpty() ? key : path_ + '.' + key; }

    QJsonValue value(const char* key) const
    {
        const auto it = object_.constFind(QLatin1String(key));
        if (it == object_.constEnd())
            throw Fault{QStringLiteral("%1がありません").arg(quoted(nameOf(key)))};
        return *it;
    }

    QJsonObject object(const char* key) const
    {
        const QJsonValue v = value(key);
        if (!v.isObject())
            throw Fault{QStringLiteral("%1はオブジェクトでなければなりません").arg(quoted(nameOf(key)))};
        return v.toObject();
    }

    QString string(const char* key) const
    {
        const QJsonValue v = value(key);
        if (!v.isString())
            throw Fault{QStringLiteral("%1は文字列でなければなりません").arg(quoted(nameOf(key)))};
        return v.toString();
    }

    // Exactly two elements, of any type; the caller checks each one.
    QJsonArray pair(const char* key, const QString& ofWhat) const
    {
        const QJsonValue v = value(key);
        if (!v.isArray() || v.toArray().size() != 2)
            throw Fault{QStringLiteral("%1は%2の 2 つの配列でなければなりません").arg(quoted(nameOf(key)), ofWhat)};
        return v.toArray();
    }

    float number(const char* key) const { return floatOf(value(key), nameOf(key)); }

    // A key that older files lack: `absent` where it is missing.
    bool optionalFlag(const char* key, bool absent) const
    {
        const auto it = object_.constFind(QLatin1String(key));
        if (it == object_.constEnd())
            return absent;
        if (!it->isBool())
            throw Fault{QStringLiteral("%1は true か false でなければなりません").arg(quoted(nameOf(key)))};
        return it->toBool();
    }

    bool has(const char* key) const { return object_.contains(QLatin1String(key)); }

    // Static so that array elements, which have no key of their own, can be read under their
    // array's name, as family1's move is.
    static float floatOf(const QJsonValue& v, const QString& name)
    {
        if (!v.isDouble())
            throw Fault{QStringLiteral("%1は数でなければなりません").arg(quoted(name))};
        // Short decimals of the largest floats lie a little above FLT_MAX;
        // they still round to it, up to half a step beyond.
        constexpr double kRoundsToInfinity = 0x1.ffffffp127;
        const double d = v.toDouble();
        // kRoundsToInfinity is FLT_MAX plus half a step, so below it the cast stays finite:
        // 3.4028235e38, just above FLT_MAX, reads as FLT_MAX. The absolute value treats negative
        // numbers alike.
        if (!(std::fabs(d) < kRoundsToInfinity))
            throw Fault{QStringLiteral("%1が大きすぎます: %2").arg(quoted(name), numberText(d))};
        return static_cast<float>(d);
    }

    static void checkRange(float value, const QString& name, ValueRange range)
    {
        // Both ends are inclusive, and the negated test refuses a NaN too; with thickness's range
        // 0.1 to 0.9, 0.95 is refused and 0.9 passes.
        if (!(value >= range.min && value <= range.max))
            throw Fault{QStringLiteral("%1が範囲外です: %2 (%3 から %4 まで)")
                            .arg(quoted(name), numberText(value), numberText(range.min), numberText(range.max))};
    }

private:
    // A reference: the QJsonObject given to the constructor must outlive the reader, which is why
    // sceneOf keeps each family's object in a named local.
    const QJsonObject& object_;
    QString path_;
};

// Matches the scene word exactly, case included, against each kind in table order, gathering the
// words so the message can list every known one.
Figure figureOf(const ObjectReader& reader, const char* key)
{
    const QString text = reader.string(key);
    QStringList words;
    for (const FigureKind& kind : kFigureKinds) {
        if (text == QLatin1String(kind.sceneWord))
            return kind.figure;
        words << QStringLiteral("\"%1\"").arg(QLatin1String(kind.sceneWord));
    }
    // The word is shown as far as a message line can hold it.
    constexpr qsizetype kShown = 40;
    const QString shown = text.size() > kShown ? text.left(kShown) + QStringLiteral("…") : text;
    throw Fault{QStringLiteral("%1の図形「%2」を知りません (%3。この版の図形は %4)")
                    .arg(quoted(reader.nameOf(key)), shown, kFromNewer, words.join(QStringLiteral("、")))};
}

TAlphaColor colorOf(const ObjectReader& reader, const char* key)
{
    // Anchored at both ends of the whole text: "$" alone would let a final
    // newline through.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{8}")));
    const QString text = reader.string(key);
    if (!form.match(text).hasMatch())
        throw Fault{QStringLiteral("%1が #AARRGGBB の形の色ではありません").arg(quoted(reader.nameOf(key)))};
    // The regular expression has already allowed exactly eight hex digits, which fit 32 bits:
    // "#FFFF0000" gives 0xFFFF0000.
    return text.mid(1).toUInt(nullptr, 16);
}

// A non-number, a fraction such as 640.5, and anything outside 1 to kMaxSceneSide are all refused
// with the same message, which names size rather than the element.
int sideOf(const QJsonValue& v)
{
    const double d = v.toDouble(0);
    if (!v.isDouble() || !(d >= 1 && d <= kMaxSceneSide) || d != std::floor(d))
        throw Fault{QStringLiteral("%1の幅と高さは 1 から %2 までの整数でなければなりません")
                        .arg(quoted("size"))
                        .arg(kMaxSceneSide)};
    return static_cast<int>(d);
}

// Runs before any ObjectReader sees the root, so a newer file's new keys are reported as a newer
// version, and JSON without "ondula" as not a scene.
void checkVersion(const QJsonObject& root)
{
    const auto it = root.constFind(QLatin1String("ondula"));
    if (it == root.constEnd())
        throw Fault{QStringLiteral("%1がありません (Ondula のシーンではありません)").arg(quoted("ondula"))};
    if (!it->isDouble() || it->toDouble() != 1) {
        const double version = it->toDouble(0);
        // Whole numbers above 1, such as 2, are taken as a later format; anything else, such as 0,
        // 1.5 or a string, gets the plain must-be-1 message.
        if (version > 1 && version == std::floor(version))
            throw Fault{QStringLiteral("対応していない版です: %1が %2 です (%3)")
                            .arg(quoted("ondula"), numberText(version), kFromNewer)};
        throw Fault{QStringLiteral("対応していない版です: %1 は 1 でなければなりません").arg(quoted("ondula"))};
    }
}

// Returns the word's index in `words`, or `absent` when the key is missing; callers cast it to the
// enum, and scenewriter indexes the same tables by enum value, so each table's order is its
// enum's.
template <size_t N>
int wordOf(const ObjectReader& reader, const char* key, const Word (&words)[N], int absent)
{
    if (!reader.has(key))
        return absent;
    const QString text = reader.string(key);
    QStringList known;
    for (size_t i = 0; i < N; ++i) {
        if (text == QLatin1String(words[i].key))
            return static_cast<int>(i);
        known << QStringLiteral("\"%1\"").arg(QLatin1String(words[i].key));
    }
    throw Fault{QStringLiteral("%1の「%2」を知りません (%3。この版で使えるのは %4)")
                    .arg(quoted(reader.nameOf(key)), text.left(40), kFromNewer, known.join(QStringLiteral("、")))};
}

// A float end that survives as a float: an amplitude about a value near the
// largest float could reach beyond it.
void checkEnd(double end, const QString& name)
{
    // Computed in double, so the scene's value plus an amplitude past FLT_MAX is still finite here
    // and is caught before it reaches a float.
    if (!(std::fabs(end) <= FLT_MAX))
        throw Fault{QStringLiteral("%1の動きが大きすぎます").arg(quoted(name))};
}

// Reads one motion against `scene`, whose values are already read: an amplitude is held so both
// ends around the scene's own value stay floats, and from and to are held to a fixed-range
// slider's range.
Motion motionOf(const QJsonValue& value, const QString& path, const Scene& scene)
{
    if (!value.isObject())
        throw Fault{QStringLiteral("%1はオブジェクトでなければなりません").arg(quoted(path))};
    const QJsonObject object = value.toObject();
    const ObjectReader reader(object, path, {"value", "from", "to", "amplitude", "period", "repeat", "easing", "phase"});
    Motion motion;
    const QString key = reader.string("value");
    const std::optional<Moved> what = movedNamed(key);
    if (!what)
        throw Fault{QStringLiteral("%1の「%2」は動かせる値ではありません (%3)")
                        .arg(quoted(reader.nameOf("value")), key.left(40), kFromNewer)};
    motion.what = *what;
    const MovedRow& row = movedRow(motion.what);
    motion.aboutStart = reader.has("amplitude");
    // Both forms or neither is refused; "from" without "to" passes here and fails on the missing
    // "to" below.
    if (motion.aboutStart == (reader.has("from") || reader.has("to")))
        throw Fault{QStringLiteral("%1には「from」と「to」か、「amplitude」のどちらか一方が要ります").arg(quoted(path))};
    Scene start = scene;
    const double own = valueOf(start, motion.what);
    if (motion.aboutStart) {
        motion.amplitude = reader.number("amplitude");
        checkEnd(own - motion.amplitude, reader.nameOf("amplitude"));
        checkEnd(own + motion.amplitude, reader.nameOf("amplitude"));
    } else {
        motion.from = reader.number("from");
        motion.to = reader.number("to");
        // A derived range moves with the other values: held to it as it plays.
        if (row.slider && !row.slider->derivedRange)
            for (const char* end : {"from", "to"})
                ObjectReader::checkRange(reader.number(end), reader.nameOf(end), rangeIn(scene, *row.slider));
    }
    const QJsonValue period = reader.value("period");
    // The negated test refuses anything outside kMinPeriod to kMaxPeriod, ends included.
    if (!period.isDouble() || !(period.toDouble() >= kMinPeriod && period.toDouble() <= kMaxPeriod))
        throw Fault{QStringLiteral("%1は %2 秒から %3 秒までの数でなければなりません")
                        .arg(quoted(reader.nameOf("period")), numberText(kMinPeriod), numberText(kMaxPeriod))};
    motion.period = period.toDouble();
    // Missing repeat and easing read as Loop and Linear.
    motion.repeat = static_cast<Repeat>(wordOf(reader, "repeat", kRepeatWords, static_cast<int>(Repeat::Loop)));
    motion.easing = static_cast<Easing>(wordOf(reader, "easing", kEasingWords, static_cast<int>(Easing::Linear)));
    // Without "phase" the motion keeps its default phase; with it, 0 is allowed and 1 is not.
    if (reader.has("phase")) {
        motion.phase = reader.number("phase");
        if (!(motion.phase >= 0 && motion.phase < 1))
            throw Fault{QStringLiteral("%1は 0 以上 1 未満でなければなりません").arg(quoted(reader.nameOf("phase")))};
    }
    return motion;
}

// The motions, optional: a scene without them is still. Counted before they
// are read, so that a long list is refused at once.
std::vector<Motion> motionsOf(const QJsonObject& root, const Scene& scene)
{
    const auto it = root.constFind(QLatin1String("motion"));
    if (it == root.constEnd())
        return {};
    if (!it->isArray())
        throw Fault{QStringLiteral("%1は動きの配列でなければなりません").arg(quoted("motion"))};
    const QJsonArray array = it->toArray();
    // The count is checked before any element is read, and it also bounds the duplicate search
    // below, which compares each motion with all earlier ones.
    if (static_cast<size_t>(array.size()) > kMaxMotions)
        throw Fault{QStringLiteral("%1の動きが多すぎます (%2 個。一つの値に一つ、%3 個まで)")
                        .arg(quoted("motion"))
                        .arg(array.size())
                        .arg(kMaxMotions)};
    std::vector<Motion> motions;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString path = QStringLiteral("motion[%1]").arg(i);
        const Motion motion = motionOf(array[i], path, scene);
        // Each value may move by one motion only; the second one for a value is named by its path.
        if (std::any_of(motions.begin(), motions.end(), [&](const Motion& m) { return m.what == motion.what; }))
            throw Fault{QStringLiteral("%1: 「%2」を動かす動きが二つあります")
                            .arg(quoted(path), QLatin1String(movedRow(motion.what).key))};
        motions.push_back(motion);
    }
    return motions;
}

// Built from kSceneSliders and kSceneFlags, so a slider or flag added there is accepted here
// without change.
std::vector<const char*> topKeys()
{
    std::vector<const char*> keys{"ondula", "family1", "family2", "background", "size", "motion"};
    for (const SceneSlider& slider : kSceneSliders)
        keys.push_back(slider.slider.key);
    for (const SceneFlag& flag : kSceneFlags)
        keys.push_back(flag.key);
    return keys;
}

// The order of steps matters: fixed-range sliders are checked as read, derived ranges only once
// the size and the other sliders are set, since rangeIn uses width and fineness, and motions last,
// as their checks read the whole scene.
Scene sceneOf(const QJsonObject& root)
{
    checkVersion(root);
    const ObjectReader top(root, {}, topKeys());
    Scene scene;
    const QJsonObject first = top.object("family1");
    const ObjectReader family1(first, "family1", {"figure", "colour", "move", "turn"});
    scene.first.figure = figureOf(family1, "figure");
    scene.first.color = colorOf(family1, "colour");
    const QJsonArray move = family1.pair("move", QStringLiteral("数"));
    // Either element's fault names the pair, family1.move.
    scene.first.dx = ObjectReader::floatOf(move[0], family1.nameOf("move"));
    scene.first.dy = ObjectReader::floatOf(move[1], family1.nameOf("move"));
    scene.first.turn = family1.number("turn");
    const QJsonObject second = top.object("family2");
    const ObjectReader family2(second, "family2", {"figure", "colour"});
    scene.second = {figureOf(family2, "figure"), colorOf(family2, "colour")};
    scene.background = colorOf(top, "background");
    for (const SceneSlider& slider : kSceneSliders) {
        scene.*slider.value = top.number(slider.slider.key);
        if (!slider.slider.derivedRange)
            ObjectReader::checkRange(scene.*slider.value, slider.slider.key, rangeIn(scene, slider.slider));
    }
    const QJsonArray size = top.pair("size", QStringLiteral("正の整数"));
    scene.width = sideOf(size[0]);
    scene.height = sideOf(size[1]);
    for (const SceneFlag& flag : kSceneFlags)
        scene.*flag.value = top.optionalFlag(flag.key, flag.absent);
    // Derived ranges follow the size and the other sliders, all known now.
    for (const SceneSlider& slider : kSceneSliders)
        if (slider.slider.derivedRange)
            ObjectReader::checkRange(scene.*slider.value, slider.slider.key, rangeIn(scene, slider.slider));
    scene.motion = motionsOf(root, scene);
    return scene;
}

Scene parse(const QByteArray& text)
{
    // Checked before parsing, so oversized text is never handed to the JSON parser.
    if (text.size() > kMaxSceneBytes)
        throw Fault{QStringLiteral("1 MiB を超えています (%1 バイト)").arg(text.size())};
    // Nothing, or white space alone, is said to be so rather than as JSON
    // that breaks off at its first byte.
    if (text.trimmed().isEmpty())
        throw Fault{QStringLiteral("中身が空です")};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw Fault{QStringLiteral("JSON として読めません (%1 バイト目)").arg(error.offset + 1)};
    if (!document.isObject())
        throw Fault{QStringLiteral("JSON のオブジェクトではありません")};
    return sceneOf(document.object());
}

} // namespace

SceneReading readScene(const QByteArray& text, const QString& source)
{
    // Only Fault is caught; any other exception, such as valueOf's invalid_argument, goes to the
    // caller.
    try {
        return {parse(text), {}};
    } catch (const Fault& fault) {
        return {std::nullopt, sceneRefusal(source, fault.text)};
    }
}

QString motionFault(const Scene& scene)
{
    // Through the scene's text, so that what is checked is what a file of
    // this scene would hold.
    const QJsonObject root = QJsonDocument::fromJson(writeScene(scene, SceneLayout::OneLine)).object();
    try {
        motionsOf(root, scene);
        return {};
    } catch (const Fault& fault) {
        return fault.text;
    }
}

QString sceneRefusal(const QString& source, const QString& fault)
{
    return QStringLiteral("「%1」のシーンを読めません: %2").arg(source, fault);
}

} // namespace ondula::scene
