#include "atomicstore.h"

#include "savestream.h"

#include <QByteArray>

namespace ondula::output {

// The stream writes beside the target and renames over it only when every
// byte is on disk; uncommitted, it removes what it wrote.
bool storeAtomically(const QByteArray& bytes, const QString& fileName, QString& error)
{
    SaveStream file(fileName);
    if (file.open() && file.write(bytes.constData(), bytes.size()) && file.commit())
        return true;
    error = file.fault();
    return false;
}

} // namespace ondula::output
