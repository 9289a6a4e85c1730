#include "videowriter.h"

#include "overwhite.h"
#include "picturewriter.h"
#include "savestream.h"
#include "systemreason.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>

#include <cstring>
#include <future>
#include <string_view>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/cpu.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace ondula::cli {

using scene::Scene;
using output::SaveStream;
using output::overWhiteRows;
using output::saveFailure;
using output::systemReason;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("VideoWriter", text); }

// FFmpeg's codes are a system call's errno negated, or tags of its own;
// its texts for them are English.
QString avError(int code)
{
    constexpr int kLargestErrno = 4095;
    if (code < 0 && code >= -kLargestErrno)
        return systemReason(AVUNERROR(code));
    return tr("FFmpeg が動画を作れませんでした（エラー %1）").arg(code);
}

struct Container {
    const char* muxer;
    const char* encoder;
};

Container containerFor(const QString& fileName)
{
    if (QFileInfo(fileName).suffix().toLower() == u"webm")
        return {"webm", "libvpx-vp9"};
    return {"mp4", "libx264"};
}

struct FormatFree {
    void operator()(AVFormatContext* f) const
    {
        if (f->pb) {
            av_freep(&f->pb->buffer);
            avio_context_free(&f->pb);
        }
        avformat_free_context(f);
    }
};
struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

constexpr int kIoBufferSize = 1 << 16;

class Video final : public FrameWriter {
public:
    Video(const QString& fileName, QSize size) : fileName_(fileName), file_(fileName), size_(size) {}

    bool open(double fps, QString& error);
    bool add(const QImage& frame, const Scene& scene, QString& error) override;
    bool finish(QString& error) override;

private:
    bool openEncoder(const char* encoder, AVRational rate, QString& error);
    bool openOutput(const char* muxer, QString& error);
    bool send(const AVFrame* frame, QString& error);
    bool fail(const QString& fault, QString& error) const;

    // The muxer writes and seeks through these, into the stream beside the
    // file; MP4 goes back to fill in sizes once the frames are written.
    static int writeBytes(void* opaque, uint8_t* data, int size);
    static int64_t seekTo(void* opaque, int64_t offset, int whence);

    QString fileName_;
    SaveStream file_;
    QString fileError_; // the first failure of the stream, which FFmpeg reports only as EIO
    QSize size_;
    std::unique_ptr<AVFormatContext, FormatFree> format_;
    std::unique_ptr<AVCodecContext, CodecFree> codec_;
    AVStream* stream_ = nullptr; // owned by format_
    // The frame is laid over white and converted in two halves at once,
    // each with a converter of its own; the top half has whole pairs of
    // rows, as 4:2:0 colour takes them.
    int split_ = 0;
    std::unique_ptr<SwsContext, ScaleFree> halves_[2];
    QImage flat_; // the frame over white, kept from frame to frame
    std::unique_ptr<AVFrame, FrameFree> frame_;
    std::unique_ptr<AVPacket, PacketFree> packet_;
    int64_t next_ = 0;
};

bool Video::fail(const QString& fault, QString& error) const
{
    error = saveFailure(fileName_, fault);
    return false;
}

int Video::writeBytes(void* opaque, uint8_t* data, int size)
{
    auto* video = static_cast<Video*>(opaque);
    if (video->file_.write(reinterpret_cast<const char*>(data), size))
        return size;
    if (video->fileError_.isEmpty())
        video->fileError_ = video->file_.fault();
    return AVERROR(EIO);
}

int64_t Video::seekTo(void* opaque, int64_t offset, int whence)
{
    auto* video = static_cast<Video*>(opaque);
    SaveStream& file = video->file_;
    if (file.device().isSequential())
        return AVERROR(ESPIPE);
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return file.size();
    case SEEK_CUR:
        offset += file.position();
        break;
    case SEEK_END:
        offset += file.size();
        break;
    case SEEK_SET:
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (!file.seek(offset))
        return AVERROR(EIO);
    return offset;
}

