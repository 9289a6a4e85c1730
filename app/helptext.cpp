#include "helptext.h"

#include <QFile>

namespace ondula::app {

QString helpMarkdown(const QString& version)
{
    QFile file(QStringLiteral(":/manual.ja.md"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("# Ondula %1\n\nこの版にはヘルプが入っていません。").arg(version);
    QString manual = QString::fromUtf8(file.readAll());
    // The title is the manual's first line; the version goes right under it.
    const qsizetype titleEnd = manual.indexOf(u'\n');
    return manual.insert(titleEnd < 0 ? manual.size() : titleEnd,
                         QStringLiteral("\n\nバージョン %1").arg(version.toHtmlEscaped()));
}

} // namespace ondula::app
