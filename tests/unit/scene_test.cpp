/*
 * Checks the scene text format from several sides: scenes written in either layout read back
 * equal, floats survive the trip through JSON numbers bit for bit, and the start scene has a fixed
 * JSON shape. Other tests map a scene through patternOf into renderer settings and the figure kind
 * table onto list rows. startWith derives variants of the start scene by editing its parsed JSON,
 * and the refusal and range tests feed those variants to readScene, checking each error names the
 * source and the fault.
 */
#include "sceneexamples.h"
#include "scenepattern.h"
#include "scenenumber.h"
#include "scenereader.h"
#include "scenewriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstring>
#include <random>

using namespace ondula::render;
using namespace ondula::scene;

namespace {

// Takes the scene by value and returns the changed copy, so a call on an empty brace list gives
// the start scene with only these three fields set.
Scene withFineness(Scene s, float fineness, int width, float crossing)
{
    s.fineness = fineness;
    s.width = width;
    s.crossing = crossing;
    return s;
}

// Scenes a user can reach, and the corners of every range.
std::vector<Scene> tableOfScenes()
{
    // The table opens with the start scene and the worked example, then adds one scene per corner
    // case below, each reusing s from the step before unless s is reset to Scene{}.
    std::vector<Scene> scenes{Scene{}, workedExampleTwoScene()};
    Scene s;
    s.first.figure = s.second.figure = Figure::Lines; // the finest lines, full HD
    s.first.turn = 0.3f;
    s.fineness = 46;
    s.width = 1920;
    s.height = 1080;
    scenes.push_back(s);
    s = Scene{};
    s.fineness = 6;
    // The lowest fineness with ratio and thickness at their lower ends; the next scene moves all
    // three to their upper ends.
    s.ratio = -1;
    s.thickness = 0.1f;
    scenes.push_back(s);
    s.fineness = 46;
    s.ratio = 1;
    s.thickness = 0.9f;
    scenes.push_back(s);
    scenes.push_back(withFineness({}, 46, 1760, 153));  // widest crossing range seen on screen
    scenes.push_back(withFineness({}, 46, 1760, -153));
    scenes.push_back(withFineness({}, 26, 25, 0));      // range 0 to 0
    s = Scene{};
    s.ratio = 0.3f;     // a step of 0.1 that is no short binary fraction
    s.thickness = 0.65f;
    // A colour of zero and a zero move and turn in the first family, whose move and turn the
    // writer still emits, as the start scene's JSON shows.
    s.first = {Figure::Lines, 0x00000000, 0, 0, 0};
    s.second = {Figure::Lines, 0x80FF00FF};
    s.background = 0x01ABCDEF;
    scenes.push_back(s);
    s.first.dx = -1234.5678f;
    s.first.dy = 1e-45f; // the smallest subnormal
    s.first.turn = 123456.79f; // many turns, never brought back
    scenes.push_back(s);
    // The one positive float whose shortest decimal, 7.038531e-26, read as
    // a double, rounds to its neighbour.
    s.first.dy = std::bit_cast<float>(0x15ae43fdu);
    // The negated value checks that the sign survives as well as the digits.
    s.first.turn = -s.first.dy;
    scenes.push_back(s);
    // The largest finite floats must be accepted, while a turn just above FLT_MAX is refused as
    // too large in the refusal cases.
    s.first.dx = FLT_MAX;
    s.first.dy = -FLT_MAX;
    s.first.turn = -0.1f + 0.3f;
    // Width and height at the bounds of the size range, 1 and kMaxSceneSide.
    s.width = 1;
    s.height = kMaxSceneSide;
    s.crossing = 0;
    scenes.push_back(s);
    return scenes;
}

// Each scene goes through both layouts and is compared whole with operator==, so any field lost,
// defaulted or rounded on the way fails and prints the text.
TEST(SceneText, TableOfScenesReadsBackExactly)
{
    for (const Scene& scene : tableOfScenes())
        for (SceneLayout layout : {SceneLayout::Indented, SceneLayout::OneLine}) {
            const QByteArray text = writeScene(scene, layout);
            const SceneReading reading = readScene(text, "t.ondula");
            ASSERT_TRUE(reading.scene) << reading.error.toStdString() << "\n" << text.toStdString();
            EXPECT_EQ(*reading.scene, scene) << text.toStdString();
        }
}

TEST(SceneText, AnyFloatReadsBackExactly)
{
    // As the JSON classes write and read the number, then through a whole scene.
    std::mt19937 random(16);
    // Random 32-bit patterns cover subnormals, huge exponents and both signs; non-finite values
    // are skipped because JSON has no NaN or infinity, which the reader refuses.
    for (int i = 0; i < 500000; ++i) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value))
            continue;
        // The float is turned into the double the writer puts in JSON, printed with the shortest
        // digits, parsed back as a double and narrowed; the float must be the one started from.
        const QByteArray text = QByteArray::number(jsonNumberOf(value), 'g', QLocale::FloatingPointShortest);
        ASSERT_EQ(static_cast<float>(text.toDouble()), value) << text.toStdString();
        // Every 250th index, at most 2000 values, also goes through a whole scene, as the cheaper
        // check above cannot catch a fault in writeScene or readScene themselves.
        if (i % 250 == 0) {
            Scene scene;
            scene.first.dx = value;
            scene.first.turn = -value;
            const SceneReading reading = readScene(writeScene(scene, SceneLayout::OneLine), "t");
            ASSERT_TRUE(reading.scene) << reading.error.toStdString();
            ASSERT_EQ(reading.scene->first.dx, value);
            ASSERT_EQ(reading.scene->first.turn, -value);
        }
    }
}

