// The window's command line, one argument per input line: read before the
// window exists, it names at most one file to open, or refuses.
#include "fuzzsupport.h"
#include "startoptions.h"

using namespace ondula;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList arguments = fuzz::argumentsOf(data, size);
    const app::StartOptions parsed = app::parseStartOptions(arguments);
    fuzz::require(parsed.error.isEmpty() || parsed.file.isEmpty(),
                  QStringLiteral("a refused command line names a file: ") + parsed.file);
    fuzz::require(parsed.file.isEmpty() || arguments.contains(parsed.file),
                  QStringLiteral("the file to open is not one of the arguments: ") + parsed.file);
    return 0;
}
