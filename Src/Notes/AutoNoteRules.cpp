// The Jotwell rules: validation, the rules file and single-rule files, the shared list,
// and the engine's settings.
#include <exception>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wfstream.h>

#include "Core/Digests.h"
#include "Core/Log.h"
#include "Core/Serialize.h"
#include "Core/Settings/Options.h"
#include <wx/tokenzr.h>
#include "Core/Time.h"
#include "Database/ConnectionManager.h"
#include "Notes/NotesManager.h"

// The order matters beyond the editor: validateAutoNoteRule takes entry 0 as the variable that
// needs known hole cards.
const wxChar* const kAutoNoteVariables[4] = {wxT("{cardrange}"), wxT("{board-flop}"), wxT("{board-turn}"),
                                             wxT("{board-river}")};
const wxChar* const kKnownHolecardsFilter = wxT("_KnownHolecards");

namespace
{
// Header and version go to wxSerialize for reading and writing alike. Changing either affects
// whether files already written can still be read.
const wxChar* const prvHeader = wxT("VN4.AutoNotes");
constexpr uint32_t prvVersion = 1;
const wxChar* const prvFileName = wxT("JotwellRules.vn4");

// Takes null for an exception that is not a std::exception, so both catch branches of a caller can
// share it.
void prvLogException(const std::exception* e)
{
    logMessage("NotesManager", e ? "Error: " + wxString::FromUTF8(e->what()) : wxString("Error: Unknown exception occurred."));
}

// Part of the stored setting keys, for example "autonotes:sincedate_cash"; with another suffix,
// values already saved would no longer be found.
wxString prvSuffix(bool tournament) { return tournament ? "_tourney" : "_cash"; }
} // namespace

bool AutoNoteRule::appliesToGameType(int gameType) const
{
    // Each game type has its own bit, so a rule can cover several. With flags 0x1030 types 1 and 2
    // match and type 3 does not. The active bit is not looked at here; callers test it apart.
    switch (gameType)
    {
    case 1:
        return (flags & holdem) != 0;
    case 2:
        return (flags & omaha) != 0;
    case 3:
        return (flags & omahaHiLo) != 0;
    default:
        return false;
    }
}

// ---- Validation ---------------------------------------------------------------------------

bool NotesManager::validateAutoNoteRule(AutoNoteRule& rule, wxString& error)
{
    // Validation also changes the rule: it sets the id and adds or removes the hole card filter.
    // On false, `error` holds the reason and the changes made up to that point stay.
    if (rule.name.IsEmpty())
    {
        error = "Name is not valid.";
        return false;
    }
    // Derived from the name alone, so two rules with the same name share an id, and a renamed rule
    // no longer matches the `uuid_name` of notes made before.
    rule.id = Md5::generateChecksum(rule.name);
    if ((rule.flags & AutoNoteRule::gameTypes) == 0)
    {
        error = "No game type selected.";
        return false;
    }
    // Keeps the filter in step with the text: it is added when {cardrange} appears without it and
    // removed when the variable is gone. A second validation of the same text therefore changes
    // nothing more.
    const bool wantsCards = rule.text.Contains(kAutoNoteVariables[0]);
    const bool hasCards = rule.playerFilter.hasFilter(kKnownHolecardsFilter);
    if (wantsCards && !hasCards)
        rule.playerFilter.appendFilter(kKnownHolecardsFilter, Array<wxString>(), wxString());
    else if (!wantsCards && hasCards)
        rule.playerFilter.removeFilter(kKnownHolecardsFilter);
    // Checked after the adjustment above, so the result covers the filter as it will be used.
    if (!rule.playerFilter.isValid())
    {
        error = "Player Filter is Invalid";
        logMessage("NotesManager", "Invalid AutoNote: " + rule.name + " (Player)");
        return false;
    }
    if (!rule.opponentFilter.isValid())
    {
        error = "Opponent Filter is Invalid";
        logMessage("NotesManager", "Invalid AutoNote: " + rule.name + " (Opponent 1)");
        return false;
    }
    return true;
}

// ---- Container items ----------------------------------------------------------------------

