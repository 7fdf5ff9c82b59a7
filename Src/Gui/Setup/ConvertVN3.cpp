/*
 * Exports one source database into text files on disk, plus a list of notes, through a single open
 * connection. extractHandFiles drives the run: it totals the hands and has exportHands write them
 * in pages of 5000, then counts the tournaments and has exportSummaries write one file per
 * tournament, and finally has extractNotes collect the notes. Paths of the written files and the
 * notes go into arrays owned by the caller, and the length of those arrays also numbers the files.
 * Cancelling is polled through testDelete between steps and inside the long loops, and each early
 * exit closes the file it has open.
 */
#include "Gui/Setup/ConvertVN3.h"

#include <cstdio>
#include <vector>

#include "Core/DateFunctions.h"
#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/vnSQL.h"
#include "Gui/Setup/ConvertDatabaseList.h"

namespace
{
const char* const kComponent = "vnSetupItemConvertVN3";
const char* const kErrorComponent = "vnSetupItemConvertVN3 (Error)";

// One family of hand tables. The stem is the table prefix, so "tourney_omaha" leads to
// tourney_omaha_hand_summary and tourney_omaha_hand_histories, while type and game only appear in
// file names and progress messages. Both the hand total in extractHandFiles and the export loop
// walk this list, so a new entry is counted and exported alike.
struct TableGroup
{
    const char* type;
    const char* game;
    const char* stem;
};
const TableGroup kGroups[] = {
    {"Cash", "Holdem", "holdem"},
    {"Cash", "Omaha", "omaha"},
    {"Tournament", "Holdem", "tourney_holdem"},
    {"Tournament", "Omaha", "tourney_omaha"},
};

// Runs a query whose first column is a count. A query that fails gives 0, just like an empty
// table, and its error text is dropped, so callers treat an unreadable table as having nothing to
// export.
int countOf(Connection& connection, const wxString& sql)
{
    wxString error;
    SmartPointer<ResultSet> result = connection.execute(sql, error, nullptr);
    if (!result || !result->next())
        return 0;
    return result->getInt(0);
}

wxString number(int n)
{
    return wxFormatNumber(n, 0, true);
}

wxString money(double amount)
{
    return wxFormatMoney(amount, 2, true, "$");
}

// Writes the text as UTF-8 and reports whether every byte was accepted. Empty text succeeds
// without a write. Text that is not empty but converts to zero bytes counts as a failure, so a
// failed conversion is not mistaken for an empty text.
bool writeText(FILE* file, const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    if (bytes.length() == 0 && !text.empty())
        return false;
    return bytes.length() == 0 || fwrite(bytes.data(), 1, bytes.length(), file) == bytes.length();
}

// Gives one row per player result, with the tournament's own columns repeated on each row.
// exportSummaries reads the columns by position (0 the id, 3 the tournament number, 10 the player
// name, 18 the site), so the constant '' at position 9 must stay to keep the later ones in place.
// The id range excludes {offset} and includes {offset}+{units}: 100 and 100 select ids 101 to 200.
// The joins are inner, so a tournament without results or without a matching type row returns
// nothing.
const char* const kSummaryQuery =
    "SELECT  tourney_{game}_summary.id_tourney, tourney_table_type.description, lookup_tourney_type.description, "
    "tourney_{game}_summary.tourney_no, tourney_{game}_summary.date_start, tourney_{game}_summary.date_end, "
    "tourney_{game}_summary.amt_buyin, tourney_{game}_summary.amt_rake, tourney_{game}_summary.cnt_players, '', "
    "player.player_name, tourney_{game}_results.val_finish, tourney_{game}_results.amt_won, "
    "tourney_{game}_results.amt_rebuy, tourney_{game}_results.amt_addon, tourney_{game}_results.cnt_rebuy, "
    "tourney_{game}_results.cnt_addon, tourney_{game}_results.flg_sat_seat, tourney_{game}_summary.id_site FROM "
    "tourney_{game}_summary, tourney_{game}_results, tourney_table_type, lookup_tourney_type, player WHERE "
    "tourney_{game}_summary.id_tourney = tourney_{game}_results.id_tourney AND tourney_{game}_summary.id_table_type "
    "= tourney_table_type.id_table_type AND tourney_{game}_summary.id_tourney_type = lookup_tourney_type.id_type "
    "AND player.id_player = tourney_{game}_results.id_player_real AND tourney_{game}_summary.id_tourney>{offset} "
    "AND tourney_{game}_summary.id_tourney<=({offset}+{units}) ORDER BY tourney_{game}_summary.id_tourney, "
    "tourney_{game}_results.val_finish;";
} // namespace

