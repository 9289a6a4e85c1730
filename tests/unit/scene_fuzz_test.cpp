// Scene text comes from outside: whatever the bytes, reading them ends with
// a scene or a message, and a scene that is accepted is one that writes
// and reads back as itself. ONDULA_FUZZ_ITERATIONS runs longer than the
// suite's few seconds; ONDULA_FUZZ_SEED repeats a run.
#include "sceneexamples.h"
#include "scenereader.h"
#include "scenewriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

using namespace ondula::scene;

namespace {

long long fromEnvironment(const char* name, long long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoll(text) : fallback;
}

// A scene with what later versions added: a new kind and an optional key.
Scene grownScene()
{
    Scene s;
    s.first.figure = ondula::render::Figure::Spiral;
    s.wholeArea = true;
    return s;
}

class SceneFuzz : public testing::Test {
protected:
    const long long iterations = fromEnvironment("ONDULA_FUZZ_ITERATIONS", 3000);
    const unsigned seed = static_cast<unsigned>(fromEnvironment("ONDULA_FUZZ_SEED", 1));
    std::mt19937 random{seed};

    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); }

    void expectSound(const QByteArray& text)
    {
        const SceneReading reading = readScene(text, "fuzz");
        if (reading.scene) {
            const SceneReading again = readScene(writeScene(*reading.scene), "fuzz");
            ASSERT_TRUE(again.scene) << again.error.toStdString() << "\nfrom: " << text.toStdString();
            ASSERT_EQ(*again.scene, *reading.scene) << "seed " << seed << ": " << text.toStdString();
        } else {
            ASSERT_TRUE(reading.error.startsWith("「fuzz」のシーンを読めません: ")) << reading.error.toStdString();
            ASSERT_GT(reading.error.size(), 20);
        }
    }

    QByteArray validText()
    {
        static const QByteArray texts[] = {writeScene(Scene{}), writeScene(workedExampleTwoScene(), SceneLayout::OneLine),
                                           writeScene(grownScene())};
        return texts[below(std::size(texts))];
    }

    // A stretch of JSON-like text: another type, a number far out, nesting,
    // a long string.
    QByteArray replacement()
    {
        static const char* pieces[] = {"null", "true", "false", "\"\"", "[]", "{}", "[1,2]", "\"rings\"", "\"spiral\"", "\"#FF00FF00\"",
                                       "1e308", "-1e308", "1e-320", "4e-45", "3.4028236e38", "-0", "0.0999999",
                                       "13.0000001", "2147483648", "\"\\u0000\"", "\"\\ud800\"", "\xff\xfe", ","};
        switch (below(4)) {
        case 0:
            return pieces[below(std::size(pieces))];
        case 1:
            return QByteArray(static_cast<qsizetype>(below(3000)), '[');
        case 2:
            return '"' + QByteArray(static_cast<qsizetype>(below(100000)), 'a') + '"';
        default:
            return QByteArray::number(std::uniform_real_distribution<double>(-1e6, 1e6)(random), 'g', 17);
        }
    }

    QByteArray mutated(QByteArray text)
    {
        const int steps = 1 + static_cast<int>(below(3));
        for (int i = 0; i < steps && !text.isEmpty(); ++i) {
            const auto at = static_cast<qsizetype>(below(static_cast<std::size_t>(text.size())));
            switch (below(4)) {
            case 0: // truncated
                text.truncate(at);
                break;
            case 1: // one byte changed
                text[at] = static_cast<char>(below(256));
                break;
            case 2: { // a value's text replaced
                const auto length = static_cast<qsizetype>(below(12));
                text.replace(at, length, replacement());
                break;
            }
            default: // a stretch doubled
                text.insert(at, text.mid(at, static_cast<qsizetype>(below(40))));
                break;
            }
        }
        return text;
    }
};

TEST_F(SceneFuzz, EveryPrefixOfAValidSceneIsRefused)
{
    const QByteArray text = writeScene(Scene{});
    for (qsizetype n = 0; n + 1 < text.size(); ++n) // the last byte is a newline
        ASSERT_FALSE(readScene(text.left(n), "fuzz").scene) << n;
}

TEST_F(SceneFuzz, RandomBytes)
{
    for (long long i = 0; i < iterations; ++i) {
        QByteArray bytes(static_cast<qsizetype>(below(600)), '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(below(256));
        if (below(2))
            bytes.prepend('{');
        expectSound(bytes);
    }
}

TEST_F(SceneFuzz, MutatedScenes)
{
    for (long long i = 0; i < iterations; ++i)
        expectSound(mutated(validText()));
}

TEST_F(SceneFuzz, DeepNestingAndHugeText)
{
    expectSound(QByteArray(200000, '['));
    expectSound("{\"ondula\":" + QByteArray(100000, '[') + "1" + QByteArray(100000, ']') + "}");
    expectSound(QByteArray(kMaxSceneBytes + 1, '{'));
}

} // namespace
