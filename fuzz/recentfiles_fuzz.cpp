// The settings file as outside input: whatever it holds, the open dialog's
// folder is empty or an existing folder, and its files are at most ten
// existing files named by their absolute paths, none twice.
#include "fuzzsupport.h"
#include "recentfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

using namespace ondula;
using platform::RecentFiles;

namespace {

QTemporaryDir* config;

// QSettings reads a file again only when its size or time has changed: each
// input gets a time of its own.
void writeSettings(const QByteArray& content)
{
    static qint64 inputs = 0;
    const QString path = RecentFiles::settingsFile();
    QFile file(path);
    fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size(),
                  QStringLiteral("the settings file is not written: ") + path);
    fuzz::require(file.setFileTime(QDateTime::fromSecsSinceEpoch(++inputs, Qt::UTC), QFileDevice::FileModificationTime),
                  QStringLiteral("the settings file's time is not set"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Before Qt starts, so that QSettings finds its folder here.
    config = new QTemporaryDir;
    fuzz::require(config->isValid(), QStringLiteral("no temporary folder"));
    qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
    fuzz::startQt();
    const QString settings = RecentFiles::settingsFile();
    fuzz::require(settings.startsWith(config->path()), QStringLiteral("the settings are not in the scratch folder: ") + settings);
    QDir().mkpath(QFileInfo(settings).path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeSettings(fuzz::bytesOf(data, size));
    const RecentFiles recent;
    const QString folder = recent.folder();
    fuzz::require(folder.isEmpty() || (QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir()),
                  QStringLiteral("the folder is no existing folder: ") + folder);
    const QStringList files = recent.files();
    fuzz::require(files.size() <= RecentFiles::kMaxFiles, QStringLiteral("more than ten recent files"));
    fuzz::require(QSet<QString>(files.begin(), files.end()).size() == files.size(), QStringLiteral("a recent file twice"));
    for (const QString& file : files)
        fuzz::require(QFileInfo(file).isAbsolute() && QFileInfo(file).isFile(),
                      QStringLiteral("a recent file that is no existing file: ") + file);
    return 0;
}
