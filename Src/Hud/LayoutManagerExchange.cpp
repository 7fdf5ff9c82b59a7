// Profile and group export files: the profile or group record of the layout file with the
// definitions of the custom statistics it shows, so another installation can draw it.
#include <algorithm>
#include <stdexcept>

#include <wx/app.h>
#include <wx/mstream.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "Core/ApiAppManager.h"
#include "Core/BusyCursor.h"
#include "Core/Buffer.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Serialize.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManager.h"
#include "Hud/LayoutManager.h"
#include "Hud/LayoutManagerInternal.h"

using namespace LayoutInternal;

namespace
{
const wxString kComponent = "LayoutManager";
const wxString kErrorComponent = "LayoutManager (Error)";
// Profile exports carry the first of these three headers, while importProfile accepts all three
// and matches each as a prefix. Group exports have a header of their own, so neither kind of file
// is taken for the other.
const wxString kExportHeader = "VN4.Hud.Layout.Export";
const wxString kPreviousHeader = "VN3.Hud.Layout.Export";
const wxString kOtherHeader = "HM3.Hud.Layout.Export";
const wxString kGroupHeader = "VN4.Hud.Group.Export";
// Stamped into profile and group exports alike, and the highest version importProfile reads under
// the VN4 and HM3 headers. A VN3 file is held to kPreviousVersion instead: 1011 passes there, 1012
// is refused, although 1012 would pass under the other two.
constexpr uint32_t kExportVersion = 1029;
constexpr uint32_t kPreviousVersion = 1011;

// Statistic names of the previous major version and what they are called now; the
// first row of a name wins.
struct renamed_stat
{
    const char* from;
    const char* to;
};
// Several old names may lead to one current name: "Fold BB to Steal" and "Fold SB to Steal" both
// become "Fold to Steal". An imported group can therefore show the same statistic in more than one
// item.
const renamed_stat kPreviousStatNames[] = {
    {"VP$IP", "VPIP"},
    {"W$SD", "WSD"},
    {"W$WSF", "WWSF"},
    {"Without Blind", "My Currency Won w/o Blind"},
    {"$/100", "My Currency Per 100 Hands"},
    {"$/Day", "My Currency Per Day"},
    {"$/Hand", "My Currency Per Hand"},
    {"3Bet Preflop And Fold to 4bet", "Fold to PF 4Bet After 3Bet"},
    {"4Bet Preflop", "4Bet+ Preflop"},
    {"4Bet River", "4Bet+ River"},
    {"4Bet Total", "4Bet+ Total"},
    {"4Bet Turn", "4Bet+ Turn"},
    {"4Bet Flop", "4Bet+ Flop"},
    {"Amount Blind", "My Currency Blind"},
    {"Amount Won", "My Currency Won"},
    {"Amount Won (Global)", "My Currency Won"},
    {"Att To Steal:BTN", "Att To Steal"},
    {"Att To Steal:CO", "Att To Steal"},
    {"Att To Steal:SB", "Att To Steal - SB"},
    {"BB v SB Steal - Call", "BB vs SB Open - Call"},
    {"BB v SB Steal - Fold", "BB vs SB Open - Fold"},
    {"BB v SB Steal - Raise", "BB vs SB Open - 3Bet"},
    {"Call BB to Steal", "Call Steal"},
    {"Call SB to Steal", "Call Steal"},
    {"Call F CBet in 3Bet Pot", "Call F CBet in 3Bet+ Pot"},
    {"Call F Check/Raise", "Call F Check Raise"},
    {"Call F Float", "Call F Float Bet"},
    {"Call PFR", "Call Any PF Raise"},
    {"Call R Check/Raise", "Call R Check Raise"},
    {"Call T Check/Raise", "Call T Check Raise"},
    {"Cbet Success Percentage", "CBet Flop Success"},
    {"CCPF", "Cold Call 2Bet PF"},
    {"Fold BB to SB Steal", "BB vs SB Open - Fold"},
    {"Fold F CBet in 3Bet Pot", "Fold to F CBet in 3Bet+ Pot"},
    {"Fold BB to Steal", "Fold to Steal"},
    {"Fold SB to Steal", "Fold to Steal"},
    {"Fold Steal to Blind Reraise", "Fold to PF 3Bet After Steal"},
    {"Fold to F Check/Raise", "Fold to F Check Raise"},
    {"Fold to Flop Float Bet", "Fold to F Float Bet"},
    {"Fold to PF 3Bet When Raised", "Fold to PF 3Bet After Raise"},
    {"Fold to R Check/Raise", "Fold to R Check Raise"},
    {"Fold to Raise after F Cbet", "Fold to Raise After F CBet"},
    {"Fold to Raise after R Cbet", "Fold to Raise After R CBet"},
    {"Fold to Raise after T Cbet", "Fold to Raise After T CBet"},
    {"Fold to T Check/Raise", "Fold to T Check Raise"},
    {"LWPC", "Limp With Previous Limpers"},
    {"MGR", "My Currency Rake Share"},
    {"Preflop Squeeze Def Call", "Call PF Squeeze"},
    {"Preflop Squeeze Def Fold", "Fold to PF Squeeze"},
    {"Preflop Squeeze Def Raise", "Raise PF Squeeze"},
    {"Raise 3Bet", "4Bet+ Total"},
    {"Raise 4Bet", "4Bet+ Total"},
    {"Raise F 3Bet", "4Bet+ Flop"},
    {"Raise F 4Bet", "4Bet+ Flop"},
    {"Raise F Bet", "2Bet Flop"},
    {"Raise F CBet in 3Bet Pot", "Raise F CBet in 3Bet+ Pot"},
    {"Raise F Check/Raise", "3Bet F Check Raise"},
    {"Raise F Float", "Raise F Float Bet"},
    {"Raise PF 3Bet", "4Bet Preflop"},
    {"Raise PF 4Bet", "5Bet+ Preflop"},
    {"Raise R 4Bet", "4Bet+ River"},
    {"Raise R Bet", "2Bet River"},
    {"Raise R Check/Raise", "3Bet R Check Raise"},
    {"Raise SB Steal Att", "3Bet Steal"},
    {"Raise T 4Bet", "4Bet+ Turn"},
    {"Raise T Bet", "2Bet Turn"},
    {"Raise T Check/Raise", "3Bet T Check Raise"},
    {"Raise vs Steal Att", "3Bet Steal"},
    {"Rake", "My Currency Rake Attributed"},
    {"RFI", "Raise First In"},
    {"RWPC", "Raise With Previous Limpers"},
    {"Saw River %", "Saw River Percentage"},
    {"Saw Turn %", "Saw Turn Percentage"},
    {"Table - Average Stack", "Live Avg Stack"},
    {"Att To Steal & Fold", "Fold to PF 3Bet After Steal"},
    {"Bet %", "Bet Total"},
    {"Bet Flop %", "Bet Flop"},
    {"Bet River %", "Bet River"},
    {"Bet Turn %", "Bet Turn"},
    {"Call F Raise", "Call F 2Bet"},
    {"Call Preflop %", "Call Any PF Raise"},
    {"Call R Raise", "Call R 2Bet"},
    {"Call T Raise", "Call T 2Bet"},
    {"Fold to F Raise", "Fold to F 2Bet"},
    {"Fold to R Raise", "Fold to R 2Bet"},
    {"Fold to T Raise", "Fold to T 2Bet"},
    {"Preflop Limp%", "Preflop Limp"},
    {"Raise BB Steal Att", "3Bet Steal"},
    {"Raise Flop", "2Bet Flop"},
    {"Raise Flop %", "2Bet Flop"},
    {"Raise Preflop %", "PFR"},
    {"Raise River", "2Bet River"},
    {"Raise River %", "2Bet River"},
    {"Raise SB Steal Att", "3Bet Steal"},
    {"Raise Turn", "2Bet Turn"},
    {"Raise Turn %", "2Bet Turn"},
    {"Saw Flop %", "Saw Flop"},
    {"Table - Average Pot", "Live Avg Pot"},
    {"Table - Prior Hand 1 - Pot", "Live Win 1"},
    {"Table - Prior Hand 1 - Winner", "Live Winner 1"},
    {"Table - Prior Hand 2 - Pot", "Live Win 2"},
    {"Table - Prior Hand 2 - Winner", "Live Winner 2"},
    {"Table - Prior Hand 3 - Pot", "Live Win 3"},
    {"Table - Prior Hand 3 - Winner", "Live Winner 3"},
    {"VP$IP SB", "VPIP"},
    {"W$SD % When Call River", "WSD % After Call River"},
};

// One exact, case-sensitive lookup, whose result is not looked up again. That matters where a new
// name is also an old one: "Raise PF 3Bet" becomes "4Bet Preflop" and stays so, while a second
// pass would turn it into "4Bet+ Preflop". A name without a row comes back unchanged.
wxString currentStatName(const wxString& name)
{
    for (const renamed_stat& row : kPreviousStatNames)
        if (name == row.from)
            return row.to;
    return name;
}

// The statistics a group shows, in item order, each once.
void addStatNames(const LayoutManager::group_info& group, Array<wxString>& names)
{
    // A statistic is added once per item that shows it, so a grid row with seven positions adds
    // its name seven times. The repeats are taken out later, in exportedStats.
    for (const LayoutManager::group_item_info& item : group.items)
        if (item.type == LayoutManager::ITEM_STAT)
            names.add(item.name);
}

// What an export carries: the shown statistics that are not built in (every
// installation has those).
Array<wxString> exportedStats(Array<wxString> names, const wxString& section)
{
    // The list is a copy, so the caller's names stay as they were. Repeats go first because
    // writeStats writes one definition for each name it is given.
    removeDuplicateStrings(names);
    Array<wxString> exported;
    for (const wxString& name : names)
        if (!StatManager::inst()->getStatProtected(section, name))
            exported.add(name);
    return exported;
}

// The statistics list of an export file; false, logged, when a definition cannot be written.
bool writeStats(wxSerialize& stream, const wxString& section, const Array<wxString>& names, wxString& error)
{
    // The layout readStats relies on: the count, then one object holding, for each statistic, its
    // name and a nested object with the definition. The nesting lets a reader leave a definition
    // it does not want without understanding its contents.
    stream.WriteInt(names.getCount());
    stream.EnterObject();
    for (const wxString& name : names)
    {
        stream.WriteString(name);
        stream.EnterObject();
        // On failure the two open objects are not closed. The stream is given up at that point:
        // both callers return false, and the overloads that write a file then write none.
        if (!StatManager::inst()->exportStat(section, name, stream, error))
        {
            logMessage(kErrorComponent, error);
            return false;
        }
        stream.LeaveObject();
    }
    stream.LeaveObject();
    return true;
}

// A writer that stores nothing has failed, whatever the records said.
bool streamWritten(const wxSerialize& stream, wxString& error)
{
    if (stream.IsOk())
        return true;
    // The fallback text keeps the error from being empty when the serializer failed without a
    // message.
    error = stream.GetErrMsg().empty() ? wxString("Bad output stream") : stream.GetErrMsg();
    logMessage(kErrorComponent, error);
    return false;
}

// The whole export to its file, through a temporary file renamed over it: a failed
// export leaves no partial file and an older file whole.
bool writeExportFile(const wxString& fileName, const wxMemoryOutputStream& output, wxString& error)
{
    // The bytes are taken straight from the memory stream's own buffer, without a copy, so the
    // stream must stay alive and unchanged until the write is done.
    const wxStreamBuffer* buffer = output.GetOutputStreamBuffer();
    if (wxWriteFile(fileName, buffer->GetBufferStart(), uint32_t(output.GetSize())))
        return true;
    error = "Unable to create the file.";
    // The path goes into the log line only. The profile exports append it to `error` themselves,
    // and adding it here would show it to the user twice.
    logMessage(kErrorComponent, error + " " + fileName);
    return false;
}

// Items whose statistic neither the installation nor the file supplied show their name
// in dark red instead; the new names in order.
Array<wxString> showMissingAsText(LayoutManager::group_info& group, const Array<wxString>& missing)
{
    Array<wxString> shown;
    for (LayoutManager::group_item_info& item : group.items)
        if (item.type == LayoutManager::ITEM_STAT && wxFindStringInArray(item.name, missing) >= 0)
        {
            // Only the type, name and foreground colour change: "My Stat" becomes the text
            // "_TXT:My Stat" and keeps its place in the group. Since the item is no longer a
            // statistic, a later export does not list it in the statistics, and a later import
            // does not look it up.
            item.type = LayoutManager::ITEM_TEXT;
            item.name = "_TXT:" + item.name;
            item.colorFore = wxColour(99, 0, 0, 255);
            shown.add(item.name);
        }
    return shown;
}

// A statistic counts as present if either the main catalogue or that of the app manager has it;
// the latter may be null. Profile import asks here, while group import asks the main catalogue
// alone.
bool catalogueHas(const wxString& section, const wxString& name)
{
    if (StatManager::inst()->hasStat(section, name))
        return true;
    StatManager* apps = vnApiAppManager::inst()->statManager();
    return apps && apps->hasStat(section, name);
}

// Reads `count` statistic entries at the stream's statistics level, importing those named
// in `missing` (taken out of it); the others are stepped over, so an existing statistic is
// never replaced. `imported` is set when anything was added.
bool readStats(wxSerialize& stream, Array<wxString>& missing, int flags, bool dropImportedNames, bool& imported,
               wxString& error)
{
    // Must be called with the stream just behind the last record before the statistics: the
    // layouts of a profile, or the group record of a group file. The calls to enter and leave
    // objects mirror those in writeStats.
    const int count = readCount(stream);
    stream.EnterObject();
    for (int i = 0; i < count; ++i)
    {
        wxString name;
        stream.ReadString(name);
        const int at = wxFindStringInArray(name, missing);
        // Taken out before the import, so what remains after the loop is what the file did not
        // supply. It also means that a second entry of the same name is no longer found here and
        // is stepped over.
        if (at >= 0)
            missing.removeAt(at);
        stream.EnterObject();
        if (at >= 0)
        {
            wxString section;
            wxString names;
            if (!StatManager::inst()->importStat(stream, error, section, names, flags))
            {
                logMessage(kErrorComponent, error);
                return false;
            }
            imported = true;
            // One import may report several names, separated by line ends. With this flag they
            // also leave `missing`, so an item showing one of them stays a statistic, and a later
            // entry for it in the file is skipped.
            if (dropImportedNames)
                for (const wxString& added : wxTokenize(names, "\r\n", false))
                    for (int k = missing.getCount() - 1; k >= 0; --k)
                        if (missing[k] == added)
                        {
                            // One removal is enough, because both callers pass a list without
                            // duplicates.
                            missing.removeAt(k);
                            break;
                        }
        }
        // Reached for skipped entries too: leaving the object moves past the unread definition to
        // the next name. Without it the next ReadString would start inside that definition.
        stream.LeaveObject();
    }
    stream.LeaveObject();
    return true;
}

// The handlers for unknown exceptions have no object to ask and pass null. The text of a known one
// is read as UTF-8.
wxString exceptionText(const std::exception* e)
{
    return e ? wxString::FromUTF8(e->what()) : wxString("Unknown exception occurred.");
}
} // namespace

