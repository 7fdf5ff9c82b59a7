/*
 * Reads and writes the text form of rating rules, and turns player statistics into stored icons.
 * Rule text of the oldest form is first rewritten into headerless lines, then goes through the
 * same parser as the rest. A rating run loads the side's rule set, builds a query with one column
 * per statistic the rules name, narrows it by filters, picks the first matching icon for each row
 * and writes the icons once reading is over. Runs share the name of a temporary report, so a mutex
 * covers the report's short life.
 */
#include "Players/AutoRate.h"

#include <cfloat>
#include <mutex>
#include <vector>

#include "Core/DateFunctions.h"
#include "Core/LoadBalancer.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/QueryFilter.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Players/AutoRateOptions.h"
#include "Players/Player.h"

namespace
{
// loadData recognises this line by its two tab fields and the leading VN4. If either were lost,
// icon numbers would come back one too small.
const char* const kHeader = "VN4 Auto Rate\tv1.0\n";
const char* const kReportSection = "Cash Player";
// The shipped report "AutoRateReport" of the section is the user's to see and edit: the
// rating's own temporary report has a name beside it, so that adding and removing it
// never touches the shipped one.
const char* const kReportName = "__AutoRateReport";

// Pieces of the text between any of the delimiter characters, empty pieces dropped.
std::vector<wxString> splitAny(const wxString& text, const wxString& delimiters)
{
    // Dropping empty pieces makes a carriage return and line feed count as one break. Rule parts
    // are cut here at quotes and commas, so a statistic name or value must not contain either.
    std::vector<wxString> pieces;
    wxString current;
    for (const wxUniChar c : text)
    {
        if (delimiters.Find(c) != wxNOT_FOUND)
        {
            if (!current.IsEmpty())
                pieces.push_back(current);
            current.Clear();
        }
        else
            current += c;
    }
    if (!current.IsEmpty())
        pieces.push_back(current);
    return pieces;
}

// Pieces between occurrences of the delimiter text, empty pieces dropped.
std::vector<wxString> splitText(const wxString& text, const wxString& delimiter)
{
    std::vector<wxString> pieces;
    size_t start = 0;
    while (true)
    {
        const size_t at = text.find(delimiter, start);
        const wxString piece = text.Mid(start, at == wxString::npos ? wxString::npos : at - start);
        if (!piece.IsEmpty())
            pieces.push_back(piece);
        if (at == wxString::npos)
            break;
        start = at + delimiter.length();
    }
    return pieces;
}

// Statistic names of the oldest form's numbers 1 to 25 (empty: no statistic).
const char* const kOldStats[] = {"",
                                 "VPIP",
                                 "PFR",
                                 "WTSD",
                                 "WSD",
                                 "VPIP SB",
                                 "Saw Flop",
                                 "",
                                 "Fold SB to Steal",
                                 "Fold BB to Steal",
                                 "Att To Steal",
                                 "WWSF",
                                 "My Currency Won",
                                 "C/100",
                                 "BB/100",
                                 "Total AF",
                                 "Flop AF",
                                 "Turn AF",
                                 "River AF",
                                 "",
                                 "",
                                 "Fold Flop",
                                 "Fold Turn",
                                 "Fold River",
                                 "Fold to R Bet",
                                 "Check Raise Total"};
const char* const kOldOperators[] = {"", ">", ">=", "<", "<=", "between"};

// The oldest form ("Autorate data Begin", "ARI_<n>\t<priority>\t<description>" lines
// followed by "<stat no>\t<operator no>\t<value1>[\t<value2>]" rule lines) in the line
// form without its header.
wxString convertOldest(const wxString& text)
{
    wxString result;
    for (const wxString& line : splitAny(text, "\r\n"))
    {
        if (line.StartsWith("ARI_"))
        {
            // The newline goes before an icon, not after it, because the rule lines that follow
            // must land on the same output line.
            if (!result.IsEmpty())
                result += "\n";
            const int underscore = line.Find('_');
            const int tab = line.Find('\t');
            wxString number;
            wxString priority;
            if (tab != wxNOT_FOUND && tab > underscore)
            {
                number = line.Mid(static_cast<size_t>(underscore) + 1, static_cast<size_t>(tab - underscore - 1));
                const size_t second = line.find('\t', static_cast<size_t>(tab) + 1);
                // With a single tab the text behind it is the description and the priority stays
                // empty. loadData then counts two fields and skips the icon.
                if (second != wxString::npos)
                    priority = line.Mid(static_cast<size_t>(tab) + 1, second - static_cast<size_t>(tab) - 1);
            }
            const wxString description = line.AfterLast('\t');
            result += number + "\t" + description + "\t" + priority + "\t";
            continue;
        }
        // The default -1 lets lines without a leading number, such as the opening one, fail the
        // range test below. That test also keeps the index inside kOldStats.
        const int stat = wxGetAsInt(line.BeforeFirst('\t'), 10, -1);
        const std::vector<wxString> fields = splitAny(line, "\t");
        if (stat < 1 || stat > 25 || fields.size() < 4 || fields.size() > 5)
            continue;
        const int oper = wxGetAsInt(fields[1], 10, 0);
        // A number without a statistic gives no rule (its remaining parts would otherwise
        // read as a rule on the operator's name).
        if (oper < 1 || oper > 5 || wxString(kOldStats[stat]).IsEmpty())
            continue;
        // DBL_MAX marks text that is no number; value2 is then written as an empty pair of quotes,
        // which splitAny drops when loadData reads the rule.
        const wxString value2 =
            fields.size() >= 4 && wxGetAsDouble(fields[3], DBL_MAX) != DBL_MAX ? fields[3] : wxString();
        result += wxString::Format("\"%s\",\"%s\",\"%s\",\"%s\"|", kOldStats[stat], kOldOperators[oper], fields[2],
                                   value2);
    }
    return result;
}

// Rating runs of the cash and the tournament side share the temporary report's name:
// adding it, building its query and removing it again belong to one run at a time.
std::mutex& reportLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

AutoRate* AutoRate::inst()
{
    static AutoRate autoRate;
    return &autoRate;
}

wxString AutoRate::rulesKey(bool tournament)
{
    return tournament ? "ar_rules_tourney" : "ar_rules_cash";
}

wxString AutoRate::iconTable(bool tournament)
{
    return wxString(tournament ? "tourney_" : "cash_") + "_icon";
}

void AutoRate::loadData(const wxString& source, Array<icon_info>& rules)
{
    rules = Array<icon_info>();
    const wxString text = source.StartsWith("Autorate data Begin") ? convertOldest(source) : source;
    // Icon numbers count from 1 in texts without the header and from 0 below it, so a 5 becomes
    // icon 4 or icon 5. The header has to come before the icon lines to take effect on them.
    int offset = 1;
    for (const wxString& line : splitText(text, "\n"))
    {
        const std::vector<wxString> fields = splitAny(line, "\t");
        // Trailing tabs give no piece, so an icon line has three fields without rules and four
        // with them.
        if (fields.size() == 2)
        {
            if (fields[0].StartsWith("VN4"))
                offset = 0;
            continue;
        }
        if (fields.size() != 3 && fields.size() != 4)
            continue;
        icon_info icon;
        icon.icon = wxGetAsInt(fields[0], 10, 0) - offset;
        icon.description = fields[1];
        icon.priority = wxGetAsInt(fields[2], 10, 0);
        if (fields.size() == 4)
        {
            // Cutting at quote and bar removes the closing mark of each rule.
            // "VPIP","between","20","30"| gives four parts; "VPIP",">","30",""| gives three, as
            // the empty second value vanishes, and value2 stays empty.
            for (const wxString& piece : splitText(fields[3], "\"|"))
            {
                const std::vector<wxString> parts = splitAny(piece, "\",");
                if (parts.size() != 3 && parts.size() != 4)
                    continue;
                rule_info rule;
                rule.stat = parts[0];
                rule.oper = parts[1];
                rule.value1 = parts[2];
                if (parts.size() == 4)
                    rule.value2 = parts[3];
                icon.rules.add(rule);
            }
        }
        rules.add(icon);
    }
}

void AutoRate::saveData(wxString& text, const Array<icon_info>& rules)
{
    text = kHeader;
    for (const icon_info& icon : rules)
    {
        // The description goes in unescaped. It must hold no tab or line break, since loadData
        // splits at both.
        text += wxString::Format("%d\t%s\t%d\t", icon.icon, icon.description, icon.priority);
        for (const rule_info& rule : icon.rules)
            text += "\"" + rule.stat + "\",\"" + rule.oper + "\",\"" + rule.value1 + "\",\"" + rule.value2 + "\"|";
        text += "\n";
    }
}

void AutoRate::load(const wxString& database, bool tournament, Array<icon_info>& rules)
{
    loadData(ConnectionManager::inst()->getSetting(database, rulesKey(tournament), wxString()), rules);
}

void AutoRate::load(SmartPointer<Connection> connection, bool tournament, Array<icon_info>& rules)
{
    loadData(ConnectionManager::inst()->getSetting(connection, rulesKey(tournament), wxString()), rules);
}

bool AutoRate::save(const wxString& database, bool tournament, const Array<icon_info>& rules)
{
    wxString text;
    saveData(text, rules);
    return ConnectionManager::inst()->setSetting(database, rulesKey(tournament), text);
}

// ---- Rating -------------------------------------------------------------------------

wxString AutoRate::playersSelect(const Array<wxString>& players, const Array<int>& sites, int ownId)
{
    // Names and sites are paired by position. At least one pair is needed, or the parentheses stay
    // empty and the SQL is invalid; rate checks this first. Two listed aliases of one player give
    // the same id twice.
    wxString select = "SELECT CASE WHEN p.id_player_alias <> 0 THEN p.id_player_alias ELSE p.id_player END FROM "
                      "player p WHERE (";
    for (int i = 0; i < players.getCount() && i < sites.getCount(); ++i)
    {
        if (i > 0)
            select += " OR ";
        // The name is lower-cased to compare with player_name_search, so the caller's spelling in
        // capitals does not matter. It passes through vnxSqlSafe because a bare quote in a name
        // would end the literal.
        select += wxString::Format("(p.id_site=%d AND p.player_name_search=E'", sites[i]) +
                  vnxSqlSafe(players[i].Lower()) + "')";
    }
    select += ")";
    if (ownId != -1)
        select += wxString::Format(" AND p.id_player <> %d", ownId);
    return select;
}

wxString SqlEditAddHandsFilter::edit(wxString sql)
{
    const size_t cache = sql.rfind("AS CacheTable");
    if (cache == wxString::npos)
        return sql;
    const size_t where = sql.find(" WHERE", cache);
    // With 50 hands, "AS CacheTable WHERE x" becomes "AS CacheTable WHERE cnt_hands >=50 AND x".
    // The 6 is the length of " WHERE", and the 13 further down that of "AS CacheTable".
    if (where != wxString::npos)
    {
        // A WHERE always has a condition behind it: the two are joined.
        sql.insert(where + 6, wxString::Format(" cnt_hands >=%d AND", m_minHands));
        return sql;
    }
    sql.insert(cache + 13, wxString::Format(" WHERE cnt_hands >=%d", m_minHands));
    return sql;
}

bool AutoRate::ratePlayers(SmartPointer<Connection> connection, const Array<wxString>& players,
                           const Array<int>& sites, Array<wxString>* stats, Array<int>* icons, bool tournament,
                           int idFilter, wxString& error)
{
    // The variable is not used again, but its lifetime holds the slot, so it must stay in this
    // scope until rate has returned.
    SmartPointer<LoadBalancer::Job> job = LoadBalancer::sm_inst.start(4);
    const int minHands = AutoRateOptions::minHands(connection, tournament);
    // The stored date counts when its switch is on; otherwise the invalid date tells rate to add
    // no date filter.
    const wxDateTime since = AutoRateOptions::handsUseSince(connection, tournament)
                                 ? AutoRateOptions::handsUseSinceDate(connection, tournament)
                                 : wxDateTime();
    const pat_e which = AutoRateOptions::playersAtTableWhich(connection, tournament);
    const int patMin = AutoRateOptions::playersAtTableMin(connection, tournament);
    const int patMax = AutoRateOptions::playersAtTableMax(connection, tournament);
    return rate(connection, players, sites, stats, icons, minHands, since, which, patMin, patMax, Array<int>(),
                tournament, idFilter, error);
}

bool AutoRate::rate(SmartPointer<Connection> connection, const Array<wxString>& players, const Array<int>& sites,
                    Array<wxString>* stats, Array<int>* icons, int minHands, const wxDateTime& since,
                    pat_e patWhich, int patMin, int patMax, const Array<int>& limits, bool tournament,
                    int idFilter, wxString& error)
{
    // rate does not clear error itself and finally tests it for emptiness, so it should be passed
    // in empty.
    if (!connection)
    {
        error = "Unable to auto rate null database";
        return false;
    }
    // No players means no work, not a failure. This comes before the size comparison, so an empty
    // player list passes whatever sites holds.
    if (players.isEmpty())
    {
        logMessage("AutoRate (Warning)", "Unable to auto rate empty player array");
        return true;
    }
    if (players.getCount() != sites.getCount())
    {
        error = "Players array and sites array do not match sizes";
        return false;
    }

    // The user's own player, left out when asked for. Without a stored id ("-1" or
    // none) the active player's id in this database stands in.
    int ownId = -1;
    if (AutoRateOptions::dontRateMe(connection, tournament))
    {
        const wxString stored = ConnectionManager::inst()->getSetting(connection, "my_player_id", "-1");
        if (stored != "-1")
            ownId = wxGetAsInt(stored, 10, -1);
        wxString name;
        int siteId = 0;
        if (ownId == -1 && Player::inst()->getActivePlayer(&name, &siteId, false, false))
            ownId = LookupManager::sm_inst.getPlayerId(connection, name, siteId);
    }

    Array<icon_info> ruleSet;
    load(connection, tournament, ruleSet);

    // Index 0 is read as the player id later, and the lookup of a rule's statistic starts at 1. A
    // statistic gets one column however often it is used: rules on VPIP, PFR and VPIP again give
    // _PlayerID, VPIP, PFR, Hands.
    Array<wxString> columns;
    columns.add("_PlayerID");
    for (const icon_info& icon : ruleSet)
        for (const rule_info& rule : icon.rules)
        {
            bool seen = false;
            for (int i = 1; i < columns.getCount() && !seen; ++i)
                seen = columns[i] == rule.stat;
            if (!seen)
                columns.add(rule.stat);
        }
    columns.add("Hands");

    SmartPointer<Query> query;
    {
        // The report is needed just while its query is built. It is removed, and the query
        // cleared, under the same lock, because the next run uses the same name with perhaps other
        // columns. Executing the query stays outside, so runs do not wait here for each other's
        // database work.
        std::lock_guard<std::mutex> guard(reportLock());
        StatManager* manager = StatManager::inst();
        manager->addReport(kReportSection, kReportName, kReportName, columns, Array<wxString>(), false,
                           Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), false, wxString(),
                           false, true, 0, 0);
        query = new Query(manager->buildQueryXml(kReportSection, kReportName, false, 0));
        query->setWaitForConnection(true);
        query->setLogPrefix("AutoRate Query: ");
        query->setSqlEditor(SmartPointer<Query::SqlEdit>(new SqlEditAddHandsFilter(minHands)));
        manager->remReport(kReportSection, kReportName);
        QueryManager::inst()->clearQuery(wxString(kReportSection) + "/" + kReportName);
    }

