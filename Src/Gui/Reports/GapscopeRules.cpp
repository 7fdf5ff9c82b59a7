/*
 * Loads the leak rules into five lists, either from the XML or from a compiled binary form, and
 * maps position keys to page titles and filters. readLeakInfo drives the rest: it tries the
 * compiled file when that is no older than the XML, turns to readSource when it is missing, stale
 * or damaged, and writes a new one after parsing. writeCache and readCache share one fixed
 * sequence of fields, so a change to one needs the same change in the other. Both forms hold the
 * statistic names as the XML spells them, so normaliseNames has to come after the load and after
 * the write.
 */
#include "Gui/Reports/GapscopeRules.h"

#include <memory>

#include <wx/busyinfo.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/toplevel.h>
#include <wx/xml/xml.h>

#include "Core/Buffer.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Serialize.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/XPathExpression.h"
#include "Database/Stats/StatManager.h"

namespace
{
const char* const kLog = "rptCashLeaksAnalysis";

// One position: its key as the rules spell it, its page title and its filter expression. The
// pointers refer to string literals, so a row owns nothing.
struct position_row
{
    const char* key;
    const char* title;
    const char* filter;
};

// Keys and titles are unique, so a lookup has at most one match. The three lookups walk this
// table, and a new position needs only a row here. "ALL" has no row; the functions below deal with
// it in their own ways.
const position_row kPositions[] = {
    {"SB", "Small Blind", "@lookup_positions.flg_sb=true"},
    {"BB", "Big Blind", "@lookup_positions.flg_bb=true"},
    {"EP", "Early Position", "@lookup_positions.flg_ep=true"},
    {"MP", "Middle Position", "@lookup_positions.flg_mp=true"},
    {"CO", "Cut Off", "@lookup_positions.flg_co=true"},
    {"BTN", "Button", "@lookup_positions.flg_btn=true"},
};

// The two halves of a "low-high" attribute; no hyphen gives two empty texts.
void splitRange(const wxString& text, wxString& low, wxString& high)
{
    // "18-24" gives "18" and "24". A missing attribute arrives as an empty text, has no hyphen and
    // so gives two empty halves.
    low = wxGetBetween(text, wxString(), wxString("-"), 0, 0);
    high = wxGetBetween(text, wxString("-"), wxString(), 0, 0);
}

// Reads the compiled form item by item, remembering the first item that did not come.
class CacheReader
{
public:
    // Keeps references only: the stream and the problem text must outlive the reader, and the
    // caller sees a failure through its own variable.
    CacheReader(wxSerialize& stream, wxString& problem)
        : m_stream(stream)
        , m_problem(problem)
    {
    }

    // The problem text doubles as the failure flag, so there is no second state to keep in step
    // with it.
    bool ok() const { return m_problem.IsEmpty(); }

    // Does nothing once an item has failed, which lets readCache read a whole record without
    // testing each field; the value then keeps what it held before.
    void text(wxString& value, const char* what)
    {
        if (!ok())
            return;
        if (!m_stream.ReadString(value))
            fail(wxString::Format("the %s could not be read", what));
    }
    void number(double& value, const char* what)
    {
        if (!ok())
            return;
        if (!m_stream.ReadDouble(value))
            fail(wxString::Format("the %s could not be read", what));
    }
    // A count that cannot be read, is negative or exceeds what is left of the stream
    // (every item takes at least one byte) is a damaged file.
    int count(const char* what)
    {
        // Each failure returns 0, so a loop over the count runs no times and the caller needs no
        // test of its own.
        int value = 0;
        if (!ok())
            return 0;
        if (!m_stream.ReadInt(value))
        {
            fail(wxString::Format("the %s count could not be read", what));
            return 0;
        }
        // The bound keeps a damaged count from sizing a list: with 40 bytes left, a stored count
        // of 5000 fails here. A negative number of bytes left switches the upper bound off, while
        // a negative count is refused in either case.
        const int64_t left = m_stream.GetBytesLeft();
        if (value < 0 || (left >= 0 && value > left))
        {
            fail(wxString::Format("the %s count %d does not fit the file", what, value));
            return 0;
        }
        return value;
    }
    void fail(const wxString& problem)
    {
        // The first problem wins, as reads after it would be out of step with the file. The
        // stream's own message follows in brackets when it has one.
        if (ok())
            m_problem = problem + (m_stream.GetErrMsg().IsEmpty() ? wxString() : " (" + m_stream.GetErrMsg() + ")");
    }

private:
    wxSerialize& m_stream;
    wxString& m_problem;
};
} // namespace

