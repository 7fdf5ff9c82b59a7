/*
 * Parses Sites.json once into a shared JSON document and turns its entries into name/value maps
 * and seat points. data and centerPoints reach the document through document(), which runs
 * loadJson first; one thread parses under the lock, and after sm_loaded is set the others pass
 * without locking. centerPoints picks the text of a layout and hands it to parsePoints, while
 * defaultCenterPoints builds its text without the document.
 */
#include "HandHistory/Input/SiteOptions.h"

#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

wxJSONValue SiteOptions::sm_sites(wxJSONTYPE_INVALID);
std::atomic<bool> SiteOptions::sm_loaded{false};
std::mutex SiteOptions::sm_loadLock;

namespace
{
const char* const kComponent = "SiteOptions";

wxString siteKey(int site)
{
    return wxString::Format("site.%i", site);
}

wxString seatsKey(int seats)
{
    return wxString::Format("seats.%i", seats);
}
}

void SiteOptions::loadJson()
{
    // Pairs with the release store at the end of loadJson: a thread that sees true here also sees
    // the finished sm_sites, which it then reads without the lock.
    if (sm_loaded.load(std::memory_order_acquire))
        return;
    // Import, HUD and GUI threads may all ask first: one of them reads the file, the
    // others wait for its document.
    std::lock_guard<std::mutex> lock(sm_loadLock);
    if (sm_loaded.load(std::memory_order_relaxed))
        return;

    const wxString path = Options::getConfigDirectory() + vnxPathSeparator + "Sites.json";
    // A missing or unreadable file gives an empty text, which the reader reports as an
    // error like any other.
    const wxMemoryBuffer bytes = wxReadFileMB(path);
    const wxString text = wxString::FromUTF8(static_cast<const char*>(bytes.GetData()), bytes.GetDataLen());

    wxJSONValue document;
    wxJSONReader reader(wxJSONREADER_TOLERANT | wxJSONREADER_MEMORYBUFF, 30);
    // Parse returns the number of errors, so 0 is the good case.
    if (reader.Parse(text, &document) == 0)
    {
        const wxJSONValue& version = document["version"];
        logMessage(kComponent, wxString::Format("Loaded Version: %s, Date: %s", version["number"].AsString(),
                                                version["date"].AsString()));
        sm_sites = std::move(document);
    }
    else
    {
        const Array<wxString>& errors = reader.GetErrors();
        for (int i = 0; i < errors.getCount(); ++i)
            logMessage(kComponent, wxString::Format("JSON Error[%d] %s", i, errors[i]));
        // A valid but empty document: the file is not read again during the run.
        sm_sites = wxJSONValue();
    }
    sm_loaded.store(true, std::memory_order_release);
}

void SiteOptions::unloadForTests()
{
    // The lock only keeps out a load in progress. Readers hold plain references into sm_sites, so
    // none may be running when the document is replaced.
    std::lock_guard<std::mutex> lock(sm_loadLock);
    sm_sites = wxJSONValue(wxJSONTYPE_INVALID);
    sm_loaded.store(false, std::memory_order_release);
}

const wxJSONValue& SiteOptions::document()
{
    loadJson();
    return sm_sites;
}

std::map<wxString, wxString> SiteOptions::data(int site, const wxString& key)
{
    std::map<wxString, wxString> values;
    const wxJSONValue& members = document()[siteKey(site)][key];
    for (const wxString& name : members.GetMemberNames())
        values[name] = members[name].AsString();
    return values;
}

std::map<wxString, wxString> SiteOptions::install(int site)
{
    return data(site, "install");
}

wxString SiteOptions::layoutPoints(const wxJSONValue& centerPoints, const wxString& layout, int seats)
{
    const wxJSONValue& points = centerPoints[layout][seatsKey(seats)]["points"];
    return points.IsValid() ? points.AsString() : wxString();
}

Array<wxPoint> SiteOptions::centerPoints(int site, int seats, const wxString& skin)
{
    const wxJSONValue& layouts = document()[siteKey(site)]["centerpoints"];
    wxString text;
    if (!skin.empty())
        text = layoutPoints(layouts, skin, seats);
    // A skin layout whose points text is empty counts as missing, just like an absent one.
    if (text.empty())
        text = layoutPoints(layouts, "default", seats);
    return parsePoints(text);
}

Array<wxPoint> SiteOptions::parsePoints(const wxString& text)
{
    Array<wxPoint> points;
    if (text.empty())
        return points;
    size_t start = 0;
    while (true)
    {
        // Each piece yields exactly one point, even a malformed one, so later seats keep their
        // index: "10,20|x|30,40" gives (10, 20), (0, 0), (30, 40). A bar at the end adds an empty
        // piece and so one more (0, 0).
        const size_t bar = text.find('|', start);
        const wxString piece = text.Mid(start, bar == wxString::npos ? wxString::npos : bar - start);
        const size_t comma = piece.find(',');
        // The second search rejects a piece with two commas, such as "1,2,3".
        if (comma != wxString::npos && piece.find(',', comma + 1) == wxString::npos)
            points.add(wxPoint(wxGetAsInt(piece.Left(comma), 10, 0), wxGetAsInt(piece.Mid(comma + 1), 10, 0)));
        else
            points.add(wxPoint(0, 0));
        if (bar == wxString::npos)
            break;
        start = bar + 1;
    }
    return points;
}

wxString SiteOptions::defaultCenterPoints(int seats)
{
    const int count = (seats >= 2 && seats <= 10) ? seats : 10;
    wxString text;
    for (int i = 0; i < count; ++i)
    {
        // The bar goes before each pair but the first; one at the end would make parsePoints
        // return a seat too many.
        if (i > 0)
            text += "|";
        text += "396,273";
    }
    return text;
}
