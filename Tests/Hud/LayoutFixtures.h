#pragma once

// The layout files of older versions that the tests read, written item by item as each
// version laid its records out (not by the program's writer), and the folders a layout
// manager loads from: a user folder of its own and an application folder whose data
// folder holds the shipped profile files.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Settings/Options.h"
#include "Hud/LayoutManager.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

class wxSerialize;

// Reaches the manager's own records for checks the interface does not offer.
class LayoutManagerTestAccess
{
public:
    static Array<LayoutManager::profile_info>& profiles(LayoutManager& m) { return m.profiles; }
    static Array<LayoutManager::layout_info>& layouts(LayoutManager& m) { return m.layouts; }
    static std::set<wxString>& cashColumns(LayoutManager& m) { return m.cashCachedColumns; }
    static std::set<wxString>& cashCustomColumns(LayoutManager& m) { return m.cashCustomCachedColumns; }
    static std::set<wxString>& tourneyColumns(LayoutManager& m) { return m.tourneyCachedColumns; }
    static std::set<wxString>& tourneyCustomColumns(LayoutManager& m) { return m.tourneyCustomCachedColumns; }
};

namespace LayoutFixtures
{
// A user folder with the log on, and an application folder with "Data/Hud"; both are
// the program's for the object's lifetime.
class Folders
{
public:
    Folders();
    ~Folders();
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    wxString layoutFile() const { return LayoutManager::layoutFilePath(); }
    wxString hudFolder() const;
    // A shipped profile file (export header, version 1029) whose stored name is `stored`.
    void addShippedProfile(const wxString& fileName, const wxString& stored);
    std::vector<wxString> logged(const wxString& component) const { return m_user.logged(component); }
    wxString appFolder() const { return m_app.path(); }
    wxString userFolder() const { return m_user.path(); }
    // The shipped statistic catalogue and reports in the data folder, as installed.
    void linkShippedCatalogue();

private:
    TestSupport::LoggedUserFolder m_user;
    TestSupport::TempDir m_app;
    wxString m_previousApp;
};

// Writes the bytes of a layout file whose content `write` puts after the header.
bool writeLayoutFile(const wxString& path, uint32_t version, const std::function<void(wxSerialize&)>& write,
                     const wxString& header = "VN4.Hud.Layout");

// Version 1007: three layout keys, a tournament one and two cash ones, each with a
// profile entry "Basic" (groups "Main", "Other" and "Ignored" in that order).
bool write1007(const wxString& path);
// Version 1009 or 1010: one profile "Cash - Old" whose item has percent shown, a
// transparent background off and the old position 4, then one layout.
bool write1009to1010(const wxString& path, uint32_t version);
// Versions 1011 to 1029 in the current record layout with the fields each version had:
// profile "Cash - Fonts" with group "Win" (fonts of another platform: Tahoma 8 bold,
// Tahoma 9 and an unknown face) and, from 1018, group "Mac" marked as this platform's;
// a layout "PokerStars - 6 max" of six card positions and the board.
bool writeCurrentLayout(const wxString& path, uint32_t version);

// The six seats' card positions p0 to p5 and the board of the layouts written above.
std::vector<wxRealPoint> cardPoints();

// The items of a list, for comparisons.
inline std::vector<wxString> list(const Array<wxString>& names)
{
    return std::vector<wxString>(names.begin(), names.end());
}
inline std::vector<wxRealPoint> points(const Array<wxRealPoint>& items)
{
    return std::vector<wxRealPoint>(items.begin(), items.end());
}
}
