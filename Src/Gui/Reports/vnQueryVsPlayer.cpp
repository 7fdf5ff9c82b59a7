#include "Gui/Reports/vnQueryVsPlayer.h"

#include <cmath>

#include <wx/thread.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Database/Query/Query.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/Charts/vnVsPlayer.h"
#include "Players/Player.h"
#include "Gui/Controls/vnScrollContainer.h"
#include "Core/GuiThreadExecutor.h"

namespace
{
const char* const kComponent = "vnQueryVsPlayer";
const char* const kComponentError = "vnQueryVsPlayer (Error)";

// The optional filter tables of one select, in its FROM list and at the end of its WHERE list.
const char* const kOptionalTables = "{FILTERREQ:cash_limit}cash_limit,{FILTERREQ:cash_limit} "
                                    "{FILTERREQ:cash_hand_player_combinations}cash_hand_player_combinations,"
                                    "{FILTERREQ:cash_hand_player_combinations} ";
const char* const kOptionalJoins =
    " {FILTERREQ:cash_limit}AND (cash_limit.id_limit = cash_hand_player_statistics.id_limit){FILTERREQ:cash_limit}"
    " {FILTERREQ:cash_hand_player_combinations}AND (cash_hand_player_combinations.id_hand = "
    "cash_hand_player_statistics.id_hand AND cash_hand_player_combinations.id_player = "
    "cash_hand_player_statistics.id_player){FILTERREQ:cash_hand_player_combinations}";
const char* const kGroupBy = " GROUP BY player.player_name_search, player.player_name, player.id_site, player.id_player";

// The placeholder of the second player of a sub-connection statement.
const char* const kSecond = "{3}";

// The population thread's empty text, shown on the GUI thread.
class EmptyTextExecutor : public GuiThreadExecutor
{
public:
    EmptyTextExecutor(vnQueryCtrlBase* control, const wxString& text)
        : m_control(control)
        , m_text(text)
    {
    }
    void execute() override
    {
        if (vnQueryCtrlBase::isAlive(m_control))
            m_control->setEmptyText(m_text);
    }

private:
    vnQueryCtrlBase* m_control;
    wxString m_text;
};

Array<wxString> listOf(std::initializer_list<wxString> items)
{
    Array<wxString> list;
    for (const wxString& item : items)
        list.add(item);
    return list;
}
} // namespace

vnQueryVsPlayer::vnQueryVsPlayer(wxWindow* parent, int id, const wxString& name, const wxString& section)
    : vnQueryCtrlBase(parent, id, name)
    , m_section(section)
{
    m_chart = new vnVsPlayer(this);
    m_slots.addSlot(m_chart->refreshSignal.connect(
        new Slot_0_MemFunc<vnQueryVsPlayer>(&m_chart->refreshSignal, this, &vnQueryVsPlayer::menuRefresh)));
    SetSize(wxSize(100, 50));
    m_container = new vnScrollContainer(this, 0, false, wxString());
    m_container->SetBackgroundColour(*wxWHITE);
    m_container->setControl(m_chart);
    setMainControl(m_container);
}

vnQueryVsPlayer::~vnQueryVsPlayer()
{
    beingDestroyed();
    m_connection.release();
    m_resultSets = Array<SmartPointer<ResultSet>>();
}

// ---- Statements ----------------------------------------------------------------------------

