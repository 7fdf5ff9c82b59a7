/*
 * Exports the hands and tournament summaries of a Hand2Note database to text files and adds their
 * paths to the caller's hand list. extractHandFiles() checks the database kind, then runs
 * exportHands() and, if there are summaries, exportSummaries(). Both read pages of ids first and
 * then fetch each text by its id, so a page of long texts is never held at once. The file numbers
 * and names used so far live in members that beginFolder() clears when the target folder changes.
 * testDelete() is polled throughout, and a true result ends the export.
 */
#include "Gui/Setup/ConvertH2N.h"

#include <cstdio>
#include <vector>

#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/PostgresConnection.h"
#include "Gui/Setup/ConvertDatabaseList.h"
#include "Gui/Setup/vnConvertDatabasePage.h"

namespace
{
const char* const kComponent = "vnSetupItemConvertH2N";
const char* const kErrorComponent = "vnSetupItemConvertH2N (Error)";
// Written at the start of each exported file, before any text.
const unsigned char kMark[3] = {0xEF, 0xBB, 0xBF};
constexpr int kPage = 5000;

// Gives 0 when the query fails or has no row, so a caller cannot tell a failure from an empty
// table.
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

// The UTF-8 buffer is kept in a variable so that its bytes stay valid during the write. Text that
// yields no bytes counts as written; otherwise a short write, as on a full disk, gives false.
bool writeText(FILE* file, const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return bytes.length() == 0 || fwrite(bytes.data(), 1, bytes.length(), file) == bytes.length();
}
} // namespace

vnSetupItemConvertH2N::vnSetupItemConvertH2N(bool firstRun)
    : vnSetupItemConvertDbThruHH(firstRun, "Convert\nHand2Note\nDatabase",
                                 "This allows you to bring hands over from your existing Hand2Note databases.",
                                 vnDatabaseList::KIND_H2N, true)
{
}

// Outside the first run the item always shows; during it, only when a Hand2Note database was
// detected.
bool vnSetupItemConvertH2N::shouldDisplay()
{
    return !firstRun || (existingTypes & vnDatabaseList::KIND_H2N) != 0;
}

vnSetupConfigBase* vnSetupItemConvertH2N::getConfiguration(wxWindow* parent)
{
    return new vnDatabaseConvert(parent, this, databaseTypes, wxString(), 5318, wxString(), "\t", true,
                                 "\nNOTE: Hand2Note must be running for its database to be detected.\n");
}

// Called by both exports as well as by extractHandFiles(), so an export called directly also
// starts with the right counters. The same folder keeps them: if one database ended with file 3 of
// a room, the next one goes on with file 4.
void vnSetupItemConvertH2N::beginFolder(const wxString& folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    m_roomFiles.clear();
    m_summaryNames.clear();
}

void vnSetupItemConvertH2N::extractHandFiles(const wxString& database, SmartPointer<Connection> connection,
                                             const wxString& folder, Array<wxString>& handFiles,
                                             Array<wxString>&, Array<note_info>&, int& totalHands,
                                             int& totalSummaries)
{
    // A connection of another type, or to another kind of database, is passed over without a
    // message and leaves the lists and totals as they were.
    auto* postgres = dynamic_cast<PostgresConnection*>(connection.get());
    if (!postgres || !postgres->isH2NDatabase())
        return;
    beginFolder(folder);
    // This count only feeds the progress text; exportHands() counts again for its own limits and
    // percentages.
    const int hands =
        countOf(*connection, "select sum(hands) from (select count(hh_id) as hands from handhistory) as hand_cnt;");
    updateProgress(-1, "Extracting " + number(hands) + " hands from " + database + "...", true);
    exportHands(connection, folder, handFiles, totalHands);
    // A stop during the hands must not start the summaries, which would be a second long export.
    if (testDelete())
        return;
    const int summaries = countOf(
        *connection,
        "select sum(tourneys) from (select count(id) as tourneys from tournament_summaries) as tourney_cnt;");
    if (summaries <= 0)
        return;
    updateProgress(-1, "Extracting " + number(summaries) + " tournament summaries from " + database + "...", true);
    exportSummaries(connection, folder, handFiles, totalSummaries);
}

