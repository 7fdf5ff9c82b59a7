/*
 * Exports the hands of Holdem Manager 1 and 2 databases to text files and collects their notes for
 * the import. extractHandFiles() picks the version; each version then runs the shared
 * exportHands() and, unless stopped, its own note reader. exportHands() makes one pass for cash
 * and one for tournament hands, reading a page of ids and then each text by id. Version 1 pages by
 * offset, version 2 by key with a fall back to offset. The two versions also differ on errors:
 * version 1 gives up the export, version 2 only the current page.
 */
#include "Gui/Setup/ConvertHM.h"

#include <cstdio>
#include <vector>

#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/PostgresConnection.h"
#include "Gui/Setup/ConvertDatabaseList.h"

namespace
{
const char* const kComponent = "vnSetupItemConvertHM";
const char* const kErrorComponent = "vnSetupItemConvertHM (Error)";
const unsigned char kMark[3] = {0xEF, 0xBB, 0xBF};

// Adds up the first column of all rows, so one UNION ALL statement can count several tables. A
// failed query gives 0.
int sumOf(Connection& connection, const wxString& sql)
{
    wxString error;
    SmartPointer<ResultSet> result = connection.execute(sql, error, nullptr);
    int total = 0;
    while (result && result->next())
        total += result->getInt(0);
    return total;
}

// Reads only the first row, and gives 0 when the query fails or has none.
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

// The UTF-8 buffer lives in a variable until the write is done. No bytes to write counts as
// success, a short write as failure.
bool writeText(FILE* file, const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return bytes.length() == 0 || fwrite(bytes.data(), 1, bytes.length(), file) == bytes.length();
}

// The %s takes the literal false or true. The joins and conditions match those of the page
// statement, so the count covers the rows the pages deliver and can serve as the total for
// progress.
const char* const kHM1Count = "SELECT count(pokerhands.pokerhand_id) FROM pokerhands, pokersites, gametypes WHERE "
                              "pokerhands.gametype_id=gametypes.gametype_id AND gametypes.istourney=%s AND "
                              "pokerhands.site_id=pokersites.site_id;";
// Sorting by site first keeps the hands of a site together, so exportHands() needs only one open
// file. The %s is filled once per pass, {1} with the offset of each page.
const char* const kHM1Page =
    "SELECT pokerhands.pokerhand_id, pokersites.sitename FROM pokerhands, pokersites, gametypes WHERE "
    "pokerhands.gametype_id=gametypes.gametype_id AND gametypes.istourney=%s AND "
    "pokerhands.site_id=pokersites.site_id ORDER BY pokerhands.site_id, pokerhands.gametype_id, "
    "pokerhands.table_id ASC, pokerhands.gamenumber ASC LIMIT 5000 OFFSET {1};";
const char* const kHM2Count = "SELECT count(handhistories.handhistory_id) FROM handhistories, gametypes WHERE "
                              "handhistories.gametype_id=gametypes.gametype_id AND gametypes.istourney=%s;";
// Version 2 reads its pages by key, not by offset: each page starts after the last row of
// the one before in the same order (the id as the last key), so a late page does not read
// every earlier row again. A missing site or game number sorts last, as it would unkeyed.
const char* const kHM2Page =
    "SELECT handhistories.handhistory_id, handhistories.pokersite_id, handhistories.gametype_id, "
    "coalesce(handhistories.gamenumber, 9223372036854775807), coalesce(handhistories.pokersite_id, 2147483647) FROM "
    "handhistories, gametypes WHERE "
    "handhistories.gametype_id=gametypes.gametype_id AND gametypes.istourney=%s{after} ORDER BY "
    "coalesce(handhistories.pokersite_id, 2147483647), handhistories.gametype_id, "
    "coalesce(handhistories.gamenumber, 9223372036854775807), handhistories.handhistory_id ASC LIMIT 5000;";
// The statement by offset, for a database whose columns the keyed statement cannot compare.
const char* const kHM2OffsetPage =
    "SELECT handhistories.handhistory_id, handhistories.pokersite_id FROM handhistories, gametypes WHERE "
    "handhistories.gametype_id=gametypes.gametype_id AND gametypes.istourney=%s ORDER BY "
    "handhistories.pokersite_id, handhistories.gametype_id, handhistories.gamenumber ASC LIMIT 5000 OFFSET {1};";
// PostgreSQL compares such rows from left to right, so the four values must stand in the order of
// the ORDER BY above. After a row (2, 5, 900, 77) the next page may begin with (2, 5, 900, 78) or
// (2, 5, 901, 10), but not with (2, 5, 900, 77) itself. The game number needs %lld because it can
// exceed an int.
const char* const kHM2After =
    " AND (coalesce(handhistories.pokersite_id, 2147483647), handhistories.gametype_id, "
    "coalesce(handhistories.gamenumber, 9223372036854775807), handhistories.handhistory_id) > (%d, %d, %lld, %d)";
} // namespace

