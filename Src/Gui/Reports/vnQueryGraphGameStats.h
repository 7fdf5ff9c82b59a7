#pragma once

// The game-statistics bar graphs: how the hands that the page's filters admit spread over
// pot sizes, over the number of players who saw the flop, over the last street reached and
// over the positions, and which made hands won or lost at showdown by how many big blinds.
// They are not tied to the active player. Each is a vnQueryGraph with a custom x axis (a
// grouping statistic) and bars made of statistics registered at run time under names that
// begin "__gph__" (flag 2: temporary, not validated). The two family bases add the hover
// text of every bar: hand counts and their shares.
//
// Game kind: "Cash" or "Tournament"; it chooses the category ("Cash Player"), the table
// prefix ("cash_") and the big-blind table (cash_limit or tourney_blinds).
//
// Threads: GUI thread, as vnQueryGraph (customXAxis runs under the graph's lock; the
// builders' once-only flags are plain flags read and set on the GUI thread).

#include "Core/Array.h"
#include "Gui/Reports/vnQueryGraph.h"

// The base of the family: the hand-count statistic and the hover text of one series.
class vnQueryGraphHandBars : public vnQueryGraph
{
public:
    vnQueryGraphHandBars(wxWindow* parent, int id, const wxString& name, const wxString& gameKind);

    // Registers "__gph__hands_col" and "__gph__hands" in both categories on first use.
    static wxString graphGetHandStat();

    // Each bar of series 0 gets "label\tHands:N (P%)", then the graph's own step.
    void postPopulate() override;

protected:
    // "Cash" or "Tournament" as given.
    wxString gameKind() const { return m_gameKind; }
    // The bucket expression of pot sizes and showdown amounts, in big blinds.
    static wxString bucketExpression(const wxString& perHand);
    // The graph of one green series of hand counts over the custom axis, as bars.
    void initHandCountBars(const wxString& title, bool stacked);

private:
    wxString m_gameKind;
};

// Made-hand statistics per street and at showdown, and the hover text of several series.
class vnQueryGraphHandTypeBars : public vnQueryGraphHandBars
{
public:
    vnQueryGraphHandTypeBars(wxWindow* parent, int id, const wxString& name, const wxString& gameKind);

    // The nine made-hand statistics of the street (0 flop, 1 turn, 2 river; another value
    // is taken as the flop), then with `unknown` the two unknown-hand ones.
    static Array<wxString> graphGetHandStats(bool unknown, int street);
    static Array<wxString> graphGetWinningHandStatsSD();
    static Array<wxString> graphGetLosingHandStatsSD();

    // Every point of every series gets its label, a tab and "Hands: N\n" followed by one
    // "title: P%\n" line per series above 0.001 at that point.
    void postPopulate() override;

protected:
    static void initShowdownBars(vnQueryGraphHandTypeBars* graphOf, const wxString& title,
                                 const Array<wxString>& stats);
    static void showdownXAxis(const wxString& prefix, const wxString& sign, const wxString& title,
                              const wxString& column, const wxString& stat, const wxString& statTitle,
                              wxString& xTitle, wxString& section, wxString& orderBy, Array<wxString>& xColumns);
};

class vnQueryGraphPotSize : public vnQueryGraphHandBars
{
public:
    vnQueryGraphPotSize(wxWindow* parent, const wxString& gameKind);
    void init();
    bool useActivePlayer() override { return false; }
    void customXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy, wxString& grouping,
                     Array<wxString>& xColumns) override;
};

class vnQueryGraphPlayersSawFlop : public vnQueryGraphHandBars
{
public:
    vnQueryGraphPlayersSawFlop(wxWindow* parent, const wxString& gameKind);
    void init();
    bool useActivePlayer() override { return false; }
    void customXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy, wxString& grouping,
                     Array<wxString>& xColumns) override;
};

class vnQueryGraphMaxStreet : public vnQueryGraphHandBars
{
public:
    vnQueryGraphMaxStreet(wxWindow* parent, const wxString& gameKind);
    void init();
    bool useActivePlayer() override { return false; }
    void customXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy, wxString& grouping,
                     Array<wxString>& xColumns) override;
};

class vnQueryGraphWinningsByPos : public vnQueryGraphHandBars
{
public:
    vnQueryGraphWinningsByPos(wxWindow* parent, const wxString& gameKind);
    void init();
    bool useActivePlayer() override { return false; }
    void customXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy, wxString& grouping,
                     Array<wxString>& xColumns) override;
    // The two amount bars get the amounts and shares with and without showdown.
    void postPopulate() override;
};

class vnQueryGraphWinningHandsAtSD : public vnQueryGraphHandTypeBars
{
public:
    vnQueryGraphWinningHandsAtSD(wxWindow* parent, const wxString& gameKind);
    void init();
    bool useActivePlayer() override { return false; }
    void customXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy, wxString& grouping,
                     Array<wxString>& xColumns) override;
};

class vnQueryGraphLosingHandsAtSD : public vnQueryGraphHandTypeBars
{
public:
    vnQueryGraphLosingHandsAtSD(wxWindow* parent, const wxString& gameKind);
    void init();
    bool useActivePlayer() override { return false; }
    void customXAxis(wxString prefix, wxString& xTitle, wxString& section, wxString& orderBy, wxString& grouping,
                     Array<wxString>& xColumns) override;
};
