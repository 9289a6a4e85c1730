#pragma once

#include "outputtarget.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace ondula::output {

// Every byte or false: a write may take only part of the data, at a file
// size limit or on a full disk, and the next one then fails and says why.
bool writeAll(QIODevice& device, const char* data, qint64 size);

// A file written piece by piece, for encoders that produce their output as
// they go; what `fileName` points at decides how (outputtarget.h). A regular
// file is written beside it and replaces it only when commit() succeeds;
// destroyed uncommitted, it leaves the folder as it was. Symbolic links are
// followed and stay links. A device, a FIFO or standard output is written
// into directly, as cp does: no seeking there. A folder or a socket is
// refused at open().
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
    // Whether opening, a write or the commit failed.
    bool failed() const;
    // What went wrong, in the user's terms: the folder first, then the step
    // and the system's reason for it.
    QString fault() const;
    // The stream as a device, for encoders that write to one.
    QIODevice& device() { return device_; }
    // Whether the bytes go straight to their reader, where nothing can be
    // taken back or gone back over.
    bool direct() const { return target_.kind != OutputTarget::Kind::Replaced; }

private:
    QFileDevice::FileError failure() const;

    // Writes through to the file and keeps the first write's failure, which
    // the file itself forgets at its next seek or write.
    class Device : public QIODevice {
    public:
        explicit Device(QFileDevice& file) : file_(file) {}
        bool isSequential() const override { return file_.isSequential(); }
        qint64 size() const override { return file_.size(); }
        bool seek(qint64 position) override { return QIODevice::seek(position) && file_.seek(position); }
        QFileDevice::FileError firstFailure() const { return firstFailure_; }
        int firstErrorNumber() const { return firstErrorNumber_; }

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 size) override;

    private:
        QFileDevice& file_;
        QFileDevice::FileError firstFailure_ = QFileDevice::NoError;
        int firstErrorNumber_ = 0;
    };

    OutputTarget target_;
    QSaveFile replaced_;
    QFile direct_;
    QFileDevice& file_;
    Device device_{file_};
    int errorNumber_ = 0; // of opening or the commit
};

} // namespace ondula::output
