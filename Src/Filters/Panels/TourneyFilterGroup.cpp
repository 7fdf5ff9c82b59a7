/*
 * Turns the ticks in five check lists into filter entries and SQL. init builds the lists and, in
 * m_values, the value behind each line; processChecks reads the ticks into groups; getSQL runs
 * these through buildGroupSQL, which fetches the templates from FilterManager. Ticks within one
 * list are alternatives joined by OR, while getSQL joins the lists by AND. init has to run first,
 * as it makes the lists that the others read.
 */
#include "Filters/Panels/TourneyFilterGroup.h"

#include <wx/checklst.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/LookupManager.h"
#include "Filters/FilterManager.h"

namespace
{
// The text is shown in the list; the value goes into the SQL template as a parameter.
struct Choice
{
    const char* text;
    const char* value;
};

// Case matters in the values: "R" is REBUY and "r" is FAST.
const Choice kFlags[] = {{"SNG", "S"},        {"DON", "D"},       {"BOUNTY", "B"},     {"SHOOTOUT", "O"},
                         {"REBUY", "R"},      {"MATRIX", "M"},    {"FAST", "r"},       {"POF", "P"},
                         {"SATELLITE", "s"},  {"STEPS", "T"},     {"DEEP", "d"},       {"MULTIENTRY", "m"},
                         {"FIFTY50", "F"},    {"ANTEUP", "A"},    {"FLIPOUT", "f"},    {"TRIPLEUP", "U"},
                         {"LOTTERY", "L"},    {"RE-ENTRY", "E"},  {"PROGBOUNT", "b"},  {"TIMEDALLIN", "t"},
                         {"SHALLOW", "W"}};
const Choice kSpeed[] = {{"Normal", "N"}, {"Semi-Turbo", "E"},  {"Turbo", "T"},
                         {"Super-Turbo", "S"}, {"Hyper-Turbo", "H"}, {"Ultra-Turbo", "U"}};
// These values bring their own comparison, so the template has to leave the operator out.
const Choice kTables[] = {{"MTT", "<> 1"}, {"STT", "= 1"},   {"2", "= 2"},   {"3", "= 3"},  {"5", "= 5"},
                          {"10", "= 10"},  {"15", "= 15"}, {"20", "= 20"}, {"40", "= 40"}};
const Choice kSeats[] = {{"2 max", "2"}, {"3 max", "3"}, {"4 max", "4"}, {"5 max", "5"},
                         {"6 max", "6"}, {"7 max", "7"}, {"8 max", "8"}, {"FULL", "10"}};

// Ties one list to the filter whose template it uses; the prefix opens the entry's description.
struct ListSpec
{
    TourneyFilterGroup::list_e list;
    const char* label;
    const char* filter;
    const char* prefix;
};

// The order in which the lists become entries (and SQL), whatever the boxes' layout.
const ListSpec kEntryOrder[] = {
    {TourneyFilterGroup::LIST_FLAGS, "Flags", "Details - Flags", "Flag: "},
    {TourneyFilterGroup::LIST_SPEED, "Speed", "Details - Speed", "Speed: "},
    {TourneyFilterGroup::LIST_TABLES, "Tables", "Details - Table Count", "Tables: "},
    {TourneyFilterGroup::LIST_TYPES, "Tourney Types", "Details - Types", "Tourney Type: "},
    {TourneyFilterGroup::LIST_SEATS, "Seats", "Details - Seats", "Seats: "},
};

// Cuts a leading " AND " or " OR ", which buildGroupSQL puts before a subgroup even when it comes
// first.
wxString fromFirstBracket(const wxString& text)
{
    const int at = text.Find('(');
    return at == wxNOT_FOUND ? text : text.Mid(at);
}
} // namespace

