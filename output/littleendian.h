#pragma once

#include <QByteArray>
#include <QtEndian>

namespace ondula::output {

// Appends `value` in little-endian byte order, as BMP and our TIFFs store numbers.
template <typename T>
void appendLittleEndian(QByteArray& bytes, T value)
{
    char le[sizeof(T)];
    qToLittleEndian(value, le);
    bytes.append(le, sizeof(T));
}

} // namespace ondula::output
