// The results of the HUD's statistic queries: each finished query's rows matched to the
// seated players, its values formatted into the statistic items (colour conditions,
// times-and-opportunities markup) with their tooltips, and the one alert when the HUD
// finds no statistics at all.
#include "Players/Player.h"
#include "Hud/HudTableManager.h"

#include "Core/HandTimeline.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/HudOptions.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Stats/StatManager.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Hud/HudManager.h"
#include "Hud/TableItem.h"
#include "Hud/WindowUpdater.h"

#include <wx/utils.h>

namespace
{
const char* const kComponent = "TableManager";
// A player query answers for the players of one table: more rows mean a wrong filter.
constexpr int maxRows = 10;
// Started queries per table without one result before the user is told.
constexpr int alertQueriesPerTable = 24;
// Colour bounds are compared with this much room, so a rounded value stays in its range.
constexpr double boundSlack = 0.001;

// The caller passes its own __LINE__, because the macro written in here would give the same number
// for every report.
void nullPointer(const char* what, int line)
{
    logMessage("TableManager (Error)", wxString::Format("Found a null pointer: %s at line %d", what, line));
}

// Puts the colour of the first condition that holds in front of the text.
void applyColour(wxString& text, double value, const Array<TableItemText::cond_fmt>& conditions, int siteId)
{
    int chosen = -1;
    // The order of the conditions matters: the loop stops at the first match, so where two ranges
    // overlap the earlier one gives the colour.
    for (int c = 0; c < conditions.getCount() && chosen < 0; ++c)
    {
        // From the third condition on, the site can veto the rest. Its interface is looked up only
        // when the first two did not match, and without an interface all the conditions count.
        if (c == 2)
        {
            SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
            if (site && site->ignoreStatColorConditions())
                break;
        }
        // The slack widens both ends: with an upper bound of 20, a value of 20.0005 still matches,
        // while 20.002 goes on to the next condition.
        if (conditions[c].lower - boundSlack <= value && value <= conditions[c].upper + boundSlack)
            chosen = c;
    }
    if (chosen < 0)
        return;
    // The text may already carry a colour, which has to go first or two tags would stand in front
    // of it: "{CLR:990000}12" becomes "12". A tag without its closing brace takes the whole text
    // with it.
    if (text.StartsWith("{CLR:"))
    {
        const size_t close = text.find('}');
        text = close == wxString::npos ? wxString() : text.Mid(close + 1);
    }
    const wxColour& colour = conditions[chosen].colour;
    // Two hex digits per channel keep the tag at a fixed width: 255, 128, 0 gives "{CLR:ff8000}".
    text = wxString::Format("{CLR:%02x%02x%02x}", colour.Red(), colour.Green(), colour.Blue()) + text;
}

// ToCDouble expects a decimal point whatever the user's locale, and succeeds only if the whole
// text is a number: "12.5" passes, "12.5%" or text with markup fails.
bool readNumber(const wxString& text, double& value)
{
    return !text.empty() && text.ToCDouble(&value);
}

// How much of an item one result row may change. TREAT_FULL_TEXT writes the shown text and the
// whole tooltip, TREAT_FULL the tooltip but not the text, and TREAT_SESSION_LINE just the
// tooltip's session line.
enum treatment_e
{
    TREAT_FULL_TEXT,
    TREAT_FULL,
    TREAT_SESSION_LINE,
};

// Decides which of the lifetime and session queries owns an item's text, since both can fill the
// same item. For a seat with ownSession set that is not the hero, the session query writes the
// text and a lifetime query that is not live gives TREAT_FULL, so the session value stays on show
// whichever result arrives last.
treatment_e treatmentOf(bool session, bool hero, bool heroLifetime, bool anonymous, bool ownSession, bool live)
{
    if (!session)
    {
        if (hero)
            return heroLifetime || live ? TREAT_FULL_TEXT : TREAT_FULL;
        return ownSession && !live ? TREAT_FULL : TREAT_FULL_TEXT;
    }
    if (hero)
    {
        if (!heroLifetime)
            return TREAT_FULL_TEXT;
        return anonymous ? TREAT_FULL : TREAT_SESSION_LINE;
    }
    // An anonymous table lets the session query write the text for other players too. Elsewhere a
    // seat without ownSession keeps its lifetime text and gains a session line.
    return anonymous || ownSession ? TREAT_FULL_TEXT : TREAT_SESSION_LINE;
}

wxString statSection(const HudTableManager::table_info& table)
{
    return table.m_detail.table_type + " Player";
}
} // namespace

