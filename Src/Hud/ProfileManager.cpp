/*
 * Keeps two lists of rules, cash and tournament, each rule tying a set of table criteria to a
 * profile name, and picks the profile for a given table. Detection turns the table into a rule of
 * its own, drops the rules that conflict with it and takes the highest priority left. Changes
 * follow one path: copy the list, edit the copy, swap it in and write both lists to the file.
 * listMutex guards the lists and the loaded flag, while loadMutex keeps the file from being read
 * twice; load takes loadMutex first.
 */
#include "Hud/ProfileManager.h"

#include <algorithm>
#include <stdexcept>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Serialize.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/LookupManager.h"

namespace
{
const char* const kComponent = "ProfileManager";
const char* const kValidComponent = "ProfileManager::HudProfile::valid";
const char* const kFileHeader = "VN4.HudProfiles";
// Goes up when a field is added to the stored rule; loadHudProfiles then needs a matching version
// test so that older files still read.
const uint32_t kFileVersion = 3;

Array<wxString> texts(std::initializer_list<const char*> items)
{
    Array<wxString> list;
    for (const char* item : items)
        list.add(item);
    return list;
}

wxString textAt(const Array<wxString>& table, int32_t value)
{
    // The unsigned comparison catches negative values as well: -1 turns into 4294967295 and fails
    // the same test.
    if (uint32_t(value) >= uint32_t(table.getCount()))
        return wxString();
    return table[value];
}

int32_t indexOf(const Array<wxString>& table, const wxString& text)
{
    for (int i = 0; i < table.getCount(); ++i)
        if (table[i] == text)
            return i;
    // Text not in the table falls back to entry 0, which is "ANY" in each of the tables, so an
    // unknown choice leaves the criterion open.
    return 0;
}

// Wide literals: detection runs on every player-count change, and a narrow one would be
// converted on each comparison.
bool isCash(const wxString& type)
{
    return type == wxS("Cash");
}

// A criterion matches when either side leaves it open or both hold the same value.
bool criterionMatches(int32_t table, int32_t rule)
{
    return table == 0 || rule == 0 || table == rule;
}

void logException(const std::exception* e)
{
    logMessage(kComponent, "Error: " + (e ? wxString::FromUTF8(e->what()) : wxString("Unknown exception occurred.")));
}
} // namespace

// The positions in strGames, strLimits, strSeats, strPlayers and strSpeed are the numbers stored
// in the rules file and used by priority and fromTable. Reordering entries would change the
// meaning of saved rules.
const Array<wxString> ProfileManager::strGames = texts({"ANY", "Holdem", "Omaha Hi", "Omaha Hi/Lo"});
const Array<wxString> ProfileManager::strLimits = texts({"ANY", "No Limit", "Pot Limit", "Fixed Limit"});
const Array<wxString> ProfileManager::strSeats = texts(
    {"ANY", "Full Ring (7-10)", "Short Handed (3-6)", "Heads-up (2)", "Four Handed (4)", "Three Handed (3)"});
const Array<wxString> ProfileManager::strPlayers = texts({"ANY", "7 - 10", "3 - 6", "2"});
const Array<wxString> ProfileManager::strSpeed = texts({"ANY", "Standard Tables", "Fast Fold Tables"});
const Array<wxString> ProfileManager::strSeatsCash =
    texts({"ANY", "Full Ring (7-10)", "Short Handed (3-6)", "Heads-up (2)"});
// Its order differs from strSeats: "Heads-up (2)" is entry 5 here but 3 there. A choice from this
// list has to go through seats() as text, not as a position.
const Array<wxString> ProfileManager::strSeatsTournament = texts(
    {"ANY", "Full Ring (7-10)", "Short Handed (3-6)", "Four Handed (4)", "Three Handed (3)", "Heads-up (2)"});

ProfileManager ProfileManager::sm_inst;

// ---- one rule -------------------------------------------------------------------------------

wxString ProfileManager::HudProfile::site() const
{
    if (m_site == 0)
        return "ANY";
    const wxString name = LookupManager::sm_inst.getSiteDisplayName(m_site);
    // A site number without a display name reads the same as an open site.
    return name.empty() ? wxString("ANY") : name;
}