    QueryFilter::group root;
    root.section = "Cash";
    root.type = 0;
    {
        // The filter takes numbers only: the players' ids (an alias counting as the player
        // it is an alias of) are looked up first.
        wxString ids;
        SmartPointer<ResultSet> found =
            connection->execute(playersSelect(players, sites, ownId) + ";", error, nullptr);
        if (!found)
            return false;
        while (found->next())
        {
            if (!ids.IsEmpty())
                ids += ",";
            ids += wxString::Format("%d", found->getInt(0));
        }
        // No listed name is in the player table, or the user's own was the one match: nobody is
        // left to rate, which is no failure.
        if (ids.IsEmpty())
            return true;
        QueryFilter::info in;
        in.name = "Hud - Players In";
        in.params.add(ids);
        root.filters.add(in);
    }
    if (since.IsValid())
    {
        QueryFilter::info date;
        date.name = "Date Played - Since";
        date.params.add("'" + wxFormatDateTime(since, wxString()) + "'");
        root.filters.add(date);
    }
    {
        // PAT_GTE and PAT_LTE both take their bound from patMin and ignore patMax; the other end
        // comes from the full range of 2 to 10. At least 4 gives 4 to 10, at most 6 gives 2 to 6.
        // The full range excludes nothing, so it adds no filter.
        int low = patMin;
        int high = patMax;
        bool add = true;
        if (patWhich == PAT_GTE)
        {
            high = 10;
            add = patMin > 2;
        }
        else if (patWhich == PAT_LTE)
        {
            low = 2;
            high = patMin;
            add = patMin < 10;
        }
        else
            add = !(patMin == 2 && patMax == 10);
        if (add)
        {
            QueryFilter::info table;
            table.name = "Players - At Table";
            table.params.add(wxString::Format("%d", low));
            table.params.add(wxString::Format("%d", high));
            root.filters.add(table);
        }
    }
    if (!limits.isEmpty())
    {
        wxString ids;
        // Ids 3 and 7 build up to "3,7," and the last comma is then cut; the list is not empty
        // here, so there is one.
        for (const int id : limits)
            ids += wxString::Format("%d,", id);
        ids.RemoveLast();
        QueryFilter::info limit;
        limit.name = "Limits";
        limit.params.add(ids);
        root.filters.add(limit);
    }
    const QueryFilter filter(root);

