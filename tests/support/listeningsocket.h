#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

// A Unix socket bound at `fileName` for as long as it lives, for tests of
// what meets one where a file should go; bound() says whether it could be.
class ListeningSocket {
public:
    explicit ListeningSocket(const QString& fileName) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        const QByteArray name = QFile::encodeName(fileName);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd_ < 0 || std::size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, name.constData(), name.size());
        bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~ListeningSocket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};
