#include "savestream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ondula::output {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("SaveStream", text); }

} // namespace

SaveStream::SaveStream(const QString& fileName) : file_(fileName) {}

// Unbuffered: when a buffered QSaveFile's last flush falls short, commit()
// still succeeds and a truncated file replaces the old one.
bool SaveStream::open()
{
    return file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
           device_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 SaveStream::Device::writeData(const char* data, qint64 size)
{
    const qint64 written = file_.write(data, size);
    if (written < 0 && firstFailure_ == QFileDevice::NoError)
        firstFailure_ = file_.error();
    return written;
}

bool writeAll(QIODevice& device, const char* data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const qint64 written = device.write(data + done, size - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

bool SaveStream::write(const char* data, qint64 size) { return writeAll(device_, data, size); }

bool SaveStream::seek(qint64 position) { return device_.seek(position); }

qint64 SaveStream::position() const { return device_.pos(); }

qint64 SaveStream::size() const { return device_.size(); }

bool SaveStream::commit() { return file_.commit(); }

bool SaveStream::failed() const { return failure() != QFileDevice::NoError; }

QFileDevice::FileError SaveStream::failure() const
{
    return device_.firstFailure() != QFileDevice::NoError ? device_.firstFailure() : file_.error();
}

QString SaveStream::fault() const
{
    const QFileInfo folder(QFileInfo(file_.fileName()).absolutePath());
    if (!folder.exists())
        return tr("フォルダ「%1」がありません").arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isDir())
        return tr("「%1」はフォルダではありません").arg(QDir::toNativeSeparators(folder.filePath()));
    switch (failure()) {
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

} // namespace ondula::output
