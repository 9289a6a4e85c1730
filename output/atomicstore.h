#pragma once

class QByteArray;
class QString;

namespace ondula::output {

// Puts `bytes` under `fileName`, replacing what was there only once every
// byte is on disk: on failure the folder holds exactly what it held before,
// and `error` says why.
bool storeAtomically(const QByteArray& bytes, const QString& fileName, QString& error);

} // namespace ondula::output
