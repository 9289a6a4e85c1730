#include "savestream.h"

namespace ondula::output {

SaveStream::SaveStream(const QString& fileName) : file_(fileName) {}

// Unbuffered: when a buffered QSaveFile's last flush falls short, commit()
// still succeeds and a truncated file replaces the old one.
bool SaveStream::open() { return file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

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

bool SaveStream::write(const char* data, qint64 size) { return writeAll(file_, data, size); }

bool SaveStream::seek(qint64 position) { return file_.seek(position); }

qint64 SaveStream::position() const { return file_.pos(); }

qint64 SaveStream::size() const { return file_.size(); }

bool SaveStream::commit() { return file_.commit(); }

QString SaveStream::errorString() const { return file_.errorString(); }

QFileDevice::FileError SaveStream::error() const { return file_.error(); }

} // namespace ondula::output
