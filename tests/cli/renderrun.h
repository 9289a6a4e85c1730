#pragma once

#include "outsideprogram.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Runs in `folder`, with no display and no Qt platform named in the
// environment.
RunSettings inFolderWithoutDisplay(const QString& folder);

// One run of the real ondula-render, in `folder`, with no display and no
// Qt platform named in its environment.
ProgramRun runRender(const QStringList& arguments, const QString& folder);

// The same with files limited to `kib` KiB (ulimit -f), where a write past
// the limit fails with EFBIG instead of ending the program.
ProgramRun runRenderWithFileLimit(int kib, const QStringList& arguments, const QString& folder);

// A test in a fresh folder of its own, where the runs write.
class RenderTest : public testing::Test {
protected:
    QString path(const QString& name) const;
    ProgramRun run(const QStringList& arguments) const { return runRender(arguments, dir_.path()); }
    // A run that must succeed, saying nothing.
    void render(const QStringList& arguments) const;

    QTemporaryDir dir_;
};
