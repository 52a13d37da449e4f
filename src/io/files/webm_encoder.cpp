/*
 * Encodes palette pictures as VP8 in a WebM container held wholly in memory. The constructor sets
 * up codec, container and output callbacks and writes the header; AddFrame converts one picture to
 * YUV and sends it; Finish drains the encoder and returns the bytes. They share one TState, which
 * owns the library objects and is the target of the muxer's Write and Seek callbacks. The calls
 * must come in that order, with Finish once at the end.
 */
#include "io/files/webm_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <array>
#include <cstring>

#include "core/foundation/faults.h"
#include "core/raster/palette.h"

namespace {

// What the muxer hands its writer: not yet const before libavformat 61.
#if LIBAVFORMAT_VERSION_MAJOR < 61
using TWritten = uint8_t*;
#else
using TWritten = const uint8_t*;
#endif

// Turns a negative libav status into an exception; Doing names the failed step. Zero and positive
// values count as success.
void Check(int Status, const char* Doing)
{
    if (Status < 0) {
        char Reason[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(Status, Reason, sizeof Reason);
        throw minebots::Error(std::string("the recording cannot be encoded as WebM: ") + Doing + ": " + Reason);
    }
}

// Passes a fresh pointer through, or throws if it is null, so that an allocation can be checked
// inside an assignment.
template <typename T> T* Made(T* Made, const char* What)
{
    if (Made == nullptr)
        throw minebots::Error(std::string("the recording cannot be encoded as WebM: no ") + What);
    return Made;
}

struct TYuv {
    int Y;
    int U;
    int V;
};

// The palette in BT.601's limited range.
const std::array<TYuv, Palette.size()> PaletteYuv = [] {
    std::array<TYuv, Palette.size()> Entries{};
    for (size_t i = 0; i < Palette.size(); ++i) {
        const int R = Palette[i].Red, G = Palette[i].Green, B = Palette[i].Blue;
        // Integer arithmetic scaled by 256, where adding 128 rounds before the shift. White gives
        // Y = (220 * 255 + 128 >> 8) + 16 = 235 and black gives 16; for both, U and V are 128.
        Entries[i] = {((66 * R + 129 * G + 25 * B + 128) >> 8) + 16, ((-38 * R - 74 * G + 112 * B + 128) >> 8) + 128,
            ((112 * R - 94 * G - 18 * B + 128) >> 8) + 128};
    }
    return Entries;
}();

}

// The muxer writes into Bytes, and seeks back in it to fill in the sizes it learns at the end.
struct TWebmEncoder::TState {
    int Width;
    int Height;
    std::string Bytes;
    int64_t Position = 0;
    AVFormatContext* Format = nullptr;
    AVCodecContext* Codec = nullptr;
    AVStream* Stream = nullptr;
    AVFrame* Frame = nullptr;
    AVPacket* Packet = nullptr;
    int64_t Frames = 0;

    // Also runs when the constructor throws halfway, so any pointer may still be null. The output
    // context goes before Format, which does not free it, and its buffer is taken from pb because
    // libavformat may have replaced the one first given.
    ~TState()
    {
        av_packet_free(&Packet);
        av_frame_free(&Frame);
        avcodec_free_context(&Codec);
        if (Format != nullptr && Format->pb != nullptr) {
            av_freep(&Format->pb->buffer);
            avio_context_free(&Format->pb);
        }
        avformat_free_context(Format);
    }

    static int Write(void* Opaque, TWritten Data, int Size)
    {
        TState& State = *static_cast<TState*>(Opaque);
        const auto At = static_cast<size_t>(State.Position);
        // Grows only past the end: with 100 bytes held, writing 8 at position 40 replaces bytes 40
        // to 47 and leaves the size at 100.
        if (State.Bytes.size() < At + static_cast<size_t>(Size))
            State.Bytes.resize(At + static_cast<size_t>(Size));
        std::memcpy(State.Bytes.data() + At, Data, static_cast<size_t>(Size));
        State.Position += Size;
        return Size;
    }

    static int64_t Seek(void* Opaque, int64_t Offset, int Whence)
    {
        TState& State = *static_cast<TState*>(Opaque);
        const auto Size = static_cast<int64_t>(State.Bytes.size());
        // AVSEEK_FORCE is only a hint added to the mode, so it is masked off. AVSEEK_SIZE asks for
        // the size and must not move the position.
        switch (Whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return Size;
        case SEEK_SET:
            State.Position = Offset;
            break;
        case SEEK_CUR:
            State.Position += Offset;
            break;
        case SEEK_END:
            State.Position = Size + Offset;
            break;
        default:
            return -1;
        }
        // Clamped at 0 because Write casts the position to an unsigned index.
        return State.Position = std::max<int64_t>(State.Position, 0);
    }

