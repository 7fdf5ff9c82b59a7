#pragma once

#include <mutex>
#include <vector>

#include <wx/bitmap.h>

#include "HudApp/Items/TableItemHud.h"

// Cards over the table: a seat's shown (mucked) cards on a dark rounded box with the
// player's result of the hand below them (green for a win, red for a loss) and, with
// "ShowEquityPercentages" on, the all-in equities at preflop, flop and turn beside them;
// or the bare board cards. Pictures are cut from the deck theme's "Deck/cards-4.png", a
// sheet of 13 ranks (2 to A, left to right) by 4 suits (c, d, h, s, top to bottom).
//
// Cards are "Ks,Qd," texts: a rank of 2-9, T, J, Q, K, A and a suit of c, d, h, s,
// case-sensitive, comma-separated; other pieces are skipped.
//
// Threads: setCards stores the values as pending on the reader thread; the next
// calculate on the GUI thread takes them over. The hand-over holds the item's lock.
class TableItemHudCards : public TableItemHud
{
public:
    TableItemHudCards(uint32_t id, const wxRealPoint& position, double opacity, bool board);
    ~TableItemHudCards() override;

    void setCards(const wxString& cards, const wxString& currency, double amount, double preflop, double flop,
                  double turn);
    void calculate(wxGraphicsContext* gc, const scale_info& scale) override;
    void draw(wxGraphicsContext* gc, const scale_info& scale, unsigned flags) override;

    // The result as written under the cards: two decimals, thousands grouped, the currency
    // before the number, a trailing ".00" cut.
    static wxString resultText(double amount, const wxString& currency);
    // The equity lines written beside the cards ("P: 45%", "F: ..", "T: .."); none with
    // fewer than three values.
    static std::vector<wxString> equityLines(const std::vector<double>& results);
    // A black rounded box with a white rim, 225 of 255 opaque, clear outside its corners.
    static wxBitmap prvCreateResultsBackground(const wxSize& size);

    // What the last calculate applied (tests).
    const std::vector<wxBitmap>& getPictures() const { return m_pictures; }
    const std::vector<double>& getResults() const { return m_results; }
    wxBitmap getBackground() const { return m_background; }
    wxBitmap getResultsBackground() const { return m_resultsBackground; }

private:
    void updateCards();
    void drawResults(wxGraphicsContext* gc, double w, double h);
    const wxBitmap& chosenBackground() const;

    bool m_board;
    double m_opacity;
    std::vector<wxBitmap> m_pictures;
    wxBitmap m_resultsBackground;
    wxBitmap m_background;
    wxString m_cards;
    wxString m_currency;
    double m_amount = 0;
    std::vector<double> m_results;
    wxString m_newCards;
    wxString m_newCurrency;
    double m_newAmount = 0;
    std::vector<double> m_newResults;
    double m_fontScale = 1.0;
    double m_sizeScale = 1.0;
};
