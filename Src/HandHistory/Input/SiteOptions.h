#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Json.h"

// The shared site data file "Sites.json" of the configuration folder.
//
// Site modules take three things from it: free key/value data per site (how to recognise
// a skin, where a client is installed), a site's "install" data, and the centre points of
// the seats of a table layout per skin and table size, where the HUD places its panels.
// The file is an object with "version" ("number", "date") and one object "site.<id>" per
// site; each member of a site object is an object of name/value pairs, except
// "centerpoints": skin name (or "default") -> "seats.<size>" -> "points", the text
// "x,y|x,y|..." with one pair of pixel coordinates per seat in seat order.
//
// The document is read at the first call of any reader and kept for the rest of the run.
// A failed read is logged and leaves an empty document: it is not tried again, and every
// lookup finds nothing. Readers may be called from any thread; the first load is guarded
// and the document is only read afterwards.
class SiteOptions
{
public:
    SiteOptions() = delete;

    // Loads the file once; later calls do nothing.
    static void loadJson();

    // The members of the site's object `key`, each value as text; empty when the site or
    // the key is missing (or the key is not an object).
    static std::map<wxString, wxString> data(int site, const wxString& key);
    // data(site, "install").
    static std::map<wxString, wxString> install(int site);
    // The seat centre points of the site's table layout for the skin and table size: the
    // skin's own layout when it has one for that size, else the "default" layout. A piece
    // that is not exactly "x,y" gives (0, 0); a coordinate that is not a number gives 0.
    // None when neither layout exists.
    static Array<wxPoint> centerPoints(int site, int seats, const wxString& skin);
    // The fallback points text in the same form: "396,273" once per seat for 2 to 10
    // seats, ten times for any other size.
    static wxString defaultCenterPoints(int seats);
    // The points of a "points" text: "x,y" pieces joined by "|"; a piece that is not
    // exactly "x,y" gives (0, 0), a coordinate that is not a number 0; none for "".
    static Array<wxPoint> parsePoints(const wxString& text);

    // Forgets the document, so that the next reader loads the file again. For tests.
    static void unloadForTests();

private:
    // The document; readers take it only after ensureLoaded.
    static const wxJSONValue& document();
    // The text of "site.<id>" -> ... -> "points" of one layout; empty when any step is
    // missing.
    static wxString layoutPoints(const wxJSONValue& centerPoints, const wxString& layout, int seats);

    static wxJSONValue sm_sites;
    static std::atomic<bool> sm_loaded;
    static std::mutex sm_loadLock;
};