    // Sends Sent (none: the end) and writes every packet the encoder has ready.
    void Encode(const AVFrame* Sent)
    {
        Check(avcodec_send_frame(Codec, Sent), "sending a frame");
        for (;;) {
            // One frame may yield no packet or several. EAGAIN means that the encoder wants
            // another frame, and EOF that it is drained after the null frame; neither is an error.
            const int Status = avcodec_receive_packet(Codec, Packet);
            if (Status == AVERROR(EAGAIN) || Status == AVERROR_EOF)
                return;
            Check(Status, "encoding a frame");
            // Packets count in the codec's time base, but the muxer may choose another for the
            // stream when the header is written. Frame 5 at 25 frames per second becomes 200 in a
            // time base of 1/1000.
            av_packet_rescale_ts(Packet, Codec->time_base, Stream->time_base);
            Packet->stream_index = Stream->index;
            // This call takes over the packet's data and leaves Packet blank for the next round.
            Check(av_interleaved_write_frame(Format, Packet), "writing a frame");
        }
    }
};

TWebmEncoder::TWebmEncoder(int Width, int Height, int FramesPerSecond) : F(std::make_unique<TState>())
{
    F->Width = Width;
    F->Height = Height;
    // The libraries report on stderr; what fails here is raised instead.
    av_log_set_level(AV_LOG_QUIET);
    Check(avformat_alloc_output_context2(&F->Format, nullptr, "webm", nullptr), "making the container");
    const AVCodec* Vp8 = Made(avcodec_find_encoder_by_name("libvpx"), "VP8 encoder (libvpx)");
    F->Stream = Made(avformat_new_stream(F->Format, nullptr), "video stream");
    F->Codec = Made(avcodec_alloc_context3(Vp8), "encoder");
    // YUV 4:2:0 needs an even size, as every field and every row of fields has.
    F->Codec->width = Width;
    F->Codec->height = Height;
    // One tick is one frame, so a frame's number can serve as its timestamp.
    F->Codec->time_base = {1, FramesPerSecond};
    F->Codec->framerate = {FramesPerSecond, 1};
    F->Codec->pix_fmt = AV_PIX_FMT_YUV420P;
    F->Codec->bit_rate = 2'000'000;
    // At most two seconds lie between key frames, which bounds how far a player must decode after
    // a seek.
    F->Codec->gop_size = FramesPerSecond * 2;
    // Some containers keep the codec's headers in their own header; the flag must be set before
    // the codec is opened.
    if ((F->Format->oformat->flags & AVFMT_GLOBALHEADER) != 0)
        F->Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Both options belong to libvpx and trade compression for speed.
    av_opt_set(F->Codec->priv_data, "deadline", "realtime", 0);
    av_opt_set_int(F->Codec->priv_data, "cpu-used", 8, 0);
    Check(avcodec_open2(F->Codec, Vp8, nullptr), "opening the VP8 encoder");
    Check(avcodec_parameters_from_context(F->Stream->codecpar, F->Codec), "describing the stream");
    F->Stream->time_base = F->Codec->time_base;

    constexpr int BufferSize = 1 << 16;
    auto* Buffer = static_cast<unsigned char*>(Made(av_malloc(BufferSize), "memory"));
    // F.get() stays valid as the callbacks' argument because the state lives on the heap. On
    // success the context holds Buffer and ~TState frees it; on failure it must be freed here.
    F->Format->pb = avio_alloc_context(Buffer, BufferSize, 1, F.get(), nullptr, &TState::Write, &TState::Seek);
    if (F->Format->pb == nullptr) {
        av_free(Buffer);
        throw minebots::Error("the recording cannot be encoded as WebM: no output");
    }
    // Needs the stream parameters and the output context set above.
    Check(avformat_write_header(F->Format, nullptr), "writing the header");
    F->Frame = Made(av_frame_alloc(), "frame");
    F->Frame->format = F->Codec->pix_fmt;
    F->Frame->width = F->Codec->width;
    F->Frame->height = F->Codec->height;
    // Allocates the planes from the format and size just set, so those come first.
    Check(av_frame_get_buffer(F->Frame, 0), "making a frame");
    F->Packet = Made(av_packet_alloc(), "packet");
}

TWebmEncoder::~TWebmEncoder() = default;

void TWebmEncoder::AddFrame(std::span<const uint8_t> Pixels)
{
    AVFrame& Frame = *F->Frame;
    // The encoder may still hold a reference to the last frame's buffer; this gives the frame a
    // buffer of its own before it is overwritten.
    Check(av_frame_make_writable(&Frame), "making a frame writable");
    // Pixels must hold Width * Height palette indices, row by row.
    const auto At = [&](int X, int Y) {
        return PaletteYuv[Pixels[static_cast<size_t>(Y) * static_cast<size_t>(F->Width) + static_cast<size_t>(X)]];
    };
    // Rows are stepped by linesize, which may exceed the width through padding.
    for (int Y = 0; Y < Frame.height; ++Y)
        for (int X = 0; X < Frame.width; ++X)
            Frame.data[0][Y * Frame.linesize[0] + X] = static_cast<uint8_t>(At(X, Y).Y);
    // Each chroma sample is the mean of its four pixels'.
    for (int Y = 0; Y < Frame.height / 2; ++Y)
        for (int X = 0; X < Frame.width / 2; ++X) {
            const TYuv Corners[] = {At(2 * X, 2 * Y), At(2 * X + 1, 2 * Y), At(2 * X, 2 * Y + 1), At(2 * X + 1, 2 * Y + 1)};
            int U = 0, V = 0;
            for (const TYuv& Corner : Corners) {
                U += Corner.U;
                V += Corner.V;
            }
            // Adding 2 rounds the mean: corners of 128, 128, 128 and 130 sum to 514, and 516 / 4 =
            // 129.
            Frame.data[1][Y * Frame.linesize[1] + X] = static_cast<uint8_t>((U + 2) / 4);
            Frame.data[2][Y * Frame.linesize[2] + X] = static_cast<uint8_t>((V + 2) / 4);
        }
    Frame.pts = F->Frames++;
    F->Encode(&Frame);
}

std::string TWebmEncoder::Finish()
{
    // The null frame makes the encoder give up the packets it held back; they must be written
    // before the trailer.
    F->Encode(nullptr);
    Check(av_write_trailer(F->Format), "writing the end");
    // Pushes what is still in the output buffer into Bytes before they are moved out.
    avio_flush(F->Format->pb);
    return std::move(F->Bytes);
}
