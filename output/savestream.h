#pragma once

#include <QSaveFile>
#include <QString>

namespace ondula::output {

// Every byte or false: a write may take only part of the data, at a file
// size limit or on a full disk, and the next one then fails and says why.
bool writeAll(QIODevice& device, const char* data, qint64 size);

// A file written piece by piece, for encoders that produce their output as
// they go. It is written beside `fileName` and replaces it only when commit()
// succeeds; destroyed uncommitted, it leaves the folder as it was.
class SaveStream {
public:
    explicit SaveStream(const QString& fileName);

    bool open();
    // Every byte or false, as writeAll.
    bool write(const char* data, qint64 size);
    bool seek(qint64 position);
    qint64 position() const;
    qint64 size() const;
    bool commit();
    QString errorString() const;
    QFileDevice::FileError error() const;
    // The stream as a device, for encoders that write to one.
    QIODevice& device() { return file_; }

private:
    QSaveFile file_;
};

} // namespace ondula::output
