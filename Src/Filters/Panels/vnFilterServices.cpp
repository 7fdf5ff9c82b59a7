#include "Filters/Panels/vnFilterServices.h"

#include <memory>

#include <wx/dcbuffer.h>

#include "Core/Log.h"
#include "Database/Lookups/LookupManager.h"
#include "Notes/TagManager.h"

namespace
{
const char* const kRanks = "AKQJT98765432";

// A hand of the grid: pairs on the diagonal, suited above it, offsuit below.
wxString gridHand(int row, int column)
{
    wxString hand;
    if (row == column)
        return hand << kRanks[row] << kRanks[row];
    if (column > row)
        return hand << kRanks[row] << kRanks[column] << 's';
    return hand << kRanks[column] << kRanks[row] << 'o';
}

// The plain starting-hand grid used until the hand-range panels are installed: a click
// on a cell toggles that hand.
class StandInHoldemGrid : public vnHoldemRangeGrid
{
public:
    explicit StandInHoldemGrid(wxWindow* parent)
        : vnHoldemRangeGrid(parent, wxID_ANY)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetMinSize(wxSize(13 * kCell + 1, 13 * kCell + 1));
        Bind(wxEVT_PAINT, &StandInHoldemGrid::paint, this);
        Bind(wxEVT_LEFT_DOWN, &StandInHoldemGrid::click, this);
    }

    Array<int> getArrIntSelectedDescs() override
    {
        Array<int> out;
        for (int i = 0; i < 169; ++i)
            if (m_selected[i])
                out.add(LookupManager::getCardPairIndex(gridHand(i / 13, i % 13)));
        return out;
    }
    Array<wxString> getArrStringSelectedDescs() override
    {
        Array<wxString> out;
        for (int i = 0; i < 169; ++i)
            if (m_selected[i])
                out.add(gridHand(i / 13, i % 13));
        return out;
    }
    void setDescs(const Array<wxString>& hands, bool clear) override
    {
        if (clear)
            std::fill(std::begin(m_selected), std::end(m_selected), false);
        for (const wxString& hand : hands)
            for (int i = 0; i < 169 && hand.length() <= 3; ++i)
                if (gridHand(i / 13, i % 13) == hand)
                    m_selected[i] = true;
        Refresh();
    }

private:
    static constexpr int kCell = 26;

    void paint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxLIGHT_GREY_PEN);
        for (int i = 0; i < 169; ++i)
        {
            const wxRect cell((i % 13) * kCell, (i / 13) * kCell, kCell + 1, kCell + 1);
            dc.SetBrush(m_selected[i] ? wxBrush(wxColour(120, 180, 120)) : *wxWHITE_BRUSH);
            dc.DrawRectangle(cell);
            dc.DrawLabel(gridHand(i / 13, i % 13), cell, wxALIGN_CENTER);
        }
    }
    void click(wxMouseEvent& event)
    {
        const int column = event.GetX() / kCell, row = event.GetY() / kCell;
        if (column < 13 && row < 13)
        {
            m_selected[row * 13 + column] = !m_selected[row * 13 + column];
            Refresh();
        }
    }

    bool m_selected[169] = {};
};

class StandInRangeServices : public vnHandRangeServices
{
public:
    vnHoldemRangeGrid* createHoldemGrid(wxWindow* parent) override { return new StandInHoldemGrid(parent); }
    bool editOmahaRange(wxWindow*, const wxString&, const wxString&, wxString&) override
    {
        logMessage("vnFilterItemOmahaHands", "Omaha range dialog not available");
        return false;
    }
    int countOmahaRange(const wxString&, const wxString&) override { return 0; }
    bool matchOmahaRanges(Array<int>& codes, const Array<wxString>&, const wxString&, bool& negated) override
    {
        codes = Array<int>();
        negated = false;
        return true;
    }
};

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

vnHandRangeServices& vnHandRangeServices::inst()
{
    if (!installed())
        installed() = std::make_unique<StandInRangeServices>();
    return *installed();
}

void vnHandRangeServices::install(vnHandRangeServices* services)
{
    installed().reset(services);
}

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
