#pragma once

// The query control behind the money-flow chart. For the active player (the hero) it finds,
// in the cash hands of the active database that pass the report's filter, the opponents
// the hero won most from and lost most to, with the hero's net result against each; on
// request also the net result between every two of those opponents (sub-connections) and
// each opponent's overall win rate in big blinds per 100 hands. It then hands players and
// results to the chart (vnVsPlayer), which draws them through Graphviz.
//
// It loads no report definitions: it runs its own statements, one at a time, as
// asynchronous statements on a connection of its own that the base's refresh tick polls.
// Names enter the statements only as E'' literals escaped with vnxSqlSafe, inserted after
// the filter and the dialect fix in one pass, so an inserted name is never read again as
// SQL markup or searched again for placeholders. A failing statement ends the load with
// what was gathered; its database error is logged.
//
// Threads: GUI thread, except populate (the base's population thread), which reads the
// result sets and builds the new connection and win-rate lists while the GUI thread leaves
// them alone.

#include <optional>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Filters/Filter.h"
#include "Gui/Reports/vnQueryCtrlBase.h"

class Connection;
class ResultSet;
class vnScrollContainer;
class vnVsPlayer;

class vnQueryVsPlayer : public vnQueryCtrlBase
{
public:
    struct statement_info
    {
        // No tag: the hero's second statement; a tag (possibly empty) goes into the result tags.
        std::optional<wxString> tag;
        wxString sql;
    };
    struct connection_info
    {
        wxString first; // empty: the hero
        wxString second;
        double amount = 0;
    };
    struct winrate_info
    {
        wxString name;
        double winrate = 0;
    };

    vnQueryVsPlayer(wxWindow* parent, int id, const wxString& name, const wxString& section);
    ~vnQueryVsPlayer() override;

    void setTopPlayerCount(int count) { m_topPlayerCount = count; }
    int getTopPlayerCount() const { return m_topPlayerCount; }
    void setShowSubConnections(bool on) { m_showSubConnections = on; }
    bool getShowSubConnections() const { return m_showSubConnections; }
    void setShowWinrateInfo(bool on) { m_showWinrateInfo = on; }
    bool getShowWinrateInfo() const { return m_showWinrateInfo; }

    // ---- Hooks of the base ---------------------------------------------------------------
    bool usesCustomQueries() override { return true; }
    bool executeCustomQueries(const wxString& database, Array<wxString> parameters, Filter& filter,
                              wxString& error) override;
    void executeCustomQueriesBackground(const wxString& database, Array<wxString> parameters,
                                        Filter& filter) override;
    bool executeCustomQueriesComplete() override;
    void prePopulate() override;
    void populate(Array<SmartPointer<Query>> queries) override;
    void postPopulate() override;
    void resetControl(bool keep) override;
    void setEmptyText(wxString text) override;
    wxString getEmptyText() override;
    void menuRefresh();

    // ---- The statements ------------------------------------------------------------------
    // The money template with that row limit, "{1}" for the player and "{2}" for the order.
    static wxString moneyTemplate(int rowLimit);
    // "(SELECT id_player FROM player WHERE player_name=E'name' AND id_site='site')".
    static wxString playerSelector(const wxString& name, int siteId);
    // `text` with every placeholder of `values` (each its own text, as "{1}") replaced at
    // once, left to right: an inserted value is never searched again.
    static wxString fillPlaceholders(const wxString& text, const Array<wxString>& placeholders,
                                     const Array<wxString>& values);
    // The hero's statement of his biggest winnings (desc) or losses (asc).
    static wxString heroStatement(Connection& connection, const Filter& filter, const wxString& section,
                                  const wxString& name, int siteId, int rowLimit, bool desc);
    // At most one row: Q as the opponent and P's net result against Q in column 8.
    static wxString subConnectionStatement(Connection& connection, const Filter& filter, const wxString& section,
                                           const wxString& firstName, int firstSite, const wxString& secondName,
                                           int secondSite);
    // One row: the player's win rate in big blinds per 100 hands over all his hands.
    static wxString winrateStatement(const wxString& section, const wxString& name, int siteId);

    // ---- State, for the owner and tests --------------------------------------------------
    vnVsPlayer* getChart() const { return m_chart; }
    vnScrollContainer* getContainer() const { return m_container; }
    const Array<connection_info>& getConnections() const { return m_connections; }
    const Array<winrate_info>& getWinrates() const { return m_winrates; }
    // Every statement the last load started, in order.
    const Array<wxString>& getStartedStatements() const { return m_started; }
    int getMoneyResultCount() const { return m_moneyResultCount; }

private:
    void start(const statement_info& statement);
    void queueFollowUps();

    wxString m_section;
    int m_topPlayerCount = 5;
    bool m_showSubConnections = false;
    bool m_showWinrateInfo = false;
    Filter m_queryFilter;
    SmartPointer<Connection> m_connection;
    Array<statement_info> m_pendingMoney;
    Array<statement_info> m_pendingWinrate;
    Array<SmartPointer<ResultSet>> m_resultSets;
    Array<wxString> m_resultTags;
    int m_moneyResultCount = -1;
    Array<connection_info> m_connections;
    Array<winrate_info> m_winrates;
    Array<wxString> m_started;
    vnVsPlayer* m_chart = nullptr;
    vnScrollContainer* m_container = nullptr;
};
