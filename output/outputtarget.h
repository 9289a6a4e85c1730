#pragma once

#include <QString>

namespace ondula::output {

// The name that stands for standard output on a command line, as image
// tools have it.
bool isStandardOutput(const QString& fileName);

// Where an output's bytes go, decided by what its name points at now.
struct OutputTarget {
    enum class Kind {
        Replaced, // a regular file, or none yet: written beside it and renamed over it
        Direct,   // a device or a FIFO: written into as it is, never replaced
        StandardOutput,
        Refused,  // a folder, a socket: nothing is written
    };
    Kind kind;
    // Replaced: the file at the end of any symbolic links, which the links
    // keep pointing at; Direct: the name given.
    QString path;
    QString refusal; // Refused: why, in the user's words
};

OutputTarget outputTarget(const QString& fileName);

} // namespace ondula::output
