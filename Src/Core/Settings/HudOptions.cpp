/*
 * Keeps the HUD's settings in one group of the main settings file, mostly through small helpers
 * that fix the group name. Lists are flattened into delimited text and split again on reading.
 * Database names come from three replaceable hooks behind one mutex, each with a fallback, and
 * both the reader and the writer of the database list use them to work out the default list. The
 * minimum hand count is the one setting held in memory: the getter fills it on first use and the
 * setter refreshes it.
 */
#include "Core/Settings/HudOptions.h"

#include <algorithm>
#include <mutex>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

// -1 means "not read yet", so it cannot serve as a cached setting: a stored -1 would be read from
// the file at each call.
std::atomic<int> HudOptions::sm_minHandsRequired{-1};

namespace
{
const char* const group = "Hud";
// Names in Hud/Databases are joined by the two characters backslash and "n".
const char* const nameSeparator = "\\n";

// Guards all three slots, because a std::function must not be copied while another thread assigns
// it.
std::mutex g_hookLock;
HudOptions::DatabaseNameFn g_activeDatabase;
HudOptions::DatabaseNameFn g_playedHandsDatabase;
HudOptions::DatabaseNameFn g_observedHandsDatabase;

HudOptions::DatabaseNameFn swapHook(HudOptions::DatabaseNameFn& slot, HudOptions::DatabaseNameFn fn)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    // After the swap the parameter holds the former hook, which goes back to the caller so that it
    // can be reinstalled later. Passing an empty function uninstalls the hook.
    std::swap(fn, slot);
    return fn;
}

// The hook's answer, or the fallback while none is installed. The hook runs outside the
// lock: it may take locks of its own subsystem.
wxString callHook(const HudOptions::DatabaseNameFn& slot, const std::function<wxString()>& fallback)
{
    // The copy stays callable even if another thread replaces the slot meanwhile. A replaced hook
    // can therefore still run after swapHook has returned, and whatever it refers to must live
    // long enough for that.
    HudOptions::DatabaseNameFn fn;
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        fn = slot;
    }
    return fn ? fn() : fallback();
}

wxString activeDatabase()
{
    return callHook(g_activeDatabase, [] { return wxString(); });
}

wxString playedHandsDatabase()
{
    return callHook(g_playedHandsDatabase,
                    [] { return Options::getString("Import", "PlayedHandsDatabase", wxString()); });
}

wxString observedHandsDatabase()
{
    return callHook(g_observedHandsDatabase,
                    [] { return Options::getString("Import", "ObservedHandsDatabase", wxString()); });
}

bool getFlag(const char* key, bool defaultValue)
{
    return Options::getBoolean(group, key, defaultValue);
}

void setFlag(const char* key, bool value)
{
    Options::setBoolean(group, key, value);
}

int getNumber(const char* key, int defaultValue)
{
    return Options::getInteger(group, key, defaultValue);
}

void setNumber(const char* key, int value)
{
    Options::setInteger(group, key, value);
}

wxString stackFilterKey(int row)
{
    // Rows count from 0, so the six rows of the table use "TourneyStackFilter.0" to
    // "TourneyStackFilter.5".
    return wxString::Format("TourneyStackFilter.%d", row);
}
}

bool HudOptions::muckedCardsDisplay() { return getFlag("MuckedCards.Display", true); }
void HudOptions::muckedCardsDisplay(bool value) { setFlag("MuckedCards.Display", value); }
int HudOptions::muckedCardsLength() { return getNumber("MuckedCards.Length", 5); }
void HudOptions::muckedCardsLength(int seconds) { setNumber("MuckedCards.Length", seconds); }
int HudOptions::muckedCardsTranslucency() { return getNumber("MuckedCards.Translucency", 20); }
// Only the upper end is limited: 95 is stored as 90, 20 stays 20. The getter applies no limit of
// its own.
void HudOptions::muckedCardsTranslucency(int value) { setNumber("MuckedCards.Translucency", std::min(value, 90)); }