vnSetupItemConvertHM::vnSetupItemConvertHM(bool firstRun)
    : vnSetupItemConvertDbThruHH(firstRun, "Convert\nHoldem Manager\nDatabase",
                                 "This allows you to bring hands over from your existing Holdem Manager 1 or Holdem "
                                 "Manager 2 databases.",
                                 vnDatabaseList::KIND_HM1 | vnDatabaseList::KIND_HM2, true)
{
}

// On the first run the item shows only if a database of either version was detected; later it
// always shows.
bool vnSetupItemConvertHM::shouldDisplay()
{
    return !firstRun || (existingTypes & (vnDatabaseList::KIND_HM1 | vnDatabaseList::KIND_HM2)) != 0;
}

// Turns a site name into the id text used in the note keys. A name not in the table comes back
// unchanged, so a note of an unknown site is kept under the site's name. The table is built on the
// first call and shared afterwards.
wxString vnSetupItemConvertHM::hmSiteNameToId(const wxString& name)
{
    static const std::map<wxString, wxString> ids = {
        {"Stars", "100"},     {"Full Tilt", "300"},    {"Party", "200"},   {"Prima", "1100"},
        {"IPoker", "400"},    {"Absolute", "1700"},    {"Crypto", "1500"}, {"Bodog", "1300"},
        {"Ultimate Bet", "1600"}, {"On Game", "600"},  {"Everest", "500"}, {"Pacific", "900"},
        {"Betfair", "1400"},  {"Dracula", ""},         {"Entraction", "1000"}, {"Cake Poker", "1200"},
        {"Boss", "700"},      {"Merge", "2100"},       {"PKR", "2000"},    {"Everleaf", "2300"},
        {"Winamax", "2200"},
    };
    const auto found = ids.find(name);
    return found == ids.end() ? name : found->second;
}

// The id is the index into the table, so entries must keep their places, and the bound of 22 must
// move with its length. Names have to be spelled like the keys in hmSiteNameToId(), or the name
// itself would end up in the note key. An id outside the range gives an empty name, for which
// extractNotesHM2() skips the note.
wxString vnSetupItemConvertHM::hm2SiteName(int id)
{
    static const char* const names[] = {"Party",   "Full Tilt",  "Stars",      "Prima",    "IPoker",  "Absolute",
                                        "Crypto",  "Bodog",      "Ultimate Bet", "On Game", "Everest", "",
                                        "Pacific", "",           "Betfair",    "",         "Entraction", "Cake Poker",
                                        "Boss",    "Merge",      "",           "Everleaf", "Winamax"};
    if (id < 0 || id > 22)
        return wxString();
    return names[id];
}

// Keeps ASCII letters, digits, '-' and '_' and turns any other character into '_', so a name with
// a separator in it cannot alter the path: "Full Tilt" becomes "Full_Tilt".
wxString vnSetupItemConvertHM::fileNamePart(const wxString& siteName)
{
    wxString part;
    for (wxUniChar c : siteName)
    {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_';
        part += kept ? c : wxUniChar('_');
    }
    return part;
}