void TourneyFilterGroup::init(wxPanel* parent)
{
    LookupManager& lookups = LookupManager::sm_inst;
    const Array<int> types = lookups.getTourneyTypes();
    // Tourney Types are made before Tables here, unlike in kEntryOrder. The members are indexed by
    // list, so this order does not reach the SQL.
    const ListSpec* order[] = {&kEntryOrder[0], &kEntryOrder[1], &kEntryOrder[3], &kEntryOrder[2], &kEntryOrder[4]};
    for (const ListSpec* spec : order)
    {
        auto* box = new wxStaticBox(parent, wxID_ANY, spec->label, wxDefaultPosition, wxDefaultSize, 0, "groupBox");
        auto* list = new wxCheckListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                        wxDefaultValidator, "listBox");
        list->SetSizeHints(20, 20);
        auto* sizer = new wxStaticBoxSizer(box, wxVERTICAL);
        sizer->Add(list, 1, wxEXPAND | wxALL, 3);
        m_sizers[spec->list] = sizer;
        m_lists[spec->list] = list;
    }
    // Appends to the list and its values in step: processChecks finds a line's value by the line's
    // index, so the two must keep the same order and length.
    auto fill = [this](list_e which, const Choice* begin, const Choice* end) {
        for (const Choice* c = begin; c != end; ++c)
        {
            m_lists[which]->Append(c->text);
            m_values[which].add(c->value);
        }
    };
    fill(LIST_FLAGS, std::begin(kFlags), std::end(kFlags));
    for (int id : types)
    {
        m_lists[LIST_TYPES]->Append(lookups.getTourneyTypeDesc(id));
        m_values[LIST_TYPES].add(wxString::Format("%d", id));
    }
    fill(LIST_SPEED, std::begin(kSpeed), std::end(kSpeed));
    fill(LIST_TABLES, std::begin(kTables), std::end(kTables));
    fill(LIST_SEATS, std::begin(kSeats), std::end(kSeats));
}

// Adds one OR group for each list that has ticks; a list without ticks adds none and so sets no
// limit. With clear the ticks are removed as they are read.
void TourneyFilterGroup::processChecks(Filter::group& target, bool clear)
{
    for (const ListSpec& spec : kEntryOrder)
    {
        wxCheckListBox* list = m_lists[spec.list];
        if (!list)
            continue;
        Filter::group ticked;
        // buildGroupSQL looks up the template by the group's section, so the new group needs it
        // too.
        ticked.section = target.section;
        ticked.type = Filter::GROUP_OR;
        for (unsigned i = 0; i < list->GetCount(); ++i)
        {
            if (!list->IsChecked(i))
                continue;
            Filter::info entry;
            entry.name = spec.filter;
            entry.params.add(m_values[spec.list][static_cast<int>(i)]);
            entry.description = spec.prefix + list->GetString(i);
            entry.enabled = true;
            ticked.filters.add(entry);
            if (clear)
                list->Check(i, false);
        }
        if (!ticked.filters.isEmpty())
            target.groups.add(ticked);
    }
}

// Entries and subgroups each get brackets. Two flags and one speed under an AND root give " AND
// ((F1) OR (F2)) AND ((S1))", whose leading operator the caller cuts. The enabled state is not
// looked at.
wxString TourneyFilterGroup::buildGroupSQL(const Filter::group& group)
{
    const wxString op = group.type == Filter::GROUP_OR ? "OR" : "AND";
    wxString sql;
    for (int i = 0; i < group.filters.getCount(); ++i)
    {
        const Filter::info& entry = group.filters[i];
        wxString expr = FilterManager::inst()->getFilterExpr(group.section, entry.name);
        if (expr.IsEmpty())
            wxMessageBoxVN3("Filter '" + entry.name + "' undefined.", "Filter undefined", wxOK | wxICON_WARNING,
                            nullptr, false, wxOK, 0, wxString(), wxString(), wxString(), wxString());
        // Strips the type from a placeholder before the parameters go in, so "{int:1}" becomes
        // "{1}".
        for (const char* typed : {"{int:", "{dbl:", "{date:", "{time:", "{str:"})
            expr = wxReplace(expr, typed, "{");
        for (const wxString& param : entry.params)
            expr = wxArg(expr, param);
        if (i > 0)
            sql << " " << op << " ";
        sql << "(" << expr << ")";
    }
    for (const Filter::group& sub : group.groups)
    {
        const wxString text = buildGroupSQL(sub);
        if (!text.IsEmpty())
            sql << " " << op << " (" << fromFirstBracket(text) << ")";
    }
    return sql;
}

// Gives a piece to append to existing conditions, or an empty text without ticks. It names
// tourney_summary and tourney_table_type, so the query must include both tables. The ticks stay
// set.
wxString TourneyFilterGroup::getSQL()
{
    Filter::group root;
    root.section = "Tournament";
    root.type = Filter::GROUP_AND;
    processChecks(root, false);
    const wxString text = buildGroupSQL(root);
    if (text.IsEmpty())
        return wxString();
    return " AND (tourney_summary.id_table_type = tourney_table_type.id_table_type) AND (" + fromFirstBracket(text) +
           ")";
}