Array<wxString> HudOptions::databases()
{
    Array<wxString> candidates;
    const wxString stored = Options::getString(group, "Databases", wxString());
    if (!stored.empty())
    {
        // The separator in the file is two characters, a backslash and the letter n. It becomes
        // one real line break here so that the tokenizer gets a single-character delimiter.
        wxString lines = stored;
        lines.Replace(nameSeparator, "\n");
        candidates = wxTokenize(lines, "\n", false);
    }
    else
    {
        // Played hands come before observed hands. Both may name the same database; the loop below
        // then keeps the first.
        const wxString played = playedHandsDatabase();
        if (!played.empty())
            candidates.add(played);
        const wxString observed = observedHandsDatabase();
        if (!observed.empty())
            candidates.add(observed);
    }
    // Added last, so it does not change the order of the others. If it is already listed, it keeps
    // its earlier place: A, B with B active stays A, B.
    const wxString active = activeDatabase();
    if (!active.empty())
        candidates.add(active);

    // Empty names and later repetitions go (names compared exactly); then the names of
    // databases that are not configured.
    Array<wxString> seen;
    Array<wxString> list;
    for (const wxString& name : candidates)
    {
        if (name.empty() || wxFindStringInArray(name, seen) != -1)
            continue;
        // Recorded before the existence check, so that a missing database named twice is logged
        // only once. Checking against the result list would not achieve that.
        seen.add(name);
        if (!DatabaseOptions::databaseExists(name))
        {
            logMessage("HudOptions", "Warning: Could not find database: " + name);
            continue;
        }
        list.add(name);
    }
    // The empty list is still returned, so callers must cope with having no database.
    if (list.isEmpty())
        logMessage("HudOptions", "Error: No Valid Hud Databases Found");
    return list;
}

void HudOptions::databases(const Array<wxString>& names)
{
    wxString joined;
    for (const wxString& name : names)
        joined += name + nameSeparator;
    // Each name was followed by the separator, so the last one is cut off again. The 2 is the
    // length of nameSeparator and must change with it. An empty list has nothing to cut.
    if (!joined.empty())
        joined.RemoveLast(2);

    const wxString played = playedHandsDatabase();
    const wxString observed = observedHandsDatabase();
    // Order counts in this comparison. With played "A" and observed "B" the default is A, B, so
    // the list B, A is stored as a choice of its own. When both are the same database, its name
    // stands once. The active database is the default only if both names are empty.
    wxString defaultText = played == observed ? played : played + nameSeparator + observed;
    if (defaultText.empty())
        defaultText = activeDatabase();

    // Empty text sends databases() to its default branch, which then follows later changes of the
    // import databases. An empty list is stored the same way and so also means "use the default",
    // not "no databases".
    Options::setString(group, "Databases", joined == defaultText ? wxString() : joined);
}

int HudOptions::minHandsRequired()
{
    // The local copy makes the test and the result use the same value. There is no lock, so two
    // threads that both find -1 each read the file.
    int hands = sm_minHandsRequired.load();
    if (hands == -1)
    {
        hands = getNumber("MinHands", 1);
        sm_minHandsRequired.store(hands);
    }
    return hands;
}

void HudOptions::minHandsRequired(int hands)
{
    // The cache has to be set along with the file, because a value already cached would otherwise
    // be returned until the program ends.
    sm_minHandsRequired.store(hands);
    setNumber("MinHands", hands);
}

bool HudOptions::currentLimitOnly() { return getFlag("CurrentLimit", false); }
void HudOptions::currentLimitOnly(bool value) { setFlag("CurrentLimit", value); }
bool HudOptions::currentBetTypeOnly() { return getFlag("CurrentBetType", true); }
void HudOptions::currentBetTypeOnly(bool value) { setFlag("CurrentBetType", value); }
int HudOptions::lastXHands() { return getNumber("LastXHands", 0); }
void HudOptions::lastXHands(int hands) { setNumber("LastXHands", hands); }

int HudOptions::lastXWeeks()
{
    const int weeks = getNumber("LastXWeeks", 0);
    // Limits on reading too, since the file may hold a larger number than the setter lets through:
    // 519 stays 519, 600 gives 520.
    return weeks > 519 ? 520 : weeks;
}

