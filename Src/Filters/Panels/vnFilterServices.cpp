/*
 * Connects the filter panels to the hand range dialogs and the hand tags through two replaceable
 * hooks. Range requests go through vnHandRangeServices::inst, which creates the default
 * implementation on first use unless another one was installed. Tag requests go through a function
 * pointer that starts at the tag manager's list. Both hooks are process-wide state without
 * locking.
 */
#include "Filters/Panels/vnFilterServices.h"

#include <memory>

#include <wx/sizer.h>

#include "Core/Log.h"
#include "Gui/Ranges/vnHandRangeSelectPanel.h"
#include "Gui/Ranges/wdHandRangeSelectOmaha.h"
#include "Gui/Ranges/wdHandRangeSelectOmahaIncExc.h"
#include "Notes/TagManager.h"

namespace
{
// The hold'em range grid panel as the filter item's grid: its cells, its model chooser,
// its sliders and range text, and its group bar.
class HoldemRangeGrid : public vnHoldemRangeGrid
{
public:
    explicit HoldemRangeGrid(wxWindow* parent)
        : vnHoldemRangeGrid(parent, wxID_ANY)
    {
        m_panel = new vnHandRangeSelectPanel(this);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_panel, 1, wxEXPAND);
        SetSizerAndFit(sizer);
        // The fitted size becomes the minimum, so a surrounding sizer cannot squeeze the grid
        // below the size its cells need.
        SetMinSize(GetSize());
    }

    Array<int> getArrIntSelectedDescs() override { return m_panel->getArrIntSelectedDescs(); }
    Array<wxString> getArrStringSelectedDescs() override { return m_panel->getArrStringSelectedDescs(); }
    void setDescs(const Array<wxString>& hands, bool clear) override
    {
        m_panel->setDescs(hands, clear);
        if (m_panel->isValid())
            m_panel->panelRefresh();
    }
    vnHandRangeSelectPanel* getPanel() override { return m_panel; }

private:
    vnHandRangeSelectPanel* m_panel = nullptr;
};

class StandInRangeServices : public vnHandRangeServices
{
public:
    vnHoldemRangeGrid* createHoldemGrid(wxWindow* parent) override { return new HoldemRangeGrid(parent); }
    // The dialog lives on the stack and is gone on return, so the range is copied out first.
    // Cancel leaves range as it was. OK with an empty range overwrites it with the empty text and
    // still returns false, so callers should use range only after true.
    bool editOmahaRange(wxWindow* parent, const wxString& initial, const wxString& game, wxString& range) override
    {
        wdHandRangeSelectOmahaIncExc dialog(parent, initial, game);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        range = dialog.getRange();
        return !range.IsEmpty();
    }
    int countOmahaRange(const wxString& range, const wxString& game) override
    {
        Array<int> codes;
        return wdHandRangeSelectOmaha::initSelectionArray(codes, range, game);
    }
    bool matchOmahaRanges(Array<int>& codes, const Array<wxString>& ranges, const wxString& game, bool& negated) override
    {
        return wdHandRangeSelectOmaha::getSelectedHandsFromStringArrayMatchEncoded(codes, ranges, game, negated);
    }
};

// Holds the services in a function-local static, which is created on the first call and so does
// not depend on the initialisation order of other source files.
std::unique_ptr<vnHandRangeServices>& installed()
{
    static std::unique_ptr<vnHandRangeServices> services;
    return services;
}

// The hand tags of the database as the tag manager keeps them, by name.
Array<wxString> databaseHandTags(const wxString& database)
{
    Array<wxString> names;
    for (const TagManager::tag_info_t& tag : TagManager::m_inst.getHandTags(database))
        names.add(tag.tag);
    return names;
}

vnHandTagSource g_tagSource = &databaseHandTags;
} // namespace

// The returned reference is valid only until the next install, so callers should fetch it anew and
// not keep it.
vnHandRangeServices& vnHandRangeServices::inst()
{
    if (!installed())
        installed() = std::make_unique<StandInRangeServices>();
    return *installed();
}

// Deletes the previous services at once. After a null the holder is empty, and the next call of
// inst fills it with the defaults again.
void vnHandRangeServices::install(vnHandRangeServices* services)
{
    installed().reset(services);
}

// Returns the source that was active, so a caller can put it back later. Null selects the tag
// manager's list, which keeps g_tagSource callable at all times and lets vnGetHandTags call it
// unchecked.
vnHandTagSource vnSetHandTagSource(vnHandTagSource source)
{
    vnHandTagSource previous = g_tagSource;
    g_tagSource = source ? source : &databaseHandTags;
    return previous;
}

Array<wxString> vnGetHandTags(const wxString& database)
{
    return g_tagSource(database);
}