// Turns one result column into the item's text. The column's display type picks the branch: 3 to 5
// are coloured by their number and carry a {TO:} tag, 6 and 7 are taken as formatted, 2 is text
// that may turn out to be a number, and other types show a red error. With summary set, the values
// come from the query's summary row instead of its current row.
void HudTableManager::formatStat(table_info& table, SmartPointer<TableItemText>& item, int column,
                                 SmartPointer<Query>& query, bool summary, bool coachMode, bool hero,
                                 const wxString& identityName)
{
    if (!item)
        return;
    if (!query)
    {
        item->setText("{CLR:990000}(Err)");
        return;
    }
    const int type = query->getDisplayColType(column);
    wxString text;
    if (type >= 3 && type <= 5)
    {
        // Stays 0 for a summary, which has no such output, so summaries are always offered for
        // colouring. A row that reports itself invalid keeps its text uncoloured.
        int invalid = 0;
        if (summary)
            text = query->getFormattedSummary(column, item->getDecimals());
        else
        {
            text = query->getFormatted(column, item->getDecimals(), &invalid);
            text += "{TO:" + query->getPercentDetails(column) + "}";
        }
        if (!invalid)
        {
            // The colour is chosen from the number itself and not from the text, which is cut to
            // the item's decimals and already has the {TO:} tag on it. A summary that can't be
            // read as a number counts as 0.
            double value = 0;
            if (summary && !readNumber(query->getFormattedSummary(column, -1), value))
                value = 0;
            else if (!summary)
                value = query->getDouble(column);
            applyColour(text, value, item->getConditionalFormats(), table.m_siteId);
        }
    }
    else if (type == 6 || type == 7)
        text = summary ? query->getFormattedSummary(column, -1) : query->getFormatted(column, -1);
    else if (type == 2)
    {
        text = summary ? query->getFormattedSummary(column, item->getDecimals())
                       : query->getFormatted(column, item->getDecimals());
        // {IGNORE} at the start marks a value that can be replaced here by one fit for display.
        // Coach mode takes precedence over the display name; otherwise a display name "Seat A"
        // with the raw value "abc" gives "Seat A (abc)".
        if ((coachMode || !identityName.empty()) && text.StartsWith("{IGNORE}"))
        {
            wxString raw = query->getString(column);
            if (coachMode)
                Player::fixCoachModeValues(text, raw, hero);
            else
                text = wxString::Format("%s (%s)", identityName, raw);
        }
        // This has to come before the {TO:} tag is added, because readNumber rejects text with
        // markup and the colour would be lost. Text still starting with {IGNORE} fails the same
        // test and stays uncoloured.
        double value = 0;
        if (readNumber(text, value))
            applyColour(text, value, item->getConditionalFormats(), table.m_siteId);
        if (!summary)
        {
            const wxString details = query->getPercentDetails(column);
            if (!details.empty())
                text += "{TO:" + details + "}";
        }
        // Drops the marker where nothing above replaced it; 8 is the length of "{IGNORE}".
        if (text.StartsWith("{IGNORE}"))
            text = text.Mid(8);
    }
    else
        text = "{CLR:990000}(Err)";
    item->setText(text);
}

