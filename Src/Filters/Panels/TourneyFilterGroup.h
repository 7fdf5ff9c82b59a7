#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Filters/Filter.h"

class wxCheckListBox;
class wxPanel;
class wxStaticBoxSizer;

// Five check lists that restrict tournaments by their table type: flags, tournament
// types, speed, number of tables and seats. The purge and export dialogs place the boxes
// and take an SQL condition over tourney_summary and tourney_table_type (getSQL); the
// report filter dialog takes the same choices as filter entries (processChecks). The
// condition is made from the "Tournament" definitions "Details - Flags", "Details -
// Speed", "Details - Table Count", "Details - Types" and "Details - Seats", each filled
// with one ticked value through its lowest placeholder. GUI thread only.
class TourneyFilterGroup
{
public:
    enum list_e
    {
        LIST_FLAGS,
        LIST_TYPES,
        LIST_SPEED,
        LIST_TABLES,
        LIST_SEATS,
        LIST_COUNT,
    };

    void init(wxPanel* parent);
    // One OR sub-group of the target per list with ticked items, in the order flags,
    // speed, tables, tournament types, seats; with clear, what was read is unticked.
    void processChecks(Filter::group& target, bool clear);
    // " AND (tourney_summary.id_table_type = tourney_table_type.id_table_type) AND (...)",
    // or the empty text when nothing is ticked.
    wxString getSQL();

    wxStaticBoxSizer* getSizer(list_e list) const { return m_sizers[list]; }
    wxCheckListBox* getList(list_e list) const { return m_lists[list]; }
    const Array<wxString>& getValues(list_e list) const { return m_values[list]; }

    // The SQL text of a filter group: its entries' templates filled with their parameters
    // and joined by the group's operator, then its sub-groups.
    static wxString buildGroupSQL(const Filter::group& group);

private:
    wxStaticBoxSizer* m_sizers[LIST_COUNT] = {};
    wxCheckListBox* m_lists[LIST_COUNT] = {};
    Array<wxString> m_values[LIST_COUNT];
};
