// Every text that names the figure kinds names all of them, as their rows
// have them: the manuals, the desktop entry, the metainfo and the help
// window. A new kind's row fails here until each of them says it.
#include "figurekinds.h"
#include "helptext.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using ondula::render::FigureKindRow;
using ondula::render::kFigureRows;

namespace {

QString sourceText(const char* path)
{
    QFile file(QStringLiteral(ONDULA_SOURCE_DIR "/") + QLatin1String(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QString::fromUtf8(file.readAll());
}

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
    const QString desktop = sourceText("dist/app.desktop.in");
    const QString renderManual = sourceText("dist/man/ondula-render.1");
    const struct {
        const char* where;
        QString text;
    } texts[] = {
        {"ondula.1", sourceText("dist/man/ondula.1")},
        {"ondula-render.1", renderManual},
        {"Comment[ja]", line(desktop, QStringLiteral("Comment[ja]="))},
        {"Keywords[ja]", line(desktop, QStringLiteral("Keywords[ja]="))},
        {"metainfo", japaneseDescription(sourceText("dist/app.metainfo.xml.in"))},
        {"help", ondula::app::helpHtml(QStringLiteral("1"))},
    };
    for (const FigureKindRow& kind : kFigureRows) {
        const QString listText = QString::fromUtf8(kind.listText);
        for (const auto& t : texts)
            EXPECT_TRUE(t.text.contains(listText)) << t.where << " lacks " << kind.listText;
        EXPECT_TRUE(renderManual.contains(QStringLiteral(".B %1\n").arg(QLatin1String(kind.optionWord))))
            << "ondula-render.1 lacks --figure1 " << kind.optionWord;
    }
}

} // namespace
