/*
 * Keeps the rating criteria of each database as text settings, one set for cash and one for
 * tournaments. A base name and the side make up the settings key, and values are converted to and
 * from text around ConnectionManager's getSetting and setSetting. Writes go by database name,
 * while the criteria a rating run needs can also be read over its open connection. Icon
 * descriptions are kept in memory after the first read; the other values are fetched on each call.
 */
#include "Players/AutoRateOptions.h"

#include "Core/DateFunctions.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/ConnectionManager.h"

// Database name, then icon index, to description. Nothing here drops an entry, so a text changed
// in the settings by another route is not noticed.
std::map<wxString, std::map<int, wxString>> AutoRateOptions::s_cashDbMap;
std::map<wxString, std::map<int, wxString>> AutoRateOptions::s_trnyDbMap;

namespace
{
wxString read(const wxString& database, const wxString& key, const wxString& defaultValue)
{
    return ConnectionManager::inst()->getSetting(database, key, defaultValue);
}

wxString read(SmartPointer<Connection> connection, const wxString& key, const wxString& defaultValue)
{
    return ConnectionManager::inst()->getSetting(connection, key, defaultValue);
}

bool write(const wxString& database, const wxString& key, const wxString& value)
{
    return ConnectionManager::inst()->setSetting(database, key, value);
}

const char* boolText(bool value)
{
    return value ? "true" : "false";
}

int toInt(const wxString& text)
{
    // Unreadable text gives 0, not the option's default: minHands is 50 when nothing is stored,
    // but 0 when the stored text is no number.
    return wxGetAsInt(text, 10, 0);
}

wxString sinceDefault()
{
    // The first of January of the current year, worked out on each call, so a database without a
    // stored date moves on with the calendar. Setting the day first keeps the date valid in
    // whichever month comes next.
    wxDateTime day = wxDateTime::Today();
    day.SetDay(1);
    day.SetMonth(wxDateTime::Jan);
    return wxFormatDate(day);
}

wxDateTime sinceFrom(const wxString& text)
{
    // The settings hold a date without a time; midnight is added so that the chosen day counts
    // from its start.
    return Time::LegacyParseDate(text + " 00:00:00", false);
}

// The position is the pat_e value, and the settings store these texts. After a change of wording,
// values stored earlier would read as PAT_GTE.
const char* const kPatTexts[] = {"Greater Than or Equal To", "Less Than or Equal To", "Between"};

// Indexed by icon number 0 to 15. defaultIconDescription tests against 15, so table and bound must
// change together.
const char* const kIconTexts[] = {"Default",         "Fishy",        "Good Player",      "Happy",
                                  "Sad",             "Watch Out",    "Bomb",             "Gambler",
                                  "Rock",            "Loose/Aggressive", "Not Sure Yet", "Calling Station",
                                  "Tight/Passive",   "Loose/Passive", "Tight/Aggressive", "Inebriated"};

wxString iconKey(const char* base, bool tournament, int index)
{
    // The number comes after the side: cash icon 3 gives "icon_desc_cash_3".
    return AutoRateOptions::key(base, tournament) + wxString::Format("_%d", index);
}
} // namespace

wxString AutoRateOptions::key(const wxString& base, bool tournament)
{
    return base + (tournament ? "_tourney" : "_cash");
}

// Defines a getter and a setter by database name, told apart by the extra argument. DEFAULT is
// text because it stands in for stored text. Anything but the exact word "true" reads as false,
// even where the default is true.
#define VN_BOOL_OPTION(NAME, BASE, DEFAULT)                                                                      \
    bool AutoRateOptions::NAME(const wxString& database, bool tournament)                                        \
    {                                                                                                            \
        return read(database, key(BASE, tournament), DEFAULT) == "true";                                         \
    }                                                                                                            \
    bool AutoRateOptions::NAME(const wxString& database, bool tournament, bool value)                            \
    {                                                                                                            \
        return write(database, key(BASE, tournament), boolText(value));                                          \
    }

#define VN_BOOL_OPTION_CONNECTION(NAME, BASE, DEFAULT)                                                           \
    bool AutoRateOptions::NAME(SmartPointer<Connection> connection, bool tournament)                             \
    {                                                                                                            \
        return read(connection, key(BASE, tournament), DEFAULT) == "true";                                       \
    }

#define VN_INT_OPTION(NAME, BASE, DEFAULT)                                                                       \
    int AutoRateOptions::NAME(const wxString& database, bool tournament)                                         \
    {                                                                                                            \
        return toInt(read(database, key(BASE, tournament), DEFAULT));                                            \
    }                                                                                                            \
    int AutoRateOptions::NAME(SmartPointer<Connection> connection, bool tournament)                              \
    {                                                                                                            \
        return toInt(read(connection, key(BASE, tournament), DEFAULT));                                          \
    }                                                                                                            \
    bool AutoRateOptions::NAME(const wxString& database, bool tournament, int value)                             \
    {                                                                                                            \
        return write(database, key(BASE, tournament), wxString::Format("%d", value));                            \
    }

