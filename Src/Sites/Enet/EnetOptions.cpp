/*
 * Reads and writes the site's folder and seat settings through the main options, and keeps a
 * process-wide list of skins read from "Enet.cfg". Folder lists are stored through SiteFolderList
 * but read straight from the option text. The two skin vectors run in parallel, so index i in both
 * belongs to the same skin, and they are changed together under g_skinLock. Detection finds no
 * folders; its effect is to fill the skin list.
 */
#include "Sites/Enet/EnetOptions.h"

#include <mutex>
#include <vector>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Sites/Common/SiteFolderList.h"

const char* const EnetOptions::GROUP = "Site.EnetNetwork";

namespace
{
std::mutex g_skinLock;
std::vector<wxString> g_skinNames;
std::vector<wxString> g_skinSecond;

SiteFolderList folders()
{
    SiteFolderList::Rules rules;
    return SiteFolderList(EnetOptions::GROUP, "HandHistoryDirectory", SiteFolderList::DetectFn(), rules);
}
}

Array<wxString> EnetOptions::handHistoryDirectories()
{
    const wxString text = Options::getString(GROUP, "HandHistoryDirectory", wxString());
    // A stored "-" or "-;" means an empty list and must not reach split as if it were a folder.
    if (text == "-" || text == "-;")
        return Array<wxString>();
    return SiteFolderList::split(text);
}

void EnetOptions::handHistoryDirectories(const Array<wxString>& list)
{
    folders().store(list);
}

Array<wxString> EnetOptions::detectHandHistoryDirectories()
{
    loadSkinInfoIfEmpty();
    return Array<wxString>();
}

wxString EnetOptions::builtInCenterPoints(int seats)
{
    switch (seats)
    {
    case 2:
        return "905,350|88,349";
    case 4:
        return "694,154|697,362|103,362|102,153";
    case 6:
        return "662,122|905,350|630,549|377,549|88,349|345,122";
    case 9:
        return "662,122|896,194|908,348|866,478|498,548|133,478|90,349|103,194|345,122";
    case 10:
        return "662,122|896,194|908,348|866,478|630,549|377,549|133,478|90,349|103,194|345,122";
    default:
        return wxString();
    }
}

Array<wxPoint> EnetOptions::centerPoints(int seats)
{
    wxString text = Options::getString(GROUP, wxString::Format("CenterPoints.%d", seats), wxString());
    if (text.empty())
        text = builtInCenterPoints(seats);
    Array<wxPoint> points;
    // The factor 0.792 maps the 1000 by 720 grid onto the 792 by 570 table: "905,350" gives 716.76
    // and 277.2, cut to (716,277). A piece without exactly two fields becomes (0,0) and is still
    // added, so later seats keep their index.
    for (const wxString& piece : wxTokenize(text, "|", false))
    {
        const wxStringArray xy = wxTokenize(piece, ",", true);
        wxPoint point(0, 0);
        if (xy.getCount() == 2)
            point = wxPoint(static_cast<int>(wxGetAsInt(xy[0], 10, 0) * 0.792),
                            static_cast<int>(wxGetAsInt(xy[1], 10, 0) * 0.792));
        points.add(point);
    }
    return points;
}

int EnetOptions::preferredSeat(int seats)
{
    return Options::getInteger(GROUP, wxString::Format("Preferred.%d", seats), 0);
}

void EnetOptions::loadSkinInfo()
{
    const wxString file = Options::getConfigDirectory() + "/Enet.cfg";
    std::vector<wxString> names;
    std::vector<wxString> second;
    // Keys count up from 1 and the first empty value ends the list, so a gap hides what follows
    // it. An entry with fewer than two fields is skipped without ending the count.
    for (int n = 1;; ++n)
    {
        const wxString value = Options::getString("Enet", wxString::Format("%d", n), wxString(), file);
        if (value.empty())
            break;
        const wxStringArray fields = wxTokenize(value, ";", false);
        if (fields.getCount() < 2)
            continue;
        names.push_back(fields[0]);
        second.push_back(fields[1]);
    }
    // The file is read before the lock is taken, so readers of the lists don't wait for it.
    std::lock_guard<std::mutex> guard(g_skinLock);
    g_skinNames.insert(g_skinNames.end(), names.begin(), names.end());
    g_skinSecond.insert(g_skinSecond.end(), second.begin(), second.end());
}

void EnetOptions::loadSkinInfoIfEmpty()
{
    {
        std::lock_guard<std::mutex> guard(g_skinLock);
        if (!g_skinNames.empty())
            return;
    }
    // Two callers that both found the list empty would both append: the second one
    // appends only while the list is still empty.
    static std::mutex loading;
    std::lock_guard<std::mutex> once(loading);
    {
        std::lock_guard<std::mutex> guard(g_skinLock);
        if (!g_skinNames.empty())
            return;
    }
    // loadSkinInfo takes g_skinLock itself, and std::mutex is not recursive, so the block above
    // has to release it first.
    loadSkinInfo();
}

Array<wxString> EnetOptions::skinNames()
{
    std::lock_guard<std::mutex> guard(g_skinLock);
    Array<wxString> out;
    for (const wxString& name : g_skinNames)
        out.add(name);
    return out;
}

Array<wxString> EnetOptions::skinSecondFields()
{
    std::lock_guard<std::mutex> guard(g_skinLock);
    Array<wxString> out;
    for (const wxString& name : g_skinSecond)
        out.add(name);
    return out;
}

void EnetOptions::clearSkins()
{
    std::lock_guard<std::mutex> guard(g_skinLock);
    g_skinNames.clear();
    g_skinSecond.clear();
}
