/*
 * Turns pictures into VP8 packets and passes them to a WebMFile on one time line counted in
 * milliseconds. initialize() must succeed first; splice() and repeated spliceFrame() calls can
 * then put an intro in front, encodeFrame() adds the replay's pictures, and finalize() completes
 * the file. Both sources meet in encodeFrameInternal(), which advances nextPts. While codecReady
 * is false, encoding fails and finalize() returns 0.
 */
#include "Gui/Replayer/Video/WebMEncoder.h"

#include <vpx/vp8cx.h>
#include <vpx/vp8dx.h>

#include "Core/Log.h"

WebMEncoder::WebMEncoder() : writer(std::make_unique<WebMFile>()), state(std::make_unique<WebMEncoderState>()) {}

WebMEncoder::~WebMEncoder()
{
    // Destroying the writer closes the file without a footer, so an export dropped before
    // finalize() keeps the provisional values of its header.
    endSplice();
    writer.reset();
    if (state->codecReady)
        vpx_codec_destroy(&state->codec);
    if (state->rawImage)
        vpx_img_free(state->rawImage);
}

void WebMEncoder::logCodecError(vpx_codec_ctx_t* codec, const char* step)
{
    // The detail text can be null, in which case the general error text is used; with a null codec
    // only the step is logged.
    const char* detail = codec ? vpx_codec_error_detail(codec) : nullptr;
    if (!detail && codec)
        detail = vpx_codec_error(codec);
    logMessage("WebMEncoder", wxString::Format("die_codec: %s (%s)", step, detail ? detail : ""));
}

bool WebMEncoder::initialize(const wxString& path, int width, int height)
{
    vpx_codec_enc_cfg_t& cfg = state->config;
    if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &cfg, 0) != VPX_CODEC_OK)
        return false;
    cfg.g_threads = 4;
    // Scales the default bitrate by the picture area, so it must read g_w and g_h before they are
    // overwritten below. With a default of 256 for 320 x 240, a 640 x 480 video gets 1024.
    // Multiplying before dividing keeps the integer result accurate.
    cfg.rc_target_bitrate = static_cast<unsigned>(width) * static_cast<unsigned>(height) * cfg.rc_target_bitrate /
                            cfg.g_w / cfg.g_h;
    cfg.g_w = static_cast<unsigned>(width);
    cfg.g_h = static_cast<unsigned>(height);
    // One tick is a millisecond, so a duration in milliseconds is also the step of the
    // presentation time.
    cfg.g_timebase.num = 1;
    cfg.g_timebase.den = 1000;

    if (vpx_codec_enc_init_ver(&state->codec, vpx_codec_vp8_cx(), &cfg, 0, VPX_ENCODER_ABI_VERSION) != VPX_CODEC_OK) {
        logCodecError(&state->codec, "Failed to initialize encoder");
        return false;
    }
    state->codecReady = true;
    // This one buffer is refilled for each replay picture; finalize() or the destructor frees it.
    state->rawImage = vpx_img_alloc(nullptr, VPX_IMG_FMT_YV12, cfg.g_w, cfg.g_h, 1);
    if (!state->rawImage) {
        vpx_codec_destroy(&state->codec);
        state->codecReady = false;
        return false;
    }
    state->frameDuration = {1, 24};
    // Time starts at 1. WebMFile subtracts this 1 again, so the first frame lands at 0 ms.
    state->nextPts = 1;
    state->framesWritten = 0;
    if (!writer->open(path, true)) {
        // Nothing was opened: later steps do nothing.
        vpx_codec_destroy(&state->codec);
        state->codecReady = false;
        vpx_img_free(state->rawImage);
        state->rawImage = nullptr;
        return false;
    }
    writer->writeWebMFileHeader(&cfg, &state->frameDuration);
    if (writer->hasWriteError()) {
        // The header did not reach the disk: stop here as for a file that does not open.
        writer->close();
        vpx_codec_destroy(&state->codec);
        state->codecReady = false;
        vpx_img_free(state->rawImage);
        state->rawImage = nullptr;
        return false;
    }
    return true;
}