void HudOptions::lastXWeeks(int weeks) { setNumber("LastXWeeks", std::min(weeks, 520)); }
bool HudOptions::retrieveSessionStats() { return getFlag("SessionStats", true); }
void HudOptions::retrieveSessionStats(bool value) { setFlag("SessionStats", value); }
int HudOptions::coverOverlap() { return getNumber("CoverOverlap", 50); }
int HudOptions::lowOpacityTranslucency() { return getNumber("LowOpacityTranslucency", 90); }
void HudOptions::lowOpacityTranslucency(int value) { setNumber("LowOpacityTranslucency", std::min(value, 95)); }
bool HudOptions::useNoteColorOutline() { return getFlag("UseNoteColorOutline", true); }
void HudOptions::useNoteColorOutline(bool value) { setFlag("UseNoteColorOutline", value); }
int HudOptions::notesMaxLines() { return getNumber("NotesMaxLines", 10); }
void HudOptions::notesMaxLines(int lines) { setNumber("NotesMaxLines", lines); }
bool HudOptions::useVectorScaling() { return getFlag("VectorScaling", true); }
void HudOptions::useVectorScaling(bool value) { setFlag("VectorScaling", value); }
bool HudOptions::useTranslucency() { return getFlag("UseTranslucency", true); }
void HudOptions::useTranslucency(bool value) { setFlag("UseTranslucency", value); }
bool HudOptions::useNewFontScaling() { return getFlag("NewFontScaling", true); }
void HudOptions::useNewFontScaling(bool value) { setFlag("NewFontScaling", value); }
bool HudOptions::showEquityPercentages() { return getFlag("ShowEquityPercentages", true); }
void HudOptions::showEquityPercentages(bool value) { setFlag("ShowEquityPercentages", value); }
bool HudOptions::useTableSelect() { return getFlag("TableSelect", true); }
void HudOptions::useTableSelect(bool value) { setFlag("TableSelect", value); }
// This flag and the next three have no setter in this class. A changed value in the settings is
// picked up at the next call.
bool HudOptions::copyCurrentHandToClipboard() { return getFlag("CopyCurrentHand", false); }
bool HudOptions::copyPreviousHandToClipboard() { return getFlag("CopyPreviousHand", false); }
bool HudOptions::markCurrentHand() { return getFlag("MarkCurrentHand", false); }
bool HudOptions::markPreviousHand() { return getFlag("MarkPreviousHand", false); }
wxString HudOptions::belowMinOppsIndicator() { return Options::getString(group, "BelowMinOppsIndicator", "<"); }

void HudOptions::belowMinOppsIndicator(const wxString& indicator)
{
    Options::setString(group, "BelowMinOppsIndicator", indicator);
}

void HudOptions::playerRangesGet(Array<int>& minimums, Array<int>& maximums)
{
    const wxString stored = Options::getString(group, "PlayerRanges", wxString());
    // "-" is the stored form of an empty list.
    if (stored == "-")
        return;
    // "2,6|7,10|" appends 2 and 7 to the minimums and 6 and 10 to the maximums. Entries with the
    // same index belong together, so the caller should pass arrays of equal length.
    for (const wxString& piece : wxTokenize(stored, "|", false))
    {
        minimums.add(wxGetAsInt(wxGetBetween(piece, "", ",", 0, 0), 10, 0));
        maximums.add(wxGetAsInt(wxGetBetween(piece, ",", "", 0, 0), 10, 0));
    }
}

void HudOptions::playerRangesSet(const Array<int>& minimums, const Array<int>& maximums)
{
    if (minimums.getCount() != maximums.getCount())
        return;
    wxString text;
    for (int i = 0; i < minimums.getCount(); ++i)
        text += wxString::Format("%d,%d|", minimums[i], maximums[i]);
    // The "-" lets the file tell a list that was emptied on purpose from a value that was never
    // set.
    Options::setString(group, "PlayerRanges", text.empty() ? wxString("-") : text);
}

void HudOptions::refreshRatesGet(Array<int>& minimums, Array<int>& maximums, Array<int>& rates)
{
    const wxString stored = Options::getString(group, "RefreshRates", wxString());
    for (const wxString& piece : wxTokenize(stored, "|", false))
    {
        const wxStringArray parts = wxTokenize(piece, ",", false);
        // A piece without exactly three parts is skipped as a whole, which keeps the three arrays
        // in step. "0,100,5|7,8" yields only the triple 0, 100, 5.
        if (parts.getCount() != 3)
            continue;
        minimums.add(wxGetAsInt(parts[0], 10, 0));
        maximums.add(wxGetAsInt(parts[1], 10, 0));
        rates.add(wxGetAsInt(parts[2], 10, 0));
    }
}