    if (!query->execute(connection, Array<wxString>(), filter, error))
        return false;

    const wxString table = iconTable(tournament);
    std::vector<std::pair<wxString, wxString>> statements;
    while (query->next())
    {
        const int playerId = query->getInt(0);
        const icon_info* found = nullptr;
        wxString foundText;
        // The lowest priority number wins, and equal ones are tried in rule set order. Icons
        // outside 1 to 31 are passed over, including those with the 0 that loadData gives for an
        // unreadable priority.
        for (int priority = 1; priority <= 31 && !found; ++priority)
        {
            for (const icon_info& icon : ruleSet)
            {
                if (icon.priority != priority)
                    continue;
                // An icon without rules starts as false and so matches nobody.
                bool holds = !icon.rules.isEmpty();
                wxString text;
                for (const rule_info& rule : icon.rules)
                {
                    int column = -1;
                    for (int i = 1; i < columns.getCount() && column < 0; ++i)
                        if (columns[i] == rule.stat)
                            column = i;
                    if (column < 0)
                        continue;
                    double value = wxGetAsDouble(query->getString(column), DBL_MAX);
                    wxString shown = query->getFormatted(column, -1);
                    // An infinite statistic has no number to compare, so 100 stands in: "> 3"
                    // holds for it, "between 0 and 50" does not.
                    if (shown.Contains("{SYM:infinite}"))
                    {
                        value = 100;
                        if (stats)
                            shown = "infinite";
                    }
                    shown.Replace("{IGNORE}", wxString());
                    if (stats)
                        text += rule.stat + ": " + shown + ", ";
                    if (value == DBL_MAX)
                        continue;
                    const double v1 = wxGetAsDouble(rule.value1, 0);
                    const double v2 = wxGetAsDouble(rule.value2, 0);
                    // "between" includes both ends, so 20 to 30 accepts 20 and 30. The last branch
                    // serves ">=" and also any operator text not named before it.
                    if (rule.oper == ">")
                        holds = value > v1;
                    else if (rule.oper == "<=")
                        holds = value <= v1;
                    else if (rule.oper == "<")
                        holds = value < v1;
                    else if (rule.oper == "between")
                        holds = value >= v1 && value <= v2;
                    else
                        holds = value >= v1;
                    // One failing rule settles the icon, and the text gathered for it is dropped
                    // with it.
                    if (!holds)
                        break;
                }
                if (holds)
                {
                    found = &icon;
                    foundText = text;
                    break;
                }
            }
        }
        // Without an icon no statement is made, so a rating stored earlier for this player stays
        // as it is.
        if (!found)
            continue;
        if (foundText.EndsWith(", "))
            foundText.RemoveLast(2);
        // stats and icons match each other by position when both are given, but follow the query's
        // rows, not the order of players.
        if (stats)
            stats->add(foundText);
        if (icons)
            icons->add(found->icon);
        // The INSERT names no columns, so its values must keep the table's order: player,
        // category, icon.
        statements.emplace_back(wxString::Format("UPDATE %s SET val_icon=%d WHERE id_player=%d AND id_filter=%d;",
                                                 table, found->icon, playerId, idFilter),
                                wxString::Format("INSERT INTO %s VALUES (%d, %d, %d);", table, playerId, idFilter,
                                                 found->icon));
    }
    // The query is let go before the same connection carries the updates, so no write goes out
    // while rows are still being read.
    query = SmartPointer<Query>();