vnSetupItemConvertVN3::vnSetupItemConvertVN3(bool firstRun)
    : vnSetupItemConvertDbThruHH(firstRun, "Convert\nVelvane 3\nDatabase",
                                 "This allows you to bring hands over from your existing Velvane 3 databases.",
                                 vnDatabaseList::KIND_VN3, true)
{
}

// Outside the first run the page is shown in every case; on the first run only if the bit for this
// kind of database is set in existingTypes.
bool vnSetupItemConvertVN3::shouldDisplay()
{
    return !firstRun || (existingTypes & vnDatabaseList::KIND_VN3) != 0;
}

// Works in the order hands, summaries, notes, and skips the last two when their counts are 0. The
// totals are added to, not reset, so the caller can pass the same variables for several databases.
void vnSetupItemConvertVN3::extractHandFiles(const wxString& database, SmartPointer<Connection> connection,
                                             const wxString& folder, Array<wxString>& handFiles,
                                             Array<wxString>& summaryFiles, Array<note_info>& notes,
                                             int& totalHands, int& totalSummaries)
{
    int hands = 0;
    for (const TableGroup& group : kGroups)
        hands += countOf(*connection, wxString::Format("SELECT count(id_hand) FROM %s_hand_summary;", group.stem));
    updateProgress(-1, "Extracting " + number(hands) + " hands from " + database + "...", true);
    exportHands(connection, folder, handFiles, totalHands);
    if (testDelete())
        return;

    // Holds the highest tournament id per game, in the order holdem, omaha. exportSummaries looks
    // these up by index in its own table of games, so both orders must agree.
    Array<int> highest;
    int tourneys = 0;
    for (const char* game : {"holdem", "omaha"})
    {
        wxString error;
        SmartPointer<ResultSet> result = connection->execute(
            wxString::Format("select COUNT(id_tourney), max(id_tourney) from tourney_%s_summary;", game), error,
            nullptr);
        // Both stay 0 if the query fails or returns no row. An entry is still added to highest,
        // which keeps its index in step with the game.
        int count = 0;
        int top = 0;
        if (result && result->next())
        {
            count = result->getInt(0);
            top = result->getInt(1);
        }
        tourneys += count;
        highest.add(top);
    }
    if (tourneys > 0)
    {
        updateProgress(-1, "Extracting " + number(tourneys) + " tournament summaries from " + database + "...", true);
        exportSummaries(database, connection, folder, summaryFiles, tourneys, highest);
        totalSummaries += tourneys;
    }

    const int noteCount = countOf(*connection, "select count(id_note) from notes;");
    if (noteCount > 0)
    {
        updateProgress(-1, "Extracting " + number(noteCount) + " notes from " + database + "...", true);
        extractNotes(connection, notes);
    }
}

