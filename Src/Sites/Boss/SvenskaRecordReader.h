#pragma once

#include <map>
#include <unordered_map>

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"

// Reads the lines that BossHandHistoryFeeder makes of the GTECH G2 client's JSON hand
// records (one block per hand: a site line carrying the header, the seats, the events,
// "HAND_SHOWDOWN", the jackpot and result lines, the showdown line) and reports each hand
// through the parse events of the parser that owns it. The Boss Media parser and the
// Svenska Spel parser both read these records this way; they differ only where `Host`
// says so.
//
// Blinds and all-ins met before the deal may be held back and replayed at the deal: a
// big blind before any small blind, all-ins that are really blinds or antes. Values are
// found by searching fixed key texts, not by parsing JSON.
class SvenskaRecordReader
{
public:
    enum Host
    {
        bossHost = 0,     // tournament limits get a zero buy-in and fee in front
        svenskaSpelHost = 1,
    };
    enum Section
    {
        headerSection = 1,
        seatsSection = 2,
        preflopSection = 3,
        flopSection = 4,
        turnSection = 5,
        riverSection = 6,
        summarySection = 7,
    };
    struct NamedAmount
    {
        wxString name;
        double amount = 0;
    };

    SvenskaRecordReader(HandHistory& parser, Host host);

    // One line of a block; every line becomes part of the hand's text.
    void nextLineSvenska(const wxString& line);

    int section() const { return m_section; }
    const wxString& limitText() const { return m_limitText; }
    const wxString& handNumber() const { return m_handNumber; }
    int anteCount() const { return m_anteCount; }

    // The name of a card index 0 to 51 ("2c" for 0, "As" for 51), "XX" for any other number;
    // a text that is not a number ("b", a card dealt face down) stays as it is.
    static wxString cardName(const wxString& code);
    // A name cut at its first blank ("Bravo 9" becomes "Bravo") when something precedes it.
    static void repairPlayerName(wxString& name);
    // The first hand record of the client's store, empty when the store cannot be opened
    // or read or holds none. The store is opened read-only. Only that record decides
    // which site a store belongs to:
    static wxString firstStoredRecord(const wxString& file);
    // its table currency is Canadian dollars (the Boss Media tables),
    static bool isCanadianStore(const wxString& file);
    // it names a table currency, but not Canadian dollars (Svenska Spel).
    static bool isSvenskaSpelStore(const wxString& file);

private:
    void processGameInfoSvenska(const wxString& line);
    void processPlayersSvenska(const wxString& line, bool hold);
    void processQueuedBlinds();
    void playerCardsSvenska(const wxString& line);
    void processStreetSvenska(const wxString& line, int street);
    bool actionLineSvenska(const wxString& line);
    bool parseActionSvenska(const wxString& line, wxString& name, HandHistory::e_action& kind, double& amount,
                            bool& allIn);
    void showCardsSvenska(const wxString& line, bool shown);
    void processSummarySvenska(const wxString& line);
    unsigned long long beginFlags();

    HandHistory& m_parser;
    Host m_host;
    int m_section = headerSection;
    wxString m_handNumber;
    wxString m_gameTypeText;
    wxString m_currencyText;
    wxString m_limitText;
    wxString m_tournamentNumber;
    unsigned long long m_actionFlags = 0;
    double m_totalPot = 0;
    double m_rake = 0;
    double m_smallBlind = 0;
    double m_bigBlind = 0;
    double m_jackpotAmount = 0;
    int m_anteCount = -1;
    int m_playerCount = 0;
    std::unordered_map<std::wstring, double> m_playerAmounts;
    wxString m_heldBigBlindLine;
    Array<wxString> m_heldLines;
    bool m_dealSeen = false;
    wxString m_pendingDeadName;
    double m_pendingDeadAmount = 0;
    std::map<std::wstring, Array<wxString>> m_playerCards;
    Array<NamedAmount> m_winners;
    wxString m_euroSymbol;
    wxString m_kronaSymbol;
};