void vnSetupItemConvertHM::extractHandFiles(const wxString& database, SmartPointer<Connection> connection,
                                            const wxString& folder, Array<wxString>& handFiles, Array<wxString>&,
                                            Array<note_info>& notes, int& totalHands, int&)
{
    auto* postgres = dynamic_cast<PostgresConnection*>(connection.get());
    if (!postgres)
        return;
    // File numbers carry on while the folder stays the same, so a second database of the run does
    // not overwrite the files of the first. A new folder starts them afresh.
    if (folder != m_folder)
    {
        m_folder = folder;
        m_siteFiles.clear();
    }
    if (postgres->isHM1Database())
        extractHandFilesHM1(database, connection, folder, handFiles, notes, totalHands);
    else if (postgres->isHM2Database())
        extractHandFilesHM2(database, connection, folder, handFiles, notes, totalHands);
}

void vnSetupItemConvertHM::extractHandFilesHM1(const wxString& database, SmartPointer<Connection> connection,
                                               const wxString& folder, Array<wxString>& handFiles,
                                               Array<note_info>& notes, int& handCount)
{
    // Only for the progress text; exportHands() makes its own count for each pass.
    const int hands = countOf(*connection, "select sum(hands) from (select count(pokerhand_id) as hands from "
                                           "handhistories ) as hand_cnt;");
    updateProgress(-1, "Extracting " + number(hands) + " hands from " + database + "...", true);
    exportHandsHM1(connection, folder, handFiles, handCount);
    // A stop during the hands also leaves out the notes.
    if (testDelete())
        return;
    const int total = sumOf(*connection, "select count(note_id) from hemplayernotes;");
    if (total <= 0)
        return;
    updateProgress(-1, "Extracting " + number(total) + " notes from " + database + "...", true);
    extractNotesHM1(connection, notes);
}

void vnSetupItemConvertHM::extractHandFilesHM2(const wxString& database, SmartPointer<Connection> connection,
                                               const wxString& folder, Array<wxString>& handFiles,
                                               Array<note_info>& notes, int& handCount)
{
    const int hands = countOf(*connection, "select sum(hands) from (select count(handhistory_id) as hands from "
                                           "handhistories ) as hand_cnt;");
    updateProgress(-1, "Extracting " + number(hands) + " hands from " + database + "...", true);
    exportHandsHM2(connection, folder, handFiles, handCount);
    if (testDelete())
        return;
    // The two counts arrive as two rows that sumOf() adds: 40 and 60 give 100. UNION ALL matters
    // here, as a plain UNION would merge two equal counts into one row.
    const int total = sumOf(*connection, "select count(hand_note_id) from hand_notes union all select "
                                         "count(player_note_id) from player_notes;");
    if (total <= 0)
        return;
    updateProgress(-1, "Extracting " + number(total) + " notes from " + database + "...", true);
    extractNotesHM2(connection, notes);
}

void vnSetupItemConvertHM::exportHandsHM1(SmartPointer<Connection> connection, const wxString& folder,
                                          Array<wxString>& handFiles, int& handCount)
{
    exportHands(1, connection, folder, handFiles, handCount);
}

void vnSetupItemConvertHM::exportHandsHM2(SmartPointer<Connection> connection, const wxString& folder,
                                          Array<wxString>& handFiles, int& handCount)
{
    exportHands(2, connection, folder, handFiles, handCount);
}