bool Video::open(double fps, QString& error)
{
    const Container container = containerFor(fileName_);
    const AVRational rate = av_d2q(fps, 100000);
    if (!openEncoder(container.encoder, rate, error) || !openOutput(container.muxer, error))
        return false;
    split_ = size_.height() / 4 * 2;
    const int heights[] = {split_, size_.height() - split_};
    for (int half = 0; half < 2; ++half) {
        if (heights[half] == 0)
            continue;
        halves_[half].reset(sws_getContext(size_.width(), heights[half], AV_PIX_FMT_BGRA, size_.width(),
                                           heights[half], codec_->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!halves_[half])
            return fail(tr("動画の変換を準備するメモリが足りません"), error);
        // Full-range RGB to the limited-range BT.709 that the stream is tagged with.
        sws_setColorspaceDetails(halves_[half].get(), sws_getCoefficients(SWS_CS_DEFAULT), 1,
                                 sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
    }
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    flat_ = QImage(size_, QImage::Format_ARGB32_Premultiplied);
    if (!frame_ || !packet_ || flat_.isNull())
        return fail(tr("動画の変換を準備するメモリが足りません"), error);
    frame_->format = codec_->pix_fmt;
    frame_->width = size_.width();
    frame_->height = size_.height();
    if (const int code = av_frame_get_buffer(frame_.get(), 0); code < 0)
        return fail(avError(code), error);
    return true;
}

bool Video::openEncoder(const char* encoder, AVRational rate, QString& error)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
    if (!codec)
        return fail(tr("この FFmpeg には符号器 %1 がありません").arg(QLatin1String(encoder)), error);
    codec_.reset(avcodec_alloc_context3(codec));
    if (!codec_)
        return fail(tr("符号器を準備するメモリが足りません"), error);
    codec_->width = size_.width();
    codec_->height = size_.height();
    codec_->pix_fmt = AV_PIX_FMT_YUV420P;
    codec_->time_base = av_inv_q(rate);
    codec_->framerate = rate;
    codec_->color_range = AVCOL_RANGE_MPEG;
    codec_->colorspace = AVCOL_SPC_BT709;
    codec_->color_primaries = AVCOL_PRI_BT709;
    codec_->color_trc = AVCOL_TRC_BT709;
    const VideoEncoding encoding = videoEncodingFor(fileName_);
    codec_->thread_count = encoding.threads;
    AVDictionary* options = nullptr;
    if (codec->id == AV_CODEC_ID_H264) {
        av_dict_set(&options, "preset", encoding.preset, 0);
        // Fine members are what a moiré is made of: at x264's own 23 coarse
        // black rings came back at 37.5 dB against the frames as drawn, at 18
        // at 42.6 dB, the finest rings at full HD taking a fifth longer.
        av_dict_set(&options, "crf", "18", 0);
    }
    if (codec->id == AV_CODEC_ID_VP9) {
        // libvpx's own defaults are a low fixed bit rate at its slowest
        // speed; constant quality at a usual speed instead, at a quality
        // that gave the same coarse rings back at 42.1 dB (37.1 at 31).
        av_dict_set(&options, "crf", "20", 0);
        av_dict_set(&options, "b", "0", 0);
        av_dict_set(&options, "cpu-used", "4", 0);
        av_dict_set(&options, "row-mt", "1", 0);
    }
    const int code = avcodec_open2(codec_.get(), codec, &options);
    av_dict_free(&options);
    if (code < 0)
        return fail(avError(code), error);
    return true;
}

bool Video::openOutput(const char* muxer, QString& error)
{
    AVFormatContext* format = nullptr;
    if (const int code = avformat_alloc_output_context2(&format, nullptr, muxer, nullptr); code < 0)
        return fail(avError(code), error);
    format_.reset(format);
    if (!file_.open())
        return fail(file_.fault(), error);
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (buffer)
        format->pb = avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, writeBytes, seekTo);
    if (!format->pb) {
        av_free(buffer);
        return fail(tr("出力を準備するメモリが足りません"), error);
    }
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // A pipe or a device takes the bytes once, in order: the muxer must know
    // before it plans to go back, or it reports success over a broken file.
    const bool sequential = file_.device().isSequential();
    if (sequential)
        format->pb->seekable = 0;

    stream_ = avformat_new_stream(format, nullptr);
    if (!stream_)
        return fail(tr("出力を準備するメモリが足りません"), error);
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int code = avcodec_parameters_from_context(stream_->codecpar, codec_.get()); code < 0)
        return fail(avError(code), error);
    stream_->time_base = codec_->time_base;
    stream_->avg_frame_rate = codec_->framerate;
    // An MP4 there cannot have its index filled in at the end: each
    // fragment carries its own, after an empty one written with the first
    // fragment, once the encoder's first packet has given the stream's
    // parameters.
    AVDictionary* options = nullptr;
    if (sequential && std::strcmp(muxer, "mp4") == 0)
        av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+delay_moov", 0);
    const int code = avformat_write_header(format, &options);
    av_dict_free(&options);
    if (code < 0)
        return fail(fileError_.isEmpty() ? avError(code) : fileError_, error);
    return true;
}