// Builds the plain value for a tooltip from the query's current row. It asks for -1 decimals
// instead of the item's own setting, so the tooltip does not depend on how the item rounds.
wxString HudTableManager::formatTooltip(int column, SmartPointer<Query>& query, bool coachMode, bool hero)
{
    if (!query)
        return "(Err)";
    wxString text = query->getFormatted(column, -1);
    // Keeps the original, because an image value is replaced by "(image)" next and its {TOOLTIP:}
    // part would no longer be found.
    const wxString copy = text;
    if (text.StartsWith("{IMG:"))
        text = "(image)";
    const size_t tip = copy.find("{TOOLTIP:");
    if (tip != wxString::npos)
    {
        // 9 is the length of "{TOOLTIP:". From "{IMG:x}{TOOLTIP:Tight}" this takes "Tight";
        // without a closing brace it takes the rest of the value.
        const size_t start = tip + 9;
        const size_t close = copy.find('}', start);
        text = copy.Mid(start, close == wxString::npos ? wxString::npos : close - start);
    }
    if (coachMode && text.StartsWith("{IGNORE}"))
    {
        wxString raw = query->getString(column);
        Player::fixCoachModeValues(text, raw, hero);
    }
    const wxString details = query->getPercentDetails(column);
    if (!details.empty())
        text += wxString::Format(" (%s)", details);
    return text;
}

// Links a name from a result row to the seat of a player recorded as its alias. The inner select
// finds the row's player on the row's site, the outer one the names on the table's site that point
// to that player. A hit is stored as the seat's second name, which the caller's matching accepts,
// so this has to run before the seats are compared.
void HudTableManager::lookupPlayerAlias(table_info& table, const wxString& name, const wxString& site)
{
    // A name that already fits a seat, by first or second name and in any case, needs no database
    // access. This also ends the lookups for an alias once it has been found.
    for (const seat_info& seat : table.m_seats)
        if (seat.m_name.IsSameAs(name, false) || (!seat.m_secondName.empty() && seat.m_secondName.IsSameAs(name, false)))
            return;
    // A connection of the pool of its own: the query's channel may be running another
    // statement meanwhile.
    wxString error;
    SmartPointer<Connection> connection =
        ConnectionManager::inst()->getConnectionWait(m_databases, error, "Hud Aliases", false);
    // Without a connection the alias stays unknown, and the row then matches no seat in this pass.
    if (!connection || !error.empty())
        return;
    long siteNumber = 0;
    site.ToLong(&siteNumber);
    // The name and site come from a result row: the name escaped inside its literal, the
    // site as a number.
    const SmartPointer<ResultSet> rows = connection->execute(
        wxString::Format("SELECT player_name_search FROM player WHERE id_site=%d AND id_player_alias = (SELECT "
                         "id_player FROM player WHERE player_name_search=E'",
                         table.m_siteId) +
            vnxSqlSafe(name.Lower()) + wxString::Format("' and id_site=%ld);", siteNumber),
        error, nullptr);
    while (rows && error.empty() && rows->next())
    {
        const wxString alias = rows->getString(0);
        for (seat_info& seat : table.m_seats)
        {
            if (!seat.m_name.IsSameAs(alias, false))
                continue;
            logMessage(kComponent, "lookupPlayerAlias: Player '" + seat.m_name + "' is aliased to '" + name + "' (" +
                                       site + ")");
            // The first seated player among the aliases gets the name, and the search ends there.
            seat.m_secondName = name;
            return;
        }
    }
}