// Pages through each table group in site order. Only ids and sites are fetched per page; the
// history text is then read hand by hand, so at most one hand's text is held at a time by this
// loop. A file holds hands of one site from one page, hence 5000 at most: a page with 3000 hands
// of one site and 2000 of another makes two files.
void vnSetupItemConvertVN3::exportHands(SmartPointer<Connection> connection, const wxString& folder,
                                        Array<wxString>& handFiles, int& handCount)
{
    for (const TableGroup& group : kGroups)
    {
        const wxString summaryTable = wxString(group.stem) + "_hand_summary";
        const wxString historyTable = wxString(group.stem) + "_hand_histories";
        const int count = countOf(*connection, wxArg("SELECT count(id_hand) FROM {1};", summaryTable));
        // Allows 1500 bytes per hand and checks each group just before it is exported. The cast
        // comes before the multiplication because 2,000,000 hands need 3,000,000,000 bytes, more
        // than a 32-bit int can hold.
        if (!vnxCheckDiskSpace(folder, static_cast<uint64_t>(count) * 1500))
        {
            errorMessage("Error: Insufficient Disk Space to Export Hands");
            return;
        }
        int offset = 0;
        while (true)
        {
            if (testDelete())
                return;
            // Sorting by site first keeps each site's hands together within the page, so a new
            // file is needed only where the site changes. The sort by table and hand number then
            // sets the order of hands inside a file.
            wxString sql = wxReplace("SELECT {1}.id_hand, {1}.id_site FROM {1} ORDER BY {1}.id_site, {1}.id_table ASC, "
                                     "{1}.hand_no ASC LIMIT 5000 OFFSET {2};",
                                     "{1}", summaryTable);
            sql = wxReplace(sql, "{2}", wxString::Format("%d", offset));
            logMessage(kComponent, "Executing: " + sql);
            wxString error;
            SmartPointer<ResultSet> page = connection->execute(sql, error, nullptr);
            std::vector<int> ids;
            std::vector<int> sites;
            while (page && page->next())
            {
                ids.push_back(page->getInt(0));
                sites.push_back(page->getInt(1));
            }
            // Releases the page's result before the per-hand queries run on the same connection;
            // the ids and sites were copied out for this reason.
            page = SmartPointer<ResultSet>();
            // An empty page ends the group. With 12,000 hands the offsets are 0, 5000, 10,000
            // (2000 rows) and 12,000, where nothing comes back. A failed page query leaves ids
            // empty too and ends the group the same way.
            if (ids.empty())
            {
                if (count > 0)
                    updateProgress(100,
                                   "Finished extracting " + number(count) + " " + group.game + " " + group.type +
                                       " hands.",
                                   true);
                break;
            }
            const int rows = static_cast<int>(ids.size());
            logMessage(kComponent, wxString::Format("There are %d rows in %s", rows, summaryTable));
            // File and site start afresh on each page, so the first hand with text always opens a
            // new file. Once haveSite is true, file is open.
            FILE* file = nullptr;
            bool haveSite = false;
            int site = 0;
            for (size_t i = 0; i < ids.size(); ++i)
            {
                // Position within the whole group, not the page: row 1000 of the page at offset
                // 5000 is 6000, which out of 24,000 hands shows as 25 percent.
                const int at = offset + static_cast<int>(i);
                // Cancelling and progress are handled once per 1000 rows, at rows 0, 1000, 2000,
                // 3000 and 4000 of a full page, which keeps their cost small next to the query
                // made for each hand.
                if (i % 1000 == 0)
                {
                    if (testDelete())
                    {
                        if (file)
                            fclose(file);
                        return;
                    }
                    const int progress = count > 0 ? static_cast<int>(static_cast<long long>(at) * 100 / count) : 0;
                    updateProgress(progress,
                                   wxString::Format("Extracting %s %s hand %s of %s", group.game, group.type,
                                                    number(at), number(count)),
                                   true);
                }
                wxString readError;
                SmartPointer<ResultSet> text = connection->execute(
                    "SELECT history FROM " + historyTable + wxString::Format(" WHERE id_hand=%d", ids[i]), readError,
                    nullptr);
                // A hand whose text cannot be read is logged and passed over, and one with empty
                // text is passed over silently. Both tests come before a file is opened, so a site
                // whose hands all lack text leaves no empty file behind.
                if (!text || !text->next())
                {
                    logMessage(kErrorComponent, readError);
                    continue;
                }
                const wxString history = text->getString(0);
                if (history.empty())
                    continue;
                if (!haveSite || sites[i] != site)
                {
                    // The number is the list's length plus one, so it rises across pages, sites
                    // and groups and keeps names distinct for as long as the same list is passed
                    // in. The first cash Holdem file of site 2 would be
                    // VN3_CashHoldem_0002_00000001.txt. The path must be added after its name is
                    // built, since adding it changes the count.
                    const wxString path = folder + vnxPathSeparator +
                                          wxString::Format("VN3_%s%s_%04d_%08d.txt", group.type, group.game, sites[i],
                                                           handFiles.getCount() + 1);
                    handFiles.add(path);
                    if (file)
                        fclose(file);
                    // Binary mode writes the stored line ends unchanged; text mode on Windows
                    // would turn each "\n" into "\r\n".
                    file = fopen(path.fn_str(), "wb");
                    if (!file)
                    {
                        errorMessage("Error Opening: " + path);
                        return;
                    }
                    if (testDelete())
                    {
                        fclose(file);
                        return;
                    }
                }
                // The last path in the list belongs to the open file, because a path is added only
                // when a file is opened.
                const wxString& path = handFiles[handFiles.getCount() - 1];
                if (!writeText(file, history))
                {
                    fclose(file);
                    errorMessage("Error Writing History: " + path);
                    return;
                }
                // Line breaks after each history keep it apart from the next one in the file.
                if (fwrite("\n\n", 1, 2, file) != 2)
                {
                    fclose(file);
                    errorMessage("Error Writing Newline: " + path);
                    return;
                }
                haveSite = true;
                site = sites[i];
            }
            // Moves on by the rows read, not the hands written. Skipped hands still take up a
            // place in the query's order, so counting only written ones would fetch some rows
            // twice.
            offset += rows;
            handCount += rows;
            // Still null when every hand of the page was skipped.
            if (file)
                fclose(file);
        }
    }
}

