/*
 * Holds a frame in a Cairo image surface and gives out its pixels, calling Cairo through function
 * pointers looked up with dlsym. create makes the surface, createContext wraps it for wxWidgets
 * drawing, and pixels flushes it and returns its memory. Until create has succeeded, createContext
 * and pixels return null and stride returns 0.
 */
#include "HudApp/Overlay/FrameBuffer.h"

#include <dlfcn.h>

#include <wx/graphics.h>
#include <wx/image.h>

namespace
{
// The few calls of the drawing library's image surfaces, found in the process (the
// toolkit links the library); no header of it is needed here.
struct Cairo
{
    using SurfaceCreate = void* (*)(int format, int width, int height);
    using SurfaceCall = void (*)(void* surface);
    using SurfaceStatus = int (*)(void* surface);
    using SurfaceData = unsigned char* (*)(void* surface);
    using SurfaceStride = int (*)(void* surface);
    using Create = void* (*)(void* surface);
    using Destroy = void (*)(void* cairo);

    SurfaceCreate surfaceCreate = nullptr;
    SurfaceCall surfaceDestroy = nullptr;
    SurfaceCall surfaceFlush = nullptr;
    SurfaceStatus surfaceStatus = nullptr;
    SurfaceData surfaceData = nullptr;
    SurfaceStride surfaceStride = nullptr;
    Create create = nullptr;
    Destroy destroy = nullptr;

    // One missing function counts as no library at all. create then fails before calling through a
    // pointer, and since only create sets m_surface, the other methods do not reach a null pointer
    // either.
    bool ok() const
    {
        return surfaceCreate && surfaceDestroy && surfaceFlush && surfaceStatus && surfaceData && surfaceStride &&
               create && destroy;
    }
};

// F is deduced from the field, and the cast is unchecked, so the field's type must match the C
// function. A name that is not found leaves null for ok() to notice.
template <typename F>
void find(F& target, const char* name)
{
    target = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

const Cairo& cairo()
{
    // A function-local static is initialised once, so the lookups run at the first call only.
    static const Cairo library = [] {
        Cairo c;
        find(c.surfaceCreate, "cairo_image_surface_create");
        find(c.surfaceDestroy, "cairo_surface_destroy");
        find(c.surfaceFlush, "cairo_surface_flush");
        find(c.surfaceStatus, "cairo_surface_status");
        find(c.surfaceData, "cairo_image_surface_get_data");
        find(c.surfaceStride, "cairo_image_surface_get_stride");
        find(c.create, "cairo_create");
        find(c.destroy, "cairo_destroy");
        return c;
    }();
    return library;
}

constexpr int formatArgb32 = 0;
}

FrameBuffer::FrameBuffer() = default;

FrameBuffer::~FrameBuffer()
{
    if (m_surface)
        cairo().surfaceDestroy(m_surface);
}

bool FrameBuffer::create(int width, int height)
{
    const Cairo& c = cairo();
    if (!c.ok() || width <= 0 || height <= 0 || !wxGraphicsRenderer::GetCairoRenderer())
        return false;
    void* surface = c.surfaceCreate(formatArgb32, width, height);
    if (!surface)
        return false;
    // Cairo reports a failed creation through an error surface rather than a null pointer, so the
    // status decides.
    if (c.surfaceStatus(surface) != 0)
    {
        c.surfaceDestroy(surface);
        return false;
    }
    // The old surface is released only after the new one has proved good; a failed create leaves
    // the former frame and its size in place.
    if (m_surface)
        c.surfaceDestroy(m_surface);
    m_surface = surface;
    m_width = width;
    m_height = height;
    return true;
}

wxGraphicsContext* FrameBuffer::createContext()
{
    if (!m_surface)
        return nullptr;
    const Cairo& c = cairo();
    void* context = c.create(m_surface);
    if (!context)
        return nullptr;
    // The toolkit's context takes a reference of its own.
    wxGraphicsContext* gc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(context);
    c.destroy(context);
    return gc;
}

const uint32_t* FrameBuffer::pixels() const
{
    if (!m_surface)
        return nullptr;
    // Flushing completes pending drawing, so that the memory read next holds the whole frame.
    cairo().surfaceFlush(m_surface);
    return reinterpret_cast<const uint32_t*>(cairo().surfaceData(m_surface));
}

int FrameBuffer::stride() const
{
    // Cairo counts the stride in bytes and a pixel takes four: 400 bytes are 100 pixels.
    return m_surface ? cairo().surfaceStride(m_surface) / 4 : 0;
}

wxBitmap FrameBuffer::toBitmap() const
{
    const uint32_t* data = pixels();
    if (!data)
        return wxBitmap();
    // The image is not cleared first, as the loops below write each pixel's colour and alpha.
    wxImage image(m_width, m_height, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < m_height; ++y)
    {
        for (int x = 0; x < m_width; ++x)
        {
            const uint32_t v = data[static_cast<size_t>(y) * static_cast<size_t>(stride()) + static_cast<size_t>(x)];
            const uint32_t k = v >> 24;
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x);
            // Undoes the premultiplication, with k / 2 rounding to nearest: alpha 128 and a stored
            // 64 give (16320 + 64) / 128 = 128. Alpha 0 yields 0 and avoids a division by zero.
            const auto channel = [k](uint32_t c) { return static_cast<unsigned char>(k ? (c * 255 + k / 2) / k : 0); };
            rgb[3 * i] = channel((v >> 16) & 0xFF);
            rgb[3 * i + 1] = channel((v >> 8) & 0xFF);
            rgb[3 * i + 2] = channel(v & 0xFF);
            alpha[i] = static_cast<unsigned char>(k);
        }
    }
    return wxBitmap(image);
}
