#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Database/Query/Query.h"

class Connection;

// Auto Rate: gives opponents a rating icon by ordered rules over their statistics. A rule
// set is an ordered list of icons, each with a number, a priority, a description and
// rules that must all hold. Each database keeps two rule sets (cash and tournament) as
// text in its settings table ("ar_rules_cash", "ar_rules_tourney"); the same text is the
// content of ".ate" files.
//
// The object holds no data: every operation acts on its arguments and the database, and
// may run on any thread.
class AutoRate
{
public:
    struct rule_info
    {
        wxString stat;
        wxString oper;
        wxString value1;
        wxString value2;
    };

    struct icon_info
    {
        int icon = 0;
        int priority = 0;
        wxString description;
        Array<rule_info> rules;
    };

    enum pat_e
    {
        PAT_GTE = 0,
        PAT_LTE = 1,
        PAT_BETWEEN = 2,
    };

    static AutoRate* inst();

    // The rule text: the header "VN4 Auto Rate\tv1.0", then one line per icon
    // "<icon>\t<description>\t<priority>\t" followed by the rules, each as
    // "\"stat\",\"oper\",\"value1\",\"value2\"|". Texts without the header (an older form)
    // give every icon a number one less; texts beginning "Autorate data Begin" (the
    // oldest form) are converted first. Reading never fails: what does not fit is skipped.
    void loadData(const wxString& text, Array<icon_info>& rules);
    void saveData(wxString& text, const Array<icon_info>& rules);
    void importRules(Array<icon_info>& rules, const wxString& text) { loadData(text, rules); }
    void exportRules(const Array<icon_info>& rules, wxString& text) { saveData(text, rules); }

    // The rule set of the database's cash or tournament side; empty when none is stored.
    void load(const wxString& database, bool tournament, Array<icon_info>& rules);
    void load(SmartPointer<Connection> connection, bool tournament, Array<icon_info>& rules);
    // Stores the rule set; false when the database did not take it.
    bool save(const wxString& database, bool tournament, const Array<icon_info>& rules);

    // The settings key of the rule set.
    static wxString rulesKey(bool tournament);
    // The rating table of the game kind: "cash__icon" or "tourney__icon".
    static wxString iconTable(bool tournament);

    // Rates the players (parallel lists of names and site ids) by the rule set and the
    // criteria of the side, holding a background-job slot of kind 4 meanwhile; the icons
    // are stored under the limit category `idFilter`. `stats` and `icons` (either may be
    // null) get one entry per player an icon was found for. True when all went well,
    // otherwise false with the failures in `error`.
    bool ratePlayers(SmartPointer<Connection> connection, const Array<wxString>& players, const Array<int>& sites,
                     Array<wxString>* stats, Array<int>* icons, bool tournament, int idFilter, wxString& error);
    // The rating itself with the criteria given: the least number of hands, the since
    // date (invalid: any date), the players-at-table comparison and its bounds, and the
    // limit ids to keep to (empty: any).
    bool rate(SmartPointer<Connection> connection, const Array<wxString>& players, const Array<int>& sites,
              Array<wxString>* stats, Array<int>* icons, int minHands, const wxDateTime& since, pat_e patWhich,
              int patMin, int patMax, const Array<int>& limits, bool tournament, int idFilter, wxString& error);

    // The ids of the players to rate (the alias's id for a player that is an alias of
    // another), leaving out `ownId` unless it is -1.
    static wxString playersSelect(const Array<wxString>& players, const Array<int>& sites, int ownId);

    // The player's rating in the table of the side and category, 0 when he has none.
    static int storedIcon(SmartPointer<Connection> connection, bool tournament, const wxString& player, int siteId,
                          int idFilter);

private:
    AutoRate() = default;
};

// Adds the least number of hands to the cache-table query of a rating: " cnt_hands >=%d"
// right after the first " WHERE" that follows the last "AS CacheTable" (joined to the
// condition that was there with " AND "), or " WHERE cnt_hands >=%d" right after
// "AS CacheTable" when no " WHERE" follows. Other texts are left alone.
class SqlEditAddHandsFilter : public Query::SqlEdit
{
public:
    explicit SqlEditAddHandsFilter(int minHands)
        : m_minHands(minHands)
    {
    }
    wxString edit(wxString sql) override;

private:
    int m_minHands;
};
