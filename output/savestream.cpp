#include "savestream.h"

#include "systemreason.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <ctime>

#include <pthread.h>
#include <unistd.h>

namespace ondula::output {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("SaveStream", text); }

// A pipe whose reader has gone would end the whole program by SIGPIPE, the
// window included; held off for this thread, the write fails with EPIPE
// instead, and the signal it left pending is taken away.
qint64 writeWithoutPipeSignal(QFileDevice& file, const char* data, qint64 size)
{
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipe, &before);
    const qint64 written = file.write(data, size);
    const int errorNumber = errno;
    sigset_t pending;
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
        const timespec now{};
        sigtimedwait(&pipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = errorNumber;
    return written;
}

} // namespace

SaveStream::SaveStream(const QString& fileName)
    : target_(outputTarget(fileName)), replaced_(target_.path), direct_(target_.path),
      file_(direct() ? static_cast<QFileDevice&>(direct_) : replaced_)
{
}

// Unbuffered: when a buffered QSaveFile's last flush falls short, commit()
// still succeeds and a truncated file replaces the old one.
// The system's reason is kept as each call fails: the next call may
// change errno.
bool SaveStream::open()
{
    errno = 0;
    bool opened = false;
    switch (target_.kind) {
    case OutputTarget::Kind::Refused:
        return false;
    case OutputTarget::Kind::StandardOutput:
        opened = direct_.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
        break;
    default:
        opened = file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    if (opened)
        return device_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    errorNumber_ = errno;
    return false;
}

qint64 SaveStream::Device::writeData(const char* data, qint64 size)
{
    const qint64 written = writeWithoutPipeSignal(file_, data, size);
    if (written < 0 && firstFailure_ == QFileDevice::NoError) {
        firstFailure_ = file_.error();
        firstErrorNumber_ = errno;
    }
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

bool SaveStream::commit()
{
    errno = 0;
    if (target_.kind == OutputTarget::Kind::Replaced ? replaced_.commit() : direct_.flush() && !failed())
        return true;
    if (errorNumber_ == 0 && device_.firstErrorNumber() == 0)
        errorNumber_ = errno;
    return false;
}

bool SaveStream::failed() const
{
    return target_.kind == OutputTarget::Kind::Refused || failure() != QFileDevice::NoError;
}

QFileDevice::FileError SaveStream::failure() const
{
    return device_.firstFailure() != QFileDevice::NoError ? device_.firstFailure() : file_.error();
}

QString SaveStream::fault() const
{
    if (target_.kind == OutputTarget::Kind::Refused)
        return target_.refusal;
    // The folder matters only where a file is made in it.
    if (!direct()) {
        const QFileInfo folder(QFileInfo(file_.fileName()).absolutePath());
        if (!folder.exists())
            return tr("フォルダ「%1」がありません").arg(QDir::toNativeSeparators(folder.filePath()));
        if (!folder.isDir())
            return tr("「%1」はフォルダではありません").arg(QDir::toNativeSeparators(folder.filePath()));
        // A folder under the file's own name: Qt refuses it without an errno.
        if (QFileInfo(file_.fileName()).isDir())
            return tr("「%1」はフォルダです").arg(QDir::toNativeSeparators(file_.fileName()));
    }
    const int errorNumber = device_.firstErrorNumber() ? device_.firstErrorNumber() : errorNumber_;
    // The step that failed, then the system's reason, or a guess at it.
    const auto because = [&](const char* step, const char* guess) {
        const QString reason = errorNumber ? systemReason(errorNumber) : tr(guess);
        return reason.isEmpty() ? tr(step) : tr(step) + tr("（%1）").arg(reason);
    };
    switch (failure()) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return because("ファイルを作れません", "書き込みが許されていないかもしれません");
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        return because("書き込みが途中で止まりました", "ディスクがいっぱいかもしれません");
    case QFileDevice::RenameError:
        return because("書き終えたファイルを元のファイルと置き換えられませんでした", "");
    default:
        return because("ファイルに書き込めませんでした", "");
    }
}

} // namespace ondula::output