// An unknown key comes back unchanged, so "ALL" stays "ALL". The comparison is case-sensitive:
// "sb" does not find "SB".
wxString prvPositionLookup(const wxString& key)
{
    for (const position_row& row : kPositions)
        if (key == row.key)
            return row.title;
    return key;
}

wxString prvPositionReverseLookup(const wxString& title)
{
    // "Overall" has no row in the table and is mapped by hand to "ALL", the position that
    // readSource also gives to the advice records. Other unknown titles come back unchanged.
    if (title == "Overall")
        return "ALL";
    for (const position_row& row : kPositions)
        if (title == row.title)
            return row.key;
    return title;
}

// Unlike the two lookups above, an unknown key gives an empty text and not the key itself, since a
// key would be no filter expression. "ALL" therefore has an empty filter.
wxString prvPositionFilter(const wxString& key)
{
    for (const position_row& row : kPositions)
        if (key == row.key)
            return row.filter;
    return wxString();
}

// The first tab splits the name. "X\tBB" becomes the big blind variant of X, "X\tEP" becomes plain
// X, and a name without a tab is returned as it is.
wxString prvFixStatName(const wxString& name)
{
    const int tab = name.Find('\t');
    if (tab == wxNOT_FOUND)
        return name;
    const wxString stat = name.Left(tab);
    const wxString suffix = name.Mid(tab + 1);
    // Only the two blinds ask StatManager for a variant, so the conditional in the call needs to
    // tell just SB from BB.
    if (suffix == "SB" || suffix == "BB")
        return StatManager::inst()->makeStatPositional(
            "Cash Player", stat, suffix == "SB" ? StatManager::POSITION_SB : StatManager::POSITION_BB,
            StatManager::HAS_POSITION_NA, StatManager::BETS_IN_POT_ANY);
    return stat;
}

wxString rptCashLeaksAnalysisRules::sourcePath()
{
    return Options::getDataDirectory() + "/Stats/GSRanges.xml";
}

wxString rptCashLeaksAnalysisRules::cachePath()
{
    return Options::getUserDataDirectory() + "/Stats/GSRanges.vn4";
}

// The lists are emptied together because their records belong to one load; keeping some would mix
// old rules with new ones.
void rptCashLeaksAnalysisRules::clearRules()
{
    m_groupNames = Array<wxString>();
    m_groupDescriptions = Array<wxString>();
    m_statInfo = Array<leak_stat_info>();
    m_statTexts = Array<leak_text_info>();
    m_profiles = Array<leak_profile_info>();
}

