#include "outputtarget.h"

#include "systemreason.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>

namespace ondula::output {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("OutputTarget", text); }

// As the kernel's own limit on links followed in one lookup.
constexpr int kMostLinks = 40;

// The name at the end of the chain of links, whether or not anything is
// there: renaming over the link itself would turn it into a plain file.
// Empty for a chain that does not end.
QString linkEnd(const QString& fileName)
{
    QFileInfo info(fileName);
    for (int followed = 0; info.isSymLink(); ++followed) {
        if (followed == kMostLinks)
            return {};
        info.setFile(info.symLinkTarget());
    }
    return info.filePath();
}

OutputTarget replaced(const QString& fileName)
{
    const QString end = linkEnd(fileName);
    if (end.isEmpty())
        return {OutputTarget::Kind::Refused, fileName,
                tr("「%1」: %2").arg(QDir::toNativeSeparators(fileName), systemReason(ELOOP))};
    return {OutputTarget::Kind::Replaced, end, {}};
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
        return replaced(fileName);
    const QString shown = QDir::toNativeSeparators(fileName);
    if (S_ISREG(status.st_mode))
        return replaced(fileName);
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) || S_ISFIFO(status.st_mode))
        return {OutputTarget::Kind::Direct, fileName, {}};
    if (S_ISDIR(status.st_mode))
        return {OutputTarget::Kind::Refused, fileName, tr("「%1」はフォルダです").arg(shown)};
    if (S_ISSOCK(status.st_mode))
        return {OutputTarget::Kind::Refused, fileName, tr("「%1」はソケットで、ファイルとして書けません").arg(shown)};
    return {OutputTarget::Kind::Refused, fileName, tr("「%1」はファイルとして書けるものではありません").arg(shown)};
}

} // namespace ondula::output