wxString ProfileManager::HudProfile::game() const { return textAt(strGames, m_game); }
wxString ProfileManager::HudProfile::limit() const { return textAt(strLimits, m_limit); }
wxString ProfileManager::HudProfile::seats() const { return textAt(strSeats, m_seats); }
wxString ProfileManager::HudProfile::players() const { return textAt(strPlayers, m_players); }
wxString ProfileManager::HudProfile::speed() const { return textAt(strSpeed, m_speed); }

void ProfileManager::HudProfile::site(const wxString& text)
{
    const int id = LookupManager::sm_inst.getSiteId(text);
    m_site = id == -1 ? 0 : id;
}

void ProfileManager::HudProfile::game(const wxString& text) { m_game = indexOf(strGames, text); }
void ProfileManager::HudProfile::limit(const wxString& text) { m_limit = indexOf(strLimits, text); }
void ProfileManager::HudProfile::seats(const wxString& text) { m_seats = indexOf(strSeats, text); }
void ProfileManager::HudProfile::players(const wxString& text) { m_players = indexOf(strPlayers, text); }
void ProfileManager::HudProfile::speed(const wxString& text) { m_speed = indexOf(strSpeed, text); }

// Stops at the first criterion that does not index its table. The site is left out, as it has no
// fixed table to check against.
bool ProfileManager::HudProfile::valid() const
{
    struct check
    {
        int32_t value;
        const Array<wxString>& table;
        const char* format;
    };
    const check checks[] = {
        {m_game, strGames, "Invalid game: %d"},
        {m_limit, strLimits, "Invalid limit: %d"},
        {m_seats, strSeats, "Invalid seats: %d"},
        {m_players, strPlayers, "Invalid number of players: %d"},
        {m_speed, strSpeed, "Invalid speed: %d"},
    };
    for (const check& c : checks)
        if (uint32_t(c.value) >= uint32_t(c.table.getCount()))
        {
            logMessage(kValidComponent, wxString::Format(c.format, int(c.value)));
            return false;
        }
    return true;
}

// Each criterion fills its own decimal digit, so the more important one decides: Holdem, No Limit,
// short-handed, standard speed with the rest open gives 10000 + 1000 + 200 + 1 = 11201. No table
// has more than six entries, so a valid rule never carries into the next digit. With the site open
// the highest value is 33532, so a rule for site 1, at 100000, beats all of those.
int32_t ProfileManager::HudProfile::priority() const
{
    // Wrapping 32-bit arithmetic, as the stored priorities were always computed.
    const uint32_t value = uint32_t(m_site) * 100000u + uint32_t(m_game) * 10000u + uint32_t(m_limit) * 1000u +
                           uint32_t(m_seats) * 100u + uint32_t(m_players) * 10u + uint32_t(m_speed);
    return int32_t(value);
}

// Compares the criteria and leaves out the profile name, which is how addProfile finds the rule to
// reassign.
bool ProfileManager::HudProfile::operator==(const HudProfile& other) const
{
    return m_site == other.m_site && m_game == other.m_game && m_limit == other.m_limit &&
           m_seats == other.m_seats && m_players == other.m_players && m_speed == other.m_speed;
}

ProfileManager::HudProfile ProfileManager::HudProfile::fromTable(const wxString& type, int site, const wxString& game,
                                                                 const wxString& limit, int seats, int players,
                                                                 bool fastFold)
{
    HudProfile rule;
    rule.m_site = site;
    rule.game(game);
    // A table always gets a definite limit: text with neither NL nor PL counts as Fixed Limit.
    if (limit.Contains(wxS("NL")))
        rule.m_limit = 1;
    else if (limit.Contains(wxS("PL")))
        rule.m_limit = 2;
    else
        rule.m_limit = 3;
    // Nine seats give 1, six give 2 and two give 3, as in strSeats. The seats are never left open
    // here.
    rule.m_seats = seats >= 7 ? 1 : seats >= 3 ? 2 : 3;
    // Only tournaments tell four and three seats apart. A cash table with four seats keeps code 2,
    // short-handed.
    if (type == wxS("Tournament"))
    {
        if (seats == 4)
            rule.m_seats = 4;
        else if (seats == 3)
            rule.m_seats = 5;
    }
    // With no players known the criterion stays open and rules for any player count can match.
    rule.m_players = players >= 7 ? 1 : players >= 3 ? 2 : players >= 1 ? 3 : 0;
    rule.m_speed = isCash(type) ? (fastFold ? 2 : 1) : 0;
    // The name detectProfile returns when no rule fits.
    rule.m_profile = type + wxS(" - Default");
    return rule;
}