Array<AutoNoteRule> NotesManager::loadAutoNotes(wxSerialize& stream)
{
    // Reads the fields in exactly the order in which saveAutoNotes writes them; a change to one
    // must be made in the other. A stream that is already bad gives an empty list.
    Array<AutoNoteRule> rules;
    if (!stream.IsOk())
        return rules;
    stream.EnterObject();
    int count = 0;
    stream.ReadInt(count);
    // The stored count is only an upper limit: the loop also ends when the stream goes bad, so a
    // count larger than the content cannot keep it running.
    for (int i = 0; i < count && stream.IsOk(); ++i)
    {
        AutoNoteRule rule;
        // The filters are held as text until the whole rule has been read, so none is loaded from
        // a rule that was cut short.
        wxString filters[4];
        stream.EnterObject();
        stream.ReadString(rule.name);
        stream.ReadString(rule.text);
        stream.ReadInt(rule.category);
        stream >> rule.flags;
        for (wxString& filter : filters)
            stream.ReadString(filter);
        stream.LeaveObject();
        if (!stream.IsOk())
            break; // a rule cut short is not a rule
        rule.playerFilter.load(filters[0]);
        rule.opponentFilter.load(filters[1]);
        rule.extraFilter1.load(filters[2]);
        rule.extraFilter2.load(filters[3]);
        // A rule without a game type would fail validation, so it is given Holdem but switched
        // off: flags 0x1001 become 0x0011. The user has to activate it again.
        if ((rule.flags & AutoNoteRule::gameTypes) == 0)
        {
            rule.flags |= AutoNoteRule::holdem;
            rule.flags &= ~AutoNoteRule::active;
        }
        wxString error;
        // An invalid rule stays in the list, switched off, so that it can still be edited and is
        // not lost at the next save. The error text is dropped here.
        if (!validateAutoNoteRule(rule, error))
            rule.flags &= ~AutoNoteRule::active;
        rules.add(rule);
    }
    stream.LeaveObject();
    return rules;
}

void NotesManager::saveAutoNotes(wxSerialize& stream, const Array<AutoNoteRule>& rules)
{
    // Every EnterObject is paired with a LeaveObject, one pair around the list and one around each
    // rule, mirroring loadAutoNotes.
    stream.EnterObject();
    stream.WriteInt(rules.getCount());
    for (const AutoNoteRule& rule : rules)
    {
        stream.EnterObject();
        stream.WriteString(rule.name);
        stream.WriteString(rule.text);
        stream.WriteInt(rule.category);
        stream << rule.flags;
        // Filters are stored as their own text form, in the order player, opponent, extra 1, extra
        // 2; loading goes by position.
        stream.WriteString(rule.playerFilter.save());
        stream.WriteString(rule.opponentFilter.save());
        stream.WriteString(rule.extraFilter1.save());
        stream.WriteString(rule.extraFilter2.save());
        stream.LeaveObject();
    }
    stream.LeaveObject();
}

// ---- The rules file -----------------------------------------------------------------------

wxString NotesManager::userRulesFile()
{
    // The copy that save() writes. load() prefers it to the default file.
    return Options::getUserDataDirectory() + wxFILE_SEP_PATH + prvFileName;
}

wxString NotesManager::defaultRulesFile()
{
    return Options::getDataDirectory() + wxFILE_SEP_PATH + "Notes" + wxFILE_SEP_PATH + prvFileName;
}

// False means that the file could not be opened, which leaves `rules` alone, or that reading
// threw, which empties it. A stream that goes bad without throwing still returns true, with the
// rules read up to then.
bool NotesManager::loadRulesFile(const wxString& path, Array<AutoNoteRule>& rules)
{
    try
    {
        wxFileInputStream file(path);
        if (!file.IsOk())
            return false;
        wxSerialize stream(file, prvVersion, prvHeader);
        rules = loadAutoNotes(stream);
        return true;
    }
    catch (const std::exception& e)
    {
        prvLogException(&e);
    }
    catch (...)
    {
        prvLogException(nullptr);
    }
    rules = Array<AutoNoteRule>();
    return false;
}

void NotesManager::load()
{
    Array<AutoNoteRule> rules;
    // The default rules are used only when the user has no file. If the user's file exists but
    // cannot be read, the list ends up empty and the defaults are not tried.
    if (wxFileExists(userRulesFile()))
        loadRulesFile(userRulesFile(), rules);
    else if (wxFileExists(defaultRulesFile()))
        loadRulesFile(defaultRulesFile(), rules);
    logMessage("NotesManager", "AutoNotes loaded.");
    // Taken only for the assignment, so other threads are not held up while the file is read and
    // the filters are parsed.
    std::lock_guard<std::recursive_mutex> lock(m_csAutoNotes);
    m_autoNotes = rules;
}

