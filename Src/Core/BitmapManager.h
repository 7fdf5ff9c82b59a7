#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include <wx/bitmap.h>
#include <wx/datetime.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "Core/Array.h"

// What the image markup "{IMG:name|alpha=0.5|dpi=2|changes=false}" asks for.
struct BitmapInfo
{
    wxString name;
    uint8_t alpha = 255;
    double dpi = 1.0;
    bool changes = true;
};

// The process-wide source of the program's images. A caller names an image by a short
// relative name ("Icons/sml_check.png"); the manager finds the PNG file under the
// program's data folder (or the user's, or the chosen theme's), loads it once and hands
// out copies that share the cached bitmap. A name may end in ":<percent>" to ask for the
// image at that opacity ("Icons/sml_check.png:55"), and before that in "|x,y,width,height"
// to ask for the part of the image inside that rectangle. Lookups with change checking notice
// a rewritten file and reload it, and the entries they found are dropped once they have
// not been asked for during 240 seconds. Resampled copies for high-density displays are
// cached per path and scale factor for the life of the process.
//
// Any thread may ask. Bitmaps are only ever made on the GUI thread: a worker's load reads
// and decodes the file itself, then hands the bitmap's creation to the GUI thread and
// waits for it. The cache lock is never held while waiting.
class BitmapManager
{
public:
    static BitmapManager& inst();

    // The shared bitmap of the name, or the null bitmap when it cannot be had.
    wxBitmap getBitmap(const wxString& name);
    // The bitmap resampled to the scale factor (a factor of exactly 1.0: getBitmap).
    wxBitmap getBitmapHDPI(const wxString& name, double scale);
    // The user's own copy (under the user's data folder), else the program's.
    wxBitmap getUserBitmap(const wxString& name);
    // Empties the bitmap cache; bitmaps handed out stay valid.
    void clear();

    // The lookup behind the getters.
    wxBitmap getBitmapInternal(const wxString& name, bool userFolder, bool checkChanges);
    wxBitmap getBitmapInternalHDPI(const wxString& name, double scale, bool checkChanges);
    // Loads the file of a resolved path (the cache key, opacity suffix included) and adds
    // it to the cache. False, with nothing cached, when it cannot be loaded.
    bool registerBitmap(const wxString& key);

    // The file path of a name: theme prefixes resolved, relative names under
    // "<data folder>/Images/", normalised.
    static wxString fmtFile(const wxString& name, bool userFolder);
    // The path without its opacity suffix.
    static wxString filenameOnly(const wxString& path);
    static BitmapInfo getBitmapInfo(const wxString& markup);

    // The image operations touch only their arguments. Those that make bitmaps belong
    // on the GUI thread, as every bitmap does.
    static wxBitmap makeBitmapTranslucent(const wxBitmap& bitmap, int percent);
    static void invertImage(wxImage& image);
    static void desaturateImage(wxImage& image, double factor);
    static void desaturateImage(wxBitmap& bitmap, double factor);
    // The bitmap with the check mark "Icons/sml_check.png" in its bottom-left corner.
    static wxBitmap createCheckedBitmap(const wxBitmap& bitmap);

    // The clock of the change checks and the expiry (local time). Tests install their
    // own; an empty function restores the system clock. Returns the one it replaces.
    using Clock = std::function<wxDateTime()>;
    Clock setClock(Clock clock);

    // Diagnostics: the keys of the bitmap cache in order, and of the resampled cache.
    Array<wxString> getKeys();
    Array<wxString> getResampledKeys();

    BitmapManager(const BitmapManager&) = delete;
    BitmapManager& operator=(const BitmapManager&) = delete;

private:
    BitmapManager();

    struct Entry
    {
        wxString key;
        wxBitmap bitmap;
        wxDateTime fileTime;
        wxDateTime lastUse;
        bool expiring = false;
    };

    wxDateTime now();
    void purge(const wxDateTime& current);
    wxBitmap onGuiThread(std::function<wxBitmap()> make);

    wxMutex m_lock;
    Array<Entry> m_cache;
    std::map<wxString, wxBitmap> m_resampled;
    wxDateTime m_lastPurge;
    Clock m_clock;
};