// Cuts to whole milliseconds but returns at least 1, so that each frame moves the time line on:
// 0.0415 s gives 41, while 0 or a negative value gives 1.
uint64_t WebMEncoder::frameDurationMs(double seconds)
{
    const double ms = seconds * 1000.0;
    const uint64_t d = ms > 0 ? static_cast<uint64_t>(ms) : 0;
    return d < 2 ? 1 : d;
}

void WebMEncoder::convertImage(const wxImage& image, vpx_image_t* target)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    unsigned char* yPlane = target->planes[VPX_PLANE_Y];
    const int yStride = target->stride[VPX_PLANE_Y];
    for (int y = 0; y < h; ++y) {
        const unsigned char* p = rgb + static_cast<size_t>(y) * w * 3;
        unsigned char* out = yPlane + static_cast<size_t>(y) * yStride;
        // Fixed-point luma in the range 16 to 235. 4224 is 16 * 256 + 128, the black level plus a
        // half for rounding: black gives 16, and white gives (220 * 255 + 4224) >> 8 = 235.
        for (int x = 0; x < w; ++x, p += 3)
            out[x] = static_cast<unsigned char>((66 * p[0] + 129 * p[1] + 25 * p[2] + 4224) >> 8);
    }
    // Each chroma value covers 2 x 2 pixels, so a picture one pixel wide or high has no full block
    // to average.
    if (w < 2 || h < 2)
        return;
    unsigned char* uPlane = target->planes[VPX_PLANE_U];
    unsigned char* vPlane = target->planes[VPX_PLANE_V];
    const int uStride = target->stride[VPX_PLANE_U];
    const int vStride = target->stride[VPX_PLANE_V];
    const size_t row = static_cast<size_t>(w) * 3;
    for (int i = 0; i < h / 2; ++i) {
        const unsigned char* top = rgb + static_cast<size_t>(2 * i) * row;
        const unsigned char* bottom = top + row;
        unsigned char* uOut = uPlane + static_cast<size_t>(i) * uStride;
        unsigned char* vOut = vPlane + static_cast<size_t>(i) * vStride;
        for (int j = 0; j < w / 2; ++j) {
            const unsigned char* a = top + 6 * j;
            const unsigned char* b = bottom + 6 * j;
            // A quarter of a sum of four bytes, truncated: the same as the sum shifted by 2.
            const int r = (a[0] + a[3] + b[0] + b[3]) >> 2;
            const int g = (a[1] + a[4] + b[1] + b[4]) >> 2;
            const int bl = (a[2] + a[5] + b[2] + b[5]) >> 2;
            // 32896 is 128 * 256 + 128, the neutral level plus a half. The three weights of each
            // line add up to 2, so greys stay near neutral: black gives 128 and white 130.
            uOut[j] = static_cast<unsigned char>((-37 * r - 73 * g + 112 * bl + 32896) >> 8);
            vOut[j] = static_cast<unsigned char>((112 * r - 93 * g - 17 * bl + 32896) >> 8);
        }
    }
}

bool WebMEncoder::encodeFrame(const wxImage* image, double seconds)
{
    if (!state->codecReady)
        return false;
    const uint64_t d = frameDurationMs(seconds);
    // A null picture asks libvpx to flush the frames it still holds; the result is true as long as
    // packets come out.
    if (!image)
        return encodeFrameInternal(nullptr, d);
    // convertImage() walks by the picture's own size through planes allocated for the configured
    // size, so another size must stop here.
    if (image->GetWidth() != static_cast<int>(state->config.g_w) ||
        image->GetHeight() != static_cast<int>(state->config.g_h))
        return false;
    convertImage(*image, state->rawImage);
    return encodeFrameInternal(state->rawImage, d);
}

