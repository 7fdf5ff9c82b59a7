#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

class SiteInterface;

// The reader of the two texts the program writes itself:
//
// - the normalised hand text of the hand record builder, one element per line
//   ("<Hand site=...>", "<Table .../>", "<Player .../>", "<Action .../>" ... "</Hand>");
// - the generic tournament summary, key and value lines under the header line
//   "Velvane 4 Tournament Summary" (or "Velvane 3 Tournament Summary" for summaries
//   converted from the previous major version), then one "Place: ..." line per finisher.
//
// Lines are matched by prefix or key, and attributes are cut out of a line by name; no
// grammar is parsed and anything not named here is ignored. Player names come back
// through the same escape the writer uses (Xml::decode), the table name through its
// entity decoding, so names survive any number of round trips.
//
// The reader consults the currency manager for currency symbols, and the lookup tables
// for tournament table types through the services the hand record builder is given at
// start-up (HandHistoryDatabase::Services); the one lookup only this reader makes, the
// tournament type, goes through the hook below.
class GenericHandHistory : public HandHistory
{
public:
    GenericHandHistory();
    ~GenericHandHistory() override;

    bool nextLine(wxString line) override;
    // Looks at the text only: a summary header anywhere (any letter case), or a text that
    // begins with "<Hand site=".
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    // One line, already copied by nextLine.
    void nextLineVN(const wxString& line);

    // The lookup only this reader needs. A null hook falls back as described.
    struct Lookups
    {
        // LookupManager::getTourneyType: the id of a tournament type description, 0 when
        // unknown. Fall-back: 0.
        int (*tourneyType)(const wxString& description) = nullptr;
    };
    // Installs the lookups for every reader; returns the ones replaced.
    static Lookups setLookups(const Lookups& lookups);

    // The reading state (see the .cpp) and the kind of input supportsHistory found: 0 a
    // summary of the previous major version, 1 a summary of this version, 3 a hand text.
    int getState() const { return m_state; }
    int getInputKind() const { return m_inputKind; }

protected:
    void processGameInfo(const wxString& line);
    void processPlayers(const wxString& line);
    void processPreflop(const wxString& line);
    void processFlop(const wxString& line);
    void processTurn(const wxString& line);
    void processRiver(const wxString& line);
    void processSummary(const wxString& line);
    void processTnySumInfo(const wxString& line);
    void processTnySumPlace(const wxString& line);
    // An action line of the streets: false for anything but fold, check, call, bet and
    // raise (a "returned" line is reported as an uncalled bet on the way).
    bool parseAction(const wxString& line, wxString& player, e_action& kind, double& amount, bool& allIn);

private:
    // The reader of every street state; `street` 0 preflop ... 3 river.
    void processStreet(const wxString& line, int street);
    void processTableType(const wxString& value);
    void beginActions();

    // 1 awaiting a header, 2 seats and posts, 3 preflop, 4 flop, 5 turn, 6 river, 7 hand
    // end, 8 summary header, 10 summary places (there is no 9).
    int m_state = 1;
    int m_inputKind = 0;
    // The table name, table type, seats, limit and tournament number of the hand are the
    // base's members of the same names: the reader fills them and hands them over with
    // onHandInfo.
    wxString m_gameType = "Holdem";
    wxString m_currency;
    double m_pot = 0;
    double m_rake = 0;
    double m_badBeatJackpot = 0;
    // Whether the lines of a hand are being read: set by an accepted "<Hand site=" line,
    // cleared by reset and at the end of the hand, so that a reset skips the rest of
    // the hand.
    bool m_handOpen = false;
    // Whether onActionBegin went out for the current hand.
    bool m_actionBegun = false;
    wxString m_startText;
    wxString m_buyinText;
    wxString m_feeText;
    double m_rebuyAmount = 0;
    double m_addonAmount = 0;
    SiteInterface* m_summarySite = nullptr;
    Array<wxString> m_summaryLines;
};
