#include "Sites/iPoker/iPokerOptions.h"

#include <mutex>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"

const char* const iPokerOptions::GROUP = "Site.iPoker";

namespace
{
std::mutex zoneLock;
bool zoneRead = false;
wxString zoneStandard;
wxString zoneDaylight;
}

Array<wxString> iPokerOptions::handHistoryDirectories()
{
    const wxString value = Options::getString(GROUP, "HandHistoryDirectories", wxString());
    Array<wxString> folders;
    if (value == "-" || value == "-;")
        return folders;
    for (const wxString& folder : wxTokenize(value, ";", false))
        if (!folder.empty())
            folders.add(folder);
    return folders;
}

void iPokerOptions::handHistoryDirectories(const Array<wxString>& folders)
{
    wxString value;
    for (const wxString& folder : folders)
    {
        if (!value.empty())
            value += ";";
        value += folder;
    }
    Options::setString(GROUP, "HandHistoryDirectories", value);
}

bool iPokerOptions::autoCenterEnabled()
{
    return Options::getBoolean(GROUP, "AutoCenter", true);
}

void iPokerOptions::autoCenterEnabled(bool enabled)
{
    Options::setBoolean(GROUP, "AutoCenter", enabled);
}

bool iPokerOptions::fastHud()
{
    return Options::getBoolean(GROUP, "FastHud", true);
}

void iPokerOptions::fastHud(bool enabled)
{
    Options::setBoolean(GROUP, "FastHud", enabled);
}

wxString iPokerOptions::skinName()
{
    return Options::getString(GROUP, "SkinName", wxString());
}

void iPokerOptions::skinName(const wxString& name)
{
    Options::setString(GROUP, "SkinName", name);
}

wxString iPokerOptions::skinTimeZone(const wxDateTime& when)
{
    wxString standard;
    wxString daylight;
    {
        std::lock_guard<std::mutex> lock(zoneLock);
        if (!zoneRead)
        {
            const wxString value = Options::getString(GROUP, "SkinTimeZone", "GMT");
            zoneStandard = value.BeforeFirst('|');
            zoneDaylight = value.Contains("|") ? value.AfterFirst('|') : wxString();
            zoneStandard.Trim(true).Trim(false);
            zoneDaylight.Trim(true).Trim(false);
            if (zoneStandard.empty())
            {
                zoneStandard = "GMT";
                zoneDaylight = "BST";
            }
            else if (zoneStandard == "GMT" && zoneDaylight.empty())
                zoneDaylight = "BST";
            zoneRead = true;
        }
        standard = zoneStandard;
        daylight = zoneDaylight;
    }
    if (!daylight.empty() && when.IsValid() && Time::isDaylightSavingsTime(when, standard))
        return daylight;
    return standard;
}

void iPokerOptions::skinTimeZone(const wxString& standard, const wxString& daylight)
{
    Options::setString(GROUP, "SkinTimeZone", standard + "|" + daylight);
    resetSkinTimeZone();
}

void iPokerOptions::resetSkinTimeZone()
{
    std::lock_guard<std::mutex> lock(zoneLock);
    zoneRead = false;
}

uint32_t iPokerOptions::versionAsUint32(const wxString& version)
{
    if (version.empty())
        return 0;
    const wxArrayString parts = wxSplit(version, '.', '\0');
    uint32_t result = 0;
    uint32_t weight = 1;
    for (size_t i = parts.size(); i-- > 0;)
    {
        long value = 0;
        if (!parts[i].ToLong(&value) || value < 0)
            value = 0;
        result += static_cast<uint32_t>(value) * weight;
        weight *= 100;
    }
    return result;
}

bool iPokerCommon::isSpeedTable(const wxString& tableName, int* seats)
{
    int n = 0;
    if (tableName.StartsWith("Football "))
        n = 5;
    else if (tableName.StartsWith("Speed ") || tableName.Contains("Speed Poker"))
        n = 6;
    if (n == 0)
        return false;
    if (seats)
        *seats = n;
    return true;
}
