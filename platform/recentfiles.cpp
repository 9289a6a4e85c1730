#include "recentfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace ondula::platform {

namespace {

const QString kFolderKey = QStringLiteral("open/folder");
const QString kFilesKey = QStringLiteral("open/files");

QSettings settings() { return QSettings(QStringLiteral("ondula"), QStringLiteral(ONDULA_APP_ID)); }

// One spelling per file, so that a file opened twice is found again.
QString cleanPath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The value as a list of strings; empty for any other type. An INI file
// holds a one-entry list as a plain string, and reads a list whose entries
// carry other types as a list of variants.
QStringList stringsOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return {value.toString()};
    case QMetaType::QStringList: return value.toStringList();
    case QMetaType::QVariantList: {
        QStringList strings;
        for (const QVariant& entry : value.toList()) {
            if (entry.typeId() != QMetaType::QString)
                return {};
            strings << entry.toString();
        }
        return strings;
    }
    default: return {};
    }
}

bool isExistingFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isAbsolute() && info.isFile();
}

} // namespace

QString RecentFiles::settingsFile() { return settings().fileName(); }

QString RecentFiles::folder() const
{
    const QVariant value = settings().value(kFolderKey);
    if (value.typeId() != QMetaType::QString)
        return {};
    const QFileInfo info(value.toString());
    return info.isAbsolute() && info.isDir() ? cleanPath(info.filePath()) : QString();
}

QStringList RecentFiles::files() const
{
    QStringList files;
    for (const QString& entry : stringsOf(settings().value(kFilesKey))) {
        if (files.size() == kMaxFiles)
            break;
        if (!isExistingFile(entry))
            continue;
        const QString path = cleanPath(entry);
        if (!files.contains(path))
            files << path;
    }
    return files;
}

void RecentFiles::setFolder(const QString& folder) { settings().setValue(kFolderKey, cleanPath(folder)); }

void RecentFiles::addFile(const QString& fileName)
{
    const QString path = cleanPath(fileName);
    QStringList list = files();
    list.removeAll(path);
    list.prepend(path);
    settings().setValue(kFilesKey, list.mid(0, kMaxFiles));
}

} // namespace ondula::platform