TEST(SceneText, StartSceneAsTheFileShowsIt)
{
    const QByteArray text = writeScene(Scene{}, SceneLayout::OneLine);
    EXPECT_FALSE(text.contains('\n'));
    // Parsed back with the Qt JSON classes so the comparison depends on keys and values, not on
    // spacing or key order.
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    EXPECT_EQ(root["ondula"], 1);
    // The first family carries move and turn, the second carries neither; a move in family2 is
    // refused as an unknown key.
    EXPECT_EQ(root["family1"].toObject(),
              (QJsonObject{{"figure", "rings"}, {"colour", "#FFFF0000"}, {"move", QJsonArray{100, 0}}, {"turn", 0}}));
    EXPECT_EQ(root["family2"].toObject(), (QJsonObject{{"figure", "rings"}, {"colour", "#FF0000FF"}}));
    EXPECT_EQ(root["background"], "#FFFFFFFF");
    EXPECT_EQ(root["thickness"], 0.5);
    EXPECT_EQ(root["size"].toArray(), (QJsonArray{640, 600}));
    // Short decimals, not the float's binary expansion.
    Scene s;
    // Written as 0.1, not the long binary expansion of 0.1f, yet the round-trip test shows it
    // reads back as the same float.
    s.ratio = 0.1f;
    EXPECT_TRUE(writeScene(s, SceneLayout::OneLine).contains("\"ratio\":0.1,"));
}

TEST(ScenePattern, FamiliesAndSlidersGoWhereTheRendererReadsThem)
{
    Scene s;
    s.first = {Figure::Lines, 0x11223344, -3, 4.5f, 0.25f};
    s.second = {Figure::Rings, 0x55667788};
    s.background = 0x99AABBCC;
    s.fineness = 31;
    s.ratio = 0.33f;
    s.thickness = 0.42f;
    s.crossing = 2.5f;
    s.width = 700;
    s.height = 500;
    const PatternSettings p = patternOf(s);
    EXPECT_EQ(p.first, s.first);
    EXPECT_EQ(p.second, s.second);
    EXPECT_EQ(p.background, s.background);
    EXPECT_EQ(p.spacing, 21); // the slider runs the other way: 46 + 6 - 31
    EXPECT_EQ(p.ratio, 0.33f);
    EXPECT_EQ(p.thickness, 0.42f);
    EXPECT_EQ(p.crossing, 2.5f);
    EXPECT_EQ(p.width, 700);
    EXPECT_EQ(p.height, 500);
    // With no layer given, patternOf draws both families.
    EXPECT_EQ(p.layer, Layer::Both);

    // A family alone: over nothing, or over the background for a format
    // without alpha; the whole picture keeps its background either way.
    struct Case {
        Layer layer;
        bool keepBackground;
        TAlphaColor background;
    };
    // One family drawn alone gets a zero background unless keepBackground is true; with both
    // families the background stays even when keepBackground is false.
    for (const Case c : {Case{Layer::First, false, 0}, Case{Layer::Second, false, 0},
                         Case{Layer::Second, true, s.background}, Case{Layer::Both, false, s.background}}) {
        const PatternSettings alone = patternOf(s, c.layer, c.keepBackground);
        EXPECT_EQ(alone.layer, c.layer);
        EXPECT_EQ(alone.background, c.background) << int(c.layer) << c.keepBackground;
        EXPECT_EQ(alone.first, s.first);
    }
}

