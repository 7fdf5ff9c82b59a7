#pragma once
// Reads a video file through the program's WebM reader and decodes every frame with
// libvpx: the number of 1280 x 720 frames, -1 for a file that does not open, and a
// large negative number as soon as one frame fails to decode or has another size.
#include <wx/string.h>

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include "Gui/Replayer/Video/WebMFile.h"

inline int decodedVideoFrames(const wxString& path)
{
    WebMFile file;
    if (!file.open(path, false))
        return -1;
    vpx_codec_ctx_t decoder;
    vpx_codec_dec_init(&decoder, vpx_codec_vp8_dx(), nullptr, 0);
    int frames = 0;
    const unsigned char* data = nullptr;
    size_t size = 0;
    while (file.readTrackPacket())
        while (file.readTrackChunk(&data, &size))
        {
            if (vpx_codec_decode(&decoder, data, static_cast<unsigned>(size), nullptr, 0) != VPX_CODEC_OK)
                frames = -1000;
            vpx_codec_iter_t iter = nullptr;
            while (vpx_image_t* image = vpx_codec_get_frame(&decoder, &iter))
                frames += image->d_w == 1280 && image->d_h == 720 ? 1 : -1000;
        }
    vpx_codec_destroy(&decoder);
    return frames;
}
