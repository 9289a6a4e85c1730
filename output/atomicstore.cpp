#include "atomicstore.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("AtomicStore", text); }

// What went wrong, said in the user's terms: the folder first, then the step.
QString faultOf(const QSaveFile& file, const QString& fileName)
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

// A write may take only part of the data, at a file size limit or on a full
// disk; the next one then fails and says why.
bool writeAll(QIODevice& device, const QByteArray& bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

// QSaveFile writes beside the target and renames over it only when every
// byte is on disk; an uncommitted QSaveFile removes what it wrote. It must be
// unbuffered: when a buffered QSaveFile's last flush falls short, commit()
// still succeeds and a truncated file replaces the old one.
bool storeAtomically(const QByteArray& bytes, const QString& fileName, QString& error)
{
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(file, bytes) && file.commit())
        return true;
    error = faultOf(file, fileName);
    return false;
}