// A list's rows are the figure kinds in their table's order, the two of the
// first version first; no row chosen (-1), or a row beyond them, draws
// rings, as the window's lists have always drawn.
TEST(FigureKinds, ListRowsAndWords)
{
    // One past the last valid row, which must fall back to rings like -1.
    const int beyond = static_cast<int>(kFigureKinds.size());
    const std::pair<int, Figure> rows[] = {
        {-1, Figure::Rings}, {0, Figure::Rings}, {1, Figure::Lines}, {2, Figure::Radial}, {beyond, Figure::Rings}};
    for (const auto& [row, figure] : rows)
        EXPECT_EQ(figureAtRow(row), figure) << row;
    // listRowOf inverts figureAtRow over every valid row, so a kind's row is its index in
    // kFigureKinds.
    for (int row = 0; row < beyond; ++row)
        EXPECT_EQ(listRowOf(figureAtRow(row)), row);
    // sceneWord is what the scene text holds; listText is what the window's list shows.
    EXPECT_STREQ(kindOf(Figure::Lines).sceneWord, "lines");
    EXPECT_STREQ(kindOf(Figure::Rings).listText, "同心円");
}

// The start scene with one value replaced (an undefined value removes it).
QByteArray startWith(const QString& path, const QJsonValue& value)
{
    // Starts from the indented start scene, parsed, so every change below is made on a scene that
    // would otherwise be accepted.
    QJsonObject root = QJsonDocument::fromJson(writeScene(Scene{})).object();
    // A path has one or two keys, such as "family1.colour"; only the first two parts of a longer
    // path are used.
    const QStringList keys = path.split('.');
    if (keys.size() == 1) {
        if (value.isUndefined())
            root.remove(path);
        else
            root[path] = value;
    } else {
        // toObject gives a copy, so the inner object is edited here and stored back at the end;
        // without that store the change would be lost.
        QJsonObject inner = root[keys[0]].toObject();
        if (value.isUndefined())
            inner.remove(keys[1]);
        else
            inner[keys[1]] = value;
        root[keys[0]] = inner;
    }
    // The text is rebuilt by QJsonDocument, so the reader sees keys in QJsonObject's order and
    // spacing, not the writer's.
    return QJsonDocument(root).toJson();
}

