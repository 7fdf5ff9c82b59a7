#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistoryFeeder.h"

// Helpers of the Enet module that write the converted hand text.
namespace prv
{
// The amount with two decimals and "," thousands groups, the currency text before the
// digits (after the minus sign), then every ".00" removed: "$1,234.50", "$5", "-$5".
wxString FormatMoney(double amount, const wxString& currency);
// The card list that starts at `index` (a count, then rank, suit and an unread field per
// card) as card texts ("As", "Tc"); unknown cards ("XX") are left out. Returns the
// position right after the list.
int ReadCards(const Array<wxString>& tokens, int index, Array<wxString>& cards);
}

// The feeder of the Enet network's files, and of the Winning Poker network's (network 2):
// their clients write each table's hands as a ".phh" record file (one hand per line of
// "~"-separated records) beside a binary ".dhh" file whose header gives the stakes kind, the
// limit and the tournament. Every complete record line is converted into the hand text the
// Enet parser reads; an unterminated last line waits for its line break. Other files are
// fed as plain text; ".db" files yield nothing. After an automatic import has read a record
// file completely, the ".phh", its ".dhh" and a ".txt" of the same name are moved into the
// processed-files folders (copy, then delete).
//
// One import thread at a time.
class EnetHandHistoryFeeder : public HandHistoryFeederText
{
public:
    enum enet_network_e
    {
        ENET = 1,
        WINNING_POKER = 2
    };

    explicit EnetHandHistoryFeeder(enet_network_e network);
    ~EnetHandHistoryFeeder() override;

    bool loadFile(const wxString& path, bool wholeFile, wxString& error) override;
    wxString readMore() override;
    // A record file cut shorter while open is read on from its new end.
    bool getNextLine(wxString& line) override;
    // Reads the header of the ".dhh" file; false when it is missing or cannot be opened.
    bool readDhh();
    // Moves a completely imported record file and its side files (run by the destructor).
    virtual void moveProcessedFilesOverride();

    // The hand text of the complete record lines of the text.
    wxString parseHistory(const wxString& text);
    // Which network wrote the record file whose text begins so.
    static enet_network_e quickParse(const wxString& text);
    // The record date (days since local midnight of 30 December 1899) in UTC,
    // "%Y/%m/%d %H:%M:%S".
    wxString recordDate(double days) const;

    int fileMode() const { return m_fileMode; }
    const wxString& currency() const { return m_currency; }
    const wxString& limitName() const { return m_limitName; }
    const wxString& tournamentText() const { return m_tournamentText; }
    const wxString& dhhHeader() const { return m_dhhHeader; }
    const wxString& handId() const { return m_handId; }

private:
    void skipCutFile();

    int m_fileMode = 1;
    enet_network_e m_network;
    wxString m_networkName;
    wxString m_currency;
    wxString m_handId;
    wxString m_dhhHeader;
    wxString m_limitName;
    wxString m_tournamentText;
    wxString m_pendingText;
    double m_totals[6] = {0, 0, 0, 0, 0, 0};
    bool m_dhhRead = false;
    wxString m_dhhPath;
};
