// Cash limits and tournament blind levels: reading a stake text, the limit cache and the
// rows of new limits.

#include <algorithm>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"

using DatabaseVariables = HandHistoryDatabaseImport::DatabaseVariables;

namespace
{
std::mutex g_lookupHooksLock;
HandHistoryDatabaseImport::LookupHooks g_lookupHooks;

HandHistoryDatabaseImport::LookupHooks lookupHooks()
{
    std::lock_guard<std::mutex> guard(g_lookupHooksLock);
    return g_lookupHooks;
}

// The filter id of a limit when no lookup manager is installed: the game class minus 1,
// one bit for no-limit or else pot-limit, one bit for short-handed or else heads-up
// (neither for full ring).
int defaultFilterId(int gameClass, bool nl, bool pl, bool fr, bool sh, bool hu)
{
    int id = gameClass >= 1 && gameClass <= 3 ? gameClass - 1 : -1;
    if (nl)
        id |= 4;
    else if (pl)
        id |= 8;
    if (!fr)
    {
        if (sh)
            id |= 16;
        else if (hu)
            id |= 32;
    }
    return id;
}

int gameClassOf(const wxString& game)
{
    if (game == "Holdem")
        return 1;
    if (game == "Omaha Hi")
        return 2;
    return 3;
}

// Drops a seat count of 8 or more from the end of the name: "$1/$2 NL (9 max)" and
// "$1/$2 NL" are one limit, while short tables keep theirs.
wxString normalizeLimitName(const wxString& name)
{
    if (!name.EndsWith("max)"))
        return name;
    const int open = name.Find('(', true);
    if (open == wxNOT_FOUND)
        return name;
    const wxString rest = name.Mid(static_cast<size_t>(open) + 1);
    const int space = rest.Find(' ');
    long seats = 0;
    if (space == wxNOT_FOUND || !rest.Left(static_cast<size_t>(space)).ToLong(&seats, 10))
        seats = 0;
    if (seats < 8)
        return name;
    wxString cut = name.Left(static_cast<size_t>(open));
    cut.Trim(true).Trim(false);
    return cut;
}

// The text after the first `start` up to the next `end`; empty when either is missing.
wxString between(const wxString& text, const wxString& start, const wxString& end)
{
    const int from = text.Find(start);
    if (from == wxNOT_FOUND)
        return wxString();
    const wxString rest = text.Mid(static_cast<size_t>(from) + start.length());
    const int to = rest.Find(end);
    if (to == wxNOT_FOUND)
        return wxString();
    return rest.Left(static_cast<size_t>(to));
}

wxString amount(double value)
{
    return wxString::FromCDouble(value, 2);
}

char flag(bool value)
{
    return value ? 't' : 'f';
}
}

HandHistoryDatabaseImport::LookupHooks HandHistoryDatabaseImport::setLookupHooks(LookupHooks hooks)
{
    std::lock_guard<std::mutex> guard(g_lookupHooksLock);
    std::swap(g_lookupHooks, hooks);
    return hooks;
}

bool DatabaseVariables::parseLimit(wxString& name, const wxString& game, limit_info& limit)
{
    name = normalizeLimitName(name);
    limit.name = name;
    limit.gameClass = gameClassOf(game);
    limit.flg_lo = name.Contains(" Hi/Lo");
    limit.flg_nl = name.Contains("NL");
    limit.flg_pl = name.Contains("PL");
    limit.flg_nlpl = limit.flg_nl || limit.flg_pl;
    limit.flg_fr = limit.flg_sh = limit.flg_hu = false;

    const int firstSpace = name.Find(' ');
    const wxString stake = firstSpace == wxNOT_FOUND ? name : name.Left(static_cast<size_t>(firstSpace));
    if (stake.IsEmpty())
        return false;

    wxString first;
    wxString second = stake;
    const int slash = stake.Find('/');
    if (slash != wxNOT_FOUND)
    {
        first = stake.Left(static_cast<size_t>(slash));
        second = stake.Mid(static_cast<size_t>(slash) + 1);
    }
    const wxString ante = between(name, " Ante ", " ");

    if (limit.flg_nlpl && first.IsEmpty())
    {
        // One amount: the small blind follows from the big blind's last digit.
        limit.amt_bb = parseChips(second);
        wxString shown = wxFormatNumber(limit.amt_bb, 2, false);
        if (shown.EndsWith(".00"))
            shown.RemoveLast(3);
        else if (shown.EndsWith(".0"))
            shown.RemoveLast(2);
        if (shown.EndsWith("5"))
            limit.amt_sb = 0.4 * limit.amt_bb;
        else
            limit.amt_sb = limit.amt_bb > 0.001 ? limit.amt_bb / 2 : 0;
    }
    else
    {
        limit.amt_bb = parseChips(second);
        limit.amt_sb = first.IsEmpty() ? 0 : parseChips(first);
    }
    if (limit.amt_bb == 0 && ante.IsEmpty())
        return false;

    const wxString seats = between(name, "(", " max)");
    if (!seats.IsEmpty())
    {
        long count = 0;
        if (!seats.ToLong(&count, 10))
            count = 0;
        if (count < 2)
            return false;
        if (count == 2)
            limit.flg_hu = true;
        else if (count <= 6)
            limit.flg_sh = true;
        else
            limit.flg_fr = true;
    }
    else
        limit.flg_fr = true;

    LookupHooks hooks = lookupHooks();
    limit.id_filter = hooks.filterId
                          ? hooks.filterId(limit.gameClass, limit.flg_nl, limit.flg_pl, limit.flg_fr, limit.flg_sh,
                                           limit.flg_hu)
                          : defaultFilterId(limit.gameClass, limit.flg_nl, limit.flg_pl, limit.flg_fr, limit.flg_sh,
                                            limit.flg_hu);
    return true;
}

