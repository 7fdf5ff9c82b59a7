#include "Sites/PokerStars/PokerStarsOptions.h"

#include <mutex>

#include <wx/filefn.h>
#include <wx/stdpaths.h>
#include <wx/log.h>
#include <wx/textfile.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Sites/PokerStars/PokerStarsInstall.h"

namespace
{
const char* const kGroup = "Site.PokerStars";

std::mutex g_themeLock;
wxString g_theme;

// The pieces of a text split at a separator, empty pieces dropped.
Array<wxString> nonEmptyPieces(const wxString& text, wxChar separator)
{
    Array<wxString> result;
    for (const wxString& piece : wxSplit(text, separator, '\0'))
        if (!piece.empty())
            result.add(piece);
    return result;
}

void addUnique(Array<wxString>& folders, const wxString& folder)
{
    for (const wxString& known : folders)
        if (known == folder)
            return;
    folders.add(folder);
}

Array<wxString> detectFolders(const wxString& key)
{
    Array<wxString> folders;
    for (const wxString& file : PokerStarsCommon::getUserSettingsFiles())
    {
        wxString value = PokerStarsOptions::getIniValue("Options", key, wxString(), file);
        if (value.empty())
            value = PokerStarsOptions::getIniValue("PipeOption", key, wxString(), file);
        if (!value.empty())
            folders.add(value);
    }
    return folders;
}

int integerOf(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value) ? static_cast<int>(value) : 0;
}
}

wxString PokerStarsOptions::getIniValue(const wxString& section, const wxString& key, const wxString& defaultValue,
                                        const wxString& file)
{
    if (file.empty() || !wxFileExists(file))
        return defaultValue;
    wxTextFile text;
    {
        wxLogNull quiet;
        if (!text.Open(file, wxCSConv(wxFONTENCODING_CP1252)))
            return defaultValue;
    }
    const wxString prefix = key + "=";
    bool inSection = false;
    for (size_t i = 0; i < text.GetLineCount(); ++i)
    {
        const wxString& line = text.GetLine(i);
        if (line.StartsWith("["))
        {
            inSection = line.AfterFirst('[').BeforeFirst(']') == section;
            continue;
        }
        if (inSection && line.StartsWith(prefix))
            return line.Mid(prefix.length());
    }
    return defaultValue;
}

Array<wxString> PokerStarsOptions::detectHandHistoryDirectories()
{
    return detectFolders("SaveMyHandsPath");
}

Array<wxString> PokerStarsOptions::detectTourneySummaryHistoryDirectories()
{
    return detectFolders("SaveMyTournSummariesPath");
}

Array<wxString> PokerStarsOptions::handHistoryDirectories()
{
    const wxString stored = Options::getString(kGroup, "HandHistoryDirectory", wxString());
    Array<wxString> found;
    if (!stored.empty())
    {
        if (stored != "-" && stored != "-;")
            found = nonEmptyPieces(stored, ';');
    }
    else
    {
        found = detectHandHistoryDirectories();
        if (found.getCount() > 0)
            for (const wxString& folder : detectTourneySummaryHistoryDirectories())
                found.add(folder);
    }
    Array<wxString> folders;
    for (const wxString& folder : found)
        addUnique(folders, folder);
    return folders;
}

void PokerStarsOptions::handHistoryDirectories(const Array<wxString>& folders)
{
    wxString value;
    for (const wxString& folder : folders)
        value += folder + ";";
    Options::setString(kGroup, "HandHistoryDirectory", value.empty() ? wxString("-") : value);
}

void PokerStarsOptions::handHistoryDirectoriesReset()
{
    Options::setString(kGroup, "HandHistoryDirectory", wxString());
}

void PokerStarsOptions::getExecutable(wxString& path, wxString& name)
{
    PokerStarsCommon::getExecutable(path, name);
}

bool PokerStarsOptions::isInstalled()
{
    const wxString preferences = PokerStarsCommon::preferencesFolder();
    if (!preferences.empty() && wxFileExists(preferences + "/com.pokerstars.PokerStars.plist"))
        return true;
    wxString path;
    wxString name;
    PokerStarsCommon::getExecutable(path, name);
    return !path.empty();
}

bool PokerStarsOptions::isSavingHands()
{
    for (const wxString& file : PokerStarsCommon::getUserSettingsFiles())
        if (getIniValue("User", "SaveMyHands", "0", file) == "1" || getIniValue("PipeOption", "SaveMyHands", "0", file) == "1")
            return true;
    return false;
}

bool PokerStarsOptions::isPoppingTables()
{
    for (const wxString& file : PokerStarsCommon::getUserSettingsFiles())
        if (getIniValue("PipeOption", "PopupTables", "1", file) == "1")
            return true;
    return false;
}

wxString PokerStarsOptions::currentTheme()
{
    std::lock_guard<std::mutex> lock(g_themeLock);
    if (g_theme.empty())
    {
        const wxString value = getIniValue("Themes", "0", wxString(), PokerStarsCommon::getUserSettingsFile());
        wxString theme = value.Contains(";") ? value.BeforeFirst(';') : wxString();
        theme.Trim(true).Trim(false);
        theme.MakeLower();
        g_theme = theme.empty() ? wxString("nova.p7") : theme;
        logMessage("PokerStarsOptions", "Current Theme: " + g_theme);
    }
    return g_theme;
}

