// The summary writer of the export dialog: one tournament's hands file and its summary,
// as the generic text summary or the keyed OTS JSON document.
#include <mutex>

#include "Core/DateFunctions.h"
#include "Core/Json.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Database/wdDatabaseExport.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "HandHistory/Input/SiteInterface.h"
#include "Sites/Standardized/JsonHandHistory.h"

// One lock for the whole class, so exports from different threads run one after another. Being
// recursive, it lets a thread that already holds it enter again.
std::recursive_mutex wdDatabaseExport::m_cs;

namespace
{
const char* const kComponent = "wdDatabaseExport::exportGenericSummary";

wxString gameName(int gameType)
{
    switch (gameType)
    {
    case 1: return "Holdem";
    case 2: return "Omaha Hi";
    case 3: return "Omaha Hi/Lo";
    default: return "Unknown";
    }
}

// The text carries no zone suffix, for example 2024-03-05T18:30:00. An invalid date becomes an
// empty string, so the JSON key is still present.
wxString isoDate(const wxDateTime& when)
{
    return when.IsValid() ? when.Format("%Y-%m-%dT%H:%M:%S") : wxString();
}

// Compares bytes, not characters, because one character may take several bytes in UTF-8. Empty
// text counts as written, since zero bytes are asked for and zero are returned.
bool writeUtf8(wxFFile& file, const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return file.Write(bytes.data(), bytes.length()) == bytes.length();
}

// The operation's own file, or the caller's; an own file is closed on every way out.
class SummaryFile
{
public:
    // m_file points either at the caller's file or at this object's own member, so a copied
    // SummaryFile would point into the object it was copied from.
    explicit SummaryFile(wxFFile* callers)
        : m_file(callers ? callers : &m_own)
        , m_callers(callers != nullptr)
    {
    }
    ~SummaryFile() { close(); }

    // The first failure of an own file: its path and reason.
    const wxString& failure() const { return m_failure; }

    wxFFile& file() { return *m_file; }
    bool callers() const { return m_callers; }
    bool open(const wxString& path)
    {
        // The previous own file must be closed before the path and the write flag are replaced,
        // because close reports with the values of the file it closes.
        close();
        wxString error;
        m_path = path;
        m_writeFailed = false;
        if (DatabaseExport::openForWrite(m_own, path, error))
            return true;
        note(error);
        return false;
    }
    void close()
    {
        // A caller's file is left open, and a call with no own file open does nothing. That lets
        // the destructor follow an explicit close. The earlier write failure is handed on so that
        // closeWritten can take it into account.
        if (!m_callers && m_own.IsOpened())
        {
            wxString error;
            if (!DatabaseExport::closeWritten(m_own, m_path, m_writeFailed, error))
                note(error);
        }
    }
    bool write(const wxString& text)
    {
        // Without an open file nothing is marked as a write failure; a failed open has already
        // noted its own reason.
        if (!m_file->IsOpened())
            return false;
        if (writeUtf8(*m_file, text))
            return true;
        m_writeFailed = true;
        return false;
    }
    void writeFailed() { m_writeFailed = true; }

private:
    void note(const wxString& error)
    {
        // Each failure is logged, but the first one is kept for the caller, as later ones may just
        // follow from it.
        logMessage(kComponent, error);
        if (m_failure.empty())
            m_failure = error;
    }

    wxFFile m_own;
    wxFFile* m_file;
    bool m_callers;
    wxString m_path;
    bool m_writeFailed = false;
    wxString m_failure;
};
} // namespace

