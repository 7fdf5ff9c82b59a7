/*
 * Turns the texts of the editor's fields into UPDATE statements, runs them, and builds the filters
 * of the lists. For tournaments, tourneyRowValues supplies the old texts, tourneyCompose compares
 * them with the current ones, and tourneySaveAll asks the resulting TourneyChange for one
 * statement per id. tourneyAllSettings, when wanted, has to empty the old texts before the
 * comparison. A player's result takes a shorter path through playerResultStatement. Ids and rates
 * reach the composing code through callbacks, while TourneyResultsDb does the work on the
 * database.
 */
#include "Gui/Tournaments/TourneyResultsEdit.h"

#include "Core/StringFunctions.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Filters/Filter.h"
#include "Gui/Tournaments/TourneyResultsText.h"

namespace
{
// Text left over after the date-time is accepted, because the end position is not checked.
bool readDateTime(const wxString& text, wxDateTime& out)
{
    wxString::const_iterator end;
    return !text.empty() && out.ParseDateTime(text, &end) && out.IsValid();
}

// Each part ends in ", " so that parts can be joined freely; statement cuts the last one. For
// example, 1.5 for amt_fee gives "amt_fee=1.50, ".
wxString money(const char* column, double value)
{
    return wxString::Format("%s=%.2f, ", column, value);
}
} // namespace

int tourneyRebuyMinutes(const wxString& start, const wxString& rebuyEnd)
{
    wxDateTime from, to;
    if (!readDateTime(start, from) || !readDateTime(rebuyEnd, to))
        return 0;
    // The division drops the remainder, so 90 seconds count as 1 minute. An end before the start
    // gives a negative number.
    const wxLongLong ms = (to - from).GetMilliseconds();
    return static_cast<int>((ms / 60000).GetValue());
}

wxString TourneyChange::statement(int tourneyId) const
{
    wxString set = head;
    // An invalid rebuy period is left out while the other changed fields are still written.
    if (rebuyChanged && rebuyValid)
        set += rebuyPart;
    set += tail;
    if (set.empty())
        return wxString();
    // Drops the ", " that ends the last part. A head of "amt_buyin=10.00, " with a tail of
    // "amt_prize_pool=500.00, " ends as "SET amt_buyin=10.00, amt_prize_pool=500.00".
    set.RemoveLast(2);
    return "UPDATE tourney_summary SET " + set + wxString::Format(" WHERE id_tourney=%d;", tourneyId);
}

TourneyChange tourneyCompose(const TourneyFieldTexts& old, const TourneyFieldTexts& now,
                             const wxString& rowCurrency, const TourneySaveLookups& lookups)
{
    TourneyChange change;

    // The currency: the choice, or, while the choice still shows the old currency, the
    // currency the buy-in names; then every amount's symbol naming another currency.
    wxString c = now.currency.empty() ? rowCurrency : now.currency;
    if (c == rowCurrency)
        c = CurrencyManager::getCurrencyFromLimit(now.buyin);
    // readAmount can replace c with the currency an amount names. All amounts are therefore read,
    // changed or not, before c is compared with the old currency below.
    const double buyin = readAmount(now.buyin, c, rowCurrency);
    const double fee = readAmount(now.fee, c, rowCurrency);
    const double rebuyCost = readAmount(now.rebuyCost, c, rowCurrency);
    const double addonCost = readAmount(now.addonCost, c, rowCurrency);
    const double bountyFee = readAmount(now.bountyFee, c, rowCurrency);
    const double bountyPrize = readAmount(now.bountyPrize, c, rowCurrency);
    const double prizePool = readAmount(now.prizePool, c, rowCurrency);
    const int entrants = wxGetAsInt(now.entrants, 10, -1);
    const int minutes = wxGetAsInt(now.rebuyMinutes, 10, 0);
    const int oldMinutes = wxGetAsInt(old.rebuyMinutes, 10, 0);
    // A buy-in naming no currency leaves the currency as it was.
    if (c.empty())
        c = rowCurrency;

    wxString& p = change.head;
    // The fields are compared as texts, so "10" against "10.00" counts as a change. Only the rebuy
    // minutes are compared as numbers.
    if (now.buyin != old.buyin)
        p += money("amt_buyin", buyin);
    if (now.fee != old.fee)
        p += money("amt_fee", fee);
    if (now.rebuyCost != old.rebuyCost)
        p += money("amt_rebuy", rebuyCost);
    if (now.addonCost != old.addonCost)
        p += money("amt_addon", addonCost);
    if (now.bountyFee != old.bountyFee)
        p += money("amt_bounty", bountyFee);
    if (now.bountyPrize != old.bountyPrize)
        p += money("amt_bounty_val", bountyPrize);
    if (!now.type.empty() && now.type != old.type)
        p += wxString::Format("id_tourney_type=%d, ", lookups.tourneyType ? lookups.tourneyType(now.type) : 0);
    if (!now.desc.empty() && now.desc != old.desc)
        p += wxString::Format("id_table_type=%d, ", lookups.tableType ? lookups.tableType(now.desc) : -1);
    if (now.entrants != old.entrants)
        p += wxString::Format("cnt_players=%d, ", entrants);
    change.currency = c;
    // The test is against the old text, not rowCurrency. Once tourneyAllSettings has emptied the
    // old currency, the currency and its rate are written even when they match the active row.
    if (c != old.currency)
    {
        change.currencyChanged = true;
        const double rate = lookups.rate ? lookups.rate(c) : -1;
        // The parts are composed even with a negative rate. Neither statement nor tourneySaveAll
        // looks at rateUnknown, so the caller has to test it before saving.
        if (rate < 0)
            change.rateUnknown = true;
        p += wxString::Format("currency='%s', ", c);
        p += wxString::Format("val_curr_conv=%.4f, ", rate);
    }
    if (minutes != oldMinutes)
    {
        change.rebuyChanged = true;
        change.rebuyValid = minutes >= 0 && minutes <= 300;
        // The server adds the minutes to each row's own date_start, so one change fits tournaments
        // with different starts. 90 minutes give "date_start+ 90 * interval '1 minute'".
        change.rebuyPart = wxString::Format("date_rebuy_period_over=date_start+ %d * interval '1 minute', ", minutes);
    }
    if (now.prizePool != old.prizePool)
        change.tail = money("amt_prize_pool", prizePool);
    return change;
}