// Walks five nested levels, from Game down to Position, and adds one profile for each Position,
// with the types of the four outer levels copied into it. XPath indexes start at 1, and a loop
// ends at the first index without a type. Only a failure of the parser gives false; a well-formed
// text without rules gives true and empty lists.
bool rptCashLeaksAnalysisRules::readSource(const wxString& text, wxString& error)
{
    clearRules();
    XPathExpression xml;
    if (!xml.load(text, error))
        return false;
    for (int g = 1;; ++g)
    {
        const wxString gamePath = wxString::Format("/Gapscope/Game[%d]", g);
        const wxString game = xml.findValue(gamePath + "/@type");
        if (game.IsEmpty())
            break;
        for (int s = 1;; ++s)
        {
            // Each level extends the path of the one around it, for example
            // "/Gapscope/Game[2]/Stakes[1]/TableSize[3]".
            const wxString stakesPath = gamePath + wxString::Format("/Stakes[%d]", s);
            const wxString stakes = xml.findValue(stakesPath + "/@type");
            if (stakes.IsEmpty())
                break;
            for (int t = 1;; ++t)
            {
                const wxString sizePath = stakesPath + wxString::Format("/TableSize[%d]", t);
                const wxString tableSize = xml.findValue(sizePath + "/@type");
                if (tableSize.IsEmpty())
                    break;
                for (int b = 1;; ++b)
                {
                    const wxString betPath = sizePath + wxString::Format("/BetType[%d]", b);
                    const wxString betType = xml.findValue(betPath + "/@type");
                    if (betType.IsEmpty())
                        break;
                    for (int p = 1;; ++p)
                    {
                        const wxString positionPath = betPath + wxString::Format("/Position[%d]", p);
                        const wxString position = xml.findValue(positionPath + "/@type");
                        if (position.IsEmpty())
                            break;
                        leak_profile_info profile;
                        profile.m_game = game;
                        profile.m_stakes = stakes;
                        profile.m_tableSize = tableSize;
                        profile.m_betType = betType;
                        profile.m_position = position;
                        profile.m_values.allocate(0, 10);
                        for (int n = 1;; ++n)
                        {
                            const wxString statPath = positionPath + wxString::Format("/Values/Stat[%d]", n);
                            leak_value_info value;
                            // The name is kept as written, tab suffix included, because the lists
                            // are compiled before normaliseNames changes them. An empty name ends
                            // the list of values.
                            value.m_name = xml.findValue(statPath + "/@name");
                            if (value.m_name.IsEmpty())
                                break;
                            value.m_display = xml.findValue(statPath + "/@display");
                            wxString low, high;
                            splitRange(xml.findValue(statPath + "/@good"), low, high);
                            value.m_idealLow = wxGetAsDouble(low, 0);
                            value.m_idealHigh = wxGetAsDouble(high, 0);
                            splitRange(xml.findValue(statPath + "/@ques"), low, high);
                            value.m_questionableLow = wxGetAsDouble(low, 0);
                            value.m_questionableHigh = wxGetAsDouble(high, 0);
                            splitRange(xml.findValue(statPath + "/@range"), low, high);
                            value.m_rangeLow = wxGetAsDouble(low, 0);
                            // Only the full range falls back to 100 at its high end, so a
                            // statistic without a range attribute spans 0 to 100. The ideal and
                            // questionable ranges fall back to 0 at both ends.
                            value.m_rangeHigh = wxGetAsDouble(high, 100);
                            profile.m_values.add(value);
                        }
                        // A position without Stat elements is added too, with an empty list of
                        // values.
                        m_profiles.add(profile);
                    }
                }
            }
        }
    }
    for (const wxString& name : xml.findValues("/Gapscope/StatInfo/Group/@name"))
        m_groupNames.add(name);
    for (const wxString& desc : xml.findValues("/Gapscope/StatInfo/Group/@desc"))
        m_groupDescriptions.add(desc);
    for (int n = 1;; ++n)
    {
        const wxString path = wxString::Format("/Gapscope/StatInfo/Stat[%d]", n);
        leak_stat_info info;
        info.m_name = xml.findValue(path + "/@name");
        if (info.m_name.IsEmpty())
            break;
        info.m_group = xml.findValue(path + "/@group");
        info.m_display = xml.findValue(path + "/@display");
        if (info.m_display.IsEmpty())
            info.m_display = info.m_name;
        info.m_video = xml.findValue(path + "/@video");
        m_statInfo.add(info);
        // One Stat element feeds two lists, its description above and its advice here. No position
        // is read for the advice, so the record gets "ALL".
        leak_text_info texts;
        texts.m_name = info.m_name;
        texts.m_position = "ALL";
        texts.m_badHighText = xml.findValue(path + "/BadDescriptionHigh");
        texts.m_badLowText = xml.findValue(path + "/BadDescriptionLow");
        texts.m_quesHighText = xml.findValue(path + "/QuesDescriptionHigh");
        texts.m_quesLowText = xml.findValue(path + "/QuesDescriptionLow");
        m_statTexts.add(texts);
    }
    return true;
}