// Walks the tournament ids of each game in windows of 100 and writes one file per tournament: a
// header followed by one line per player. With a highest id of 250 the windows are 1 to 100, 101
// to 200 and 201 to 300. Gaps in the ids only make a window return fewer rows. The count in added
// runs on over both games, as expected is the total of both.
void vnSetupItemConvertVN3::exportSummaries(const wxString& database, SmartPointer<Connection> connection,
                                            const wxString& folder, Array<wxString>& summaryFiles, int expected,
                                            Array<int>& highestIds)
{
    int added = 0;
    const char* const games[2][2] = {{"Holdem", "holdem"}, {"Omaha", "omaha"}};
    for (int g = 0; g < 2; ++g)
    {
        const wxString gameWord = games[g][0];
        // A missing entry counts as 0, which ends the game after its first window.
        const int highest = g < highestIds.getCount() ? highestIds[g] : 0;
        int start = 0;
        while (true)
        {
            if (testDelete())
                return;
            wxString sql = wxReplace(kSummaryQuery, "{game}", games[g][1]);
            sql = wxReplace(sql, "{offset}", wxString::Format("%d", start));
            sql = wxReplace(sql, "{units}", "100");
            wxString error;
            SmartPointer<ResultSet> result = connection->execute(sql, error, nullptr);
            if (!result)
            {
                // A window that cannot be read ends this game: the same query would fail again.
                logMessage(kErrorComponent, error);
                errorMessage("Unable to read the " + gameWord + " tournaments of " + database + ": " + error);
                break;
            }
            FILE* file = nullptr;
            wxString path;
            // 0 can stand for "no tournament yet" because the query returns only ids above start,
            // which is never below 0.
            int last = 0;
            while (result->next())
            {
                const int id = result->getInt(0);
                // Rows come sorted by id, so a changed id means the previous tournament is
                // complete and its file can be closed. Without that order a tournament would be
                // split over several files.
                if (id != last)
                {
                    path = folder + vnxPathSeparator +
                           wxString::Format("VN3_TourneySummary_%s_%08d.txt", gameWord, summaryFiles.getCount() + 1);
                    summaryFiles.add(path);
                    ++added;
                    if (file)
                        fclose(file);
                    file = fopen(path.fn_str(), "wb");
                    if (!file)
                    {
                        errorMessage("Error Opening: " + path);
                        return;
                    }
                    last = id;
                    // Taken from the tournament's first row, as these columns are the same on all
                    // its rows. The "\r\n" line ends are spelled out because the file is opened in
                    // binary mode.
                    const wxString header = wxString::Format(
                        "Velvane 3 Tournament Summary\r\nSite: %s\r\nGame: %s\r\nTournament #: %s\r\nStarted: "
                        "%s\r\nFinished: %s\r\nBuyin: %s\r\nFee: %s\r\nTable Type: %s\r\nTourney Type: %s\r\nPlayers: "
                        "%d\r\n\r\n",
                        LookupManager::sm_inst.getSiteName(result->getInt(18)), gameWord, result->getString(3),
                        wxFormatDateTime(result->getDateTime(4), "datetimes"),
                        wxFormatDateTime(result->getDateTime(5), "datetimes"), money(result->getDouble(6)),
                        money(result->getDouble(7)), result->getString(1), result->getString(2), result->getInt(8));
                    if (!writeText(file, header))
                    {
                        errorMessage("Error Writing Header: " + path);
                        break;
                    }
                }
                // A finishing place of 0 or less is written as 0.
                const int place = result->getInt(11);
                wxString line = wxString::Format("Place: %d, Player: %s, Won: %s, ", place > 0 ? place : 0,
                                                 result->getString(10), money(result->getDouble(12)));
                // Rebuys, addons and the satellite mark are written only when present, so readers
                // of these lines cannot count on a fixed number of fields.
                if (result->getInt(15) > 0)
                    line += wxString::Format(" Rebuys: %d, Rebuys Amt: %s, ", result->getInt(15),
                                             money(result->getDouble(13)));
                if (result->getInt(16) > 0)
                    line += wxString::Format(" Addons: %d, Addons Amt: %s, ", result->getInt(16),
                                             money(result->getDouble(14)));
                if (result->getBool(17))
                    line += " Satellite: true, ";
                // Strips the blank after the last field but leaves its comma, so each line ends in
                // a comma before the line break.
                line = line.Strip(wxString::both) + "\r\n";
                if (!writeText(file, line))
                {
                    errorMessage("Error Writing Summary: " + path);
                    break;
                }
            }
            result = SmartPointer<ResultSet>();
            // Ids rise within a window, so last is the largest one seen in it and equals highest
            // once the final tournament has been written. The test on added also stops the loop as
            // soon as all tournaments of both games are out.
            bool ended = added >= expected || last == highest;
            // A highest tournament without rows (no results, a failed join) meets neither
            // test: the game ends once the windows have passed its id.
            if (!ended && start + 100 >= highest)
                ended = true;
            if (!ended)
                start += 100;
            const int progress = expected > 0 ? static_cast<int>(static_cast<long long>(added) * 100 / expected) : 0;
            updateProgress(progress, wxString::Format("Extracted %d of %d summaries from %s...", added, expected, database),
                           true);
            if (file)
                fclose(file);
            if (ended)
                break;
        }
    }
}

