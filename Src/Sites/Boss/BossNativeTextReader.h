#pragma once

#include <unordered_map>

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// Reads the Boss Media client's native text hands for the parser that owns it: a
// hand-start line ("... started on Table" with the table and game fields), seat lines
// (";Player:"), antes and blinds, the hero's cards, actions, board lines, wins, rake,
// shown and mucked cards and the hand-end line ("Hand: ... ended"). Lines carry a local
// time stamp of fourteen digits and ";" in front. Cash amounts are written in cents.
class BossNativeTextReader
{
public:
    explicit BossNativeTextReader(HandHistory& parser);

    // Every line of a native text file.
    void nextLineNativeTxt(wxString line);
    // Back to the hand-start section (the parser's reset).
    void resetSection() { m_section = 1; }

    int section() const { return m_section; }
    const wxString& handNumber() const { return m_handNumber; }

    // Cards as "As": a card written as its character codes ("6583") is decoded, a suit
    // written in upper case is lowered; "XX" stays hidden.
    static void fixupCards(Array<wxString>& cards);

private:
    struct NamedAmount
    {
        wxString name;
        double amount = 0;
    };

    bool processGameInfoTxt(const wxString& line);
    void processPlayersTxt(const wxString& line);
    void processPreflopTxt(const wxString& line);
    void processStreetTxt(const wxString& line, int street);
    void processSummaryTxt(const wxString& line);
    bool parseActionTxt(const wxString& line, wxString& player, HandHistory::e_action& kind, double& amount);
    void playerCardsTxt(const wxString& line);
    void showCards(const wxString& line);
    void muckCards(const wxString& line);
    Array<wxString> notOnBoard(const Array<wxString>& cards) const;

    HandHistory& m_parser;
    int m_section = 1;
    wxString m_handNumber;
    wxString m_tableName;
    wxString m_tourneyNumber;
    wxString m_currency;
    wxString m_gameType;
    wxString m_limitType;
    wxString m_stakes;
    wxString m_gameInfoLine;
    double m_amountUnit = 1;
    double m_wonTotal = 0;
    double m_rake = 0;
    double m_jackpotContribution = 0;
    double m_bigBlind = 0;
    unsigned long long m_handFlags = 0;
    Array<wxString> m_boardCards;
    std::unordered_map<std::wstring, double> m_pendingBlinds;
    Array<NamedAmount> m_queuedSmallBlinds;
    Array<NamedAmount> m_queuedBigBlinds;
    Array<NamedAmount> m_queuedDeadBlinds;
    wxString m_symbolEur;
};