Array<wxPoint> PokerStarsOptions::parsePoints(const wxString& text)
{
    Array<wxPoint> points;
    for (const wxString& piece : nonEmptyPieces(text, '|'))
    {
        const Array<wxString> parts = nonEmptyPieces(piece, ',');
        points.add(parts.getCount() == 2 ? wxPoint(integerOf(parts[0]), integerOf(parts[1])) : wxPoint(0, 0));
    }
    return points;
}

Array<wxPoint> PokerStarsOptions::centerPoints(int seats, const wxString& theme)
{
    wxString text = Options::getString(kGroup, wxString::Format("CenterPoints.%s.%d", theme, seats), wxString());
    if (text.empty() || nonEmptyPieces(text, '|').getCount() != seats)
        text = centerPointsPokerStarsAurora(seats, theme);
    return parsePoints(text);
}

wxString PokerStarsOptions::centerPointsPokerStarsAurora(int seats, const wxString& theme)
{
    logMessage("PokerStarsOptions", wxString::Format("centerPointsPokerStars: seatCnt:%i theme:%s", seats, theme));
    switch (seats)
    {
    case 2:
        return "406,397|400,74";
    case 3:
        return "404,402|111,141|673,143";
    case 4:
        return "399,399|93,227|396,81|699,221";
    case 6:
        return "399,392|103,297|124,124|393,73|672,127|696,294";
    case 7:
        return "402,397|101,294|93,153|257,79|540,80|699,156|696,297";
    case 8:
        return "395,397|168,346|95,221|169,110|388,73|629,111|696,222|628,346";
    case 9:
        return "399,394|166,345|89,233|124,124|267,73|526,72|671,127|708,236|625,349";
    default:
        return "493,394|291,392|119,343|87,234|120,128|267,71|529,76|674,129|708,236|681,341";
    }
}

int PokerStarsOptions::preferredSeatSystemLegacy(int size)
{
    int position = 0;
    switch (size)
    {
    case 2: position = 1; break;
    case 6: position = 2; break;
    case 8: position = 3; break;
    case 9: position = 4; break;
    case 10: position = 5; break;
    case 4: position = 6; break;
    case 7: position = 7; break;
    case 3: position = 8; break;
    case 5: position = 9; break;
    default: return 0;
    }
    const Array<wxString> entries =
        nonEmptyPieces(getIniValue("PipeOption", "SeatPref", wxString(), PokerStarsCommon::getUserSettingsFile()), ' ');
    if (entries.getCount() < position)
        return 0;
    const int seat = integerOf(entries[position - 1]);
    return seat >= -1 ? seat + 1 : 0;
}

int PokerStarsOptions::preferredSeatLegacy(int size)
{
    const wxString stored = Options::getString(kGroup, wxString::Format("Preferred.%d", size), wxString());
    return stored.empty() ? preferredSeatSystemLegacy(size) : integerOf(stored);
}

void PokerStarsOptions::preferredSeatLegacy(int size, int seat)
{
    const wxString key = wxString::Format("Preferred.%d", size);
    if (seat == preferredSeatSystemLegacy(size))
        Options::setString(kGroup, key, wxString());
    else
        Options::setInteger(kGroup, key, seat);
}

int PokerStarsOptions::preferredSeatAurora(int size)
{
    const int legacy = preferredSeatLegacy(size);
    if (legacy == 0)
        return 0;
    int offset = 0;
    switch (size)
    {
    case 3: case 4: offset = -1; break;
    case 5: case 6: offset = -2; break;
    case 7: case 8: offset = -3; break;
    case 9: case 10: offset = -4; break;
    default: break;
    }
    const int seat = legacy + offset;
    return seat <= 0 ? seat + size : seat;
}

bool PokerStarsOptions::clientAutoCenter()
{
    return getIniValue("PipeOption", "AutoCenterSeatOption", wxString(), PokerStarsCommon::getUserSettingsFile()) != "0";
}

bool PokerStarsOptions::autoCenter()
{
    if (Options::getString(kGroup, "AutoCenter", wxString()).empty())
        return clientAutoCenter();
    return Options::getBoolean(kGroup, "AutoCenter", true);
}

void PokerStarsOptions::autoCenter(bool on)
{
    if (on == clientAutoCenter())
        Options::setString(kGroup, "AutoCenter", wxString());
    else
        Options::setBoolean(kGroup, "AutoCenter", on);
}

void PokerStarsOptions::memoryGrabber(bool on)
{
    Options::setBoolean(kGroup, "MemoryGrabber", on);
}

bool PokerStarsOptions::zoomHud()
{
    return Options::getBoolean(kGroup, "ZoomHud", true);
}

void PokerStarsOptions::zoomHud(bool on)
{
    Options::setBoolean(kGroup, "ZoomHud", on);
}

int PokerStarsOptions::checkZoomHudConfiguration()
{
    if (!zoomHud())
        return 0;
    const int result = PokerStarsCommon::checkStarsZoomConfig();
    if (result != 1)
        return result;
    logMessage("PokerStarsOptions", "Zoom Configuration Requested Restart");
    wxMessageBoxVN3Async("Please restart your PokerStars client in order for Zoom HUD to work properly.",
                         "Restart PokerStars", wxOK | wxICON_ERROR, nullptr, false);
    return 0;
}

bool PokerStarsOptions::encodingFix()
{
    const wxString file = PokerStarsCommon::contentFile();
    return wxFileExists(file) && Options::getBoolean("Options", "EncodingFix2016", false, file);
}

void PokerStarsOptions::resetForTests()
{
    std::lock_guard<std::mutex> lock(g_themeLock);
    g_theme.clear();
}