// ---- profiles --------------------------------------------------------------------------------

bool LayoutManager::exportProfile(const wxString& profileName, const wxString& fileName, wxString& error,
                                  bool withoutLayouts)
{
    // The export is built in memory first, so the file is not touched unless every record and
    // definition could be written. The path is appended to the error of whichever of the two steps
    // failed.
    wxMemoryOutputStream output;
    if (exportProfile(profileName, output, error, withoutLayouts) && writeExportFile(fileName, output, error))
        return true;
    error += " (to file: " + fileName + ")";
    return false;
}

bool LayoutManager::exportProfile(const wxString& profileName, wxOutputStream& stream, wxString& error,
                                  bool withoutLayouts)
{
    return writeProfileExport(profileName, profileName, stream, error, withoutLayouts);
}

bool LayoutManager::exportProfileAsDefault(const wxString& profileName, const wxString& storedName,
                                           const wxString& fileName, wxString& error)
{
    wxMemoryOutputStream output;
    if (exportProfileAsDefault(profileName, storedName, output, error) && writeExportFile(fileName, output, error))
        return true;
    error += " (to file: " + fileName + ")";
    return false;
}

// The profile is looked up by `profileName` but the file carries `storedName`, so a profile can be
// given out under another name. Its layouts are left out.
bool LayoutManager::exportProfileAsDefault(const wxString& profileName, const wxString& storedName,
                                           wxOutputStream& stream, wxString& error)
{
    return writeProfileExport(profileName, storedName, stream, error, true);
}

