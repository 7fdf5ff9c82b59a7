/*
 * Keeps the site's settings as text in one group of the settings store. Path lists travel as one
 * string joined by semicolons, through readList and storeList, which agree on how an empty list is
 * written. The readers that take a table size look for a key ending in that size, such as
 * "Preferred.6", and turn to the built-in tables here when it gives nothing usable.
 */
#include "Sites/MicroGaming/MicroGamingOptions.h"

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

const char* const MicroGamingOptions::GROUP = "Site.MicroGaming";

namespace
{
Array<wxString> readList(const char* key)
{
    const wxString text = Options::getString(MicroGamingOptions::GROUP, key, wxString());
    // storeList writes "-" for an empty list; without this test it would come back as one path
    // named "-".
    if (text.empty() || text == "-" || text == "-;")
        return Array<wxString>();
    return wxTokenize(text, ";", false);
}

void storeList(const char* key, const Array<wxString>& items)
{
    wxString text;
    for (const wxString& item : items)
        text += item + ";";
    Options::setString(MicroGamingOptions::GROUP, key, text.empty() ? wxString("-") : text);
}

const char* builtInPoints(int tableSize)
{
    switch (tableSize)
    {
    case 2:
        return "400,454|400,19";
    case 3:
        return "895,224|556,490|171,234";
    case 5:
        return "562,21|733,371|400,454|66,371|236,21";
    case 6:
        return "712,92|733,371|400,454|66,371|85,93|400,19";
    case 8:
        return "559,21|714,92|734,373|398,455|69,372|85,95|237,21|400,21";
    case 9:
        return "568,100|721,171|740,350|568,433|405,432|244,433|74,350|92,173|247,101";
    case 10:
        return "561,21|713,93|733,370|562,454|400,454|238,454|68,370|84,93|236,19|400,19";
    default:
        return nullptr;
    }
}

int builtInSeat(int tableSize)
{
    // Indexed by table size: 6 gives seat 3, 9 gives seat 5, and 3, 4 and 7 give 0. The range test
    // below keeps other sizes from reading outside the array.
    static const int seats[] = {0, 0, 1, 0, 0, 3, 3, 0, 4, 5, 5};
    return tableSize >= 0 && tableSize <= 10 ? seats[tableSize] : 0;
}
}

Array<wxString> MicroGamingOptions::handHistoryDatabases()
{
    return readList("HandHistoryDatabases");
}

void MicroGamingOptions::handHistoryDatabases(const Array<wxString>& paths)
{
    storeList("HandHistoryDatabases", paths);
}

void MicroGamingOptions::handHistoryDirectories(const Array<wxString>& folders)
{
    storeList("HandHistoryDirectories", folders);
}

Array<wxString> MicroGamingOptions::detectHandHistoryDatabases()
{
    return Array<wxString>();
}

Array<wxString> MicroGamingOptions::detectHandHistoryDirectories()
{
    return Array<wxString>();
}

int MicroGamingOptions::preferredSeat(int tableSize)
{
    if (!seatRotation())
        return 0;
    const wxString text = Options::getString(GROUP, wxString::Format("Preferred.%d", tableSize), wxString());
    // Read as text so that a missing key differs from a stored 0, which stays 0 and does not bring
    // back the built-in seat.
    return text.empty() ? builtInSeat(tableSize) : wxGetAsInt(text, 10, 0);
}

void MicroGamingOptions::preferredSeat(int tableSize, int seat)
{
    Options::setInteger(GROUP, wxString::Format("Preferred.%d", tableSize), seat);
}

Array<wxPoint> MicroGamingOptions::centerPoints(int tableSize)
{
    wxString text = Options::getString(GROUP, wxString::Format("CenterPoints.%d", tableSize), wxString());
    wxStringArray pieces = wxTokenize(text, "|", false);
    const char* builtIn = builtInPoints(tableSize);
    // Five stored points for a table of 6 are dropped as a whole, and the six built-in ones are
    // used.
    if ((text.empty() || pieces.getCount() != tableSize) && builtIn)
        pieces = wxTokenize(builtIn, "|", false);
    Array<wxPoint> points;
    for (const wxString& piece : pieces)
    {
        const wxStringArray xy = wxTokenize(piece, ",", false);
        // A malformed piece becomes (0, 0) instead of being skipped, so the points after it keep
        // their index.
        points.add(xy.getCount() == 2 ? wxPoint(wxGetAsInt(xy[0], 10, 0), wxGetAsInt(xy[1], 10, 0)) : wxPoint(0, 0));
    }
    return points;
}

bool MicroGamingOptions::seatRotation()
{
    return Options::getBoolean(GROUP, "SeatRotation", true);
}

int MicroGamingOptions::raiseMethod()
{
    return Options::getInteger(GROUP, "RaiseMethod", 0);
}
