#include "atomicstore.h"

#include <QByteArray>
#include <QSaveFile>

namespace {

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
    error = file.errorString();
    return false;
}