wxString vnQueryVsPlayer::moneyTemplate(int rowLimit)
{
    const wxString lost =
        "SELECT player.id_player, player.player_name, player.player_name_search, player.id_site, 0 as amt_won, "
        "0 as cnt_won, sum(if[cash_hand_player_statistics.amt_won < 0, cash_hand_player_statistics.amt_won, 0]) "
        "as amt_lost, sum(if[cash_hand_player_statistics.amt_won < 0, 1, 0]) as cnt_lost, "
        "sum(cash_hand_player_statistics.amt_won) as amt_diff {FILTERBEG} FROM " +
        wxString(kOptionalTables) +
        "cash_hand_summary, cash_hand_player_statistics, player WHERE cash_hand_player_statistics.id_hand = "
        "cash_hand_summary.id_hand AND player.id_player = cash_hand_summary.id_winner AND "
        "cash_hand_player_statistics.amt_won <> 0 AND cash_hand_summary.id_winner > 0 AND "
        "(cash_hand_summary.id_winner <> {1}) AND (cash_hand_player_statistics.id_player={1})" +
        kOptionalJoins + " {FILTEREND}" + kGroupBy;
    const wxString won =
        "SELECT player.id_player, player.player_name, player.player_name_search, player.id_site, "
        "sum(if[cash_hand_player_statistics.amt_won < 0, cash_hand_player_statistics.amt_won, 0]) * -1 as amt_won, "
        "sum(if[cash_hand_player_statistics.amt_won < 0, 1, 0]) as cnt_won, 0 as amt_lost, 0 as cnt_lost, "
        "sum(amt_won * -1) as amt_diff {FILTERBEG} FROM " +
        wxString(kOptionalTables) +
        "cash_hand_summary, cash_hand_player_statistics, player WHERE cash_hand_player_statistics.id_hand = "
        "cash_hand_summary.id_hand AND player.id_player = cash_hand_player_statistics.id_player AND "
        "cash_hand_player_statistics.amt_won <> 0 AND cash_hand_summary.id_winner > 0 AND "
        "(cash_hand_summary.id_winner = {1}) AND (cash_hand_player_statistics.id_player<>{1})" +
        kOptionalJoins + " {FILTEREND}" + kGroupBy;
    return "SELECT id_player, player_name, player_name_search, id_site, sum(amt_won), sum(cnt_won), sum(amt_lost), "
           "sum(cnt_lost), sum(amt_diff) FROM (" +
           lost + " UNION " + won +
           ") PlayerVsPlayerTable GROUP BY player_name_search, player_name, id_site, id_player "
           "ORDER BY sum(amt_diff) {2} LIMIT " +
           wxString::Format("%d", rowLimit);
}

wxString vnQueryVsPlayer::playerSelector(const wxString& name, int siteId)
{
    return "(SELECT id_player FROM player WHERE player_name=E'" + vnxSqlSafe(name) + "' AND id_site='" +
           wxString::Format("%d", siteId) + "')";
}

wxString vnQueryVsPlayer::fillPlaceholders(const wxString& text, const Array<wxString>& placeholders,
                                           const Array<wxString>& values)
{
    wxString out;
    out.reserve(text.length());
    size_t at = 0;
    while (at < text.length())
    {
        bool replaced = false;
        if (text[at] == '{')
            for (int i = 0; i < placeholders.getCount() && i < values.getCount(); ++i)
                if (text.compare(at, placeholders[i].length(), placeholders[i]) == 0)
                {
                    out += values[i];
                    at += placeholders[i].length();
                    replaced = true;
                    break;
                }
        if (!replaced)
            out += text[at++];
    }
    return out;
}

wxString vnQueryVsPlayer::heroStatement(Connection& connection, const Filter& filter, const wxString& section,
                                        const wxString& name, int siteId, int rowLimit, bool desc)
{
    // The filter and the dialect fix see the placeholders, never the name: a name cannot
    // pass for filter markup or a construct of the dialect.
    wxString sql = Query::applyFiltersToQuery(moneyTemplate(rowLimit), filter, section + " Player");
    sql = connection.fix(sql);
    return fillPlaceholders(sql, listOf({"{1}", "{2}"}), listOf({playerSelector(name, siteId), desc ? "desc" : "asc"}));
}

wxString vnQueryVsPlayer::subConnectionStatement(Connection& connection, const Filter& filter, const wxString& section,
                                                 const wxString& firstName, int firstSite, const wxString& secondName,
                                                 int secondSite)
{
    wxString sql = moneyTemplate(1);
    sql.Replace("id_winner <> {1}", "id_winner = " + wxString(kSecond));
    sql.Replace("id_player<>{1}", "id_player = " + wxString(kSecond));
    sql.Replace("ORDER BY sum(amt_diff) {2} ", "");
    sql = Query::applyFiltersToQuery(sql, filter, section + " Player");
    sql = connection.fix(sql);
    return fillPlaceholders(sql, listOf({"{1}", kSecond}),
                            listOf({playerSelector(firstName, firstSite), playerSelector(secondName, secondSite)}));
}