bool WebMEncoder::encodeFrameInternal(const vpx_image_t* image, uint64_t durationMs)
{
    if (!state->codecReady)
        return false;
    if (vpx_codec_encode(&state->codec, image, state->nextPts, static_cast<unsigned long>(durationMs), 0,
                         VPX_DL_GOOD_QUALITY) != VPX_CODEC_OK) {
        logCodecError(&state->codec, "Failed to encode frame");
        return false;
    }
    // Time moves on even if no packet comes out yet, because the encoder may hold a frame back.
    // False can therefore also mean that a frame was accepted without output.
    state->nextPts += static_cast<int64_t>(durationMs);
    vpx_codec_iter_t iter = nullptr;
    bool gotPacket = false;
    bool first = true;
    while (const vpx_codec_cx_pkt_t* pkt = vpx_codec_get_cx_data(&state->codec, &iter)) {
        if (first)
            gotPacket = true;
        first = false;
        if (pkt->kind == VPX_CODEC_CX_FRAME_PKT) {
            ++state->framesWritten;
            writer->writeWebMBlock(&state->config, pkt);
        }
    }
    return gotPacket;
}

bool WebMEncoder::splice(const wxString& introPath)
{
    endSplice();
    auto source = std::make_unique<SpliceSource>();
    if (!source->file.open(introPath, false))
        return false;
    source->length = source->file.length();
    spliceSource = std::move(source);
    if (vpx_codec_dec_init_ver(&spliceSource->decoder, vpx_codec_vp8_dx(), nullptr, 0, VPX_DECODER_ABI_VERSION) !=
        VPX_CODEC_OK) {
        logCodecError(&spliceSource->decoder, "Failed to initialize decoder");
        // The source stays set; the next endSplice() frees it, and decoderReady keeps that from
        // destroying a decoder that never started.
        return false;
    }
    spliceSource->decoderReady = true;
    return true;
}

void WebMEncoder::endSplice()
{
    if (!spliceSource)
        return;
    spliceSource->file.close();
    if (spliceSource->decoderReady && vpx_codec_destroy(&spliceSource->decoder) != VPX_CODEC_OK)
        logCodecError(&spliceSource->decoder, "Failed to destroy codec");
    spliceSource.reset();
}

// Does one step per call: it decodes one chunk and encodes its frames, or, with no chunk left,
// loads the next packet and returns true without a frame. Call it until it returns false, which
// means the intro has ended or could not be decoded; the source is then already released.
bool WebMEncoder::spliceFrame()
{
    if (!spliceSource)
        return false;
    const unsigned char* data = nullptr;
    size_t size = 0;
    if (spliceSource->file.readTrackChunk(&data, &size)) {
        if (!spliceSource->decoderReady ||
            vpx_codec_decode(&spliceSource->decoder, data, static_cast<unsigned>(size), nullptr, 0) != VPX_CODEC_OK) {
            logCodecError(spliceSource->decoderReady ? &spliceSource->decoder : nullptr, "Failed to decode frame");
            endSplice();
            return false;
        }
        vpx_codec_iter_t iter = nullptr;
        // Each intro frame lasts 41 ms whatever times the clip stores, close to the 1/24 s (41.67
        // ms) of frameDuration.
        while (vpx_image_t* frame = vpx_codec_get_frame(&spliceSource->decoder, &iter))
            encodeFrameInternal(frame, 41);
        return true;
    }
    if (spliceSource->file.readTrackPacket())
        return true;
    endSplice();
    return false;
}

double WebMEncoder::spliceProgress()
{
    if (!spliceSource || spliceSource->length <= 0)
        return 0.0;
    // Counts bytes, not time: tell() gives the end of the last packet loaded. Once the intro has
    // ended the result falls back to 0.
    return static_cast<double>(spliceSource->file.tell()) / static_cast<double>(spliceSource->length);
}

// Returns the number of frame packets written, or 0 if initialize() failed or this has already
// run. It does not flush the encoder, so held frames must be drawn out with a null picture first.
// Write errors do not show in the result; hasWriteError() tells them.
int WebMEncoder::finalize()
{
    if (!state->codecReady)
        return 0;
    const int written = static_cast<int>(state->framesWritten);
    writer->writeWebMFileFooter(&state->config, state->nextPts);
    writer->close();
    if (vpx_codec_destroy(&state->codec) != VPX_CODEC_OK)
        logCodecError(&state->codec, "Failed to destroy codec");
    state->codecReady = false;
    if (state->rawImage) {
        vpx_img_free(state->rawImage);
        state->rawImage = nullptr;
    }
    return written;
}
