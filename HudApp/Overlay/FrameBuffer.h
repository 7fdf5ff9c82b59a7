#pragma once

#include <cstdint>

#include <wx/bitmap.h>

class wxGraphicsContext;

// One frame of an overlay drawn straight into premultiplied ARGB pixels, alpha in the top
// byte: the layout of the X server's ARGB visual, so the frame goes to the window
// without a conversion. The toolkit's bitmaps keep their pixels in the drawing library's
// surface and hand them out only converted twice (un-premultiplied into a pixbuf, then
// read per pixel), which costs more than drawing a frame; this surface is the drawing
// library's own image surface, reached through the library the toolkit has loaded.
// GUI thread.
class FrameBuffer
{
public:
    FrameBuffer();
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // A clear frame of the size in pixels; false when the drawing library is not there
    // (the caller then draws into a bitmap).
    bool create(int width, int height);
    // A context drawing into the frame, deleted by the caller before the pixels are read.
    wxGraphicsContext* createContext();
    // Pixels, `stride` apart from row to row (in pixels); valid after the context is gone.
    const uint32_t* pixels() const;
    int stride() const;
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The frame as a toolkit bitmap with alpha (tests and diagnostics).
    wxBitmap toBitmap() const;

private:
    void* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
};
