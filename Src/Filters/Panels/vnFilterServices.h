#pragma once

#include <wx/panel.h>

#include "Core/Array.h"

// What the filter panels use of the hand ranges and the tags, behind small interfaces
// that the owning layers replace at start-up. The hold'em grid is the hold'em range grid
// panel; until the Omaha ranges are installed there is no Omaha range dialog (logged).
// GUI thread only.

// The 13-by-13 hold'em starting-hand grid.
class vnHoldemRangeGrid : public wxPanel
{
public:
    using wxPanel::wxPanel;
    // Hole-card pair indexes (LookupManager::getCardPairIndex) of the selected hands, in
    // grid order.
    virtual Array<int> getArrIntSelectedDescs() = 0;
    // Texts of the selected hands ("AA", "AKs", ...), in grid order.
    virtual Array<wxString> getArrStringSelectedDescs() = 0;
    // With clear, deselects everything first; then selects each listed hand.
    virtual void setDescs(const Array<wxString>& hands, bool clear) = 0;
    // The range grid panel behind the grid.
    virtual class vnHandRangeSelectPanel* getPanel() = 0;
};

class vnHandRangeServices
{
public:
    virtual ~vnHandRangeServices() = default;

    virtual vnHoldemRangeGrid* createHoldemGrid(wxWindow* parent) = 0;
    // The Omaha include/exclude range dialog: true and the joined range when closed with OK.
    virtual bool editOmahaRange(wxWindow* parent, const wxString& initial, const wxString& game, wxString& range) = 0;
    // The number of four-card hands that match the range.
    virtual int countOmahaRange(const wxString& range, const wxString& game) = 0;
    // The sorted codes of the hands matching any of the ranges, or of those that do not
    // match (negated set) when more than half of all hands match.
    virtual bool matchOmahaRanges(Array<int>& codes, const Array<wxString>& ranges, const wxString& game,
                                  bool& negated) = 0;

    static vnHandRangeServices& inst();
    // Replaces the services (owned from then on); null puts the stand-ins back.
    static void install(vnHandRangeServices* services);
};

// The hand tags (kind 'H') of a database, by name, in the tag manager's order: the tag manager's own
// list unless another source is set (tests set theirs).
using vnHandTagSource = Array<wxString> (*)(const wxString& database);
vnHandTagSource vnSetHandTagSource(vnHandTagSource source);
Array<wxString> vnGetHandTags(const wxString& database);