// Writes the stored name, the profile, the number of layouts with their records, and then the
// custom statistics. importProfile reads in exactly this order, so a change here needs its
// counterpart there. The lock keeps the profile and its layouts from changing between these steps.
bool LayoutManager::writeProfileExport(const wxString& profileName, const wxString& storedName,
                                       wxOutputStream& output, wxString& error, bool withoutLayouts)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    try
    {
        wxSerialize stream(output, kExportVersion, kExportHeader, false);
        // Written before the profile is looked up, so the output already holds data when an
        // unknown profile is refused. A caller that passes its own stream must discard it whenever
        // false is returned.
        stream.WriteString(storedName);
        profile_info* profile = findProfileInfo(profileName);
        if (!profile)
        {
            error = "Profile '" + profileName + "' not found.";
            return false;
        }
        stream.EnterObject();
        serializeProfile(stream, *profile);
        stream.LeaveObject();
        // Collected first because the count stands before the records. With `withoutLayouts` the
        // list stays empty and a count of 0 is still written, which keeps the format the same for
        // the reader. The pointers stay valid because `layouts` is not changed while the lock is
        // held.
        Array<layout_info*> own;
        if (!withoutLayouts)
            for (layout_info& layout : layouts)
                if (layout.profile == profileName)
                    own.add(&layout);
        stream.WriteInt(own.getCount());
        stream.EnterObject();
        for (layout_info* layout : own)
        {
            stream.EnterObject();
            serializeLayout(stream, *layout);
            stream.LeaveObject();
        }
        stream.LeaveObject();
        const wxString section = sectionOf(profileName);
        Array<wxString> names;
        for (const group_info& group : profile->groups)
            addStatNames(group, names);
        if (!writeStats(stream, section, exportedStats(names, section), error))
            return false;
        return streamWritten(stream, error);
    }
    catch (const std::exception& e)
    {
        error = exceptionText(&e);
    }
    catch (...)
    {
        error = exceptionText(nullptr);
    }
    // Only the two exception handlers lead here; the other failures have already returned.
    logMessage(kErrorComponent, error);
    return false;
}