// Opens a new file for the first hand written from each page and at each change of site. Errors
// and stops leave the row loop by flags, so that the hands already written are counted and the
// file is closed exactly once; version 1 returns directly instead.
void vnSetupItemConvertHM::exportHands(int version, SmartPointer<Connection> connection, const wxString& folder,
                                       Array<wxString>& handFiles, int& handCount)
{
    int invalid = 0;
    for (int pass = 0; pass < 2; ++pass)
    {
        // Also keeps the tournament pass from starting when the cash pass was stopped.
        if (testDelete())
            break;
        const wxString kind = pass == 0 ? "cash" : "tournament";
        const char* const tourney = pass == 0 ? "false" : "true";
        const int count =
            countOf(*connection, wxString::Format(version == 1 ? kHM1Count : kHM2Count, tourney));
        // Checked before each pass for the hands of that pass alone, at 1500 bytes a hand. The
        // count is widened first, since the product can exceed an int.
        if (!vnxCheckDiskSpace(folder, static_cast<uint64_t>(count) * 1500))
        {
            errorMessage("Error: Insufficient Disk Space to Export Hands");
            return;
        }
        // Only the %s is filled here; {1} or {after} stays in the text and is replaced for each
        // page.
        const wxString pageSql = wxString::Format(version == 1 ? kHM1Page : kHM2Page, tourney);
        const wxString textSql = version == 1 ? "SELECT handhistory FROM handhistories WHERE pokerhand_id="
                                              : "SELECT handhistory FROM handhistories WHERE handhistory_id=";
        FILE* file = nullptr;
        wxString fileSite;
        int fileSiteId = -1;
        bool haveSite = false;
        int offset = 0;
        bool passEnded = false;
        // The last row of the previous page (version 2): the key the next page starts after.
        wxString after;
        // Version 1 has no keyed statement and uses offsets from the start.
        bool keyed = version == 2;
        while (!passEnded)
        {
            // For the first keyed page the condition is still empty, so reading starts at the
            // first row. Later pages insert the key built from the last row before them.
            const wxString sql = !keyed ? wxArg(version == 1 ? pageSql : wxString::Format(kHM2OffsetPage, tourney),
                                                wxString::Format("%d", offset))
                                        : wxReplace(pageSql, "{after}", after);
            logMessage(kComponent, "Executing: " + sql);
            wxString error;
            SmartPointer<ResultSet> page = connection->execute(sql, error, nullptr);
            if (!page && keyed)
            {
                // Columns of other types than this program knows: go on by offset from here.
                logMessage(kErrorComponent, error);
                // The retry uses the same offset, which has counted the rows of the keyed pages as
                // well: after two full pages it goes on at 10000. If the offset statement fails
                // too, the loop ends just below, so there is no endless retry.
                keyed = false;
                continue;
            }
            if (!page || page->getRowCount() <= 0)
                break;
            const int rows = page->getRowCount();
            logMessage(kComponent, wxString::Format("There are %d rows...", rows));
            // Copied out so that the page can be released before the texts are fetched one by one
            // on the same connection. Only one of the two site lists is filled, depending on the
            // version.
            std::vector<int> ids;
            std::vector<wxString> siteNames;
            std::vector<int> siteIds;
            ids.reserve(static_cast<size_t>(rows));
            while (page->next())
            {
                ids.push_back(page->getInt(0));
                if (version == 1)
                    siteNames.push_back(page->getString(1));
                else if (!keyed)
                    siteIds.push_back(page->getInt(1));
                else
                {
                    // The file name uses the site as stored in column 1, while the key below uses
                    // column 4, where a missing site already has its replacement value.
                    siteIds.push_back(page->getInt(1));
                    // Numbers read back from the database go into the next statement as
                    // numbers only.
                    long long number = 0;
                    // Text that does not fit a long long falls back to the same value the
                    // statement puts in for a missing game number, so the key still sorts last.
                    if (!page->getBigInt(3).ToLongLong(&number))
                        number = 9223372036854775807LL;
                    // Overwritten by each row, so after the loop it holds the key of the last one.
                    // The argument order follows the ORDER BY, not the column order.
                    after = wxString::Format(kHM2After, page->getInt(4),
                                             page->getInt(2), number, page->getInt(0));
                }
            }
            page = SmartPointer<ResultSet>();
            bool firstOfPage = true;
            int written = 0;
            bool pageAbandoned = false;
            for (size_t i = 0; i < ids.size() && !pageAbandoned; ++i)
            {
                // Every thousandth row, row 0 included, so that the stop check and the progress
                // update cost little next to the queries.
                if (i % 1000 == 0)
                {
                    if (testDelete())
                    {
                        passEnded = true;
                        break;
                    }
                    // Version 1 measures against the whole pass: offset 10000 and i = 2000 of
                    // 48000 hands give 25 percent. Version 2 measures within the page, so i = 1000
                    // of 5000 rows gives 20 percent on any full page.
                    const int at = version == 1 ? offset + static_cast<int>(i) : static_cast<int>(i);
                    const int of = version == 1 ? count : rows;
                    const int progress = of > 0 ? static_cast<int>(static_cast<long long>(at) * 100 / of) : 0;
                    updateProgress(progress,
                                   wxString::Format("Extracting %s hand %s of %s", kind, number(at), number(of)),
                                   true);
                }
                wxString readError;
                SmartPointer<ResultSet> text =
                    connection->execute(textSql + wxString::Format("%d", ids[i]), readError, nullptr);
                // An unreadable hand is logged and skipped but not counted as invalid; that number
                // is for rows whose text is empty.
                if (!text || !text->next())
                {
                    logMessage(kErrorComponent, readError);
                    continue;
                }
                const wxString hand = text->getString(0);
                if (hand.empty())
                {
                    logMessage(kComponent, wxString::Format("Invalid hand history for hand id: %d", ids[i]));
                    ++invalid;
                    continue;
                }
                // Version 1 needs haveSite because any text could be a real site name, so no value
                // of fileSite can mean "none yet". Version 2 uses -1 for that.
                const bool otherSite =
                    version == 1 ? (!haveSite || siteNames[i] != fileSite) : siteIds[i] != fileSiteId;
                // Tested only for hands that have text, so a page made up of skipped rows opens no
                // file.
                if (firstOfPage || otherSite)
                {
                    firstOfPage = false;
                    wxString path;
                    if (version == 1)
                    {
                        fileSite = siteNames[i];
                        // The key joins kind and unaltered site name, so the cash and tournament
                        // files of a site are numbered separately. The reference lets ++last write
                        // the new number straight back into the map.
                        haveSite = true;
                        // Numbers go on per kind and site across the databases of the run.
                        int& last = m_siteFiles[kind + "\t" + fileSite];
                        ++last;
                        path = folder + vnxPathSeparator +
                               wxString::Format("HM1_%s_%s_%08d.txt", kind, fileNamePart(fileSite), last);
                    }
                    else
                    {
                        // Version 2 takes its number from the length of the list, across sites and
                        // kinds: with 7 paths in the list, the next file ends in 00000008.
                        fileSiteId = siteIds[i];
                        path = folder + vnxPathSeparator +
                               wxString::Format("HM2_%s_%04d_%08d.txt", kind, fileSiteId, handFiles.getCount() + 1);
                    }
                    // Added before opening, so after a failure the next version 2 file still gets
                    // a new number. The write errors below also take the name from this last
                    // entry.
                    handFiles.add(path);
                    if (file)
                        fclose(file);
                    // Binary mode, so the line ends are stored exactly as written.
                    file = fopen(path.fn_str(), "wb");
                    wxString failure;
                    if (!file)
                        failure = "Error Opening: " + path;
                    else if (fwrite(kMark, 1, 3, file) != 3)
                        failure = "Error Writing Header: " + path;
                    if (!failure.empty())
                    {
                        errorMessage(failure);
                        if (file)
                            fclose(file);
                        // Cleared after closing, so the close at the end of the pass does not
                        // touch the same handle again.
                        file = nullptr;
                        if (version == 1)
                            return;
                        // The rest of this page is given up, but the loop goes on with the next
                        // page, which opens a new file.
                        pageAbandoned = true;
                        break;
                    }
                    if (testDelete())
                    {
                        fclose(file);
                        file = nullptr;
                        if (version == 1)
                            return;
                        // Ends this pass; the check at the top of the outer loop then ends the
                        // export.
                        passEnded = true;
                        break;
                    }
                }
                wxString failure;
                // A file is always open here, because the first hand written from each page opens
                // one.
                if (!writeText(file, hand))
                    failure = "Error Writing History: " + handFiles[handFiles.getCount() - 1];
                else if (fwrite("\r\n\r\n", 1, 4, file) != 4)
                    failure = "Error Writing Newline: " + handFiles[handFiles.getCount() - 1];
                if (!failure.empty())
                {
                    errorMessage(failure);
                    fclose(file);
                    file = nullptr;
                    if (version == 1)
                        return;
                    pageAbandoned = true;
                    break;
                }
                ++written;
            }
            // Reached after an abandoned or stopped page too, so the hands written before that
            // point are counted.
            handCount += written;
            // Kept up in keyed mode as well, although unused there, so that the fall back to
            // offsets knows where to go on. It counts rows read, including skipped ones.
            offset += rows;
            if (pageAbandoned)
            {
                // The next page starts a file of its own.
                fileSiteId = -1;
                haveSite = false;
            }
        }
        if (count > 0)
            updateProgress(100, "Finished extracting " + number(count) + " " + kind + " hands.", true);
        // Null when the pass wrote nothing or the file was already closed after an error.
        if (file)
            fclose(file);
    }
    if (invalid > 0)
        warningMessage(wxString::Format("There were %s hands in the database that contained invalid hand histories!",
                                        number(invalid)));
}

