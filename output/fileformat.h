#pragma once

class QString;

// What writePicture writes, chosen by the file name's extension.
enum class FileFormat { Png, Bmp, Gif, Jpeg, Tiff, Svg, Pdf, Scene };

// The extension compared in any letter case: .png .bmp .gif .jpg/.jpeg
// .tif/.tiff .svg .pdf .ondula; any other extension, or none, is PNG.
FileFormat formatFor(const QString& fileName);
