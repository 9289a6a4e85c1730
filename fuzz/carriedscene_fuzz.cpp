// Any bytes as a saved picture: the carried-scene reader sniffs the format
// and answers without a crash, a leak or a slow input; a scene it finds
// goes on to the scene reader, as opening the file does.
#include "carriedscene.h"
#include "fuzzsupport.h"
#include "scenereader.h"

using namespace ondula;
using output::Carried;
using output::CarriedReading;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const CarriedReading reading = output::readCarriedScene(bytes);
    if (reading.found != Carried::Scene) {
        fuzz::require(reading.text.isEmpty(), QStringLiteral("scene text given with no scene found"));
        return 0;
    }
    // The same bytes read again give the same answer: nothing is kept
    // from one reading to the next.
    fuzz::require(output::readCarriedScene(bytes) == reading, QStringLiteral("a second reading differs"));
    const scene::SceneReading scene = scene::readScene(reading.text, QStringLiteral("fuzz"));
    fuzz::require(scene.scene || !scene.error.isEmpty(), QStringLiteral("a refusal without a message"));
    return 0;
}