uint16_t ProfileManager::seatMask(int32_t seats)
{
    // Indexed by the positions of strSeats, so a new entry there needs a mask here. The masks for
    // four and three seats, 0x0008 and 0x0004, lie within the short-handed 0x003C, which lets a
    // short-handed rule cover such tables.
    static const uint16_t masks[] = {0x0000, 0x03C0, 0x003C, 0x0002, 0x0008, 0x0004};
    if (uint32_t(seats) >= std::size(masks))
        return 0;
    return masks[seats];
}

// ---- the lists -------------------------------------------------------------------------------

Array<ProfileManager::HudProfile> ProfileManager::copyOf(const Array<HudProfile>& rules)
{
    // Filled rule by rule, so edits to the copy do not reach the list that another thread may be
    // walking.
    Array<HudProfile> copy;
    copy.allocate(0, std::max(rules.getCount(), 10));
    for (const HudProfile& rule : rules)
        copy.add(rule);
    return copy;
}

bool ProfileManager::isLoaded() const
{
    std::lock_guard<std::mutex> guard(listMutex);
    return loaded;
}

void ProfileManager::loadIfNeeded()
{
    // Two threads can both get past this test; load repeats it under loadMutex, so only the first
    // reads the file.
    if (!isLoaded())
        load();
}

Array<ProfileManager::HudProfile> ProfileManager::listFor(bool cash) const
{
    std::lock_guard<std::mutex> guard(listMutex);
    return cash ? cashProfiles : trnyProfiles;
}

void ProfileManager::replaceList(bool cash, const Array<HudProfile>& rules)
{
    std::lock_guard<std::mutex> guard(listMutex);
    (cash ? cashProfiles : trnyProfiles) = rules;
}

Array<ProfileManager::HudProfile> ProfileManager::getCashProfiles()
{
    loadIfNeeded();
    // The caller gets a list of its own. Edits to it take effect only through setCashProfiles.
    return copyOf(listFor(true));
}

Array<ProfileManager::HudProfile> ProfileManager::getTrnyProfiles()
{
    loadIfNeeded();
    return copyOf(listFor(false));
}

void ProfileManager::setCashProfiles(const Array<HudProfile>& rules)
{
    // Changes the list in memory only, with no load before it and no save after it.
    replaceList(true, copyOf(rules));
}

void ProfileManager::setTrnyProfiles(const Array<HudProfile>& rules)
{
    replaceList(false, copyOf(rules));
}

// ---- detection and changes -----------------------------------------------------------------------

wxString ProfileManager::detectProfile(const wxString& type, int site, const wxString& game, const wxString& limit,
                                       int seats, int players, bool fastFold)
{
    loadIfNeeded();
    const HudProfile table = HudProfile::fromTable(type, site, game, limit, seats, players, fastFold);
    const uint16_t tableMask = seatMask(table.m_seats);
    // Asked once, so that with logging off no message text is built for any rule.
    const bool logging = logIsOn();
    // Held by this reference, the list outlives any replacement made while it is walked.
    const Array<HudProfile> rules = listFor(isCash(type));
    const HudProfile* chosen = nullptr;
    // Starts below 0 so that a rule with every criterion open, whose priority is 0, can still be
    // chosen. As the comparison below is strict, the first of two equal rules wins.
    int32_t best = -1;
    for (const HudProfile& rule : rules)
    {
        if (!criterionMatches(table.m_site, rule.m_site) || !criterionMatches(table.m_game, rule.m_game) ||
            !criterionMatches(table.m_limit, rule.m_limit) || !criterionMatches(table.m_players, rule.m_players) ||
            !criterionMatches(table.m_speed, rule.m_speed))
            continue;
        // The table's seats must lie wholly within the rule's. A four-handed table fits a
        // short-handed rule, as 0x0008 & ~0x003C is 0; a short-handed table does not fit a
        // four-handed rule, as 0x003C & ~0x0008 leaves 0x0034.
        if (table.m_seats != 0 && rule.m_seats != 0 && (tableMask & ~seatMask(rule.m_seats)) != 0)
            continue;
        const int32_t priority = rule.priority();
        if (logging)
            logMessage(kComponent, "Profile: " + rule.m_profile + wxString::Format(" Priority: %u", uint32_t(priority)));
        if (priority > best)
        {
            best = priority;
            chosen = &rule;
        }
    }
    const wxString result = chosen ? chosen->m_profile : table.m_profile;
    if (logging)
        logMessage(kComponent, "Selected Profile: " + result);
    return result;
}

