#include "outputtarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace ondula::output {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("OutputTarget", text); }

// As the kernel's own limit on links followed in one lookup.
constexpr int kMostLinks = 40;

// The name at the end of the chain of links, whether or not anything is
// there: renaming over the link itself would turn it into a plain file.
QString linkEnd(const QString& fileName)
{
    QFileInfo info(fileName);
    for (int followed = 0; info.isSymLink() && followed < kMostLinks; ++followed)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

} // namespace

bool isStandardOutput(const QString& fileName) { return fileName == QLatin1String("-"); }

OutputTarget outputTarget(const QString& fileName)
{
    if (isStandardOutput(fileName))
        return {OutputTarget::Kind::StandardOutput, fileName, {}};
    struct stat status {};
    // Nothing there, or nothing reachable: the store makes the file and says
    // why when it cannot.
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return {OutputTarget::Kind::Replaced, linkEnd(fileName), {}};
    const QString shown = QDir::toNativeSeparators(fileName);
    if (S_ISREG(status.st_mode))
        return {OutputTarget::Kind::Replaced, linkEnd(fileName), {}};
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) || S_ISFIFO(status.st_mode))
        return {OutputTarget::Kind::Direct, fileName, {}};
    if (S_ISDIR(status.st_mode))
        return {OutputTarget::Kind::Refused, fileName, tr("「%1」はフォルダです").arg(shown)};
    if (S_ISSOCK(status.st_mode))
        return {OutputTarget::Kind::Refused, fileName, tr("「%1」はソケットで、ファイルとして書けません").arg(shown)};
    return {OutputTarget::Kind::Refused, fileName, tr("「%1」はファイルとして書けるものではありません").arg(shown)};
}

} // namespace ondula::output
