/*
 * Reads and writes the Ignition settings through Options and looks on disk for the hand grabber's
 * folder. An empty folder setting means detection, while "-" records a deliberately empty list,
 * and the getter and setter must agree on that. Seat points come from the settings when they fit
 * the table size and otherwise from built-in lists. The installation question goes through a
 * replaceable function pointer, held in an atomic.
 */
#include "Sites/Bovada/BovadaOptions.h"

#include <atomic>

#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

const char* const BovadaOptions::GROUP = "Site.Ignition";
const char* const BovadaOptions::GRABBER_APP = "Ignition Hand Grabber";

namespace
{
bool noAppInstalled(const wxString&)
{
    return false;
}

// Never null: it starts with noAppInstalled, and setInstalledQuery replaces a null argument by the
// same function, so isInstalled can call it unchecked.
std::atomic<BovadaOptions::AppQuery> g_installedQuery{&noAppInstalled};

// One "x,y" pair per seat, separated by "|". Sizes without a case of their own get the nine-seat
// list.
wxString builtInPoints(int seats)
{
    switch (seats)
    {
    case 2:
        return "408,153|408,456";
    case 3:
        return "403,459|164,225|649,237";
    case 6:
        return "409,447|169,384|165,196|408,131|641,194|641,388";
    default:
        return "406,442|272,432|153,354|159,195|316,131|496,127|651,190|664,354|541,433";
    }
}
}

BovadaOptions::AppQuery BovadaOptions::setInstalledQuery(AppQuery query)
{
    // Returns the previous query, so a caller can put it back later.
    return g_installedQuery.exchange(query ? query : &noAppInstalled);
}

wxString BovadaOptions::detectIgnitionGrabberDirectory()
{
    const wxString sep = wxFileName::GetPathSeparator();
    const wxString folder = Options::getUserDirectory() + sep + "HandHistory" + sep + "Ignition";
    return wxFileName::DirExists(folder) ? folder : wxString();
}

Array<wxString> BovadaOptions::detectHandHistoryDirectories()
{
    Array<wxString> folders;
    const wxString grabber = detectIgnitionGrabberDirectory();
    if (!grabber.empty())
        folders.add(grabber);
    return folders;
}

Array<wxString> BovadaOptions::handHistoryDirectories()
{
    const wxString value = Options::getString(GROUP, "HandHistoryDirectory", wxString());
    if (value.empty())
        return detectHandHistoryDirectories();
    Array<wxString> folders;
    // "-;" is what the setter writes for a single folder named "-", so it is read as the empty
    // list as well.
    if (value == "-" || value == "-;")
        return folders;
    for (const wxString& folder : wxTokenize(value, ";", false))
        folders.add(folder);
    return folders;
}

void BovadaOptions::handHistoryDirectories(const Array<wxString>& folders)
{
    wxString text;
    // Folders "A" and "B" become "A;B;".
    for (const wxString& folder : folders)
        text += folder + ";";
    Options::setString(GROUP, "HandHistoryDirectory", text.empty() ? wxString("-") : text);
}

void BovadaOptions::handHistoryDirectoriesReset()
{
    // An empty value, unlike "-", sends the next read back to detection.
    Options::setString(GROUP, "HandHistoryDirectory", wxString());
}

void BovadaOptions::getExecutable(wxString& /*path*/, wxString& /*name*/)
{
}

bool BovadaOptions::isInstalled()
{
    return g_installedQuery.load()(GRABBER_APP);
}

bool BovadaOptions::isSavingHands()
{
    // Looks at the detected folder only; configured folders do not count.
    return detectHandHistoryDirectories().getCount() > 0;
}

Array<wxPoint> BovadaOptions::centerPoints(int seats)
{
    wxString value = Options::getString(GROUP, wxString::Format("CenterPoints.%d", seats), wxString());
    wxStringArray pieces = wxTokenize(value, "|", false);
    // A stored list counts only if it has exactly one piece per seat; a six-seat table with five
    // stored pieces falls back to the built-in list.
    if (value.empty() || pieces.getCount() != seats)
        pieces = wxTokenize(builtInPoints(seats), "|", false);
    Array<wxPoint> points;
    for (const wxString& piece : pieces)
    {
        const wxStringArray parts = wxTokenize(piece, ",", false);
        // A malformed piece still adds a point, so later points keep their seat index.
        if (parts.getCount() == 2)
            points.add(wxPoint(wxGetAsInt(parts[0], 10, 0), wxGetAsInt(parts[1], 10, 0)));
        else
            points.add(wxPoint(0, 0));
    }
    return points;
}

int BovadaOptions::preferredSeat(int seats)
{
    // Gives 0 when no seat is stored for this size.
    return Options::getInteger(GROUP, wxString::Format("Preferred.%d", seats), 0);
}

void BovadaOptions::preferredSeat(int seats, int seat)
{
    Options::setInteger(GROUP, wxString::Format("Preferred.%d", seats), seat);
}