// Fills `profile` and `layoutList` for the caller and adds neither to the manager. After false
// they may be partly filled and must not be used. Statistics are different: those imported from
// the file go straight into the catalogue.
bool LayoutManager::importProfile(wxInputStream& input, const wxString& name, wxString& error,
                                  profile_info& profile, Array<layout_info>& layoutList)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    try
    {
        // Opened without an expected header or version, since three headers are acceptable and the
        // highest version depends on which one is found. Both are checked by hand below.
        wxSerialize stream(input, 0, wxString(), false);
        if (!input.IsOk() || !stream.IsOk())
        {
            error = stream.GetErrMsg().empty() ? wxString("Bad input stream") : stream.GetErrMsg();
            return false;
        }
        const wxString header = stream.GetHeader();
        const int version = int(stream.GetVersion());
        const bool previous = header.StartsWith(kPreviousHeader);
        if (header.StartsWith(kExportHeader) || header.StartsWith(kOtherHeader) || previous)
        {
            // For example, a VN3 file of version 1012 is refused with "VN3 Hud Profile Version
            // 1012, Expected 1011". Older versions are let through to the record readers.
            const int highest = int(previous ? kPreviousVersion : kExportVersion);
            const wxString kind = previous ? "VN3" : header.StartsWith(kExportHeader) ? "VN4" : "HM3";
            if (version > highest)
            {
                error = wxString::Format("%s Hud Profile Version %d, Expected %d", kind, version, highest);
                return false;
            }
        }
        else
        {
            error = "Unknown File Format.";
            return false;
        }

        wxString stored;
        // Read only to get past it: the profile takes the name the caller gives.
        stream.ReadString(stored);
        stream.EnterObject();
        serializeProfile(stream, profile);
        stream.LeaveObject();
        profile.name = name;
        // Only the profiles held: a name a shipped file merely offers is the one being made.
        const bool taken = std::any_of(profiles.begin(), profiles.end(),
                                       [&](const profile_info& existing) { return existing.name == name; });
        if (taken)
        {
            error = "A profile with this name already exists.";
            return false;
        }
        const int layoutCount = readCount(stream);
        resizeForReading(layoutList, layoutCount);
        stream.EnterObject();
        for (layout_info& layout : layoutList)
        {
            stream.EnterObject();
            if (previous)
                serializeLayoutVN3(stream, layout);
            else
                serializeLayout(stream, layout);
            // Layouts belong to a profile by name alone. Whatever name the record carried is
            // replaced, or the layout would not be found under the imported profile.
            layout.profile = name;
            stream.LeaveObject();
        }
        stream.LeaveObject();
        // A file that ends inside its records would add a profile of defaults.
        if (!stream.IsOk())
        {
            error = stream.GetErrMsg();
            return false;
        }

        // The new name decides between cash and tournament, not the name stored in the file, so
        // the statistics are looked up in the section the profile will use from now on.
        const wxString section = sectionOf(name);
        Array<wxString> missing;
        for (group_info& group : profile.groups)
            for (group_item_info& item : group.items)
            {
                if (item.type != ITEM_STAT)
                    continue;
                // Renamed before the lookup: an old "VP$IP" item is then found as "VPIP" and keeps
                // that name, instead of being reported as missing.
                if (previous)
                    item.name = currentStatName(item.name);
                if (!catalogueHas(section, item.name))
                {
                    logMessage(kComponent, "[" + section + "] " + item.name + " does not exist");
                    missing.add(item.name);
                }
            }
        // Needed before readStats, which removes one entry per name. A second copy would stay in
        // the list and turn items into text although their statistic had just been imported.
        removeDuplicateStrings(missing);
        bool imported = false;
        if (!readStats(stream, missing, isCashProfile(name) ? 8 : 4, true, imported, error))
            return false;
        for (group_info& group : profile.groups)
            for (const wxString& shown : showMissingAsText(group, missing))
                logMessage(kComponent, "ATTENTION: Missing stat in Hud Profile: " + shown);
        // The catalogue is saved only when the file added something to it.
        if (imported)
            StatManager::inst()->saveStats();
        return true;
    }
    catch (const std::exception& e)
    {
        error = exceptionText(&e);
    }
    catch (...)
    {
        error = exceptionText(nullptr);
    }
    logMessage(kErrorComponent, error);
    return false;
}

