#include "Core/BitmapManager.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <wx/app.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/FileFunctions.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

namespace
{
// Whole seconds between two times, either direction, fractions dropped.
long long secondsApart(const wxDateTime& a, const wxDateTime& b)
{
    return std::llabs((a - b).GetMilliseconds().GetValue()) / 1000;
}

// The file's modification time, or `fallback` when it cannot be read.
wxDateTime modificationTime(const wxString& path, const wxDateTime& fallback)
{
    wxDateTime modified;
    wxFileName file(path);
    if (file.Exists(wxFILE_EXISTS_ANY) && file.GetTimes(nullptr, &modified, nullptr) && modified.IsValid())
        return modified;
    return fallback;
}

// A file name may end in "|x,y,width,height" (before any opacity suffix): the picture
// is then the part of the file's image inside that rectangle. Splits the options off the
// last path component; `part` stays empty when there are none or they do not read as four
// numbers.
wxString cutPartOption(const wxString& path, wxRect& part)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t bar = path.find('|', slash == wxString::npos ? 0 : slash + 1);
    if (bar == wxString::npos)
        return path;
    const wxStringArray numbers = wxTokenize(path.Mid(bar + 1), ",", true);
    if (numbers.getCount() == 4)
    {
        int values[4];
        bool ok = true;
        for (int i = 0; i < 4; ++i)
        {
            values[i] = wxGetAsInt(numbers[i].Strip(wxString::both), 10, -1);
            ok = ok && values[i] >= 0;
        }
        if (ok && values[2] > 0 && values[3] > 0)
            part = wxRect(values[0], values[1], values[2], values[3]);
    }
    return path.Left(bar);
}

// The file behind a cache key: without opacity suffix and picture part.
wxString fileOfKey(const wxString& key)
{
    wxRect unused;
    return cutPartOption(BitmapManager::filenameOnly(key), unused);
}

// Multiplies every alpha value that is not 0 by the factor (truncated; the result is
// kept within 0..255). Gives the image an opaque alpha channel first when it has none.
void scaleAlpha(wxImage& image, double factor)
{
    if (!image.HasAlpha())
        image.InitAlpha();
    unsigned char* alpha = image.GetAlpha();
    if (!alpha)
        return;
    const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 0; i < count; ++i)
    {
        if (alpha[i] == 0)
            continue;
        const int value = static_cast<int>(alpha[i] * factor);
        alpha[i] = static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
    }
}

// One bitmap to be made on the GUI thread for a worker that waits for it. Everything the
// work uses belongs to the job alone, so the worker may give up waiting at program exit.
struct GuiBitmapJob
{
    std::function<wxBitmap()> make;
    wxBitmap result;
    bool done = false;
    std::mutex mutex;
    std::condition_variable cv;
};

class GuiBitmapExecutor : public GuiThreadExecutor
{
public:
    explicit GuiBitmapExecutor(std::shared_ptr<GuiBitmapJob> job)
        : m_job(std::move(job))
    {
    }

    void execute() override
    {
        wxBitmap made;
        try
        {
            made = m_job->make();
        }
        catch (...)
        {
            logMessage("BitmapManager (ERROR)", "Exception encountered");
        }
        m_job->make = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_job->mutex);
            m_job->result = made;
            m_job->done = true;
        }
        made = wxNullBitmap;
        m_job->cv.notify_all();
    }

private:
    std::shared_ptr<GuiBitmapJob> m_job;
};
}

BitmapManager& BitmapManager::inst()
{
    static BitmapManager instance;
    return instance;
}