// Makes one pass over the pending queries, collecting those that have finished. A record without a
// job, or still running, stays for a later call; a failed, unusable or displayed one is reset and
// removed. Filter corrections and the alert follow after the loop.
void HudTableManager::checkQueriesAndPopulate()
{
    // Held for the whole pass, because the loop keeps references into the table and query lists.
    // The mutex is recursive, so code called from here on this thread can lock it again.
    std::lock_guard<std::recursive_mutex> guard(m_tablesLock);
    struct correction
    {
        SmartPointer<WindowUpdater> updater;
        wxString player;
        int kind = 0;
        int value = 0;
    };
    // Collected here and applied after the loop, so that no filter is changed while qi, table and
    // request still refer into the lists.
    Array<correction> corrections;
    StatManager* stats = LayoutManager::inst()->statManager();

    // The header has no increment: a kept record moves i on, while removeAt(i) brings the next
    // record to the same index. Adding 1 after a removal would skip a record.
    for (int i = 0; i < m_pendingQueries.getCount();)
    {
        // A reference into the array, so it must not be used after removeAt(i); the removals below
        // are followed by continue, break or the end of the loop body.
        pending_query& qi = m_pendingQueries[i];
        if (!qi.m_job)
        {
            ++i;
            continue;
        }
        if (!qi.m_query)
        {
            nullPointer("qi.m_query", __LINE__);
            ++i;
            continue;
        }
        wxString error;
        const bool complete = qi.m_query->executeComplete(error);
        // Tested before completeness, so a failed query leaves the list whether or not it reports
        // itself complete.
        if (!error.empty())
        {
            logMessage(kComponent, wxString::Format("Query Failure [%d]: %s", qi.m_id, error));
            qi.m_query->reset();
            m_pendingQueries.removeAt(i);
            continue;
        }
        if (!complete)
        {
            ++i;
            continue;
        }
        qi.m_job = SmartPointer<LoadBalancer::Job>();
        HandTimeline::mark("query-end", newestHandOf(qi));
        if (!qi.m_profileQuery)
        {
            qi.m_query->reset();
            m_pendingQueries.removeAt(i);
            continue;
        }
        // Checked before m_tables is indexed further down; a result whose table index is out of
        // range is dropped.
        if (qi.m_tableIndex < 0 || qi.m_tableIndex >= m_tables.getCount())
        {
            logMessage(kComponent, wxString::Format("Query [%i]: Error: Invalid table index", qi.m_id));
            qi.m_query->reset();
            m_pendingQueries.removeAt(i);
            continue;
        }
        SmartPointer<Query> query = qi.m_query;
        const SmartPointer<ResultSet> result = query->getResultSet();
        // A missing result set counts as no rows and ends in the "No Players Updated" line instead
        // of failing.
        const int rows = result ? query->getRowCount() : 0;
        if (rows > maxRows)
        {
            // Such a filter would give the same rows again: the record goes instead of
            // running every round.
            logMessage(kComponent,
                       wxString::Format("Query [%i]: ERROR: Query generated more than 10 rows (%i rows returned) SQL: %s",
                                        qi.m_id, rows, query->getName()));
            query->reset();
            m_pendingQueries.removeAt(i);
            // Ends the pass, not just this record: the remaining queries wait for the next call,
            // though the corrections and the alert check below still run.
            break;
        }
        table_info& table = m_tables[qi.m_tableIndex];
        LayoutManager::query_data& request = *qi.m_profileQuery;
        HudManager* hud = HudManager::inst();
        const bool popupType = qi.m_showType == 1 || qi.m_showType == 6;
        if (popupType && hud)
            hud->ping("POPUP BEGIN");

        // Runs parallel to m_seats, one flag per seat. The filter check after the rows uses it to
        // find the players who got no row.
        Array<bool> seen;
        for (int s = 0; s < table.m_seats.getCount(); ++s)
            seen.add(false);
        wxString summaryText;
        const bool anonymous = table.m_detail.anonymous;
        const bool live = qi.m_source == 3;
        const int displayColumns = query->getDisplayColCount();

        // Show types 5 and 6 display the summary row further down; the others match one row to one
        // player. Columns 0 to 2 hold name, site and hand count, and statistics start at column 3.
        if (qi.m_showType != 5 && qi.m_showType != 6)
        {
            while (query->next())
            {
                wxString name = query->getFormatted(0, -1);
                if (name.empty())
                    continue;
                // What follows a tab is not part of the name: "abc\t7" is matched as "abc".
                if (name.Contains("\t"))
                    name = name.BeforeFirst('\t');
                lookupPlayerAlias(table, name, query->getFormatted(1, -1));
                for (int s = 0; s < table.m_seats.getCount(); ++s)
                {
                    seat_info& seat = table.m_seats[s];
                    const bool matches = (seat.m_name.length() == name.length() && seat.m_name.IsSameAs(name, false)) ||
                                         (seat.m_secondName.length() == name.length() &&
                                          !seat.m_secondName.empty() && seat.m_secondName.IsSameAs(name, false));
                    if (!matches)
                        continue;
                    seen[s] = true;
                    const bool hero = seat.m_name == table.m_heroName;
                    const wxString hands = query->getString(2);
                    summaryText += wxString::Format(", %s (%s hands)", seat.m_name, hands);
                    // A session result would put its own hand count in place of the stored one, so
                    // it is taken over only for the hero or on an anonymous table.
                    if (hero || !qi.m_session || anonymous)
                    {
                        long count = 0;
                        seat.m_handsInDatabase = hands.ToLong(&count) ? static_cast<int>(count) : 0;
                        // A live source always counts as enough hands; otherwise the user's
                        // minimum decides, and exactly the minimum is enough.
                        seat.m_enoughHands = live || seat.m_handsInDatabase >= HudOptions::minHandsRequired();
                        if (qi.m_source == 5 && qi.m_showType != 1)
                            seat.m_handsSeen = 0;
                    }
                    const int seatNumber = seat.m_seat;
                    if (seatNumber == 0 || displayColumns <= 0)
                        continue;
                    // For these show types a seat below the minimum hands gets no values, though
                    // its hand count was updated above.
                    if ((qi.m_showType == 2 || qi.m_showType == 3) && (!seat.m_enoughHands || seatNumber < 1))
                        continue;
                    if (qi.m_showType == 1 && seatNumber < 1)
                        continue;
                    // Seat numbers start at 1 and slots at 0, so seat 3 fills slot 2. Show type 4
                    // uses slot 0 whatever the seat.
                    const int slot = qi.m_showType == 4 ? 0 : seatNumber - 1;
                    if (request.m_items.isEmpty() || slot >= request.m_items[0].getCount())
                        continue;

                    // The groups take the player from the query of the kind the seat displays,
                    // session or lifetime. The hero's are set by both, an anonymous table's by any
                    // session query.
                    if (!request.m_groups.isEmpty() && slot < request.m_groups.getCount() &&
                        (hero || qi.m_session == seat.m_sessionStats || (anonymous && qi.m_session)))
                    {
                        const bool buddy = Player::inst()->isBuddy(seat.m_name, table.m_siteId);
                        for (SmartPointer<TableItem>& group : request.m_groups[slot])
                            if (TableItemGroup* g = dynamic_cast<TableItemGroup*>(group.get()))
                                g->setPlayer(seat.m_name, hero, buddy, seat.m_sessionStats);
                    }

                    const treatment_e treatment =
                        treatmentOf(qi.m_session, hero, false, anonymous, seat.m_sessionStats, live);
                    for (int c = 3; c < displayColumns; ++c)
                    {
                        // m_items is indexed by statistic first and slot second, and leaves out
                        // the three leading columns: column 5 fills m_items[2]. The checks cover a
                        // layout with fewer columns or slots than the result.
                        if (c >= request.m_columns.getCount() || c - 3 >= request.m_items.getCount() ||
                            slot >= request.m_items[c - 3].getCount())
                            continue;
                        SmartPointer<TableItemText>& item = request.m_items[c - 3][slot];
                        if (!item)
                        {
                            nullPointer("tit", __LINE__);
                            continue;
                        }
                        // Adds the session value below the existing tooltip and leaves the text
                        // and the lifetime part alone.
                        if (treatment == TREAT_SESSION_LINE)
                        {
                            item->setSessionToolTip(wxString::Format("\nThis Session: %s",
                                                                     formatTooltip(c, query, table.m_coachMode, hero)));
                            item->updateToolTip();
                            continue;
                        }
                        if (treatment == TREAT_FULL_TEXT)
                            formatStat(table, item, c, query, false, table.m_coachMode, hero, seat.m_displayName);
                        // A description starting with an underscore is a key, exchanged for the
                        // readable text of the table type's section.
                        wxString description = request.m_columns[c];
                        if (description.StartsWith("_"))
                            description = stats->getStatDesc(statSection(table), description);
                        // A brace means the description carries filter data after a tab.
                        // "Raise\t{POS:[BB,SB]}" becomes "Raise (Filtered by Position: BB,SB)";
                        // with a brace but no tab the description ends up empty.
                        if (description.Contains("{"))
                        {
                            const wxString kept = description.AfterFirst('\t');
                            description = description.Contains("\t")
                                              ? description.BeforeFirst('\t').Strip(wxString::both)
                                              : wxString();
                            const size_t pos = kept.find("POS:[");
                            if (pos != wxString::npos)
                            {
                                const wxString positions = kept.Mid(pos + 5).BeforeFirst(']');
                                if (!positions.empty())
                                    description += " (Filtered by Position: " + positions + ")";
                            }
                        }
                        const wxString shown =
                            table.m_coachMode          ? Player::getCoachModeName(seat.m_name, hero)
                            : seat.m_displayName.empty() ? seat.m_name
                                                       : wxString::Format("%s (%s)", seat.m_displayName, seat.m_name);
                        wxString lifetime = wxString::Format("%s: %s\n%s: %s", "Player", shown, "Stat", description);
                        const wxString value = formatTooltip(c, query, table.m_coachMode, hero);
                        // Cleared first, so a lifetime result does not leave an older session line
                        // behind. The value then goes into either the session line or the lifetime
                        // text.
                        item->setSessionToolTip(wxString());
                        if (qi.m_session)
                            item->setSessionToolTip(wxString::Format("\n%s: %s", "This Session", value));
                        else
                            lifetime += wxString::Format("\n%s: %s", "Value", value);
                        // The notes hold one line per player, the lower-case name, a tab and the
                        // note. Including the tab in the key keeps "ann" from matching the line of
                        // "anna".
                        wxString filterLine;
                        const wxString key = seat.m_name.Lower() + "\t";
                        for (const wxString& line : wxSplit(qi.m_filterNotes, '\n', 0))
                            if (line.StartsWith(key))
                            {
                                filterLine = line.AfterFirst('\t');
                                break;
                            }
                        item->setToolTipFilter(filterLine);
                        item->setLifetimeToolTip(lifetime);
                        item->updateToolTip();
                        if (table.m_windowUpdater)
                            table.m_windowUpdater->showTableItem(*item);
                    }
                    // A row belongs to one seat, so the search ends once its items are filled. The
                    // continue statements above go on to the next seat instead.
                    break;
                }
            }
        }

        // The rows told which seats have stored hands: their note icons show now.
        if (qi.m_showType >= 2 && qi.m_showType <= 4)
            fillNoteIcons(table);

        // Looks for seats with a filter in use that got no row, and records each such filter for
        // correction. The hero and seats that had a row are passed over.
        if (qi.m_source == 1 && (qi.m_showType == 2 || qi.m_showType == 3) && !request.m_groups.isEmpty() &&
            qi.m_allowCache && qi.m_mode == 0)
        {
            for (int s = 0; s < table.m_seats.getCount(); ++s)
            {
                const seat_info& seat = table.m_seats[s];
                if (seen[s] || seat.m_name == table.m_heroName)
                    continue;
                for (const seat_filter& filter : seat.m_filters)
                    if (filter.used)
                    {
                        logMessage(kComponent,
                                   wxString::Format("player '%s' had filter applied but no stats", seat.m_name));
                        corrections.add(correction{table.m_windowUpdater, seat.m_name, filter.kind, filter.value});
                    }
            }
        }

        // Type 5 needs at least one row, while type 6 also shows its summary for an empty result.
        if (qi.m_showType == 6 || (qi.m_showType == 5 && rows >= 1))
        {
            // The summary row is gathered as the rows are walked: unwalked, every
            // average would read 0.
            while (query->next())
            {
            }
            if (displayColumns <= 0 || request.m_items.isEmpty() || request.m_items[0].isEmpty())
            {
                // Nothing could ever show its result.
                query->reset();
                // The break ends the pass here too, leaving later records for the next call.
                m_pendingQueries.removeAt(i);
                break;
            }
            for (int c = 3; c < displayColumns; ++c)
            {
                if (c >= request.m_columns.getCount() || c - 3 >= request.m_items.getCount() ||
                    request.m_items[c - 3].isEmpty())
                    continue;
                SmartPointer<TableItemText>& item = request.m_items[c - 3][0];
                if (!item)
                {
                    nullPointer("tit", __LINE__);
                    continue;
                }
                const wxString value = query->getFormattedSummary(c, -1);
                // The summary fills a single slot for the whole table. A lifetime or anonymous
                // result writes text and tooltip, a session result just the session line.
                if (!qi.m_session || anonymous)
                {
                    // Coach mode, hero and display name are switched off, because a summary does
                    // not stand for one player.
                    formatStat(table, item, c, query, true, false, false, wxString());
                    item->setLifetimeToolTip("Stat: " + stats->getStatDesc(statSection(table), request.m_columns[c]) +
                                             "\n" + "Value: " + value);
                    item->setSessionToolTip(wxString());
                    item->updateToolTip();
                    if (table.m_windowUpdater)
                        table.m_windowUpdater->showTableItem(*item);
                }
                else
                {
                    item->setSessionToolTip("\nThis Session: " + value);
                    item->updateToolTip();
                }
            }
        }

        // The record is still in the list at this point, so the pending count in both messages
        // subtracts 1.
        wxString line;
        if (rows < 1)
            line = wxString::Format("No Players Updated, Queries Pending: %d", m_pendingQueries.getCount() - 1);
        else
        {
            // Counts results that had rows; one is enough to keep the alert below from appearing.
            ++m_queriesPopulated;
            if (table.m_windowUpdater)
                table.m_windowUpdater->refresh();
            if (popupType && hud)
                hud->ping("POPUP END");
            signalHud();
            HandTimeline::mark("items-sent",
                               newestHandOf(qi) + wxString::Format(" %u", table.m_window.window_number));
            // Each player was added with a leading ", ", so Mid(2) cuts the first one off.
            line = wxString::Format("Players Updated: %d, Queries Pending: %d, Players: %s", rows,
                                    m_pendingQueries.getCount() - 1, summaryText.Mid(2));
        }
        logMessage(kComponent, wxString::Format("Query End [%d]: ", qi.m_id) + line + " [" + qi.m_label + "]");
        // A result whose rows were not all read still holds its channel's connection, which
        // counts against the channel's limit until the result goes.
        query->reset();
        m_pendingQueries.removeAt(i);
    }

    for (const correction& c : corrections)
        playerSetFilter(c.updater.get(), c.player, c.kind, c.value);

    const int tables = m_tables.getCount();
    // The limit grows with the number of tables: with 2 tables the 49th started query is the first
    // to pass 48. Without tables the test fails at once.
    if (tables >= 1 && m_queriesStarted > alertQueriesPerTable * tables && m_queriesPopulated == 0)
    {
        wxBell();
        const wxString message =
            wxString("The Hud is not finding any information on the players at your table") + (tables >= 2 ? "s" : "") +
            ".  There are several possible causes for this:<br><br><ol>"
            "<li>The players may not have enough hands in your database.  See the 'Minimum Hands Required' setting "
            "in the Hud Options.</li>"
            "<li>The players may not have enough hands in the current player range.  See the 'Player Ranges' "
            "setting in the Hud Options.</li>"
            "<li>The Hud may be configured to only read from databases that currently aren't being imported "
            "into.</li></ol><br>For more information, please see the Tutorial on "
            "<a href=\"https://www.velvane.com/tutorials/configuring-hud-options\">Configuring Hud Options</a>.";
        wxMessageBoxVN3Async(message, "No Hud Statistics Found", wxOK | wxICON_INFORMATION, nullptr, false);
        // Not a real result: the count is moved off 0 so that the next pass does not raise the
        // alert again.
        m_queriesPopulated = 1;
    }
}