// Builds the whole form in memory and touches the disk only after the stream reports success, so
// an error while serializing leaves an earlier compiled file as it was. Each list is preceded by
// its count, which readCache needs to size its own.
bool rptCashLeaksAnalysisRules::writeCache(const wxString& path, uint32_t version) const
{
    wxMemoryOutputStream output;
    // Declared outside the block because the stream ends with the block, before the bytes are
    // copied out, and its result is still needed then.
    bool ok = false;
    {
        wxLogNull quiet; // the container reports its errors through the toolkit's log
        wxSerialize stream(output, version, wxString(), false);
        stream.WriteInt(m_profiles.getCount());
        for (const leak_profile_info& profile : m_profiles)
        {
            stream.WriteString(profile.m_game);
            stream.WriteString(profile.m_stakes);
            stream.WriteString(profile.m_tableSize);
            stream.WriteString(profile.m_betType);
            stream.WriteString(profile.m_position);
            stream.WriteInt(profile.m_values.getCount());
            for (const leak_value_info& value : profile.m_values)
            {
                stream.WriteString(value.m_name);
                stream.WriteString(value.m_display);
                stream.WriteDouble(value.m_idealLow);
                stream.WriteDouble(value.m_idealHigh);
                stream.WriteDouble(value.m_questionableLow);
                stream.WriteDouble(value.m_questionableHigh);
                stream.WriteDouble(value.m_rangeLow);
                stream.WriteDouble(value.m_rangeHigh);
            }
        }
        // A group without description is written with an empty one.
        stream.WriteInt(m_groupNames.getCount());
        // One count covers names and descriptions, so after readCache the two lists have the same
        // length.
        for (int i = 0; i < m_groupNames.getCount(); ++i)
        {
            stream.WriteString(m_groupNames[i]);
            stream.WriteString(i < m_groupDescriptions.getCount() ? m_groupDescriptions[i] : wxString());
        }
        stream.WriteInt(m_statInfo.getCount());
        for (const leak_stat_info& info : m_statInfo)
        {
            stream.WriteString(info.m_name);
            stream.WriteString(info.m_display);
            stream.WriteString(info.m_group);
            // readCache makes the same test on the stream's version; if the two differed, each
            // item after the first statistic's group would be read out of place.
            if (version >= 1001)
                stream.WriteString(info.m_video);
        }
        stream.WriteInt(m_statTexts.getCount());
        for (const leak_text_info& texts : m_statTexts)
        {
            stream.WriteString(texts.m_name);
            stream.WriteString(texts.m_position);
            stream.WriteString(texts.m_badHighText);
            stream.WriteString(texts.m_badLowText);
            stream.WriteString(texts.m_quesHighText);
            stream.WriteString(texts.m_quesLowText);
        }
        ok = stream.IsOk();
    }
    if (!ok)
        return false;
    // The string serves as a byte buffer of the exact length. Zero bytes inside it are kept, as
    // size() and not a terminator says where it ends.
    std::string bytes(static_cast<size_t>(output.GetLength()), '\0');
    output.CopyTo(bytes.data(), bytes.size());
    // The Stats folder may not exist yet in the user's folder, so it is made before the file is
    // written.
    vnMkPath(wxPathOnly(path));
    return wxWriteFile(path, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool rptCashLeaksAnalysisRules::readCache(const void* bytes, size_t length, wxString& problem)
{
    clearRules();
    // The reader takes a non-empty problem for a failure, so an old message left here would stop
    // it before the first item.
    problem.clear();
    if (length == 0 || !bytes)
    {
        problem = "the file is empty";
        return false;
    }
    // The input stream reads the caller's memory in place and does not copy it, so the bytes must
    // stay alive until this method returns.
    wxMemoryInputStream input(bytes, length);
    wxLogNull quiet; // what the container finds wrong comes back as the problem
    wxSerialize stream(input, kCacheVersion, wxString(), false);
    if (!stream.IsOk())
    {
        problem = "the container could not be opened (" + stream.GetErrMsg() + ")";
        return false;
    }
    // The stream's version decides here and not kCacheVersion: version 1000 has no video texts,
    // and asking for them would take the next record's bytes.
    const bool withVideo = stream.GetVersion() >= 1001;
    CacheReader read(stream, problem);

    // Each list gets exactly its count of fresh records, read in place (a count never
    // exceeds what is left of the file, so a damaged one cannot ask for much).
    const int profiles = read.count("rule set");
    // The second argument is the count but at least 10: 3 rule sets give allocate(3, 10), 25 give
    // allocate(25, 25). The lists below follow the same pattern.
    m_profiles.allocate(profiles, profiles > 10 ? profiles : 10);
    // Testing ok() on each turn ends the loop at the first failure instead of walking the
    // remaining records for nothing.
    for (int p = 0; p < profiles && read.ok(); ++p)
    {
        leak_profile_info& profile = m_profiles[p];
        read.text(profile.m_game, "game");
        read.text(profile.m_stakes, "stakes");
        read.text(profile.m_tableSize, "table size");
        read.text(profile.m_betType, "bet type");
        read.text(profile.m_position, "position");
        // After an earlier failure in this record the count is 0, so no values are allocated and
        // the inner loop is skipped.
        const int values = read.count("statistic");
        profile.m_values.allocate(values, values > 10 ? values : 10);
        for (int v = 0; v < values && read.ok(); ++v)
        {
            leak_value_info& value = profile.m_values[v];
            read.text(value.m_name, "statistic name");
            read.text(value.m_display, "statistic display");
            read.number(value.m_idealLow, "ideal range");
            read.number(value.m_idealHigh, "ideal range");
            read.number(value.m_questionableLow, "questionable range");
            read.number(value.m_questionableHigh, "questionable range");
            read.number(value.m_rangeLow, "full range");
            read.number(value.m_rangeHigh, "full range");
        }
    }
    // After a failure above, this and the later sections run through with counts of 0 until the
    // check at the end, so no early return is needed.
    const int groups = read.count("group");
    m_groupNames.allocate(groups, groups > 10 ? groups : 10);
    m_groupDescriptions.allocate(groups, groups > 10 ? groups : 10);
    for (int g = 0; g < groups && read.ok(); ++g)
    {
        read.text(m_groupNames[g], "group name");
        read.text(m_groupDescriptions[g], "group description");
    }
    const int stats = read.count("description");
    m_statInfo.allocate(stats, stats > 10 ? stats : 10);
    for (int s = 0; s < stats && read.ok(); ++s)
    {
        leak_stat_info& info = m_statInfo[s];
        read.text(info.m_name, "description name");
        read.text(info.m_display, "description display");
        read.text(info.m_group, "description group");
        if (withVideo)
            read.text(info.m_video, "description video");
    }
    const int texts = read.count("advice");
    m_statTexts.allocate(texts, texts > 10 ? texts : 10);
    for (int t = 0; t < texts && read.ok(); ++t)
    {
        leak_text_info& text = m_statTexts[t];
        read.text(text.m_name, "advice name");
        read.text(text.m_position, "advice position");
        read.text(text.m_badHighText, "advice text");
        read.text(text.m_badLowText, "advice text");
        read.text(text.m_quesHighText, "advice text");
        read.text(text.m_quesLowText, "advice text");
    }
    // Items can all be readable and still not match the layout; bytes left after the last record
    // show that, and the file is refused.
    if (read.ok() && stream.GetBytesLeft() != 0)
        read.fail(wxString::Format("%lld bytes follow the last record", static_cast<long long>(stream.GetBytesLeft())));
    if (!read.ok())
    {
        // Records are filled in place, so a failure halfway leaves partial ones that must not
        // reach the caller.
        clearRules();
        return false;
    }
    return true;
}

// Must not run before writeCache: the compiled file would then hold the resolved names, and the
// suffixes they come from would be lost. This way StatManager is asked afresh on each load.
void rptCashLeaksAnalysisRules::normaliseNames()
{
    // Only names with a position suffix change.
    for (leak_profile_info& profile : m_profiles)
        for (leak_value_info& value : profile.m_values)
            if (value.m_name.Find('\t') != wxNOT_FOUND)
                value.m_name = prvFixStatName(value.m_name);
    for (leak_stat_info& info : m_statInfo)
        if (info.m_name.Find('\t') != wxNOT_FOUND)
            info.m_name = prvFixStatName(info.m_name);
}

bool rptCashLeaksAnalysisRules::readLeakInfo(wxWindow* parent)
{
    logMessage(kLog, "Loading leak information...");
    clearRules();
    const wxString source = sourcePath();
    const wxString cache = cachePath();
    // The data folder is read-only once installed: the compiled form lives in the user's
    // folder and speaks for the shipped rules while no newer rules shipped.
    const bool current = wxFileExists(cache) && (!wxFileExists(source) || wxFileName(source).GetModificationTime() <=
                                                                               wxFileName(cache).GetModificationTime());
    // The compiled file also counts as current when there is no XML at all, and when both have the
    // same modification time.
    if (current)
    {
        logMessage(kLog, "Loading from compiled file...");
        Buffer bytes = wxReadFileToBuffer(cache);
        wxString problem;
        // A size of zero or less is passed on as null and 0, which readCache reports as an empty
        // file; a negative size cast to size_t would become a huge length.
        if (readCache(bytes.getSize() > 0 ? bytes.getData() : nullptr,
                      static_cast<size_t>(bytes.getSize() > 0 ? bytes.getSize() : 0), problem))
        {
            normaliseNames();
            logMessage(kLog, "Loaded!");
            return true;
        }
        // Damage is not an error for the user: control goes on to the XML, and the write after it
        // replaces the file.
        logMessage(kLog, "The compiled file " + cache + " is damaged: " + problem + ". Reading the XML again.");
    }

    // The busy window lives as long as this pointer, so it stays up until the method returns.
    // Without a parent there is no window to put it over and none is made.
    std::unique_ptr<wxBusyInfo> busy;
    wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
    if (top)
        busy = std::make_unique<wxBusyInfo>("Loading.  Please wait...", top);
    logMessage(kLog, "Loading from XML...");
    wxString error;
    if (!readSource(wxReadFile(source), error))
    {
        clearRules();
        {
            // The toolkit's document reports the missing file, or the parse error with its
            // line, through its own log.
            wxXmlDocument document;
            // Loaded only for its messages: the document and the result are dropped, and the
            // outcome is false either way.
            document.Load(source, "UTF-8");
        }
        logMessage(kLog, "Unable to load " + source + ": " + error);
        wxMessageBoxVN3("Unable to load Gapscope information.  Invalid or corrupt file.", "Unable to Load",
                        wxOK | wxICON_ERROR, parent, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
        return false;
    }
    logMessage(kLog, "Saving to compiled file...");
    // A failed write is only logged: the rules are already in memory, so the load still succeeds.
    if (!writeCache(cache))
        logMessage(kLog, "Unable to write the compiled file " + cache);
    normaliseNames();
    logMessage(kLog, "Loaded!");
    return true;
}