// Makes one "P" note per row, keyed by player name, a tab and the site id text. A failed query
// adds nothing.
void vnSetupItemConvertHM::extractNotesHM1(SmartPointer<Connection> connection, Array<note_info>& notes)
{
    wxString error;
    SmartPointer<ResultSet> result = connection->execute(
        "SELECT p.playername, s.sitename, n.note FROM players p, pokersites s, hemplayernotes n WHERE "
        "p.player_id=n.player_id AND s.site_id=p.site_id;",
        error, nullptr);
    while (result && result->next())
        notes.add(note_info{"P", result->getString(0) + "\t" + hmSiteNameToId(result->getString(1)),
                            result->getString(2)});
}

// Reads two tables into the same list. Player notes become "P" entries keyed by player and then
// site; hand notes become "H" entries with the site first and then the hand number. Code that
// splits the keys has to respect that difference.
void vnSetupItemConvertHM::extractNotesHM2(SmartPointer<Connection> connection, Array<note_info>& notes)
{
    wxString error;
    SmartPointer<ResultSet> players = connection->execute(
        "SELECT p.playername, p.pokersite_id, n.note FROM players p, player_notes n WHERE p.player_id=n.player_id;",
        error, nullptr);
    if (!players)
        return;
    while (players->next())
    {
        const wxString site = hm2SiteName(players->getInt(1));
        // Without a site name no key can be built, so the note is left out.
        if (site.empty())
            continue;
        notes.add(note_info{"P", players->getString(0) + "\t" + hmSiteNameToId(site), players->getString(2)});
    }
    SmartPointer<ResultSet> hands =
        connection->execute("SELECT n.pokersite_id, n.gamenumber, n.note FROM hand_notes n;", error, nullptr);
    while (hands && hands->next())
    {
        const wxString site = hm2SiteName(hands->getInt(0));
        if (site.empty())
            continue;
        // The game number is taken as text, so numbers too large for an int stay intact in the
        // key.
        notes.add(note_info{"H", hmSiteNameToId(site) + "\t" + hands->getString(1), hands->getString(2)});
    }
}
