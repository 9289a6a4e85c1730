#pragma once

#include "carriedscene.h"
#include "scenereader.h"

#include <QFile>

#include <optional>

// The scene a written file carries, read back as the program would read it.
inline std::optional<ondula::scene::Scene> carriedScene(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QByteArray> text = ondula::output::readCarriedScene(file.readAll());
    if (!text)
        return std::nullopt;
    return ondula::scene::readScene(*text, fileName).scene;
}