// Turns notes that point to rows by id into notes with keys made of site numbers, hand or
// tournament numbers and player names, since the ids have meaning only inside the source database.
// Several notes on the same subject become one entry with a dated line for each.
void vnSetupItemConvertVN3::extractNotes(SmartPointer<Connection> connection, Array<note_info>& notes)
{
    struct Row
    {
        int id;
        wxString type;
        wxDateTime date;
        wxString text;
    };
    // All notes are read and the result is released at the end of the block, before the lookups
    // below use the same connection. The sort puts notes on the same subject next to each other,
    // oldest first, which the merging further down depends on.
    std::vector<Row> rows;
    {
        wxString error;
        SmartPointer<ResultSet> result = connection->execute(
            "SELECT id_x, enum_type, date_note, notes FROM notes ORDER BY enum_type asc, id_x asc, date_note asc;", error,
            nullptr);
        if (!result)
            return;
        // Trailing blanks are removed so that a type padded by the database, such as "P  ", still
        // equals "P" in the comparisons below.
        while (result->next())
            rows.push_back({result->getInt(0), result->getString(1).Strip(wxString::trailing), result->getDateTime(2),
                            result->getString(3).Strip(wxString::trailing)});
    }
    // Key of a hand: site id, tab, hand number. Like the two lookups after it, it returns an empty
    // text if the row is not found, which makes the loop drop the note.
    auto handKey = [&](const char* stem, int id) {
        SmartPointer<ResultSet> found = vnSQL::exe(
            wxString::Format("SELECT id_site, hand_no from %s_hand_summary WHERE id_hand=%d;", stem, id), connection);
        if (!found || !found->next())
            return wxString();
        return wxString::Format("%d", found->getInt(0)) + "\t" + found->getString(1);
    };
    // Key of a session: player name, tab, site id, tab, number of the session's hand with the
    // lowest id. That hand identifies the session without its local id. The first result is
    // released before the second query, so its three values are copied out beforehand.
    auto sessionKey = [&](const char* game, int id) {
        SmartPointer<ResultSet> found =
            vnSQL::exe(wxString::Format("SELECT p.player_name, p.id_site, min(h.id_hand) FROM player p, "
                                        "%s_hand_player_statistics h WHERE p.id_player = h.id_player AND h.id_session = "
                                        "%d GROUP BY p.player_name, p.id_site",
                                        game, id),
                       connection);
        if (!found || !found->next())
            return wxString();
        const wxString name = found->getString(0);
        const int site = found->getInt(1);
        const int firstHand = found->getInt(2);
        found = SmartPointer<ResultSet>();
        wxString hand;
        vnSQL::selectString(wxString::Format("SELECT hand_no FROM %s_hand_summary WHERE id_hand=%d", game, firstHand),
                            hand, connection);
        return name + "\t" + wxString::Format("%d", site) + "\t" + hand;
    };
    // Key of a tournament: site id, tab, tournament number.
    auto tourneyKey = [&](const char* game, int id) {
        SmartPointer<ResultSet> found = vnSQL::exe(
            wxString::Format("SELECT id_site, tourney_no FROM tourney_%s_summary WHERE id_tourney=%d", game, id),
            connection);
        if (!found || !found->next())
            return wxString();
        return wxString::Format("%d", found->getInt(0)) + "\t" + found->getString(1);
    };

    // Starting at -1 means the first note of this run always gets its own entry and is never
    // joined to one already in the caller's list.
    int lastIndex = -1;
    for (const Row& row : rows)
    {
        // The type decides which table id_x refers to. Holdem and Omaha variants share one code
        // but look in different tables: "HH" with id 7 reads holdem_hand_summary and "OH" with id
        // 7 reads omaha_hand_summary, both giving "CH". Types not listed are skipped.
        wxString code;
        wxString key;
        if (row.type == "P")
        {
            code = "P";
            SmartPointer<ResultSet> found = vnSQL::exe(
                wxString::Format("SELECT player_name, id_site FROM player WHERE id_player=%d;", row.id), connection);
            // Here the name comes before the site id, the reverse of the hand and tournament keys.
            if (found && found->next())
                key = found->getString(0) + "\t" + wxString::Format("%d", found->getInt(1));
        }
        else if (row.type == "HH" || row.type == "OH")
        {
            code = "CH";
            key = handKey(row.type == "HH" ? "holdem" : "omaha", row.id);
        }
        else if (row.type == "THH" || row.type == "TOH")
        {
            code = "TH";
            key = handKey(row.type == "THH" ? "tourney_holdem" : "tourney_omaha", row.id);
        }
        else if (row.type == "HS" || row.type == "OS")
        {
            code = "S";
            key = sessionKey(row.type == "HS" ? "holdem" : "omaha", row.id);
        }
        else if (row.type == "THS" || row.type == "TOS")
        {
            code = "T";
            key = tourneyKey(row.type == "THS" ? "holdem" : "omaha", row.id);
        }
        else
            continue;
        if (key.empty())
            continue;
        const wxString line = wxFormatDateTime(row.date, "datetime") + ": " + row.text + "\n";
        // Comparing with the last entry alone is enough because of the sort. Two notes on one
        // player, for example, give a single "P" entry whose text holds two lines, the older
        // first.
        if (lastIndex >= 0 && notes[lastIndex].type == code && notes[lastIndex].key == key)
        {
            notes[lastIndex].text += line;
            continue;
        }
        notes.add(note_info{code, key, wxString()});
        lastIndex = notes.getCount() - 1;
        notes[lastIndex].text += line;
    }
}
