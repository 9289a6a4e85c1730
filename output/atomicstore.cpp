#include "atomicstore.h"

#include "savestream.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ondula::output {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("AtomicStore", text); }

// What went wrong, said in the user's terms: the folder first, then the step.
QString faultOf(const SaveStream& file, const QString& fileName)
{
    const QFileInfo folder(QFileInfo(fileName).absolutePath());
    if (!folder.exists())
        return tr("フォルダ「%1」がありません").arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isDir())
        return tr("「%1」はフォルダではありません").arg(QDir::toNativeSeparators(folder.filePath()));
    switch (file.error()) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return tr("ファイルを作れません（書き込みが許されていないかもしれません）");
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        return tr("書き込みが途中で止まりました（ディスクがいっぱいかもしれません）");
    case QFileDevice::RenameError:
        return tr("書き終えたファイルを元のファイルと置き換えられませんでした");
    default:
        return tr("ファイルに書き込めませんでした");
    }
}

} // namespace

// The stream writes beside the target and renames over it only when every
// byte is on disk; uncommitted, it removes what it wrote.
bool storeAtomically(const QByteArray& bytes, const QString& fileName, QString& error)
{
    SaveStream file(fileName);
    if (file.open() && file.write(bytes.constData(), bytes.size()) && file.commit())
        return true;
    error = faultOf(file, fileName);
    return false;
}

} // namespace ondula::output