BitmapManager::BitmapManager()
    : m_lock(wxMUTEX_RECURSIVE)
    , m_lastPurge(1, wxDateTime::Jan, 2000, 0, 0, 0)
{
    // Images are read as PNG only; the handler must be there even before the program
    // registers the others.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

BitmapManager::Clock BitmapManager::setClock(Clock clock)
{
    wxMutexLocker lock(m_lock);
    std::swap(clock, m_clock);
    return clock;
}

wxDateTime BitmapManager::now()
{
    Clock clock;
    {
        wxMutexLocker lock(m_lock);
        clock = m_clock;
    }
    return clock ? clock() : wxDateTime::Now();
}

// Runs `make` on the GUI thread and hands its bitmap back; on the GUI thread it simply
// runs. A worker waits, and gives up (null bitmap) only when the program is ending and
// the GUI thread will not come to it any more.
wxBitmap BitmapManager::onGuiThread(std::function<wxBitmap()> make)
{
    if (wxThread::IsMain() || !wxTheApp)
        return make();

    auto job = std::make_shared<GuiBitmapJob>();
    job->make = std::move(make);
    auto* executor = new GuiBitmapExecutor(job);
    executor->ready();

    std::unique_lock<std::mutex> wait(job->mutex);
    while (!job->done)
    {
        if (job->cv.wait_for(wait, std::chrono::milliseconds(250), [&] { return job->done; }))
            break;
        if (ApplicationOptions::isExiting())
        {
            wait.unlock();
            // Withdrawn or already run: either way it will not run after this returns.
            GuiThreadExecutor::remove(executor);
            wait.lock();
            break;
        }
    }
    if (!job->done)
        return wxNullBitmap;

    // The result shares its data with what the GUI thread cached; its reference moves to
    // this thread under the cache lock, as every copy of a cached bitmap is made.
    wxBitmap result;
    {
        wxMutexLocker lock(m_lock);
        result = job->result;
        job->result = wxNullBitmap;
    }
    return result;
}

void BitmapManager::purge(const wxDateTime& current)
{
    wxMutexLocker lock(m_lock);
    if (secondsApart(current, m_lastPurge) < 120)
        return;
    m_lastPurge = current;
    for (int i = m_cache.getCount() - 1; i >= 0; --i)
    {
        const Entry& e = m_cache[i];
        if (e.expiring && secondsApart(current, e.lastUse) >= 240)
            m_cache.removeAt(i);
    }
}

wxBitmap BitmapManager::getBitmap(const wxString& name)
{
    return getBitmapInternal(name, false, false);
}

wxBitmap BitmapManager::getUserBitmap(const wxString& name)
{
    wxBitmap own = getBitmapInternal(name, true, false);
    if (own.IsOk())
        return own;
    return getBitmapInternal(name, false, false);
}

void BitmapManager::clear()
{
    wxMutexLocker lock(m_lock);
    m_cache.release();
}

wxBitmap BitmapManager::getBitmapInternal(const wxString& name, bool userFolder, bool checkChanges)
{
    if (name == vnxEmptyString)
        return wxNullBitmap;

    const wxDateTime current = now();
    purge(current);

    const wxString key = fmtFile(name, userFolder);
    {
        wxMutexLocker lock(m_lock);
        for (int i = 0; i < m_cache.getCount(); ++i)
        {
            Entry& e = m_cache[i];
            if (e.key != key)
                continue;
            if (checkChanges)
            {
                const wxDateTime changed = modificationTime(fileOfKey(key), current);
                if (!e.fileTime.IsValid() || changed.IsLaterThan(e.fileTime))
                {
                    m_cache.removeAt(i);
                    break;
                }
                e.lastUse = current;
                e.expiring = true;
            }
            return e.bitmap;
        }
    }

    if (!registerBitmap(key))
        return wxNullBitmap;
    return getBitmapInternal(name, userFolder, false);
}

bool BitmapManager::registerBitmap(const wxString& key)
{
    wxString path = fmtFile(key, false);
    double factor = 0;
    const wxString plain = filenameOnly(path);
    if (plain.length() != path.length())
    {
        factor = wxGetAsDouble(path.Mid(plain.length() + 1), 0) * 0.01;
        path = plain;
    }
    wxRect part;
    path = cutPartOption(path, part);

    if (!wxFile::Exists(path))
    {
        path = Options::getDataDirectory() + vnxPathSeparator + path;
        if (!wxFile::Exists(path))
            return false;
    }

    wxBitmap bitmap;
    try
    {
        wxImage image;
        if (path.Lower().EndsWith(".png"))
        {
            // A damaged file is reported below, never in a toolkit message box.
            wxLogNull quiet;
            image.LoadFile(path, wxBITMAP_TYPE_PNG);
        }
        if (image.IsOk() && !part.IsEmpty())
        {
            part.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
            if (!part.IsEmpty())
                image = image.GetSubImage(part);
        }
        if (image.IsOk())
        {
            if (factor > 0 && factor <= 255)
                scaleAlpha(image, factor);
            // The job owns the image from here on; this thread lets go of it first.
            std::function<wxBitmap()> make = [image]() { return wxBitmap(image, -1, 1.0); };
            image = wxNullImage;
            bitmap = onGuiThread(std::move(make));
        }
        if (!bitmap.IsOk())
        {
            logMessage("BitmapManager (ERROR)", "Bitmap is not ok");
            bitmap = wxNullBitmap;
        }
    }
    catch (...)
    {
        logMessage("BitmapManager (ERROR)", "Exception encountered");
        bitmap = wxNullBitmap;
    }

    if (!bitmap.IsOk())
    {
        logMessage("BitmapManager", "Unable to load bitmap: " + key);
        return false;
    }

    const wxDateTime current = now();
    Entry entry;
    entry.key = key;
    entry.fileTime = modificationTime(fileOfKey(key), current);
    entry.lastUse = current;
    entry.expiring = false;

    wxMutexLocker lock(m_lock);
    entry.bitmap = bitmap;
    bitmap = wxNullBitmap;
    m_cache.add(entry);
    return true;
}

wxBitmap BitmapManager::getBitmapHDPI(const wxString& name, double scale)
{
    if (scale == 1.0)
        return getBitmap(name);
    return getBitmapInternalHDPI(name, scale, false);
}

wxBitmap BitmapManager::getBitmapInternalHDPI(const wxString& name, double scale, bool checkChanges)
{
    // A worker holds no lock while the GUI thread does the whole lookup for it.
    if (!wxThread::IsMain() && wxTheApp)
        return onGuiThread([this, name, scale, checkChanges]() {
            return getBitmapInternalHDPI(name, scale, checkChanges);
        });

    wxMutexLocker lock(m_lock);
    if (std::fabs(scale) < 0.001)
        scale = 1.0;

    const wxString key = wxString::Format("%s_%1.2f", fmtFile(name, false), scale);
    const auto found = m_resampled.find(key);
    if (found != m_resampled.end())
        return found->second;

    const wxBitmap plainBitmap = getBitmapInternal(name, false, checkChanges);
    if (!plainBitmap.IsOk())
        return wxNullBitmap;

    const long width = std::lround(plainBitmap.GetWidth() * scale);
    const long height = std::lround(plainBitmap.GetHeight() * scale);
    // A factor that leaves no pixels (or a negative one) has nothing to resample.
    if (width <= 0 || height <= 0)
        return wxNullBitmap;

    wxImage image = plainBitmap.ConvertToImage();
    image.Rescale(static_cast<int>(width), static_cast<int>(height), wxIMAGE_QUALITY_HIGH);
    const wxBitmap resampled(image, -1, 1.0);
    if (!resampled.IsOk())
        return wxNullBitmap;
    m_resampled[key] = resampled;
    return resampled;
}

wxString BitmapManager::fmtFile(const wxString& name, bool userFolder)
{
    wxString path = name;
    if (path.StartsWith("THEME_DECK:"))
        path = wxThemeFile(path.Mid(11), 1);
    else if (path.StartsWith("THEME_REPLAYER:"))
        path = wxThemeFile(path.Mid(15), 2);
    else if (path.StartsWith("THEME_ICM:"))
        path = wxThemeFile(path.Mid(10), 3);

    if (!wxFileName(path).IsAbsolute())
        path = (userFolder ? Options::getUserDataDirectory() : Options::getDataDirectory()) + "/Images/" + path;

    wxFileName file(path);
    if (file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE))
        return file.GetFullPath();
    path.Replace("\\", "/");
    return path;
}