void ProfileManager::addProfile(const wxString& profile, const wxString& type, int site, const wxString& game,
                                const wxString& limit, int seats, int players, bool fastFold)
{
    // The overload called below does not load by itself, and its save would then write lists that
    // were never read.
    loadIfNeeded();
    HudProfile rule = HudProfile::fromTable(type, site, game, limit, seats, players, fastFold);
    addProfile(profile, type, rule);
}

void ProfileManager::addProfile(const wxString& profile, const wxString& type, HudProfile& rule)
{
    const bool cash = isCash(type);
    Array<HudProfile> rules = copyOf(listFor(cash));
    // A rule with the same criteria only gets the new profile name, so adding never creates a
    // second rule for the same criteria. The caller's rule is left unchanged in that case.
    for (HudProfile& existing : rules)
        if (existing == rule)
        {
            existing.m_profile = profile;
            replaceList(cash, rules);
            save();
            return;
        }
    rule.m_profile = profile;
    // Checked before anything is replaced, so an invalid rule leaves both the list and the file as
    // they were.
    if (!rule.valid())
    {
        logMessage(kComponent, wxString::Format("Error: Invalid Profile: %s [%s]", profile, type));
        return;
    }
    rules.add(rule);
    // Has to precede save, which fetches the lists again through listFor.
    replaceList(cash, rules);
    save();
}

void ProfileManager::renameProfile(const wxString& oldName, const wxString& newName)
{
    // The rules are read first so that a rename before any table opened still reaches the file.
    loadIfNeeded();
    // The prefix of the old name picks the list, and any other name is sought among the tournament
    // rules. The rule stays in that list whatever the new name is.
    const bool cash = oldName.StartsWith("Cash - ");
    Array<HudProfile> rules = copyOf(listFor(cash));
    for (HudProfile& rule : rules)
        if (rule.m_profile == oldName)
        {
            rule.m_profile = newName;
            replaceList(cash, rules);
            save();
            return;
        }
}

void ProfileManager::deleteProfile(const wxString& name)
{
    loadIfNeeded();
    const bool cash = name.StartsWith("Cash - ");
    Array<HudProfile> rules = copyOf(listFor(cash));
    for (int i = 0; i < rules.getCount(); ++i)
        if (rules[i].m_profile == name)
        {
            // The method returns right after this, so the index is not used on the shortened list.
            // If the list is now empty, detection uses the default name, and the next load from
            // the file adds a default rule.
            rules.removeAt(i);
            replaceList(cash, rules);
            save();
            return;
        }
}

// ---- the rules file ------------------------------------------------------------------------------

wxString ProfileManager::rulesFilePath()
{
    return Options::getUserDataDirectory() + wxFILE_SEP_PATH + "HudProfiles.vn4";
}

void ProfileManager::backupFile(const wxString& path, int version)
{
    // Only the file's own name takes the version: a folder whose name holds ".vn4" must
    // not send the backup elsewhere.
    wxFileName backup(path);
    // Version 2 of HudProfiles.vn4 is kept as HudProfiles.2.vn4.backup. A backup already there is
    // left alone, so the first copy for a version stays.
    backup.SetFullName(wxReplace(backup.GetFullName(), ".vn4", wxString::Format(".%d.vn4.backup", version)));
    if (!wxFileExists(backup.GetFullPath()))
        vnCopyFile(path, backup.GetFullPath(), false);
}

