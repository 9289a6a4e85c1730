#pragma once

// The project's own texts as a test reads them: a file of the sources, or a
// man page the build made from the manual. Empty when the file is missing,
// which the caller's first check then shows.
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

inline QString readProjectText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

inline QString sourceText(const QString& relative)
{
    return readProjectText(QStringLiteral(ONDULA_SOURCE_DIR "/") + relative);
}

inline QString manPage(const QString& name)
{
    return readProjectText(QStringLiteral(ONDULA_BINARY_DIR "/dist/man/") + name);
}

// The manual's section under `heading` (its "## " or "### " line), up to
// the next heading of its level or above.
inline QString manualSection(const QString& manual, const QString& heading)
{
    const qsizetype begin = manual.indexOf(u'\n' + heading + u'\n');
    EXPECT_GE(begin, 0) << heading.toStdString();
    if (begin < 0)
        return {};
    qsizetype end = manual.indexOf(QStringLiteral("\n## "), begin + 1);
    if (heading.startsWith(QStringLiteral("### "))) {
        const qsizetype sub = manual.indexOf(QStringLiteral("\n### "), begin + 1);
        if (sub >= 0 && (end < 0 || sub < end))
            end = sub;
    }
    return manual.mid(begin, end < 0 ? -1 : end - begin);
}