TEST(SceneText, RefusesWhatIsNoSceneNamingSourceAndFault)
{
    // An undefined value makes startWith remove the key, which tests missing keys.
    const QJsonValue none(QJsonValue::Undefined);
    const struct {
        QByteArray text;
        // A fragment of the expected message, in UTF-8, matched as a substring so longer messages
        // with more detail still pass.
        const char* fault;
    } cases[] = {
        {"", "中身が空です"},
        {" \n\t", "中身が空です"},
        {"{\"ondula\": 1,", "JSON として読めません"},
        {"[1, 2]", "オブジェクトではありません"},
        {"{\"fineness\": NaN}", "JSON として読めません"},
        {"{\"fineness\": 1e999}", "JSON として読めません"},
        {writeScene(Scene{}) + QByteArray(kMaxSceneBytes, ' '), "1 MiB を超えています"},
        {startWith("ondula", 2), "対応していない版です: 「ondula」が 2 です (より新しい Ondula で書かれたシーンです)"},
        {startWith("ondula", 1.5), "対応していない版です: 「ondula」 は 1 でなければなりません"},
        {startWith("ondula", "1"), "対応していない版です"},
        {startWith("ondula", none), "「ondula」がありません"},
        {startWith("family1.colour", none), "「family1.colour」がありません"},
        {startWith("size", none), "「size」がありません"},
        {startWith("extra", 0), "不明なキー「extra」があります (より新しい Ondula で書かれたシーンです)"},
        {startWith("family1.wholeArea", true), "不明なキー「family1.wholeArea」"},
        {startWith("wholeArea", 1), "「wholeArea」は true か false でなければなりません"},
        {startWith("wholeArea", "true"), "「wholeArea」は true か false"},
        {startWith("family2.move", QJsonArray{1, 2}), "不明なキー「family2.move」"},
        {startWith("fineness", "26"), "「fineness」は数でなければなりません"},
        {startWith("family1", QJsonArray{}), "「family1」はオブジェクトでなければなりません"},
        {startWith("family1.move", QJsonArray{1}), "「family1.move」は数の 2 つの配列"},
        {startWith("family1.move", QJsonArray{1, "2"}), "「family1.move」は数でなければなりません"},
        {startWith("family1.turn", 1e300), "「family1.turn」が大きすぎます"},
        {startWith("family1.turn", 0x1.ffffffp127), "「family1.turn」が大きすぎます"},
        {startWith("family1.move", QJsonArray{-1e300, 0}), "「family1.move」が大きすぎます"},
        {startWith("family1.figure", "ellipses"),
         "「family1.figure」の図形「ellipses」を知りません (より新しい Ondula で書かれたシーンです。この版の図形は \"rings\"、\"lines\"、"},
        {startWith("family1.figure", "Lines"), "「family1.figure」の図形「Lines」を知りません"},
        {startWith("family2.figure", "rings "), "「family2.figure」の図形「rings 」を知りません"},
        {startWith("family2.figure", QString(100000, 'a')), "の図形「aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa…」を知りません"},
        {startWith("family2.figure", 1), "「family2.figure」は文字列でなければなりません"},
        {startWith("fineness", 5.9), "「fineness」が範囲外です: 5.9 (6 から 46 まで)"},
        {startWith("fineness", 47), "「fineness」が範囲外です"},
        {startWith("ratio", 1.0001), "「ratio」が範囲外です"},
        {startWith("ratio", -1.0001), "「ratio」が範囲外です: -1.0001 (-1 から 1 まで)"},
        {startWith("thickness", 0.0999), "「thickness」が範囲外です: 0.0999 (0.1 から 0.9 まで)"},
        {startWith("thickness", 0.95), "「thickness」が範囲外です"},
        // 640 wide at fineness 26 reaches 13.
        {startWith("crossing", 14), "「crossing」が範囲外です: 14 (-13 から 13 まで)"},
        {startWith("crossing", -13.5), "「crossing」が範囲外です"},
        {startWith("size", QJsonArray{0, 600}), "「size」の幅と高さは 1 から 16777216 までの整数"},
        {startWith("size", QJsonArray{640, -5}), "「size」の幅と高さは 1 から"},
        {startWith("size", QJsonArray{640.5, 600}), "「size」の幅と高さは 1 から"},
        {startWith("size", QJsonArray{640, 16777217}), "「size」の幅と高さは 1 から"},
        {startWith("size", QJsonArray{640, "600"}), "「size」の幅と高さは 1 から"},
        {startWith("size", QJsonArray{640, 600, 1}), "「size」は正の整数の 2 つの配列"},
        {startWith("background", "#FFF"), "「background」が #AARRGGBB の形の色ではありません"},
        {startWith("background", "FFFFFFFFF"), "「background」が #AARRGGBB"},
        {startWith("family2.colour", "#GG0000FF"), "「family2.colour」が #AARRGGBB"},
        // Eight digits and nothing more on either side: a ninth digit made
        // the number overflow to a transparent 0, and a newline after the
        // last is no part of a colour either.
        {startWith("background", "#FFFFFFFF0"), "「background」が #AARRGGBB"},
        {startWith("family1.colour", "##FFFF0000"), "「family1.colour」が #AARRGGBB"},
        {startWith("family2.colour", "#FF0000FF\n"), "「family2.colour」が #AARRGGBB"},
        {startWith("background", 4294967295.0), "「background」は文字列でなければなりません"},
    };
    for (const auto& c : cases) {
        // The source name is a non-ASCII file name so the prefix check also shows the name passes
        // through unchanged.
        const SceneReading reading = readScene(c.text, "絵.png");
        EXPECT_FALSE(reading.scene) << c.fault;
        EXPECT_TRUE(reading.error.startsWith("「絵.png」のシーンを読めません: ")) << reading.error.toStdString();
        EXPECT_TRUE(reading.error.contains(QString::fromUtf8(c.fault)))
            << c.fault << "\n got: " << reading.error.toStdString();
    }
}