wxString BitmapManager::filenameOnly(const wxString& path)
{
    const size_t colon = path.rfind(':');
    if (colon == wxString::npos || colon == 1)
        return path;
    return path.Left(colon);
}

BitmapInfo BitmapManager::getBitmapInfo(const wxString& markup)
{
    BitmapInfo info;
    const wxString inner = wxGetBetween(markup, "{IMG:", "}", 0, 0);
    const wxStringArray pieces = wxTokenize(inner, "|", false);
    if (pieces.getCount() == 0)
        return info;
    info.name = pieces[0];
    for (int i = 1; i < pieces.getCount(); ++i)
    {
        const wxString& piece = pieces[i];
        const size_t equals = piece.find('=');
        if (equals == wxString::npos)
            continue;
        const wxString key = piece.Left(equals);
        const wxString value = piece.Mid(equals + 1);
        if (key == "alpha")
            info.alpha = static_cast<uint8_t>(static_cast<int>(wxGetAsDouble(value, 0) * 255));
        else if (key == "dpi")
        {
            info.dpi = wxGetAsDouble(value, 1.0);
            if (std::fabs(info.dpi) < 0.001)
                info.dpi = 1.0;
        }
        else if (key == "changes")
            info.changes = value.IsSameAs("true", false);
    }
    return info;
}

