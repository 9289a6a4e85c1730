/*
 * Helpers shared by the fuzz targets: Qt is started once through a static QCoreApplication, raw
 * input becomes a byte array or a list of arguments, a folder tree is listed for before-and-after
 * comparison, and a failed check prints its message and aborts. The weak LLVMFuzzerInitialize
 * below starts Qt for any target that does not define its own.
 */
#include "fuzzsupport.h"

#include <QCoreApplication>
#include <QDirIterator>

#include <cstdio>
#include <cstdlib>

namespace ondula::fuzz {

void startQt()
{
    // These are statics because QCoreApplication keeps references to argc and argv for its whole
    // life, and the function-local static app is constructed only on the first call.
    static int argc = 1;
    static char name[] = "ondula-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QStringList argumentsOf(const uint8_t* data, size_t size)
{
    QByteArray text = bytesOf(data, size);
    // Only one trailing newline is dropped, so "a\nb\n" gives two arguments, while "\n\n" gives
    // two empty ones.
    if (text.endsWith('\n'))
        text.chop(1);
    QStringList arguments;
    if (text.isEmpty())
        return arguments;
    for (const QByteArray& line : text.split('\n'))
        arguments << QString::fromUtf8(line);
    return arguments;
}

QStringList treeOf(const QString& path)
{
    QStringList names;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    // Sorting makes two listings of the same tree compare equal whatever order the iterator visits
    // entries in.
    names.sort();
    return names;
}

void broken(const QString& what)
{
    std::fprintf(stderr, "fuzz: %s\n", what.toUtf8().constData());
    std::abort();
}

} // namespace ondula::fuzz

// Qt started before the first input; a target that must prepare more
// before Qt starts defines its own.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int*, char***)
{
    ondula::fuzz::startQt();
    return 0;
}
