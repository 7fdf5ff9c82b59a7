#pragma once

#include <functional>

#include <wx/panel.h>

class wxCheckBox;

// The preferred seat per table size of one site: a choice of seat (or none) for each of
// the sizes 10, 9, 8, 7, 6, 4 and 2, read and stored through the site's accessors, with a
// check box of the caller's (auto-centre) placed after them. Stands in for the picker with
// table pictures until that one exists. GUI thread.
class vnConfigPanelPrefSeatCombo : public wxPanel
{
public:
    using SeatGetter = std::function<int(int size)>;
    using SeatSetter = std::function<void(int size, int seat)>;

    // `checkBox` (may be null) is a child of `parent`; it is moved into this panel.
    vnConfigPanelPrefSeatCombo(wxWindow* parent, int siteId, wxCheckBox* checkBox, double scale, SeatGetter get,
                               SeatSetter set);

    int siteId() const { return m_siteId; }

private:
    int m_siteId;
    SeatSetter m_set;
};