wxBitmap BitmapManager::makeBitmapTranslucent(const wxBitmap& bitmap, int percent)
{
    if (!bitmap.IsOk())
        return wxNullBitmap;
    wxImage image = bitmap.ConvertToImage();
    scaleAlpha(image, percent * 0.01);
    return wxBitmap(image, -1, 1.0);
}

void BitmapManager::invertImage(wxImage& image)
{
    if (!image.IsOk())
        return;
    unsigned char* data = image.GetData();
    const size_t bytes = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight()) * 3;
    for (size_t i = 0; i < bytes; ++i)
        data[i] = static_cast<unsigned char>(~data[i]);
}

void BitmapManager::desaturateImage(wxImage& image, double factor)
{
    if (!image.IsOk())
        return;
    unsigned char* data = image.GetData();
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 0; i < pixels; ++i)
    {
        unsigned char* p = data + i * 3;
        // The grey part of the pixel: its average, weighted by how much colour goes.
        const double grey = (p[0] + p[1] + p[2]) * (1.0 - factor) / 3.0;
        for (int c = 0; c < 3; ++c)
        {
            const int value = static_cast<int>(p[c] * factor + grey);
            p[c] = static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
        }
    }
}

void BitmapManager::desaturateImage(wxBitmap& bitmap, double factor)
{
    if (!bitmap.IsOk())
        return;
    wxImage image = bitmap.ConvertToImage();
    if (!image.IsOk())
        return;
    desaturateImage(image, factor);
    bitmap = wxBitmap(image, -1, 1.0);
}

wxBitmap BitmapManager::createCheckedBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return wxNullBitmap;
    const wxBitmap check = inst().getBitmap("Icons/sml_check.png");
    if (!check.IsOk())
        return bitmap;

    wxImage base = bitmap.ConvertToImage();
    const wxImage mark = check.ConvertToImage();
    if (!base.HasAlpha())
        base.InitAlpha();
    const int baseWidth = base.GetWidth();
    const int baseHeight = base.GetHeight();
    const int top = baseHeight - mark.GetHeight();
    // The mark goes into the bottom-left corner; whatever of it falls outside a smaller
    // base is left out.
    for (int y = 0; y < mark.GetHeight(); ++y)
    {
        const int row = top + y;
        if (row < 0 || row >= baseHeight)
            continue;
        for (int x = 0; x < mark.GetWidth() && x < baseWidth; ++x)
        {
            base.SetRGB(x, row, mark.GetRed(x, y), mark.GetGreen(x, y), mark.GetBlue(x, y));
            base.SetAlpha(x, row, 255);
        }
    }
    return wxBitmap(base, -1, 1.0);
}

Array<wxString> BitmapManager::getKeys()
{
    wxMutexLocker lock(m_lock);
    Array<wxString> keys;
    for (const Entry& e : m_cache)
        keys.add(e.key);
    return keys;
}

Array<wxString> BitmapManager::getResampledKeys()
{
    wxMutexLocker lock(m_lock);
    Array<wxString> keys;
    for (const auto& [key, bitmap] : m_resampled)
        keys.add(key);
    return keys;
}