bool LayoutManager::importProfile(const wxString& fileName, const wxString& name, wxString& error)
{
    BusyCursor busy;
    profile_info profile;
    Array<layout_info> layoutList;
    const Buffer bytes = wxReadFileToBuffer(fileName);
    // The memory stream reads from `bytes` without copying, so the buffer must outlive it. A file
    // that gave no data becomes an empty stream, and the import then fails through its stream
    // checks.
    wxMemoryInputStream input(bytes.getSize() > 0 ? bytes.getData() : nullptr, size_t(std::max(bytes.getSize(), 0)));
    // Taken before the inner import, which checks that the name is free, and held until the
    // profile is added, so no other thread can take the name in between. The mutex is recursive,
    // so the inner function can lock it again.
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    if (!importProfile(input, name, error, profile, layoutList))
    {
        error += " (file: " + fileName + ")";
        return false;
    }
    // Nothing is added until the whole file has been read, so a refused import leaves both lists
    // as they were.
    profiles.add(profile);
    if (!layouts.hasStorage())
        layouts.allocate(0, 10);
    for (const layout_info& layout : layoutList)
        layouts.add(layout);
    loadAvailableProfileList();
    return true;
}

bool LayoutManager::importProfile(const wxString& fileName, Signal_1<wxString&>& nameRequest, wxString& name,
                                  wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    try
    {
        // Another header or a newer version proposes no name; the user may still give one.
        wxString proposed;
        wxString scanError;
        scanProfile(fileName, proposed, scanError);
        // The handler receives the scanned name by reference and may change it. An empty string
        // afterwards means that no name was given, and ends the import.
        nameRequest.emit(proposed);
        if (proposed.empty())
        {
            error = "A valid name is required for this profile.";
            return false;
        }
        // Set before the import runs, so the caller sees the chosen name even if the import then
        // fails.
        name = proposed;
        return importProfile(fileName, name, error);
    }
    catch (const std::exception& e)
    {
        error = exceptionText(&e);
        logMessage(kErrorComponent, error);
        // The exception text goes to the log, and the user gets this plain sentence instead.
        error = "This file is not a valid profile file.";
    }
    catch (...)
    {
        error = exceptionText(nullptr);
        logMessage(kErrorComponent, error);
    }
    return false;
}