wxString vnQueryVsPlayer::winrateStatement(const wxString& section, const wxString& name, int siteId)
{
    const bool cash = section == "Cash";
    // The tables of tournaments are named "tourney_", not after the section's word.
    const wxString prefix = section == "Tournament" ? wxString("tourney") : section.Lower();
    const wxString text =
        "SELECT sum({1}.amt_won / {2}.amt_bb) / count({1}.id_hand) * 100.0 FROM {1}, {2} WHERE {1}.{3} = {2}.{3} AND "
        "{1}.id_player = (SELECT id_player FROM player WHERE player_name=E'{4}' AND id_site='{5}')";
    return fillPlaceholders(text, listOf({"{1}", "{2}", "{3}", "{4}", "{5}"}),
                            listOf({prefix + "_hand_player_statistics", cash ? "cash_limit" : "tourney_blinds",
                                    cash ? "id_limit" : "id_blinds", vnxSqlSafe(name),
                                    wxString::Format("%d", siteId)}));
}

// ---- Loading -------------------------------------------------------------------------------

bool vnQueryVsPlayer::executeCustomQueries(const wxString&, Array<wxString>, Filter&, wxString&)
{
    return false;
}

void vnQueryVsPlayer::start(const statement_info& statement)
{
    if (statement.tag)
        m_resultTags.add(*statement.tag);
    m_started.add(statement.sql);
    m_connection->executeAsync(statement.sql);
}

void vnQueryVsPlayer::executeCustomQueriesBackground(const wxString& database, Array<wxString>, Filter& filter)
{
    listenForPlayerChange();
    wxString error;
    m_connection = ConnectionManager::inst()->getConnectionWait(database, error, kComponent, false);
    if (!m_connection)
    {
        if (!error.empty())
            logMessage(kComponentError, "No connection for the money-flow chart: " + error);
        return;
    }
    m_queryFilter.load(filter.save());
    m_resultTags = Array<wxString>();
    m_resultSets = Array<SmartPointer<ResultSet>>();
    m_pendingMoney = Array<statement_info>();
    m_pendingWinrate = Array<statement_info>();
    m_winrates = Array<winrate_info>();
    m_started = Array<wxString>();
    m_moneyResultCount = -1;

    wxString hero;
    int site = 0;
    Player::inst()->getActivePlayer(&hero, &site, true, false);
    statement_info losses;
    losses.sql = heroStatement(*m_connection, m_queryFilter, m_section, hero, site, m_topPlayerCount, false);
    m_pendingMoney.add(losses);
    m_started.add(heroStatement(*m_connection, m_queryFilter, m_section, hero, site, m_topPlayerCount, true));
    m_connection->executeAsync(m_started[0]);
}

void vnQueryVsPlayer::queueFollowUps()
{
    struct opponent
    {
        wxString name;
        int site = 0;
    };
    Array<opponent> opponents;
    Array<wxString> names;
    for (int i = 0; i < 2; ++i)
    {
        ResultSet* rows = m_resultSets[i].get();
        if (!rows)
            continue;
        while (rows->next())
        {
            const wxString name = rows->getString(1);
            if (wxFindStringInArray(name, names) >= 0)
                continue;
            if (std::fabs(rows->getDouble(8)) > 0.001)
            {
                names.add(name);
                opponents.add({name, rows->getInt(3)});
            }
        }
        rows->restart();
    }
    if (m_showSubConnections)
        for (int i = 0; i < opponents.getCount(); ++i)
            for (int j = i + 1; j < opponents.getCount(); ++j)
            {
                statement_info pair;
                pair.tag = opponents[i].name;
                pair.sql = subConnectionStatement(*m_connection, m_queryFilter, m_section, opponents[i].name,
                                                  opponents[i].site, opponents[j].name, opponents[j].site);
                m_pendingMoney.add(pair);
            }
    if (m_showWinrateInfo)
        for (int i = 0; i < opponents.getCount(); ++i)
        {
            statement_info rate;
            rate.tag = opponents[i].name;
            rate.sql = winrateStatement(m_section, opponents[i].name, opponents[i].site);
            m_pendingWinrate.add(rate);
        }
    m_resultTags.add(wxString());
    m_resultTags.add(wxString());
}