// The fee, rebuy minutes and prize pool keep their old values and are still written only when they
// differ. A field that is empty now equals its emptied old value and stays unwritten.
void tourneyAllSettings(TourneyFieldTexts& old)
{
    old.buyin.clear();
    old.rebuyCost.clear();
    old.addonCost.clear();
    old.bountyFee.clear();
    old.bountyPrize.clear();
    old.type.clear();
    old.desc.clear();
    old.entrants.clear();
    old.currency.clear();
}

bool tourneySaveAll(const Array<int>& ids, const TourneyChange& change,
                    const std::function<bool(const wxString& sql, wxString& error)>& execute,
                    const std::function<void()>& invalidRebuy, const std::function<void(const wxString&)>& failed,
                    int& lastUpdated)
{
    // Tournaments written before a failure stay written, as nothing is rolled back here. With ids
    // 4, 5 and 6 and a failure at 5, 4 is saved, lastUpdated is 4 and 6 is not tried. The execute
    // callback must be set; the other two may be empty.
    for (int id : ids)
    {
        if (change.rebuyChanged && !change.rebuyValid && invalidRebuy)
            invalidRebuy();
        const wxString sql = change.statement(id);
        if (sql.empty())
            continue;
        wxString error;
        if (!execute(sql, error))
        {
            if (failed)
                failed(error);
            return false;
        }
        lastUpdated = id;
    }
    return true;
}

wxString playerResultStatement(const PlayerResultFields& fields, const wxString& tourneyCurrency, int tourneyId,
                               int playerId, const std::function<double(const wxString&)>& rate,
                               bool& currencyChanged, bool& rateUnknown, wxString& currency)
{
    // Starts as the tournament's currency and changes only if readAmount finds another one in the
    // prize text.
    wxString c = tourneyCurrency;
    const double prize = readAmount(fields.prize, c, tourneyCurrency);
    const int finish = wxGetAsInt(fields.finish, 10, 0);
    const int rebuys = wxGetAsInt(fields.rebuys, 10, 0);
    const int addons = wxGetAsInt(fields.addons, 10, 0);
    const double bounties = wxGetAsDouble(fields.bounties, 0);
    wxString sql = wxString::Format("UPDATE tourney_results SET val_finish=%d, amt_won=%.2f, cnt_rebuy=%d, "
                                    "cnt_addon=%d, val_bounty=%.8f, flg_sat_seat=%s WHERE id_tourney=%d AND "
                                    "id_player=%d;",
                                    finish, prize, rebuys, addons, bounties, fields.satelliteSeat ? "true" : "false",
                                    tourneyId, playerId);
    // Set before the rate is looked up, so the caller can name the currency when it is refused.
    currency = c;
    currencyChanged = c != tourneyCurrency;
    rateUnknown = false;
    if (currencyChanged)
    {
        const double r = rate ? rate(c) : -1;
        if (r < 0)
        {
            rateUnknown = true;
            return wxString();
        }
        // Goes into the same text as the result row, so one execute call carries both updates.
        sql += wxString::Format("UPDATE tourney_summary SET currency='%s', val_curr_conv=%.4f WHERE id_tourney=%d;", c,
                                r, tourneyId);
    }
    return sql;
}

