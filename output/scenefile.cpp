#include "scenefile.h"

#include "carriedscene.h"
#include "fileformat.h"
#include "systemreason.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>

namespace ondula::output {

using scene::SceneReading;
using scene::kMaxSceneBytes;
using scene::readScene;
using scene::sceneRefusal;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("SceneFile", text); }

// A step that failed, with the system's reason when it gave one.
QString failedStep(const char* step, int errorNumber)
{
    return errorNumber ? tr("%1（%2）").arg(tr(step), systemReason(errorNumber)) : tr(step);
}

// At most `limit` + 1 bytes: one past the limit says the file is over it.
// A file that tells no size (a pipe, a device, a file of /proc) is read
// piece by piece, so that it too stops at the limit.
QByteArray readUpTo(QFile& file, qint64 limit)
{
    if (!file.isSequential() && file.size() > 0)
        return file.read(std::min(file.size(), limit + 1));
    constexpr qint64 kPiece = 1 << 16;
    QByteArray bytes;
    while (bytes.size() <= limit) {
        const QByteArray piece = file.read(std::min(kPiece, limit + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    return bytes;
}

// With the file's size where it tells one.
QString overTheCap(std::optional<qint64> bytes)
{
    const QString cap = tr("%1 MiB を超えています").arg(kMaxSceneFileBytes >> 20);
    return bytes ? tr("%1 (%2 バイト)").arg(cap).arg(*bytes) : cap;
}

} // namespace

SceneReading readSceneFile(const QString& fileName)
{
    const QString source = QDir::toNativeSeparators(fileName);
    const auto refused = [&](const QString& fault) { return SceneReading{std::nullopt, sceneRefusal(source, fault)}; };
    const QFileInfo info(fileName);
    if (!info.exists())
        return refused(tr("ファイルがありません"));
    if (info.isDir())
        return refused(tr("ファイルではなくフォルダです"));
    QFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return refused(failedStep("ファイルを開けません", errno));
    if (!file.isSequential() && file.size() > kMaxSceneFileBytes)
        return refused(overTheCap(file.size()));
    // A scene file longer than a scene may be is refused by the scene
    // reader, unread past that.
    const bool sceneFile = formatFor(fileName) == FileFormat::Scene;
    QByteArray bytes;
    try {
        errno = 0;
        bytes = readUpTo(file, sceneFile ? kMaxSceneBytes : kMaxSceneFileBytes);
        if (file.error() != QFileDevice::NoError)
            return refused(failedStep("ファイルを読めません", errno));
        if (!sceneFile && bytes.size() > kMaxSceneFileBytes)
            return refused(overTheCap(std::nullopt));
        if (bytes.isEmpty())
            return refused(tr("ファイルが空です"));
        if (!sceneFile) {
            const CarriedReading carried = readCarriedScene(bytes);
            if (carried.found == Carried::None)
                return refused(tr("シーンを含む画像ではありません"));
            if (carried.found == Carried::Damaged)
                return refused(tr("画像が壊れているか途中で切れています"));
            bytes = carried.text;
        }
    } catch (const std::bad_alloc&) {
        return refused(tr("ファイルを読むためのメモリが足りません"));
    }
    return readScene(bytes, source);
}

} // namespace ondula::output