bool vnQueryVsPlayer::executeCustomQueriesComplete()
{
    if (!m_connection || !m_connection->isAsync())
    {
        m_connection.release();
        return true;
    }
    bool done = false;
    wxString error;
    SmartPointer<ResultSet> rows;
    if (!m_connection->checkResults(done, error, rows, false))
    {
        logMessage(kComponentError, "A statement of the money-flow chart failed: " + error);
        m_connection.release();
        return true;
    }
    if (!done)
        return false;
    m_resultSets.add(rows);
    if (m_resultSets.getCount() == 2)
        queueFollowUps();
    if (!m_pendingMoney.isEmpty())
    {
        const statement_info next = m_pendingMoney[0];
        m_pendingMoney.removeAt(0);
        start(next);
        return false;
    }
    if (m_moneyResultCount == -1)
        m_moneyResultCount = m_resultSets.getCount();
    if (!m_pendingWinrate.isEmpty())
    {
        const statement_info next = m_pendingWinrate[0];
        m_pendingWinrate.removeAt(0);
        start(next);
        return false;
    }
    m_connection.release();
    return true;
}

// ---- Population ----------------------------------------------------------------------------

void vnQueryVsPlayer::prePopulate()
{
    m_chart->clear();
}

void vnQueryVsPlayer::populate(Array<SmartPointer<Query>>)
{
    if (m_resultSets.isEmpty())
    {
        setEmptyTextError("Query does not have a result set.");
        return;
    }
    Array<connection_info> connections;
    Array<winrate_info> winrates;
    bool cancelled = false;
    for (int i = 0; i < m_resultSets.getCount() && !cancelled; ++i)
    {
        ResultSet* rows = m_resultSets[i].get();
        if (!rows)
            continue;
        const wxString tag = i < m_resultTags.getCount() ? m_resultTags[i] : wxString();
        const bool money = m_moneyResultCount == -1 || i < m_moneyResultCount;
        for (;;)
        {
            if (shouldCancelPopulate())
            {
                cancelled = true;
                break;
            }
            if (!rows->next())
                break;
            if (money)
            {
                const wxString name = rows->getString(1);
                const double amount = rows->getDouble(8);
                if (i == 1)
                {
                    bool seen = false;
                    for (int c = 0; c < connections.getCount() && !seen; ++c)
                        seen = connections[c].second == name;
                    if (seen)
                        continue;
                }
                if (std::fabs(amount) > 0.001)
                    connections.add({tag, name, amount});
            }
            else
                winrates.add({tag, rows->getDouble(0)});
        }
    }
    if (!cancelled)
    {
        m_connections = connections;
        m_winrates = winrates;
    }
    m_resultSets = Array<SmartPointer<ResultSet>>();
}

void vnQueryVsPlayer::postPopulate()
{
    Freeze();
    if (m_connections.isEmpty())
    {
        setEmptyText("There are no results for this player.");
        m_chart->SetSize(wxSize(300, 100));
    }
    else
    {
        wxString hero;
        int site = 0;
        Player::inst()->getActivePlayer(&hero, &site, true, false);
        Array<wxString> players;
        for (int i = 0; i < m_connections.getCount(); ++i)
        {
            if (m_connections[i].first.empty())
                m_connections[i].first = hero;
            players.add(m_connections[i].first);
            players.add(m_connections[i].second);
        }
        removeDuplicateStrings(players);
        for (int i = 0; i < players.getCount(); ++i)
        {
            double value = 0;
            for (int w = 0; w < m_winrates.getCount(); ++w)
                if (m_winrates[w].name == players[i])
                {
                    value = m_winrates[w].winrate;
                    break;
                }
            m_chart->addPlayer(players[i], value, i == 0);
        }
        for (int i = 0; i < m_connections.getCount(); ++i)
            m_chart->addPlayerResults(m_connections[i].first, m_connections[i].second, m_connections[i].amount);
        m_chart->generate();
    }
    m_container->setControl(m_chart);
    if (GetParent())
        GetParent()->Layout();
    Thaw();
    Refresh();
}

void vnQueryVsPlayer::resetControl(bool)
{
    m_chart->clear();
    m_resultSets = Array<SmartPointer<ResultSet>>();
    m_connection.release();
    m_container->setControl(m_chart);
    if (GetParent())
        GetParent()->Layout();
    Refresh();
}

void vnQueryVsPlayer::setEmptyText(wxString text)
{
    if (!wxThread::IsMain())
    {
        // The population thread's error text: the chart is only touched on the GUI thread.
        (new EmptyTextExecutor(this, text))->ready();
        return;
    }
    m_chart->emptyText = text;
    m_chart->Refresh();
}

wxString vnQueryVsPlayer::getEmptyText()
{
    return m_chart->emptyText;
}

void vnQueryVsPlayer::menuRefresh()
{
    wxString error;
    reload(error, false, false);
}
