// Every text that names the figure kinds names all of them, as their rows
// have them: the manual (and so the help window), the man pages made from
// it, the desktop entry and the metainfo. A new kind's row fails here until
// each of them says it.
#include "figurekinds.h"
#include "projectfiles.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using ondula::render::FigureKindRow;
using ondula::render::kFigureRows;

namespace {

// The line of `text` that begins with `key`.
QString line(const QString& text, const QString& key)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(key) + QStringLiteral("(.*)$"),
                           QRegularExpression::MultilineOption)
            .match(text);
    EXPECT_TRUE(m.hasMatch()) << key.toStdString();
    return m.captured(1);
}

// The Japanese paragraph of the metainfo's description.
QString japaneseDescription(const QString& metainfo)
{
    const qsizetype begin = metainfo.indexOf(QStringLiteral("<p xml:lang=\"ja\">"));
    EXPECT_GE(begin, 0);
    return metainfo.mid(begin, metainfo.indexOf(QStringLiteral("</p>"), begin) - begin);
}

TEST(FigureWords, EveryTextNamesEveryKind)
{
    const QString manual = sourceText(QStringLiteral("docs/manual.ja.md"));
    const QString desktop = sourceText(QStringLiteral("dist/app.desktop.in"));
    const QString renderOptions = manualSection(manual, QStringLiteral("### 模様"));
    const struct {
        const char* where;
        QString text;
    } texts[] = {
        {"the manual's controls", manualSection(manual, QStringLiteral("## 操作部"))},
        {"ondula.1", manPage(QStringLiteral("ondula.1"))},
        {"ondula-render.1", manPage(QStringLiteral("ondula-render.1"))},
        {"Comment[ja]", line(desktop, QStringLiteral("Comment[ja]="))},
        {"Keywords[ja]", line(desktop, QStringLiteral("Keywords[ja]="))},
        {"metainfo", japaneseDescription(sourceText(QStringLiteral("dist/app.metainfo.xml.in")))},
    };
    for (const FigureKindRow& kind : kFigureRows) {
        const QString listText = QString::fromUtf8(kind.listText);
        for (const auto& t : texts)
            EXPECT_TRUE(t.text.contains(listText)) << t.where << " lacks " << kind.listText;
        // ondula-render's --figure1 and --figure2 take the kind's word.
        EXPECT_TRUE(renderOptions.contains(QStringLiteral("`%1`：%2").arg(QLatin1String(kind.optionWord), listText)))
            << "the manual's ondula-render options lack " << kind.optionWord;
    }
}

} // namespace
