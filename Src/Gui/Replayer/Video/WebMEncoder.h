#pragma once
// The VP8 encoder of the exported videos: frames are converted from RGB to planar
// 4:2:0 YUV, encoded by libvpx and written to a WebM file; a stored intro clip is
// decoded and re-encoded in front of the replay so that both share one time line.

#include <cstdint>
#include <memory>

#include <wx/image.h>
#include <wx/string.h>

#include <vpx/vpx_decoder.h>
#include <vpx/vpx_encoder.h>
#include <vpx/vpx_image.h>

#include "Gui/Replayer/Video/WebMFile.h"

struct SpliceSource
{
    WebMFile file;
    int64_t length = 0;
    vpx_codec_ctx_t decoder{};
    bool decoderReady = false;
};

struct WebMEncoderState
{
    vpx_codec_enc_cfg_t config{};
    vpx_codec_ctx_t codec{};
    vpx_image_t* rawImage = nullptr;
    vpx_rational frameDuration = {1, 24};
    int64_t nextPts = 1;
    uint32_t framesWritten = 0;
    bool codecReady = false;
};

class WebMEncoder
{
public:
    WebMEncoder();
    ~WebMEncoder();
    WebMEncoder(const WebMEncoder&) = delete;
    WebMEncoder& operator=(const WebMEncoder&) = delete;

    bool initialize(const wxString& path, int width, int height);
    bool encodeFrame(const wxImage* image, double seconds);
    bool encodeFrameInternal(const vpx_image_t* image, uint64_t durationMs);
    bool splice(const wxString& introPath);
    bool spliceFrame();
    double spliceProgress();
    int finalize();
    static void logCodecError(vpx_codec_ctx_t* codec, const char* step);

    // Fills the YV12 image from the RGB image (the sizes must match).
    static void convertImage(const wxImage& image, vpx_image_t* target);
    // The duration in milliseconds handed to the encoder for a frame of that many seconds.
    static uint64_t frameDurationMs(double seconds);

    // True when the output could not be written in full (a failed write, seek or flush).
    bool hasWriteError() const { return writer->hasWriteError(); }
    const vpx_codec_enc_cfg_t& configuration() const { return state->config; }
    int64_t nextPresentationTime() const { return state->nextPts; }

private:
    void endSplice();

    std::unique_ptr<WebMFile> writer;
    std::unique_ptr<WebMEncoderState> state;
    std::unique_ptr<SpliceSource> spliceSource;
};
