/*
 * Turns group commands into selections on a hand grid that belongs to someone else. The popup menu
 * sends an id through menuGroup to runGroup, which picks a test on the hand's name, and apply runs
 * that test over the shared cell array. Groups add up: choosing pairs and then suited leaves both
 * selected, and only invert and clear can deselect a cell. Each pass over the cells ends with one
 * changeSignal, so listeners see the finished grid and not the steps between.
 */
#include "Gui/Ranges/vnRangeSelectPanel.h"

#include <set>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "Gui/Ranges/RMEHoleCardToggleButton.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnRangeSelectPanel, wxPanel);

// The range covers ids 10076 to 10088, invert included, and stops short of the two button ids. A
// new group id has to lie inside it to reach menuGroup.
wxBEGIN_EVENT_TABLE(vnRangeSelectPanel, wxPanel)
    EVT_BUTTON(vnRangeSelectPanel::ID_GROUP_SELECT, vnRangeSelectPanel::btnSelect)
    EVT_BUTTON(vnRangeSelectPanel::ID_CLEAR, vnRangeSelectPanel::btnClear)
    EVT_MENU_RANGE(vnRangeSelectPanel::ID_BROADWAY, vnRangeSelectPanel::ID_NON_SUITED_TWO_GAPPERS,
                   vnRangeSelectPanel::menuGroup)
wxEND_EVENT_TABLE()

namespace
{
bool isBroadwayRank(wxUniChar c)
{
    return c == 'A' || c == 'K' || c == 'Q' || c == 'J' || c == 'T';
}

// The connector and gapper lists, the wheel hands with the ace counted low.
const std::set<wxString>& listOf(int id)
{
    // The sets are built on the first call and live until the program ends, so the returned
    // reference stays valid.
    static const std::set<wxString> suitedConnectors = {"A2s", "32s", "43s", "54s", "65s", "76s", "87s",
                                                        "98s", "T9s", "JTs", "QJs", "KQs", "AKs"};
    static const std::set<wxString> suitedOne = {"A3s", "42s", "53s", "64s", "75s", "86s",
                                                 "97s", "T8s", "J9s", "QTs", "KJs", "AQs"};
    static const std::set<wxString> suitedTwo = {"A4s", "52s", "63s", "74s", "85s", "96s",
                                                 "T7s", "J8s", "Q9s", "KTs", "AJs"};
    static const std::set<wxString> offConnectors = {"A2o", "32o", "43o", "54o", "65o", "76o", "87o",
                                                     "98o", "T9o", "JTo", "QJo", "KQo", "AKo"};
    static const std::set<wxString> offOne = {"A3o", "42o", "53o", "64o", "75o", "86o",
                                              "97o", "T8o", "J9o", "QTo", "KJo", "AQo"};
    static const std::set<wxString> offTwo = {"A4o", "52o", "63o", "74o", "85o", "96o",
                                              "T7o", "J8o", "Q9o", "KTo", "AJo"};
    switch (id)
    {
    case vnRangeSelectPanel::ID_SUITED_CONNECTORS: return suitedConnectors;
    case vnRangeSelectPanel::ID_SUITED_ONE_GAPPERS: return suitedOne;
    case vnRangeSelectPanel::ID_SUITED_TWO_GAPPERS: return suitedTwo;
    case vnRangeSelectPanel::ID_NON_SUITED_CONNECTORS: return offConnectors;
    case vnRangeSelectPanel::ID_NON_SUITED_ONE_GAPPERS: return offOne;
    // Any id without a case of its own gets this list, so callers should pass only the six
    // connector and gapper ids.
    default: return offTwo;
    }
}

// Carries the list id as a template argument because apply takes a plain function pointer, which
// leaves no room for captured state. Each id thus yields its own function.
template <int Id>
bool inList(const wxString& hand)
{
    return listOf(Id).count(hand) > 0;
}
} // namespace

vnRangeSelectPanel::vnRangeSelectPanel(wxWindow* parent, int id, Array<RMEHoleCardToggleButton*>& cells)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "vnRangeSelectPanel")
    , m_cells(&cells)
{
    // The buttons are children of this panel, which destroys them; the sizer only lays them out.
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    m_select = new wxButton(this, ID_GROUP_SELECT, "&Group Select");
    sizer->Add(m_select, 0, wxALL, 4);
    sizer->Add(new wxButton(this, ID_CLEAR, "&Clear"), 0, wxALL, 4);
    SetSizerAndFit(sizer);
}

const std::vector<std::pair<const char*, int>>& vnRangeSelectPanel::menuEntries()
{
    static const std::vector<std::pair<const char*, int>> entries = {
        {"Invert", ID_INVERT},
        {"Broadway", ID_BROADWAY},
        {"Pairs", ID_PAIRS},
        {"Suited", ID_SUITED},
        {"Suited Connectors", ID_SUITED_CONNECTORS},
        {"Suited One-Gappers", ID_SUITED_ONE_GAPPERS},
        {"Suited Two-Gappers", ID_SUITED_TWO_GAPPERS},
        {"Non-Suited", ID_NON_SUITED},
        {"Non-Suited Connectors", ID_NON_SUITED_CONNECTORS},
        {"Non-Suited One-Gappers", ID_NON_SUITED_ONE_GAPPERS},
        {"Non-Suited Two-Gappers", ID_NON_SUITED_TWO_GAPPERS},
        {"Any Ace", ID_ANY_ACE},
    };
    return entries;
}