    // A failure is added to error and the loop goes on, so one refused statement does not cost the
    // other players their icons.
    for (const auto& statement : statements)
    {
        wxString failure;
        SmartPointer<ResultSet> updated = connection->execute(statement.first, failure, nullptr);
        if (!updated)
        {
            error += failure + "\n";
            continue;
        }
        // No row changed means this player has none yet in this category, so the paired INSERT
        // creates it.
        if (updated->getRowsAffected() == 0)
        {
            failure.Clear();
            if (!connection->execute(statement.second, failure, nullptr))
                error += failure + "\n";
        }
    }
    return error.IsEmpty();
}

int AutoRate::storedIcon(SmartPointer<Connection> connection, bool tournament, const wxString& player, int siteId,
                         int idFilter)
{
    if (!connection)
        return 0;
    wxString error;
    // An alias is followed to its main player as in playersSelect, because rate stores icons under
    // that id.
    SmartPointer<ResultSet> rows = connection->execute(
        wxString::Format("SELECT i.val_icon FROM %s i, player p WHERE i.id_player = CASE WHEN p.id_player_alias <> 0 "
                         "THEN p.id_player_alias ELSE p.id_player END AND p.id_site = %d AND p.player_name_search = E'%s' AND "
                         "i.id_filter = %d LIMIT 1;",
                         iconTable(tournament), siteId, vnxSqlSafe(player.Lower()), idFilter),
        error, nullptr);
    // A failed query gives 0 as well, and 0 can also be a stored icon number, so the caller cannot
    // tell these cases apart.
    return rows && rows->next() ? rows->getInt(0) : 0;
}