Array<ProfileManager::HudProfile> ProfileManager::loadHudProfiles(wxSerialize& stream)
{
    const uint32_t version = stream.GetVersion();
    Array<HudProfile> rules;
    stream.EnterObject();
    int count = 0;
    stream.ReadInt(count);
    // A damaged count must not reserve the memory it names.
    rules.allocate(0, std::clamp(count, 10, 10000));
    // The count alone is not relied on: a damaged one ends the loop as soon as the stream reports
    // an error.
    for (int i = 0; i < count && stream.IsOk(); ++i)
    {
        HudProfile rule;
        stream.EnterObject();
        stream.ReadInt(rule.m_site);
        stream.ReadInt(rule.m_game);
        stream.ReadInt(rule.m_limit);
        stream.ReadInt(rule.m_seats);
        // Version 1 files hold neither players nor speed and version 2 files only the speed; a
        // missing field keeps the rule's default. The order of the reads must match
        // saveHudProfiles.
        if (version >= 3)
            stream.ReadInt(rule.m_players);
        if (version >= 2)
            stream.ReadInt(rule.m_speed);
        stream.ReadString(rule.m_profile);
        stream.LeaveObject();
        // Tested after the whole record has been read, so dropping a bad rule does not shift the
        // reading of the next one.
        if (rule.valid())
            rules.add(rule);
    }
    stream.LeaveObject();
    return rules;
}

void ProfileManager::saveHudProfiles(wxSerialize& stream, const Array<HudProfile>& rules)
{
    stream.EnterObject();
    stream.WriteInt(rules.getCount());
    for (const HudProfile& rule : rules)
    {
        stream.EnterObject();
        stream.WriteInt(rule.m_site);
        stream.WriteInt(rule.m_game);
        stream.WriteInt(rule.m_limit);
        stream.WriteInt(rule.m_seats);
        stream.WriteInt(rule.m_players);
        stream.WriteInt(rule.m_speed);
        stream.WriteString(rule.m_profile);
        stream.LeaveObject();
    }
    stream.LeaveObject();
}

void ProfileManager::load()
{
    std::lock_guard<std::mutex> loadGuard(loadMutex);
    if (isLoaded())
        return;
    // Read into locals, so other threads never see half-read lists and an exception leaves the
    // members untouched.
    Array<HudProfile> cash;
    Array<HudProfile> trny;
    try
    {
        const wxString path = rulesFilePath();
        if (wxFileExists(path))
        {
            wxFFileInputStream file(path, "rb");
            wxSerialize stream(file, kFileVersion, kFileHeader, false);
            // Has to happen while the old file is still in place, since the next save rewrites it
            // in the current version.
            if (stream.IsOk() && stream.GetVersion() < kFileVersion)
                backupFile(path, int(stream.GetVersion()));
            // Cash comes first, as save writes it; the stream does not say which list is which.
            cash = loadHudProfiles(stream);
            trny = loadHudProfiles(stream);
        }
        logMessage(kComponent, "Hud Profiles loaded.");
    }
    catch (const std::exception& e)
    {
        logException(&e);
    }
    catch (...)
    {
        logException(nullptr);
    }
    if (cash.isEmpty())
    {
        HudProfile rule;
        rule.m_profile = "Cash - Default";
        cash.add(rule);
    }
    if (trny.isEmpty())
    {
        HudProfile rule;
        rule.m_profile = "Tournament - Default";
        trny.add(rule);
    }
    std::lock_guard<std::mutex> guard(listMutex);
    // Both lists and the flag change under one lock, so a thread that sees the flag also sees the
    // lists. This point is reached after a failed read too, and later calls do not try the file
    // again.
    cashProfiles = cash;
    trnyProfiles = trny;
    loaded = true;
}

void ProfileManager::save()
{
    try
    {
        const wxString path = rulesFilePath();
        if (wxFileExists(path))
            vnCopyFile(path, path + ".backup", true);
        // The whole file is built in memory first, so a serializing error throws before the rules
        // file is written.
        wxMemoryOutputStream output;
        {
            // The inner block ends the stream's life before the buffer is read.
            wxSerialize stream(output, kFileVersion, kFileHeader, false);
            saveHudProfiles(stream, listFor(true));
            saveHudProfiles(stream, listFor(false));
            if (!stream.IsOk())
                throw std::runtime_error(std::string(stream.GetErrMsg().utf8_str()));
        }
        // Written beside the file and renamed over it: a failed write keeps the old rules.
        const wxStreamBuffer* buffer = output.GetOutputStreamBuffer();
        if (!wxWriteFile(path, buffer->GetBufferStart(), uint32_t(output.GetSize())))
            throw std::runtime_error(std::string(("Unable to write the profile rules file: " + path).utf8_str()));
        logMessage(kComponent, "Hud Profiles saved.");
    }
    catch (const std::exception& e)
    {
        // Failures end in the log. Callers are not told, and the changed list stays in use in
        // memory.
        logException(&e);
    }
    catch (...)
    {
        logException(nullptr);
    }
}