// ---- groups ----------------------------------------------------------------------------------

bool LayoutManager::exportGroup(const wxString& profileName, const wxString& groupName, const wxString& fileName,
                                wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    try
    {
        profile_info* profile = findProfileInfo(profileName);
        // An unknown profile and an unknown group both end as null here and give the same message.
        group_info* group = profile ? findGroup(profile, groupName) : nullptr;
        if (!group)
        {
            error = "Group '" + groupName + "' not found.";
            return false;
        }
        wxMemoryOutputStream output;
        {
            // The inner scope ends the serializer before the bytes are handed to the file, so
            // nothing can be written to the memory stream after that.
            wxSerialize stream(output, kExportVersion, kGroupHeader, false);
            stream.WriteString(group->name);
            stream.EnterObject();
            serializeGroup(stream, *group);
            stream.LeaveObject();
            const wxString section = sectionOf(profileName);
            Array<wxString> names;
            addStatNames(*group, names);
            if (!writeStats(stream, section, exportedStats(names, section), error) || !streamWritten(stream, error))
                return false;
        }
        return writeExportFile(fileName, output, error);
    }
    catch (const std::exception& e)
    {
        error = exceptionText(&e);
    }
    catch (...)
    {
        error = exceptionText(nullptr);
    }
    logMessage(kErrorComponent, error);
    return false;
}