// Keys added since the first version are optional, absent meaning the old
// picture, and are written only where they say something else: the scenes
// saved before them read and write as they always did.
TEST(SceneText, GrowsByOptionalKeys)
{
    // A false wholeArea is left out of the text, so scenes without the key keep the same bytes.
    const QByteArray old = writeScene(Scene{});
    EXPECT_FALSE(old.contains("wholeArea"));
    const SceneReading plain = readScene(old, "t");
    ASSERT_TRUE(plain.scene) << plain.error.toStdString();
    EXPECT_FALSE(plain.scene->wholeArea);

    // An explicit false reads as the default and writes back byte for byte as the text without the
    // key.
    const SceneReading saidFalse = readScene(startWith("wholeArea", false), "t");
    ASSERT_TRUE(saidFalse.scene) << saidFalse.error.toStdString();
    EXPECT_EQ(writeScene(*saidFalse.scene), old);

    Scene whole;
    whole.wholeArea = true;
    const QByteArray text = writeScene(whole, SceneLayout::OneLine);
    EXPECT_TRUE(text.contains("\"wholeArea\":true")) << text.toStdString();
    const SceneReading again = readScene(text, "t");
    ASSERT_TRUE(again.scene) << again.error.toStdString();
    EXPECT_EQ(*again.scene, whole);
    // patternOf passes wholeArea on to the renderer settings, false for the start scene.
    EXPECT_TRUE(patternOf(whole).wholeArea);
    EXPECT_FALSE(patternOf(Scene{}).wholeArea);
}

// Every kind of the table is a scene word for either family.
TEST(SceneText, ReadsEveryFigureKind)
{
    // Each kind is set in both families at once, so either family's figure key can hold any kind's
    // word.
    for (const FigureKind& kind : kFigureKinds) {
        Scene s;
        s.first.figure = kind.figure;
        s.second.figure = kind.figure;
        const QByteArray text = writeScene(s);
        // Relies on the indented layout writing a space after the colon.
        EXPECT_TRUE(text.contains(QByteArray("\"figure\": \"") + kind.sceneWord + '"')) << text.toStdString();
        const SceneReading reading = readScene(text, "t");
        ASSERT_TRUE(reading.scene) << reading.error.toStdString();
        EXPECT_EQ(*reading.scene, s);
    }
}

// Bounds are inclusive: the crossing limit of 13 for the start scene's width and fineness, both
// ends of thickness, ratio and fineness, and a colour with lowercase hex digits and zero alpha are
// all accepted.
TEST(SceneText, AcceptsTheEdgesOfEveryRange)
{
    for (const auto& [path, value] : std::initializer_list<std::pair<QString, QJsonValue>>{
             {"crossing", 13}, {"crossing", -13}, {"thickness", 0.1}, {"thickness", 0.9},
             {"ratio", -1}, {"ratio", 1}, {"fineness", 6}, {"fineness", 46}, {"background", "#00abcdef"}}) {
        const SceneReading reading = readScene(startWith(path, value), "t");
        EXPECT_TRUE(reading.scene) << reading.error.toStdString();
    }
}

} // namespace