// Both table bounds default to 2 and the comparison to PAT_GTE, so with nothing stored rate is
// asked for at least 2 players and adds no table filter. handsUseAll and handsUseSince are
// separate keys; ratePlayers asks the second.
VN_BOOL_OPTION(dontRateMe, "ar_crit_dontrateme", "true")
VN_BOOL_OPTION_CONNECTION(dontRateMe, "ar_crit_dontrateme", "true")
VN_BOOL_OPTION(handsUseAll, "ar_crit_handsuseall", "true")
VN_BOOL_OPTION_CONNECTION(handsUseAll, "ar_crit_handsuseall", "true")
VN_BOOL_OPTION(handsUseSince, "ar_crit_handsusesince", "false")
VN_BOOL_OPTION_CONNECTION(handsUseSince, "ar_crit_handsusesince", "false")
VN_BOOL_OPTION(autoRateAutoImport, "ar_crit_import_auto", "false")
VN_BOOL_OPTION(autoRateManualImport, "ar_crit_import_manual", "false")
VN_INT_OPTION(minHands, "ar_crit_minhands", "50")
VN_INT_OPTION(playersAtTableMin, "ar_crit_pat_min", "2")
VN_INT_OPTION(playersAtTableMax, "ar_crit_pat_max", "2")

wxDateTime AutoRateOptions::handsUseSinceDate(const wxString& database, bool tournament)
{
    return sinceFrom(read(database, key("ar_crit_handsusesin_dt", tournament), sinceDefault()));
}

wxDateTime AutoRateOptions::handsUseSinceDate(SmartPointer<Connection> connection, bool tournament)
{
    return sinceFrom(read(connection, key("ar_crit_handsusesin_dt", tournament), sinceDefault()));
}

bool AutoRateOptions::handsUseSinceDate(const wxString& database, bool tournament, const wxDateTime& value)
{
    // The time of day is lost here, and reading back gives midnight.
    return write(database, key("ar_crit_handsusesin_dt", tournament), wxFormatDate(value));
}

AutoRate::pat_e AutoRateOptions::playersAtTableWhich(const wxString& database, bool tournament)
{
    return playersAtTableEnum(read(database, key("ar_crit_pat_which", tournament), kPatTexts[0]));
}

AutoRate::pat_e AutoRateOptions::playersAtTableWhich(SmartPointer<Connection> connection, bool tournament)
{
    return playersAtTableEnum(read(connection, key("ar_crit_pat_which", tournament), kPatTexts[0]));
}

bool AutoRateOptions::playersAtTableWhich(const wxString& database, bool tournament, AutoRate::pat_e value)
{
    return write(database, key("ar_crit_pat_which", tournament), playersAtTableString(value));
}

bool AutoRateOptions::limits(const wxString& database, bool tournament, const Array<int>& limitIds)
{
    // Ids 3 and 7 are stored as "3,7," with the last comma kept.
    wxString text;
    for (const int id : limitIds)
        text += wxString::Format("%d,", id);
    return write(database, key("ar_crit_limits", tournament), text);
}

wxString AutoRateOptions::playersAtTableString(AutoRate::pat_e value)
{
    // The range test keeps a value cast from some other number from indexing outside the table.
    // The empty text it gives reads back as PAT_GTE.
    return value >= AutoRate::PAT_GTE && value <= AutoRate::PAT_BETWEEN ? kPatTexts[value] : "";
}

AutoRate::pat_e AutoRateOptions::playersAtTableEnum(const wxString& text)
{
    for (int i = 0; i < 3; ++i)
        if (text == kPatTexts[i])
            return static_cast<AutoRate::pat_e>(i);
    return AutoRate::PAT_GTE;
}

wxString AutoRateOptions::defaultIconDescription(int index)
{
    if (index < 0)
        index = 0;
    // Above the table the count starts again at 1: index 16 is "User Defined 1".
    if (index <= 15)
        return kIconTexts[index];
    return wxString::Format("User Defined %d", index - 15);
}

wxString AutoRateOptions::iconDescription(const wxString& database, bool tournament, int index)
{
    if (index < 0)
        index = 0;
    std::map<int, wxString>& cache = (tournament ? s_trnyDbMap : s_cashDbMap)[database];
    const auto found = cache.find(index);
    if (found != cache.end())
        return found->second;
    // A default is cached like a stored text, so each index is read once per database and side.
    // Cash icon 3 with nothing stored gets "Happy".
    const wxString text = read(database, iconKey("icon_desc", tournament, index), defaultIconDescription(index));
    cache[index] = text;
    return text;
}

bool AutoRateOptions::iconDescription(const wxString& database, bool tournament, int index, const wxString& text)
{
    // The cache changes after the write has succeeded, so it does not show a text the database
    // refused. The index is used as given, while the getter turns negatives into 0, so pass 0 or
    // more.
    if (!write(database, iconKey("icon_desc", tournament, index), text))
        return false;
    (tournament ? s_trnyDbMap : s_cashDbMap)[database][index] = text;
    return true;
}

int AutoRateOptions::iconPriority(const wxString& database, bool tournament, int index)
{
    if (index < 0)
        index = 0;
    // With nothing stored the priority equals the index. rate does not read this setting: it takes
    // priorities from the rule text.
    return toInt(read(database, iconKey("ar_icon_priority", tournament, index), wxString::Format("%d", index)));
}

bool AutoRateOptions::iconPriority(const wxString& database, bool tournament, int index, int priority)
{
    return write(database, iconKey("ar_icon_priority", tournament, index), wxString::Format("%d", priority));
}