int DatabaseVariables::getLimitID(const wxString& limitName, bool tourney, const HandHistoryDatabase::hand_info& hand)
{
    limit_info limit;
    {
        std::lock_guard<std::recursive_mutex> guard(cachesLock);
        const wxString name = normalizeLimitName(limitName);
        const int gameClass = gameClassOf(hand.game);
        for (const limit_info& known : limits)
        {
            if (known.gameClass == gameClass && known.tourney == tourney && known.name == name)
                return known.id;
        }

        // The id is drawn first: a name that turns out unreadable uses one up.
        limit.id = tourney ? nextBlindsId.fetch_add(1) : nextLimitId.fetch_add(1);
        limit.tourney = tourney;
        wxString stored = name;
        if (!parseLimit(stored, hand.game, limit))
            return -1;
        limit.currency = tourney ? wxString() : CurrencyManager::getCurrencyFromLimit(stored);
        limits.push_back(limit);
        queueExecute(generateSQL(limit));
    }

    // The lookup manager serves the active database only.
    if (databaseName == ConnectionManager::inst()->getActiveDatabase())
    {
        LookupHooks hooks = lookupHooks();
        if (tourney && hooks.setBlind)
            hooks.setBlind(limit);
        else if (!tourney && hooks.setLimit)
            hooks.setLimit(limit);
    }
    return limit.id;
}

wxString DatabaseVariables::generateSQL(const limit_info& limit)
{
    // The name goes in last, so that nothing in it is read as a format or placeholder.
    wxString sql;
    if (limit.tourney)
        sql = wxString::Format("INSERT INTO tourney_blinds VALUES (%d, E'{1}', %d, %s, %s, '%c', '%c', '%c', '%c', "
                               "'%c', '%c', '%c', %d);",
                               limit.id, limit.gameClass, amount(limit.amt_sb), amount(limit.amt_bb),
                               flag(limit.flg_nlpl), flag(limit.flg_nl), flag(limit.flg_pl), flag(limit.flg_lo),
                               flag(limit.flg_fr), flag(limit.flg_sh), flag(limit.flg_hu), limit.id_filter);
    else
        // The currency code is read from the stake text, so it is escaped like the name.
        sql = wxString::Format("INSERT INTO cash_limit VALUES (%d, E'{1}', %d, E'%s', %s, %s, '%c', '%c', '%c', "
                               "'%c', '%c', '%c', '%c', %d);",
                               limit.id, limit.gameClass, vnxSqlSafe(limit.currency), amount(limit.amt_sb),
                               amount(limit.amt_bb), flag(limit.flg_nlpl), flag(limit.flg_nl), flag(limit.flg_pl),
                               flag(limit.flg_lo), flag(limit.flg_fr), flag(limit.flg_sh), flag(limit.flg_hu),
                               limit.id_filter);
    return wxArg(sql, vnxSqlSafe(limit.name));
}

void DatabaseVariables::loadLimits()
{
    std::lock_guard<std::recursive_mutex> guard(cachesLock);
    limits.clear();

    SmartPointer<ResultSet> count = connection->execute("SELECT count(*), max(id_limit) FROM cash_limit;");
    if (count && count->next() && count->getInt(0) > 0)
    {
        limits.reserve(static_cast<size_t>(std::max(10, count->getInt(0))));
        nextLimitId.store(count->getInt(1) + 1);
        SmartPointer<ResultSet> rows = connection->execute(
            "SELECT id_limit, limit_name, id_gametype, limit_currency, amt_bb, amt_sb, flg_nlpl, flg_nl, flg_pl, "
            "flg_lo, flg_fr, flg_sh, flg_hu FROM cash_limit;");
        while (rows && rows->next())
        {
            limit_info limit;
            limit.id = rows->getInt(0);
            limit.name = rows->getString(1);
            limit.gameClass = rows->getInt(2);
            limit.currency = rows->getString(3);
            limit.amt_bb = rows->getDouble(4);
            limit.amt_sb = rows->getDouble(5);
            limit.flg_nlpl = rows->getBool(6);
            limit.flg_nl = rows->getBool(7);
            limit.flg_pl = rows->getBool(8);
            limit.flg_lo = rows->getBool(9);
            limit.flg_fr = rows->getBool(10);
            limit.flg_sh = rows->getBool(11);
            limit.flg_hu = rows->getBool(12);
            limits.push_back(limit);
        }
    }

    count = connection->execute("SELECT count(*), max(id_blinds) FROM tourney_blinds;");
    if (count && count->next() && count->getInt(0) > 0)
    {
        limits.reserve(limits.size() + static_cast<size_t>(count->getInt(0)));
        nextBlindsId.store(count->getInt(1) + 1);
        SmartPointer<ResultSet> rows = connection->execute("SELECT id_blinds, id_gametype, blinds_name, amt_bb, amt_sb, "
                                                           "flg_nlpl, flg_nl, flg_pl, flg_lo FROM tourney_blinds;");
        while (rows && rows->next())
        {
            limit_info limit;
            limit.tourney = true;
            limit.id = rows->getInt(0);
            limit.gameClass = rows->getInt(1);
            limit.name = rows->getString(2);
            limit.amt_bb = rows->getDouble(3);
            limit.amt_sb = rows->getDouble(4);
            limit.flg_nlpl = rows->getBool(5);
            limit.flg_nl = rows->getBool(6);
            limit.flg_pl = rows->getBool(7);
            limit.flg_lo = rows->getBool(8);
            limits.push_back(limit);
        }
    }
}
