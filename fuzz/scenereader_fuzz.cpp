// Scene text from anywhere: it is read as a scene or refused with a
// message, and a scene that is accepted writes out as text that reads back
// and writes out again as the same bytes, in both layouts.
#include "fuzzsupport.h"
#include "scenereader.h"
#include "scenewriter.h"

using namespace ondula;
using scene::SceneLayout;
using scene::SceneReading;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SceneReading reading = scene::readScene(fuzz::bytesOf(data, size), QStringLiteral("fuzz"));
    if (!reading.scene) {
        fuzz::require(!reading.error.isEmpty(), QStringLiteral("a refusal without a message"));
        return 0;
    }
    for (const SceneLayout layout : {SceneLayout::Indented, SceneLayout::OneLine}) {
        const QByteArray written = scene::writeScene(*reading.scene, layout);
        const SceneReading again = scene::readScene(written, QStringLiteral("fuzz"));
        fuzz::require(again.scene.has_value(),
                      QStringLiteral("the written scene is refused: ") + again.error + u'\n' + QString::fromUtf8(written));
        const QByteArray rewritten = scene::writeScene(*again.scene, layout);
        fuzz::require(rewritten == written, QStringLiteral("the scene does not write back the same:\n") +
                                                QString::fromUtf8(written) + QStringLiteral("\nthen:\n") +
                                                QString::fromUtf8(rewritten));
    }
    return 0;
}