// Resets the place of every player in the tournament and leaves the prizes alone.
wxString clearPlacesStatement(int tourneyId)
{
    return wxString::Format("UPDATE tourney_results SET val_finish=0.0 WHERE id_tourney=%d", tourneyId);
}

// Resets the prize of every player in the tournament and leaves the places alone.
wxString clearPrizesStatement(int tourneyId)
{
    return wxString::Format("UPDATE tourney_results SET amt_won=0 WHERE id_tourney=%d", tourneyId);
}

wxString unknownRateText(const wxString& currency, const wxDateTime& date)
{
    // The validity test comes first because an invalid wxDateTime must not be formatted.
    return wxString::Format("No exchange rate from %s is known for %s, so the currency cannot be changed.", currency,
                            date.IsValid() ? date.FormatISODate() : wxString("an unknown date"));
}

bool TourneyResultsDb::execute(const wxString& sql, const wxString& requester, wxString& error, bool& noConnection)
{
    noConnection = false;
    error.clear();
    SmartPointer<Connection> connection = ConnectionManager::inst()->getConnectionWait(wxString(), error, requester, false);
    // A failed connection comes back as an empty stand-in that fails every statement.
    if (!connection || dynamic_cast<EmptyConnection*>(connection.get()))
    {
        noConnection = true;
        if (error.empty())
            error = "Unable to get database connection";
        return false;
    }
    if (connection->execute(sql, error, nullptr))
        return true;
    // Makes sure that a false result always comes with a text to show.
    if (error.empty())
        error = "The statement was cancelled.";
    return false;
}

double TourneyResultsDb::rate(const wxDateTime& date, const wxString& currency)
{
    CurrencyManager& currencies = CurrencyManager::m_inst;
    // A download is tried only for a usable code and date whose rate is not stored. The store is
    // asked afterwards in either case, so a failed download shows up as an unknown rate.
    if (!currency.empty() && date.IsValid() && !currencies.hasRate(date, currency))
        currencies.downloadHistoricalRates(date, currency);
    return currencies.getRate(date, currency);
}

// Both callables of the row must be set, since calling an empty std::function throws.
TourneyFieldTexts tourneyRowValues(const TourneyRow& row)
{
    TourneyFieldTexts t;
    vnxParseBuyinBountyFee(row.text(6), t.buyin, t.bountyFee, t.fee);
    t.rebuyMinutes = wxString::Format("%d", tourneyRebuyMinutes(row.text(3), row.text(2)));
    t.rebuyCost = stripCLR(row.text(11));
    t.addonCost = stripCLR(row.text(12));
    t.bountyPrize = stripCLR(row.text(14));
    t.type = row.text(7);
    t.desc = row.text(8);
    t.entrants = row.sort(10);
    t.prizePool = row.text(13);
    t.currency = row.text(15);
    return t;
}

void tourneyListFilter(Filter& filter, const wxString& savedFilter, const Array<int>& ids, bool onlyNeeding,
                       bool activePlayer)
{
    filter.clear();
    filter.load(savedFilter);
    // Listed ids take precedence: the two box settings are ignored when there are any.
    if (!ids.isEmpty())
    {
        wxString condition = "@";
        for (int i = ids.getCount() - 1; i >= 0; --i)
        {
            // The separator precedes every condition but the first one written. Ids 3 and 8 give
            // "@tourney_summary.id_tourney=8 OR tourney_summary.id_tourney=3".
            if (i != ids.getCount() - 1)
                condition += " OR ";
            condition += wxString::Format("tourney_summary.id_tourney=%d", ids[i]);
        }
        filter.appendFilter(condition, Array<wxString>(), wxString());
        return;
    }
    if (!onlyNeeding && !activePlayer)
        return;
    Filter::group root;
    // The saved filter's group is fetched, extended and set back, so its own entries are kept
    // beside the new ones.
    filter.getFilters(root);
    root.section = "Tournament";
    auto add = [&root](const wxString& name) {
        Filter::info entry;
        entry.name = name;
        entry.enabled = true;
        root.filters.add(entry);
    };
    if (onlyNeeding)
        add("Results Needed");
    // The "{active player}" placeholder goes into the filter as it stands; no player id is filled
    // in here.
    if (activePlayer)
        add("@tourney_summary.id_tourney IN (SELECT tr.id_tourney FROM tourney_results tr WHERE (tr.id_player = "
            "{active player}))");
    filter.setFilters(root);
}

// Adds to what the filter already holds without clearing it, so a reused filter has to be cleared
// first.
void tourneyResultsFilter(Filter& filter, const wxString& tourneyId)
{
    filter.appendFilter("@tourney_results.id_tourney=" + tourneyId, Array<wxString>(), wxString());
}

void tourneyHandsFilter(Filter& filter, const wxString& tourneyId)
{
    // The column carries no table name here, unlike in the results filter.
    filter.appendFilter("@id_tourney=" + tourneyId, Array<wxString>(), wxString());
}
