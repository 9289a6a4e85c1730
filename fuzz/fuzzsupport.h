#pragma once

// What every fuzz target shares: Qt started once, inputs turned into the
// values a reader takes, and a broken promise reported as the crash
// libFuzzer stops on.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace ondula::fuzz {

// A QCoreApplication for the whole run: translations, QSettings and the
// file system helpers expect one. Every target's LLVMFuzzerInitialize
// calls it; this library's own does nothing else.
void startQt();

QByteArray bytesOf(const uint8_t* data, size_t size);

// One argument per line, as the seed files are written; a line may be
// empty, as an argument may.
QStringList argumentsOf(const uint8_t* data, size_t size);

// Names every file and folder under `path`, so that a target can tell
// that an input left nothing behind.
QStringList treeOf(const QString& path);

// Prints what was broken and aborts, which libFuzzer reports with the input.
[[noreturn]] void broken(const QString& what);

inline void require(bool holds, const QString& what)
{
    if (!holds)
        broken(what);
}

} // namespace ondula::fuzz