void HudOptions::refreshRatesSet(const Array<int>& minimums, const Array<int>& maximums, const Array<int>& rates)
{
    // The loop indexes all three arrays by the first one's count, so unequal lengths must not get
    // past this point. The stored value then stays as it was.
    if (minimums.getCount() != maximums.getCount() || minimums.getCount() != rates.getCount())
        return;
    wxString text;
    for (int i = 0; i < minimums.getCount(); ++i)
        text += wxString::Format("%d,%d,%d|", minimums[i], maximums[i], rates[i]);
    // An empty list is stored as empty text here, without the "-" marker of the player ranges.
    Options::setString(group, "RefreshRates", text);
}

void HudOptions::loadTourneyStackFilters(Array<tny_stack>& rows)
{
    struct Range
    {
        double lower;
        double upper;
    };
    // The candidate array has a fixed size of three, so candidateCount tells how many entries are
    // real. The last row has two, and its {0, 0} is filler that must not reach the caller.
    struct Row
    {
        Range stack;
        Range candidates[3];
        int candidateCount;
    };
    // The stack ranges join without overlap in steps of 0.01, as 4.99 is followed by 5.00, while
    // the candidates of neighbouring rows may overlap. In each row the candidate at index 1 equals
    // the row's own stack range. Choices are saved as row number and candidate index, so
    // reordering rows or candidates would make saved choices point to other ranges.
    static const Row table[6] = {
        {{1.00, 4.99}, {{1.00, 10.99}, {1.00, 4.99}, {1.00, 15.99}}, 3},
        {{5.00, 10.99}, {{3.00, 15.99}, {5.00, 10.99}, {5.00, 20.99}}, 3},
        {{11.00, 20.99}, {{7.00, 25.99}, {11.00, 20.99}, {10.00, 30.99}}, 3},
        {{21.00, 35.99}, {{15.00, 40.99}, {21.00, 35.99}, {20.00, 40.99}}, 3},
        {{36.00, 55.99}, {{25.00, 60.99}, {36.00, 55.99}, {30.00, 60.99}}, 3},
        {{56.00, -1}, {{30.00, -1}, {56.00, -1}, {0, 0}}, 2},
    };
    rows.release();
    for (const Row& source : table)
    {
        tny_stack row;
        row.lower = source.stack.lower;
        row.upper = source.stack.upper;
        for (int c = 0; c < source.candidateCount; ++c)
            row.candidates.add(std::make_pair(source.candidates[c].lower, source.candidates[c].upper));
        rows.add(row);
    }
}

int HudOptions::getTourneyStackFilter(int row)
{
    // -1 stands both for a row never set and for "no filter". The index is not checked against the
    // table, so callers must do that before using it.
    return Options::getInteger(group, stackFilterKey(row), -1);
}

void HudOptions::setTourneyStackFilter(int row, int index)
{
    Options::setInteger(group, stackFilterKey(row), index);
}

bool HudOptions::hasTourneyStackFilters()
{
    // The 6 has to match the number of rows in loadTourneyStackFilters. The first row with a
    // choice ends the search; otherwise each row costs one read of the settings.
    for (int row = 0; row < 6; ++row)
    {
        if (getTourneyStackFilter(row) != -1)
            return true;
    }
    return false;
}

HudOptions::DatabaseNameFn HudOptions::setActiveDatabaseHook(DatabaseNameFn fn)
{
    // This name plays two parts: databases() appends it when reading, and the setter uses it as
    // the default when no import database is known.
    return swapHook(g_activeDatabase, std::move(fn));
}

HudOptions::DatabaseNameFn HudOptions::setPlayedHandsDatabaseHook(DatabaseNameFn fn)
{
    return swapHook(g_playedHandsDatabase, std::move(fn));
}

HudOptions::DatabaseNameFn HudOptions::setObservedHandsDatabaseHook(DatabaseNameFn fn)
{
    return swapHook(g_observedHandsDatabase, std::move(fn));
}

void HudOptions::resetCachesForTests()
{
    // Only the cached number is dropped. Installed hooks stay, so a test that replaces one has to
    // put back the function it was given.
    sm_minHandsRequired.store(-1);
}