// Builds the common stem of the hands file and the summary file. The bounty part appears from
// 0.001 upwards, which treats a rounding remnant as no bounty. With money texts of "$10.00" and
// "$1.00" and no bounty, the middle part becomes "$10+$1", while "$10.50" keeps its cents. The
// result is not yet fit for a path: the caller passes it through safeFileName.
wxString wdDatabaseExport::summaryBaseName(const wxString& tourneyNumber, double buyin, double bounty, double fee,
                                           const wxString& symbol, const wxDateTime& start)
{
    wxString buyinText = bounty >= 0.001 ? wxFormatMoney(buyin, 2, true, symbol) + "+" +
                                               wxFormatMoney(bounty, 2, true, symbol) + "+" +
                                               wxFormatMoney(fee, 2, true, symbol)
                                         : wxFormatMoney(buyin, 2, true, symbol) + "+" +
                                               wxFormatMoney(fee, 2, true, symbol);
    buyinText.Replace(".00", "");
    return "T#" + tourneyNumber + " - " + buyinText + " - " + (start.IsValid() ? start.Format("%Y%d%m") : wxString());
}

// Writes the hands first, if there are some, and then the summary. With a caller's file both go
// into that one file and no path is opened; otherwise each gets its own file in the site's folder.
// The result is false without a connection, when the tournament cannot be read, when a hand query
// fails, or when an own file could not be opened, written or closed. Only that last case fills the
// failure text, so a caller must be ready for false with no text.
bool wdDatabaseExport::exportGenericSummary(SmartPointer<Connection> connection, const wxString& folder, int tourneyId,
                                            Array<int> hands, wxFFile* callersFile, bool json, wxString* failure)
{
    logMessage(kComponent, "Enter");
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (!connection)
        return false;
    wxString error;
    // These values are needed before a file can be named. The prize pool and starting stack are
    // kept for the summary further down, whose own query does not select them.
    SmartPointer<ResultSet> rows = connection->execute(
        wxString::Format("SELECT id_site, tourney_no, amt_buyin, amt_fee, amt_bounty, currency, date_start, "
                         "amt_prize_pool, amt_starting_stack FROM tourney_summary WHERE tourney_summary.id_tourney=%d;",
                         tourneyId),
        error, nullptr);
    if (!rows || !rows->next())
        return false;
    const int siteId = rows->getInt(0);
    const wxString number = rows->getString(1);
    const double buyin = rows->getDouble(2);
    const double fee = rows->getDouble(3);
    const double bounty = rows->getDouble(4);
    const wxString symbol = CurrencyManager::getSymbol(rows->getString(5));
    const wxDateTime start = rows->getDateTime(6);
    const double prizePool = rows->getDouble(7);
    const int startingStack = rows->getInt(8);
    // The values are copied out by now, so the result set is released before the connection runs
    // the next statement.
    rows = SmartPointer<ResultSet>();
    auto money = [&symbol](double amount) { return wxFormatMoney(amount, 2, true, symbol); };

    SummaryFile out(callersFile);
    const ExportSite site = exportSiteFor(siteId);
    wxString siteFolder = folder + "/" + DatabaseExport::safeFileName(site.folderName);
    // A borrowed file needs no path, so the site folder is asked for only when this operation
    // opens its own files.
    if (!out.callers())
        siteFolder = DatabaseExport::siteFolder(folder, site, error);
    const wxString base = DatabaseExport::safeFileName(summaryBaseName(number, buyin, bounty, fee, symbol, start));

    // An empty hand list means a summary alone, which is how the hand list hook calls this method.
    if (!hands.isEmpty())
    {
        logMessage(kComponent, "Exporting Hands");
        const bool opened = out.callers() || out.open(siteFolder + "/" + base + ".txt");
        // The byte order mark has to precede the first hand. The opened test comes first because
        // file() may not be open after a failed open.
        if (opened && !writeExportBom(out.file(), site.site))
            out.writeFailed();
        for (int hand : hands)
        {
            rows = connection->execute(
                wxString::Format("SELECT history FROM tourney_hand_histories WHERE id_hand=%d;", hand), error, nullptr);
            // A failed query ends the export at once; the destructor of out still closes an own
            // hands file. A hand that merely has no history row is skipped below and the loop goes
            // on.
            if (!rows)
                return false;
            if (!rows->next() || !opened)
                continue;
            wxString text = rows->getString(0);
            // There may be no site object for this id. The history is then written as stored,
            // without the site's adjustment.
            if (site.site)
                site.site->adjustExportHandHistory(text);
            if (!writeExportText(out.file(), site.site, text) || !writeUtf8(out.file(), site.separator))
                out.writeFailed();
        }
        rows = SmartPointer<ResultSet>();
        // Closing here records a failure of the hands file before the summary reuses the same
        // object. A caller's file stays open, so the summary follows directly after the hands.
        out.close();
    }

    // Yields one row per player result in finishing order, with the tournament's own columns
    // repeated on each row. These are inner joins, so a result without a matching player, or a
    // tournament without its table type or tourney type, gives no row. Columns are read by
    // position below, so a change to this list must be carried through to every index.
    rows = connection->execute(
        wxString::Format(
            "SELECT  tourney_summary.id_tourney, tourney_table_type.description, lookup_tourney_type.description, "
            "tourney_summary.tourney_no, tourney_summary.date_start, tourney_summary.date_end, "
            "tourney_summary.amt_buyin, tourney_summary.amt_bounty, tourney_summary.amt_bounty_val, "
            "tourney_summary.amt_fee, tourney_summary.cnt_players, player.player_name, tourney_results.val_finish, "
            "tourney_results.amt_won, tourney_summary.amt_rebuy, tourney_summary.amt_addon, tourney_results.cnt_rebuy, "
            "tourney_results.cnt_addon, tourney_results.val_bounty, tourney_results.flg_sat_seat, "
            "tourney_summary.id_site, tourney_summary.id_gametype, tourney_summary.currency, "
            "tourney_table_type.val_tables, tourney_table_type.val_seats, tourney_table_type.val_speed, "
            "tourney_table_type.val_flags FROM tourney_summary, tourney_results, tourney_table_type, "
            "lookup_tourney_type, player WHERE tourney_summary.id_tourney = tourney_results.id_tourney AND "
            "tourney_summary.id_table_type = tourney_table_type.id_table_type AND tourney_summary.id_tourney_type = "
            "lookup_tourney_type.id_type AND player.id_player = tourney_results.id_player_real AND "
            "tourney_summary.id_tourney=%d ORDER BY tourney_summary.id_tourney, tourney_results.val_finish;",
            tourneyId),
        error, nullptr);
    if (!rows)
    {
        logMessage(kComponent, "Exit");
        return true;
    }
    wxString hero;
    {
        // The statistics may hold many hero rows for one tournament, and one is enough for the
        // name. If none is found the name stays empty and the export continues. Only the JSON
        // document uses it.
        SmartPointer<ResultSet> heroRows = connection->execute(
            wxString::Format("SELECT player.player_name FROM tourney_hand_player_statistics, player  WHERE "
                             "flg_hero=true AND player.id_player = tourney_hand_player_statistics.id_player AND "
                             "tourney_hand_player_statistics.id_tourney=%d limit 1;",
                             tourneyId),
            error, nullptr);
        if (heroRows && heroRows->next())
            hero = heroRows->getString(0);
    }

    logMessage(kComponent, "Exporting Summary");
    wxJSONValue summary(wxJSONTYPE_OBJECT);
    wxJSONValue finishers(wxJSONTYPE_ARRAY);
    int previous = 0;
    bool first = true;
    while (rows->next())
    {
        const int id = rows->getInt(0);
        // The tournament part is produced on the first row and whenever the id changes. The
        // separate flag is needed because an id of 0 would otherwise equal the starting value of
        // previous. As the query selects a single tournament, this block runs once.
        if (first || id != previous)
        {
            first = false;
            previous = id;
            summary = wxJSONValue(wxJSONTYPE_OBJECT);
            finishers = wxJSONValue(wxJSONTYPE_ARRAY);
            const ExportSite rowSite = exportSiteFor(rows->getInt(20));
            wxString rowFolder = folder + "/" + DatabaseExport::safeFileName(rowSite.folderName);
            if (!out.callers())
            {
                rowFolder = DatabaseExport::siteFolder(folder, rowSite, error);
                // The return value can be ignored here: a failed open is remembered in out, later
                // writes have no effect, and the method returns false at the end.
                out.open(rowFolder + "/" + base + " - Summary.txt");
            }
            const wxString tableType = rows->getString(1);
            const wxString tourneyType = rows->getString(2);
            const wxString tourneyNumber = rows->getString(3);
            const wxDateTime started = rows->getDateTime(4);
            const wxDateTime finished = rows->getDateTime(5);
            const double rowBuyin = rows->getDouble(6);
            const double rowBounty = rows->getDouble(7);
            const double bountyValue = rows->getDouble(8);
            const double rowFee = rows->getDouble(9);
            const int players = rows->getInt(10);
            const double rebuy = rows->getDouble(14);
            const double addon = rows->getDouble(15);
            const wxString siteName = LookupManager::sm_inst.getSiteName(rows->getInt(20));
            const int gameType = rows->getInt(21);
            const wxString currency = rows->getString(22);
            const int tables = rows->getInt(23);
            const wxString speed = rows->getString(25);
            const wxString flags = rows->getString(26);
            // The JSON form only fills a value in memory, which is written after the last row. The
            // text form writes its header now and each player's line as it is read.
            if (json)
            {
                summary["spec_version"] = "1.2.2";
                summary["site_name"] = siteName;
                summary["network_name"] = siteName;
                summary["internal_version"] = "1.2.2";
                summary["tournament_number"] = tourneyNumber;
                summary["tournament_name"] = tableType;
                summary["start_date_utc"] = isoDate(started);
                summary["end_date_utc"] = isoDate(finished);
                summary["currency"] = currency;
                summary["buyin_amount"] = rowBuyin;
                summary["fee_amount"] = rowFee;
                summary["bounty_fee_amount"] = rowBounty;
                summary["bounty_value_amount"] = bountyValue;
                // A negative stack is written as 0 here, while the text summary prints the stored
                // number.
                summary["initial_stack"] = startingStack > 0 ? startingStack : 0;
                // Exactly one table makes an STT; every other count, 0 included, is written as
                // MTT.
                summary["type"] = tables == 1 ? "STT" : "MTT";
                // Trim changes the string it is called on, hence the copy. Trailing blanks are
                // removed before the flags are parsed.
                wxString flagText = flags;
                flagText.Trim(true);
                summary["flags"] =
                    JsonHandHistory::stringArrayToJson(JsonHandHistory::getAllOtsFlagsFromTDFlags(flagText));
                summary["speed"] = JsonHandHistory::dbTournamentSpeedTypeToStringType(speed);
                summary["prize_pool"] = prizePool;
                summary["player_count"] = players;
                summary["hero_player_name"] = hero;
            }
            else
            {
                wxString header = "Velvane 4 Tournament Summary\r\n";
                header += "Site: " + siteName + "\r\n";
                header += "Game: " + gameName(gameType) + "\r\n";
                header += "Tournament #: " + tourneyNumber + "\r\n";
                header += "Started: " + wxFormatDateTime(started, "datetimes") + "\r\n";
                header += "Finished: " + wxFormatDateTime(finished, "datetimes") + "\r\n";
                header += "Buyin: " + money(rowBuyin) + "\r\n";
                // The optional amounts are doubles, so they are compared with a small threshold
                // instead of zero. An amount of 0 leaves its line out, whereas the buy-in, fee and
                // prize pool lines are always written.
                if (rowBounty > 0.001)
                    header += "Bounty: " + money(rowBounty) + "\r\n";
                if (bountyValue > 0.001)
                    header += "BountyVal: " + money(bountyValue) + "\r\n";
                header += "Fee: " + money(rowFee) + "\r\n";
                header += "Prize Pool: " + money(prizePool) + "\r\n";
                header += wxString::Format("Initial Stack: %d\r\n", startingStack);
                if (rebuy > 0.001)
                    header += "Rebuy: " + money(rebuy) + "\r\n";
                if (addon > 0.001)
                    header += "Addon: " + money(addon) + "\r\n";
                header += "Table Type: " + tableType + "\r\n";
                header += "Tourney Type: " + tourneyType + "\r\n";
                header += wxString::Format("Players: %d\r\n\r\n", players);
                out.write(header);
            }
        }
        const wxString name = rows->getString(11);
        const int place = rows->getInt(12);
        const double won = rows->getDouble(13);
        const int rebuys = rows->getInt(16);
        const int addons = rows->getInt(17);
        const int bounties = rows->getInt(18);
        const bool seat = rows->getBool(19);
        if (json)
        {
            wxJSONValue finisher(wxJSONTYPE_OBJECT);
            finisher["player_name"] = name;
            finisher["finish_position"] = place;
            finisher["prize"] = won;
            finisher["ticket_value"] = 0;
            finisher["still_playing"] = false;
            finishers.Append(finisher);
        }
        else
        {
            // A negative place is shown as 0 in the text, while the JSON branch keeps the stored
            // number.
            wxString line = wxString::Format("Place: %d, Player: ", place < 0 ? 0 : place) + name + ", Won: " +
                            money(won) + ", ";
            if (rebuys > 0)
                line += wxString::Format("Rebuys: %d, ", rebuys);
            if (addons > 0)
                line += wxString::Format("Addons: %d, ", addons);
            if (bounties > 0)
                line += wxString::Format("Bounties: %d, ", bounties);
            if (seat)
                line += "Satellite: true, ";
            // Each part ends in a comma and a blank, and only the blank is trimmed. A player
            // without rebuys, addons, bounties or a seat therefore gets a line that ends in the
            // comma after the amount won. Programs that read this text may depend on that comma.
            line.Trim(true).Trim(false);
            out.write(line + "\r\n");
        }
    }
    if (json)
    {
        // Attached after the loop because the assignment takes the array's value at that moment;
        // players appended later would not appear in the summary.
        summary["tournament_finishes_and_winnings"] = finishers;
        wxJSONValue root(wxJSONTYPE_OBJECT);
        root["ots"] = summary;
        wxJSONWriter writer(7, 0, 4);
        // Doubles get two decimals, so 10.5 is written as 10.50. Integers such as the player count
        // are not affected.
        writer.SetDoubleFmtString("%.2f");
        wxString document;
        writer.Write(root, document);
        if (!out.callers())
            out.open(siteFolder + "/" + base + " - Summary.txt");
        out.write(document);
    }
    // Must come before the failure test, since closing can itself reveal a failed write. The
    // destructor would close the file too, but after the result had been decided.
    out.close();
    logMessage(kComponent, "Exit");
    if (!out.failure().empty())
    {
        if (failure)
            *failure = out.failure();
        return false;
    }
    return true;
}

void wdDatabaseExport::installHandListSummaries()
{
    // Starts from the hooks already installed and replaces one, so that the others survive
    // setHooks.
    vnQueryReportHands::Hooks hooks = vnQueryReportHands::hooks();
    hooks.exportSummary = [](SmartPointer<Connection> connection, int tourneyId, FILE* file, bool json,
                             wxString& error) {
        // The list keeps its file; the writer only borrows it.
        wxFFile borrowed(file);
        // The folder and the hand list stay empty because the borrowed file takes the whole
        // summary and no path is built from them for opening.
        const bool written = exportGenericSummary(connection, wxString(), tourneyId, Array<int>(), &borrowed, json);
        // Without this the wxFFile destructor would close a FILE that the hand list still uses.
        borrowed.Detach();
        if (!written)
            error = wxString::Format("Tournament %d was not found.", tourneyId);
        return written;
    };
    vnQueryReportHands::setHooks(hooks);
}