// Pages through the hand ids in room order and appends each text to the current file. The order
// keeps the hands of a room together, so one open file is enough. A new file begins with the first
// hand written from a page and at each change of room.
void vnSetupItemConvertH2N::exportHands(SmartPointer<Connection> connection, const wxString& folder,
                                        Array<wxString>& handFiles, int& handCount)
{
    beginFolder(folder);
    const int count = countOf(*connection, "SELECT count(hh_id) FROM handhistory;");
    // Reserves 1500 bytes a hand. The count is widened before the multiplication because 2,000,000
    // hands already need 3,000,000,000 bytes, more than an int holds.
    if (!vnxCheckDiskSpace(folder, static_cast<uint64_t>(count) * 1500))
    {
        errorMessage("Error: Insufficient Disk Space to Export Hands");
        return;
    }
    FILE* file = nullptr;
    int room = -1;
    int fileNumber = 0;
    int invalid = 0;
    int offset = 0;
    bool stopped = false;
    while (!stopped)
    {
        const wxString sql = wxArg("SELECT handhistory.hh_id, handhistory.room_id FROM handhistory ORDER BY "
                                   "handhistory.room_id, handhistory.date_played ASC LIMIT 5000 OFFSET {1}",
                                   wxString::Format("%d", offset));
        logMessage(kComponent, "Executing: " + sql);
        wxString error;
        SmartPointer<ResultSet> page = connection->execute(sql, error, nullptr);
        // A failed query and a page past the last row both end the loop here.
        if (!page || page->getRowCount() <= 0)
            break;
        const int rows = page->getRowCount();
        logMessage(kComponent, wxString::Format("There are %d rows...", rows));
        // The ids and rooms are copied out so that the page can be released before up to 5000
        // single queries run on the same connection.
        std::vector<int> ids;
        std::vector<int> rooms;
        ids.reserve(static_cast<size_t>(rows));
        rooms.reserve(static_cast<size_t>(rows));
        while (page->next())
        {
            ids.push_back(page->getInt(0));
            rooms.push_back(page->getInt(1));
        }
        page = SmartPointer<ResultSet>();
        bool firstOfPage = true;
        int written = 0;
        for (size_t i = 0; i < ids.size(); ++i)
        {
            const int at = offset + static_cast<int>(i);
            // Polling and progress are limited to every thousandth row to keep them cheap. Row 0
            // is included, so each page starts with a check.
            if (i % 1000 == 0)
            {
                if (testDelete())
                {
                    // Ends the outer loop too, but only after the hands already written from this
                    // page have been added to handCount.
                    stopped = true;
                    break;
                }
                // The product is formed as long long, since at * 100 would overflow an int beyond
                // about 21 million hands. With offset 5000, i = 1000 and count 12000 it gives 6000
                // * 100 / 12000 = 50.
                const int progress = count > 0 ? static_cast<int>(static_cast<long long>(at) * 100 / count) : 0;
                updateProgress(progress, wxString::Format("Extracting hand %s of %s", number(at), number(count)),
                               true);
            }
            wxString readError;
            SmartPointer<ResultSet> text = connection->execute(
                wxString::Format("SELECT hh FROM handhistory WHERE hh_id=%d", ids[i]), readError, nullptr);
            // A hand that cannot be read is logged and skipped; it does not count as invalid,
            // which is kept for rows that were read but are empty.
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
            // Tested only once a hand has text, so skipped hands never open a file. If page one
            // holds 3000 hands of room 1 and 2000 of room 2, it makes file 1 for each; when page
            // two goes on with room 2, it makes file 2 of that room.
            if (firstOfPage || rooms[i] != room)
            {
                if (rooms[i] != room)
                {
                    // A room seen in an earlier database of the run goes on after its
                    // last file, so no file of the run is written twice.
                    fileNumber = m_roomFiles[rooms[i]] + 1;
                }
                else
                    ++fileNumber;
                room = rooms[i];
                // Stored before the file is opened, so the number counts as used even if opening
                // fails.
                m_roomFiles[room] = fileNumber;
                firstOfPage = false;
                const wxString path =
                    folder + vnxPathSeparator + wxString::Format("H2N_%d_%08d.txt", room, fileNumber);
                // The newest path is the last entry of the list, which is where the write errors
                // below take the name from.
                handFiles.add(path);
                if (file)
                    fclose(file);
                // Binary mode keeps the line ends of the stored text and the \r\n written below
                // unchanged.
                file = fopen(path.fn_str(), "wb");
                if (!file)
                {
                    errorMessage("Error Opening: " + path);
                    return;
                }
                if (fwrite(kMark, 1, 3, file) != 3)
                {
                    fclose(file);
                    errorMessage("Error Writing Header: " + path);
                    return;
                }
                if (testDelete())
                {
                    fclose(file);
                    return;
                }
            }
            if (!writeText(file, hand))
            {
                fclose(file);
                errorMessage("Error Writing History: " + handFiles[handFiles.getCount() - 1]);
                return;
            }
            // Ends the last line of the hand and adds an empty one, which separates it from the
            // next hand in the file.
            if (fwrite("\r\n\r\n", 1, 4, file) != 4)
            {
                fclose(file);
                errorMessage("Error Writing Newline: " + handFiles[handFiles.getCount() - 1]);
                return;
            }
            ++written;
        }
        handCount += written;
        // Advances by the rows read and not by the hands written; otherwise skipped rows would
        // shift the next page back and hands would be exported twice.
        offset += rows;
    }
    if (count > 0)
        updateProgress(100, "Finished extracting " + number(count) + " hands.", true);
    if (invalid > 0)
        warningMessage(wxString::Format("There were %s hands in the database that contained invalid hand histories!",
                                        number(invalid)));
    // Still null when no hand was written.
    if (file)
        fclose(file);
}

