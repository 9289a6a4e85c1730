// One thing, one word: the texts the user reads call each thing by the word
// the window shows for it, never by a word that once drifted from it. The
// texts are the program's own strings (every source of the programs: their
// comments are English), the manual, the man pages made from it, and the
// desktop's and the package's descriptions.
#include "projectfiles.h"

#include <QDirIterator>

#include <gtest/gtest.h>

namespace {

const struct {
    const char* drifted;
    const char* window; // the control's or group's own text
} kGlossary[] = {
    {"背景", "背面"},
    {"線の幅", "線の太さ"},
    {"族", "曲線"},
};

QStringList userTexts()
{
    QStringList files{QStringLiteral("docs/manual.ja.md")};
    for (const char* folder : {"app", "platform", "cli", "scene", "output", "render", "resources", "dist"}) {
        QDirIterator it(QStringLiteral(ONDULA_SOURCE_DIR "/") + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ts"),
                         QStringLiteral("*.in"), QStringLiteral("*.md"), QStringLiteral("*.xml")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next().mid(qsizetype(sizeof(ONDULA_SOURCE_DIR)));
    }
    return files;
}

TEST(Glossary, EveryUserTextUsesTheWindowsWords)
{
    const QStringList files = userTexts();
    ASSERT_GT(files.size(), 50) << "the sources were not found";
    QStringList texts;
    for (const QString& file : files)
        texts << sourceText(file);
    texts << manPage(QStringLiteral("ondula.1")) << manPage(QStringLiteral("ondula-render.1"));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString where = i < files.size() ? files[i] : QStringLiteral("man page");
        for (const auto& word : kGlossary) {
            const qsizetype at = texts[i].indexOf(QString::fromUtf8(word.drifted));
            EXPECT_LT(at, 0) << where.toStdString() << " says " << word.drifted << " for " << word.window << ": "
                             << texts[i].mid(qMax<qsizetype>(0, at - 20), 40).toStdString();
        }
    }
}

// The words the glossary keeps are the ones the window and the manual use.
TEST(Glossary, TheWindowAndTheManualSayTheKeptWords)
{
    const QString layout = sourceText(QStringLiteral("app/formlayout.cpp")) + sourceText(QStringLiteral("scene/parameters.h"));
    const QString manual = sourceText(QStringLiteral("docs/manual.ja.md"));
    for (const auto& word : kGlossary) {
        EXPECT_TRUE(layout.contains(QString::fromUtf8(word.window))) << word.window;
        EXPECT_TRUE(manual.contains(QString::fromUtf8(word.window))) << word.window;
    }
}

} // namespace
