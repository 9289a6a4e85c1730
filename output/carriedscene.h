#pragma once

#include <QByteArray>

#include <optional>

// The scene text that a file written by writePicture carries (PNG: an iTXt
// chunk with the keyword "ondula-scene"), or std::nullopt when the bytes are
// no such file or carry none. The text is returned as stored, unchecked: it
// is for the scene reader to judge. The bytes are outside input: any bytes
// at all are read without a crash and in time proportional to their length.
std::optional<QByteArray> readCarriedScene(const QByteArray& fileBytes);