void NotesManager::save()
{
    // Works on a snapshot, so the lock is not held while writing, and changes made meanwhile wait
    // for the next save.
    const Array<AutoNoteRule> rules = getAutoNotes();
    try
    {
        const wxString path = userRulesFile();
        // Must happen before the output stream is opened, because opening truncates the file. An
        // earlier backup is overwritten, so just one previous state is kept.
        if (wxFileExists(path))
            wxCopyFile(path, path + ".backup", true);
        wxFileOutputStream file(path);
        if (!file.IsOk())
        {
            logMessage("NotesManager", "Error: Unable to write " + path);
            return;
        }
        wxSerialize stream(file, prvVersion, prvHeader);
        saveAutoNotes(stream, rules);
        // Closed explicitly because the last writes can fail at this point, and the destructor
        // would have no way to report it.
        if (!stream.IsOk() || !file.Close())
        {
            logMessage("NotesManager", "Error: Unable to write " + path);
            return;
        }
        logMessage("NotesManager", "AutoNotes saved.");
    }
    catch (const std::exception& e)
    {
        prvLogException(&e);
    }
    catch (...)
    {
        prvLogException(nullptr);
    }
}

Array<AutoNoteRule> NotesManager::getAutoNotes()
{
    // The copy is made rule by rule under the lock, so the caller can read or change it freely
    // without affecting the shared list.
    std::lock_guard<std::recursive_mutex> lock(m_csAutoNotes);
    Array<AutoNoteRule> copy;
    for (const AutoNoteRule& rule : m_autoNotes)
        copy.add(rule);
    return copy;
}

void NotesManager::setAutoNotes(const Array<AutoNoteRule>& rules)
{
    // Copied before the lock is taken, to keep the locked part short. The rules are stored as
    // given, without validation, and reach the disk only through save().
    Array<AutoNoteRule> copy;
    for (const AutoNoteRule& rule : rules)
        copy.add(rule);
    std::lock_guard<std::recursive_mutex> lock(m_csAutoNotes);
    m_autoNotes = copy;
}

int NotesManager::countActiveAutoNotes()
{
    // Counts by the active bit alone, cash and tournament rules together.
    std::lock_guard<std::recursive_mutex> lock(m_csAutoNotes);
    int count = 0;
    for (const AutoNoteRule& rule : m_autoNotes)
        if (rule.isActive())
            ++count;
    return count;
}

bool NotesManager::exportAutoNote(const AutoNoteRule& rule, const wxString& path)
{
    try
    {
        // An exported rule is an ordinary rules file with a single entry, which is why
        // importAutoNote can read it through loadRulesFile.
        wxFileOutputStream file(path);
        if (!file.IsOk())
            return false;
        Array<AutoNoteRule> rules;
        rules.add(rule);
        wxSerialize stream(file, prvVersion, prvHeader);
        saveAutoNotes(stream, rules);
        if (!stream.IsOk() || !file.Close())
            return false;
        logMessage("NotesManager", "AutoNote Exported.");
        return true;
    }
    catch (const std::exception& e)
    {
        prvLogException(&e);
    }
    catch (...)
    {
        prvLogException(nullptr);
    }
    return false;
}

bool NotesManager::importAutoNote(AutoNoteRule& rule, const wxString& path)
{
    Array<AutoNoteRule> rules;
    // `rule` is left untouched on failure, and a file that holds no rule counts as one.
    if (!loadRulesFile(path, rules) || rules.isEmpty())
        return false;
    // Only the first rule is taken, even from a full rules file. It has been through validation
    // while loading, so it may arrive switched off. The shared list is not changed; adding the
    // rule is up to the caller.
    rule = rules[0];
    logMessage("NotesManager", "AutoNote Imported.");
    return true;
}

// ---- Settings -----------------------------------------------------------------------------

wxString AutoNotesOptions::formatSinceDate(const wxDateTime& date)
{
    // wxDateTime counts months from 0, hence the + 1: 5 March 2024 is stored as "2024/03/05". The
    // time of day is lost.
    return wxString::Format("%4d/%02d/%02d", date.GetYear(), static_cast<int>(date.GetMonth()) + 1, date.GetDay());
}

