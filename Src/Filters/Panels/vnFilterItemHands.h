#pragma once

#include "Filters/Panels/vnFilterItem.h"

class vnFilterGroup;
class vnHoldemRangeGrid;
class vnReportCtrl;

// Starting-hand items: the hold'em item embeds the 13-by-13 hand grid and filters on the
// chosen hands ("Hole Cards - Holdem" with their pair indexes); the Omaha item keeps a
// list of range texts and filters on every four-card hand matching any of them
// ("_Hole Card Match" with an IN clause and the game type). Neither paints anything of its
// own nor reacts to clicks on the line; the group reads isActive when it builds the
// filter. GUI thread only.
class vnFilterItemHoldemHands : public vnFilterItem
{
public:
    explicit vnFilterItemHoldemHands(vnFilterGroup* group);
    static void create(vnFilterGroup* group);

    void populateFilter(Filter::group& group) override;
    wxString getSelectedString() override;
    void setActive(bool active) override;
    bool isActive() override;
    void doPaint(wxGraphicsContext*) override {}
    void doPaintBackground(wxGraphicsContext*) override {}
    void doMouseLeft(const wxPoint&) override {}
    void doMouseRight(const wxPoint&) override {}

    vnHoldemRangeGrid* getHands() const { return m_hands; }

private:
    vnHoldemRangeGrid* m_hands = nullptr;
};

class vnFilterItemOmahaHands : public vnFilterItem
{
    wxDECLARE_EVENT_TABLE();

public:
    vnFilterItemOmahaHands(vnFilterGroup* group, const wxString& game);
    static void create(vnFilterGroup* group, const wxString& game);

    void populateFilter(Filter::group& group) override;
    wxString getSelectedString() override;
    void setActive(bool active) override;
    bool isActive() override;
    void doPaint(wxGraphicsContext*) override {}
    void doPaintBackground(wxGraphicsContext*) override {}
    void doMouseLeft(const wxPoint&) override {}
    void doMouseRight(const wxPoint&) override {}

    void btnRngAdd(wxCommandEvent& event);
    void btnRngDel(wxCommandEvent& event);

    vnReportCtrl* getRanges() const { return m_ranges; }
    // The number of all four-card hands of a deck, and the most the entry lists.
    static constexpr int kAllHands = 270725;

private:
    vnReportCtrl* m_ranges = nullptr;
    wxString m_game;
};
