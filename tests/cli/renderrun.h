#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// One run of the real ondula-render, in `folder`, with no display and no
// Qt platform named in its environment.
struct RenderRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

RenderRun runRender(const QStringList& arguments, const QString& folder);

// The same with files limited to `kib` KiB (ulimit -f), where a write past
// the limit fails with EFBIG instead of ending the program.
RenderRun runRenderWithFileLimit(int kib, const QStringList& arguments, const QString& folder);

// An independent program (a reader of the files we write); its exit code
// and standard output.
struct ToolRun {
    int exitCode;
    QByteArray out;
};

ToolRun runTool(const QString& program, const QStringList& arguments);

// A test in a fresh folder of its own, where the runs write.
class RenderTest : public testing::Test {
protected:
    QString path(const QString& name) const;
    RenderRun run(const QStringList& arguments) const { return runRender(arguments, dir_.path()); }
    // A run that must succeed, saying nothing.
    void render(const QStringList& arguments) const;

    QTemporaryDir dir_;
};