wxDateTime AutoNotesOptions::parseSinceDate(const wxString& stored)
{
    if (!stored.IsEmpty())
    {
        // The stored form has only a day, so midnight is added before parsing. Text that does not
        // parse falls through to 1 January, just like an unset value.
        const wxDateTime date = Time::LegacyParseDate(stored + " 00:00:00", false);
        if (date.IsValid())
            return date;
    }
    wxDateTime start(1, wxDateTime::Jan, wxDateTime::Now().GetYear(), 0, 0, 0);
    return start;
}

Array<int> AutoNotesOptions::parseIgnoreList(const wxString& stored)
{
    Array<int> players;
    wxStringTokenizer pieces(stored, ";", wxTOKEN_STRTOK);
    while (pieces.HasMoreTokens())
    {
        long id = 0;
        // An unreadable piece becomes id 0 and keeps its place: "7;x;12" gives 7, 0, 12.
        if (!pieces.GetNextToken().ToLong(&id, 10))
            id = 0;
        players.add(static_cast<int>(id));
    }
    return players;
}

wxString AutoNotesOptions::formatIgnoreList(const Array<int>& players)
{
    wxString text;
    // Each id is followed by a semicolon, the last one too, as in "7;12;". parseIgnoreList skips
    // the empty end, so the list survives a round trip; an empty list is stored as empty text.
    for (int id : players)
        text += wxString::Format("%d;", id);
    return text;
}

wxDateTime AutoNotesOptions::handsSinceDate(const SmartPointer<Connection>& connection, bool tournament)
{
    // Reads through the connection the caller already holds; the overload below names the database
    // instead. Both use the same key and so see the same setting.
    return parseSinceDate(
        ConnectionManager::inst()->getSetting(connection, "autonotes:sincedate" + prvSuffix(tournament), wxString()));
}

wxDateTime AutoNotesOptions::handsSinceDate(const wxString& database, bool tournament)
{
    return parseSinceDate(
        ConnectionManager::inst()->getSetting(database, "autonotes:sincedate" + prvSuffix(tournament), wxString()));
}

bool AutoNotesOptions::handsSinceDate(const wxString& database, bool tournament, const wxDateTime& date)
{
    return ConnectionManager::inst()->setSetting(database, "autonotes:sincedate" + prvSuffix(tournament),
                                                formatSinceDate(date));
}

bool AutoNotesOptions::dontNoteHero(const SmartPointer<Connection>& connection, bool tournament)
{
    // The comparison is case-sensitive, so a stored "True" or "1" counts as off.
    return ConnectionManager::inst()->getSetting(connection, "autonotes:dontnotehero" + prvSuffix(tournament),
                                                "true") == "true";
}

bool AutoNotesOptions::dontNoteHero(const wxString& database, bool tournament)
{
    return ConnectionManager::inst()->getSetting(database, "autonotes:dontnotehero" + prvSuffix(tournament),
                                                "true") == "true";
}

bool AutoNotesOptions::dontNoteHero(const wxString& database, bool tournament, bool value)
{
    // Must write "true" in exactly this spelling, since the readers compare against it.
    return ConnectionManager::inst()->setSetting(database, "autonotes:dontnotehero" + prvSuffix(tournament),
                                                value ? "true" : "false");
}

Array<int> AutoNotesOptions::ignoreList(const wxString& database, bool tournament)
{
    return parseIgnoreList(
        ConnectionManager::inst()->getSetting(database, "autonotes:ignorelist" + prvSuffix(tournament), wxString()));
}

bool AutoNotesOptions::ignoreList(const wxString& database, bool tournament, const Array<int>& players)
{
    // Replaces the whole stored list; to add one player, the caller reads the list, extends it and
    // writes it back.
    return ConnectionManager::inst()->setSetting(database, "autonotes:ignorelist" + prvSuffix(tournament),
                                                formatIgnoreList(players));
}

bool AutoNotesOptions::enabled() { return Options::getBoolean("Jotwell", "Enable", true); }

// Kept in the settings file and not in a database, so one value serves cash and tournament notes
// of every database.
int AutoNotesOptions::purgeDays() { return Options::getInteger("Jotwell", "PurgeDays", 60); }

void AutoNotesOptions::purgeDays(int days) { Options::setInteger("Jotwell", "PurgeDays", days); }