void vnRangeSelectPanel::setCell(RMEHoleCardToggleButton* cell, bool value)
{
    cell->SetValue(value);
    // Refresh only marks the cell as needing a repaint, and Update carries it out at once, so the
    // cells change one by one during a pass instead of after it.
    cell->Refresh(false);
    cell->Update();
}

void vnRangeSelectPanel::apply(bool (*matches)(const wxString& hand), bool invert)
{
    for (RMEHoleCardToggleButton* cell : *m_cells)
    {
        // The hand's name is the label's first line; whatever follows the line break is left out
        // of the match. A label without a break is used whole.
        const wxString hand = cell->GetLabel().BeforeFirst('\n');
        // Invert is tested first because runGroup passes a null matcher with it, which must not be
        // called.
        if (invert)
            setCell(cell, !cell->GetValue());
        else if (matches(hand))
            setCell(cell, true);
    }
    // Emitted once after the loop, even when no cell changed its state.
    changeSignal.emit();
}

void vnRangeSelectPanel::runGroup(int menuId)
{
    switch (menuId)
    {
    case ID_INVERT: apply(nullptr, true); break;
    case ID_BROADWAY:
        // The length test comes first so that both rank characters exist before they are read.
        // "KTo" and "QQ" match, while "A9s" fails on its second rank.
        apply([](const wxString& h) { return h.length() >= 2 && isBroadwayRank(h[0]) && isBroadwayRank(h[1]); },
              false);
        break;
    // Two equal ranks make a pair: "77" matches, "76s" does not.
    case ID_PAIRS: apply([](const wxString& h) { return h.length() >= 2 && h[0] == h[1]; }, false); break;
    // Pairs carry no suffix, so neither the suited nor the non-suited group touches them.
    case ID_SUITED: apply([](const wxString& h) { return h.EndsWith("s"); }, false); break;
    case ID_NON_SUITED: apply([](const wxString& h) { return h.EndsWith("o"); }, false); break;
    case ID_ANY_ACE: apply([](const wxString& h) { return h.length() >= 2 && (h[0] == 'A' || h[1] == 'A'); }, false); break;
    case ID_SUITED_CONNECTORS: apply(&inList<ID_SUITED_CONNECTORS>, false); break;
    case ID_SUITED_ONE_GAPPERS: apply(&inList<ID_SUITED_ONE_GAPPERS>, false); break;
    case ID_SUITED_TWO_GAPPERS: apply(&inList<ID_SUITED_TWO_GAPPERS>, false); break;
    case ID_NON_SUITED_CONNECTORS: apply(&inList<ID_NON_SUITED_CONNECTORS>, false); break;
    case ID_NON_SUITED_ONE_GAPPERS: apply(&inList<ID_NON_SUITED_ONE_GAPPERS>, false); break;
    case ID_NON_SUITED_TWO_GAPPERS: apply(&inList<ID_NON_SUITED_TWO_GAPPERS>, false); break;
    // An unknown id, such as the unused 10081 inside the event range, changes nothing and emits
    // nothing.
    default: break;
    }
}

void vnRangeSelectPanel::clearAll()
{
    for (RMEHoleCardToggleButton* cell : *m_cells)
        setCell(cell, false);
    changeSignal.emit();
}

void vnRangeSelectPanel::setMatchGroup(const wxString* names, int count)
{
    // The set drops duplicate names and makes each cell's lookup cheap. Names that fit no cell are
    // ignored, and a count of 0 selects nothing but still emits.
    std::set<wxString> wanted(names, names + count);
    for (RMEHoleCardToggleButton* cell : *m_cells)
        if (wanted.count(cell->GetLabel().BeforeFirst('\n')))
            setCell(cell, true);
    changeSignal.emit();
}

void vnRangeSelectPanel::setMatchGroup(const Array<wxString>& names)
{
    // The names are copied into a vector because the other overload needs them as one contiguous
    // block.
    std::vector<wxString> list(names.begin(), names.end());
    setMatchGroup(list.data(), static_cast<int>(list.size()));
}

void vnRangeSelectPanel::btnSelect(wxCommandEvent&)
{
    // The menu can live on the stack because PopupMenu does not return until the menu is
    // dismissed.
    wxMenu menu;
    for (const auto& entry : menuEntries())
        menu.Append(entry.second, entry.first);
    // Both the button's position and PopupMenu's point are relative to this panel, so adding the
    // button's height opens the menu right below it without any conversion.
    const wxPoint at = m_select->GetPosition() + wxPoint(0, m_select->GetSize().GetHeight());
    PopupMenu(&menu, at);
}

void vnRangeSelectPanel::btnClear(wxCommandEvent&)
{
    clearAll();
}

void vnRangeSelectPanel::menuGroup(wxCommandEvent& event)
{
    runGroup(event.GetId());
}