bool Video::add(const QImage& frame, const Scene& /*scene*/, QString& error)
{
    if (const int code = av_frame_make_writable(frame_.get()); code < 0)
        return fail(avError(code), error);
    const QImage source = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.isNull())
        return fail(tr("フレームのためのメモリが足りません"), error);
    // Taken once here: asking a QImage for its rows counts a detach, which
    // two threads must not do at once.
    uchar* const flat = flat_.bits();
    const qsizetype stride = flat_.bytesPerLine();
    const auto convert = [&](int half) {
        const int top = half == 0 ? 0 : split_;
        const int rows = half == 0 ? split_ : size_.height() - split_;
        if (rows == 0)
            return;
        // A video holds no transparency: what is translucent lies over
        // white, as in a JPEG. In memory the opaque picture is B, G, R, A bytes.
        overWhiteRows(source, top, rows, flat, stride);
        const uint8_t* const from[] = {flat + top * stride};
        const int strides[] = {static_cast<int>(stride)};
        uint8_t* to[AV_NUM_DATA_POINTERS] = {};
        for (int plane = 0; plane < 3; ++plane)
            to[plane] = frame_->data[plane] + (plane == 0 ? top : top / 2) * frame_->linesize[plane];
        sws_scale(halves_[half].get(), from, strides, 0, rows, to, frame_->linesize);
    };
    std::future<void> bottom = std::async(std::launch::async, convert, 1);
    convert(0);
    bottom.get();
    frame_->pts = next_++;
    return send(frame_.get(), error);
}

// Hands a frame (null: the end) to the encoder and writes every packet it
// has ready.
bool Video::send(const AVFrame* frame, QString& error)
{
    int code = avcodec_send_frame(codec_.get(), frame);
    while (code >= 0) {
        code = avcodec_receive_packet(codec_.get(), packet_.get());
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return true;
        if (code < 0)
            break;
        av_packet_rescale_ts(packet_.get(), codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        code = av_interleaved_write_frame(format_.get(), packet_.get());
    }
    return fail(fileError_.isEmpty() ? avError(code) : fileError_, error);
}

bool Video::finish(QString& error)
{
    if (!send(nullptr, error))
        return false;
    const int code = av_write_trailer(format_.get());
    avio_flush(format_->pb);
    if (code < 0 || !fileError_.isEmpty() || format_->pb->error < 0)
        return fail(fileError_.isEmpty() ? avError(code < 0 ? code : format_->pb->error) : fileError_,
                    error);
    if (!file_.commit())
        return fail(file_.fault(), error);
    return true;
}

} // namespace

VideoEncoding videoEncodingFor(const QString& fileName)
{
    // Measured on 60 frames of the finest rings turning at 1920 x 1080 on
    // two processors: x264's "ultrafast" took a third of the processor time
    // of "veryfast", into a file 2.2 times as large; only it keeps up with 30
    // frames a second there. Encoding, not drawing, is what an animation
    // waits for.
    const char* preset = containerFor(fileName).muxer == std::string_view("mp4") ? "ultrafast" : "";
    // One and a half per processor this process may run on (its affinity),
    // as x264 itself would choose, so that a thread waiting on another
    // leaves none idle; the frames are drawn meanwhile on the same ones.
    const int processors = av_cpu_count();
    return {preset, processors + processors / 2};
}

bool isVideoName(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == u"mp4" || suffix == u"webm";
}

bool needsEvenSides(const QString& fileName)
{
    return QFileInfo(fileName).suffix().toLower() == u"mp4";
}

std::unique_ptr<FrameWriter> openVideo(const QString& fileName, QSize size, double fps,
                                       QString& error)
{
    // Our own messages say what failed; the libraries' log would only repeat it.
    av_log_set_level(AV_LOG_QUIET);
    auto video = std::make_unique<Video>(fileName, size);
    if (!video->open(fps, error))
        return nullptr;
    return video;
}

} // namespace ondula::cli
