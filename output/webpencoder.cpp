#include "webpencoder.h"

#include "scenexml.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <webp/encode.h>
#include <webp/mux.h>

#include <memory>

namespace ondula::output {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("WebpEncoder", text); }

struct PictureDeleter {
    void operator()(WebPPicture* picture) const { WebPPictureFree(picture); }
};
struct MemoryDeleter {
    void operator()(WebPMemoryWriter* memory) const { WebPMemoryWriterClear(memory); }
};
struct MuxDeleter {
    void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};
struct DataDeleter {
    void operator()(WebPData* data) const { WebPDataClear(data); }
};

// The picture alone, a simple file of one VP8L chunk, into `memory`.
bool encodeLossless(const QImage& straight, WebPMemoryWriter& memory, QString& error)
{
    WebPConfig config;
    if (!WebPConfigInit(&config)) {
        error = tr("WebP の符号化器を用意できませんでした");
        return false;
    }
    config.lossless = 1;
    // Without it the encoder rewrites the colour under alpha 0.
    config.exact = 1;
    config.thread_level = 1;
    WebPPicture picture;
    WebPPictureInit(&picture);
    const std::unique_ptr<WebPPicture, PictureDeleter> owned(&picture);
    picture.use_argb = 1;
    picture.width = straight.width();
    picture.height = straight.height();
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &memory;
    // A 32-bit pixel lies in memory as blue, green, red, alpha.
    if (!WebPPictureImportBGRA(&picture, straight.constBits(), static_cast<int>(straight.bytesPerLine()))) {
        error = tr("WebP の画像を用意するためのメモリが足りません");
        return false;
    }
    if (!WebPEncode(&config, &picture)) {
        error = tr("WebP を符号化できませんでした（libwebp の誤り %1）").arg(int(picture.error_code));
        return false;
    }
    return true;
}

} // namespace

bool encodeWebp(const QImage& straight, const QByteArray& scene, double pixelsPerInch, QByteArray& out,
                QString& error)
{
    WebPMemoryWriter memory;
    WebPMemoryWriterInit(&memory);
    const std::unique_ptr<WebPMemoryWriter, MemoryDeleter> ownedMemory(&memory);
    if (!encodeLossless(straight, memory, error))
        return false;
    // The mux turns the simple file into an extended one, which has a
    // place for metadata, and puts the XMP chunk after the picture.
    const WebPData image{memory.mem, memory.size};
    const std::unique_ptr<WebPMux, MuxDeleter> mux(WebPMuxCreate(&image, 0));
    const QByteArray xmp = xmpPacket(scene, pixelsPerInch);
    const WebPData xmpData{reinterpret_cast<const uint8_t*>(xmp.constData()), static_cast<size_t>(xmp.size())};
    WebPData file;
    WebPDataInit(&file);
    const std::unique_ptr<WebPData, DataDeleter> ownedFile(&file);
    if (!mux || WebPMuxSetChunk(mux.get(), "XMP ", &xmpData, 0) != WEBP_MUX_OK
        || WebPMuxAssemble(mux.get(), &file) != WEBP_MUX_OK) {
        error = tr("WebP にシーンと解像度を入れられませんでした");
        return false;
    }
    out.append(reinterpret_cast<const char*>(file.bytes), static_cast<qsizetype>(file.size));
    return true;
}

} // namespace ondula::output