// Fills `group` and leaves adding it to the caller. `profileName` serves only to choose the
// section in which statistics are looked up and the matching import flags.
bool LayoutManager::importGroup(const wxString& fileName, const wxString& profileName, group_info& group,
                                wxString& error)
{
    BusyCursor busy;
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    try
    {
        const Buffer bytes = wxReadFileToBuffer(fileName);
        wxMemoryInputStream input(bytes.getSize() > 0 ? bytes.getData() : nullptr,
                                  size_t(std::max(bytes.getSize(), 0)));
        // Unlike a profile import, this has a single acceptable header, so the serializer is given
        // header and version and does the check itself.
        wxSerialize stream(input, kExportVersion, kGroupHeader, false);
        // Another header or a newer version reads nothing: refused, so the editor adds no
        // empty group.
        if (!stream.IsOk())
        {
            error = stream.GetErrMsg().empty() ? wxString("This file is not a group export.") : stream.GetErrMsg();
            logMessage(kErrorComponent, error);
            return false;
        }
        wxString stored;
        stream.ReadString(stored);
        stream.EnterObject();
        serializeGroup(stream, group);
        stream.LeaveObject();
        // Checked before the statistics are read, so a file cut off inside the group record is
        // refused without changing the catalogue.
        if (!stream.IsOk())
        {
            error = stream.GetErrMsg();
            logMessage(kErrorComponent, error);
            return false;
        }
        const wxString section = sectionOf(profileName);
        Array<wxString> missing;
        // Repeats are kept out while collecting, which gives readStats the duplicate-free list it
        // needs.
        for (const group_item_info& item : group.items)
            if (item.type == ITEM_STAT && !StatManager::inst()->hasStat(section, item.name) &&
                wxFindStringInArray(item.name, missing) < 0)
                missing.add(item.name);
        bool imported = false;
        // With false here, only an entry's own name leaves `missing`. Other names its import
        // reports stay in the list, so their own entries in the file are still imported.
        if (!readStats(stream, missing, section == "Cash Player" ? 10 : 6, false, imported, error))
            return false;
        showMissingAsText(group, missing);
        if (imported)
            StatManager::inst()->saveStats();
        return true;
    }
    catch (const std::exception& e)
    {
        error = exceptionText(&e);
    }
    catch (...)
    {
        error = exceptionText(nullptr);
    }
    logMessage(kErrorComponent, error);
    return false;
}