// Works like exportHands(), but gives each summary a file of its own, so no file stays open from
// one row to the next.
void vnSetupItemConvertH2N::exportSummaries(SmartPointer<Connection> connection, const wxString& folder,
                                            Array<wxString>& handFiles, int& summaryCount)
{
    beginFolder(folder);
    const int count = countOf(*connection, "SELECT count(id) FROM tournament_summaries;");
    // Reserves ten times as much per entry as for a hand.
    if (!vnxCheckDiskSpace(folder, static_cast<uint64_t>(count) * 15000))
    {
        errorMessage("Error: Insufficient Disk Space to Export Tournament Summaries");
        return;
    }
    int invalid = 0;
    int offset = 0;
    bool stopped = false;
    while (!stopped)
    {
        const wxString sql = wxArg("SELECT id, room_id FROM tournament_summaries ORDER BY room_id, tournament_id ASC "
                                   "LIMIT 5000 OFFSET {1}",
                                   wxString::Format("%d", offset));
        wxString error;
        SmartPointer<ResultSet> page = connection->execute(sql, error, nullptr);
        if (!page || page->getRowCount() <= 0)
            break;
        const int rows = page->getRowCount();
        logMessage(kComponent, wxString::Format("There are %d rows...", rows));
        std::vector<int> ids;
        std::vector<int> rooms;
        while (page->next())
        {
            ids.push_back(page->getInt(0));
            rooms.push_back(page->getInt(1));
        }
        page = SmartPointer<ResultSet>();
        for (size_t i = 0; i < ids.size(); ++i)
        {
            const int at = offset + static_cast<int>(i);
            // Checked every ten rows, far more often than for hands, because each row here means
            // opening and writing a separate file.
            if (i % 10 == 0)
            {
                if (testDelete())
                {
                    stopped = true;
                    break;
                }
                const int progress = count > 0 ? static_cast<int>(static_cast<long long>(at) * 100 / count) : 0;
                updateProgress(progress,
                               wxString::Format("Extracting summary %s of %s", number(at), number(count)), true);
            }
            wxString readError;
            SmartPointer<ResultSet> text = connection->execute(
                wxString::Format("SELECT summary FROM tournament_summaries WHERE id=%d", ids[i]), readError, nullptr);
            if (!text || !text->next())
            {
                logMessage(kErrorComponent, readError);
                continue;
            }
            const wxString summary = text->getString(0);
            if (summary.empty())
            {
                logMessage(kComponent, wxString::Format("Invalid summary for tournament id: %d", ids[i]));
                ++invalid;
                continue;
            }
            // A later database of the run with the same room and id gets a name of its own.
            wxString name = wxString::Format("H2N_TS_%d_%08d.txt", rooms[i], ids[i]);
            // Tries suffixes from 2 until the name is free: room 3 and id 42 give
            // H2N_TS_3_00000042.txt, then H2N_TS_3_00000042_2.txt, then one ending in _3.
            for (int again = 2; m_summaryNames.count(name) > 0; ++again)
                name = wxString::Format("H2N_TS_%d_%08d_%d.txt", rooms[i], ids[i], again);
            // Recorded before the file is opened, so a name once tried in this folder is not
            // handed out again.
            m_summaryNames.insert(name);
            const wxString path = folder + vnxPathSeparator + name;
            handFiles.add(path);
            FILE* file = fopen(path.fn_str(), "wb");
            if (!file)
            {
                errorMessage("Error Opening: " + path);
                return;
            }
            if (fwrite(kMark, 1, 3, file) != 3)
            {
                fclose(file);
                errorMessage("Error Writing Header: " + path);
                return;
            }
            if (testDelete())
            {
                fclose(file);
                return;
            }
            if (!writeText(file, summary))
            {
                fclose(file);
                errorMessage("Error Writing History: " + path);
                return;
            }
            // Counted one by one, so summaries finished before an early return stay in the total.
            ++summaryCount;
            fclose(file);
        }
        // As with the hands, skipped rows count too, because the offset refers to rows of the
        // query.
        offset += rows;
    }
    if (count > 0)
        updateProgress(100, "Finished extracting " + number(count) + " tournament summaries.", true);
    if (invalid > 0)
        warningMessage(wxString::Format(
            "There were %s entries in the database that contained invalid tournament summaries!", number(invalid)));
}
