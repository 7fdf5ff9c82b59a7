#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Input/HandHistory.h"
#include "Sites/Boss/BossNativeTextReader.h"
#include "Sites/Boss/SvenskaRecordReader.h"

// The hand text of the Boss Media network (GTECH G2 clients): hands that begin
// "BossMedia Game #" or "GTech G2 Game #", read from the client's text files or from the
// text the session-file feeder (BossHandHistoryFeeder) makes of the client's XML session
// files. Hold'em and Omaha (high, hi/lo), cash games and tournaments.
//
// Posts are read twice: the seats section only queues them, and the first preflop line
// reports the players with their stacks and then the queued posts. A hand whose record was
// rejected is read again in another way, chosen by the bits of its retry count (jackpot
// deduction, action-begin flags, stacks before posts, small blinds as dead blinds).
//
// One object is driven by one feeder on one thread.
class BossHandHistory : public HandHistory
{
public:
    static constexpr int SITE_ID = 700;

    enum InputForm
    {
        unknownForm = 0,
        sessionXml = 1,
        nativeText = 2,
        gameText = 3,
        svenskaRecords = 4,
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

    BossHandHistory();
    ~BossHandHistory() override;

    bool nextLine(wxString line) override;
    // The hand text ("BossMedia Game #", "GTech G2 Game #", any letter case) or a client
    // session file ("<HISTORY" with a GAMETYPE_ attribute).
    bool supportsHistory(const wxString& fileName, const wxString& text) override;
    void reset() override;

    int inputFormRead() const { return m_inputForm; }
    int sectionNow() const { return m_section; }
    double capBigBlindsNow() const { return m_capBigBlinds; }
    double smallBlindNow() const { return m_smallBlind; }
    double bigBlindNow() const { return m_bigBlind; }

    // True when the first hand record of the client's store names Canadian dollars: those
    // tables are filed under this site.
    static bool getSvenskHandCount(const wxString& file);
    const SvenskaRecordReader& svenskaReader() const { return m_svenska; }

    // The cards of the text's last bracket group.
    static Array<wxString> extractCards(const wxString& text);

private:
    void nextLineVn4(wxString line);
    void processGameInfo(wxString& line);
    bool verifyLine(wxString& line);
    void processPlayers(wxString& line);
    void processPreflop(wxString& line);
    void processStreet(wxString& line, int street);
    void processSummary(wxString& line);
    void checkNextSection(wxString& line);
    bool parseAction(wxString& line, wxString& player, e_action& kind, double& amount, bool& allIn);
    void beginPreflop();
    void endHand();
    // The player whose seated name begins the text (see playerOf); empty when none does.
    wxString playerOf(const wxString& text) const;
    void appendHandDesc(wxString& line, const wxString& player);

    void onAntePostLocal(const wxString& player, double amount);
    void onBlindPostSmallLocal(const wxString& player, double amount);
    void onBlindPostBigLocal(const wxString& player, double amount);
    void onBlindPostDeadLocal(const wxString& player, double amount);
    void addToStack(const wxString& player, double amount);
    bool firstPass() const { return m_section == seatsSection; }

    int m_inputForm = unknownForm;
    int m_section = headerSection;
    double m_totalPot = 0;
    double m_rake = 0;
    double m_smallBlind = 0;
    double m_bigBlind = 0;
    double m_postedBigBlind = 0;
    int m_buttonSeat = 0;
    int m_seatCount = 0;
    int m_winnerCount = 0;
    unsigned long long m_actionFlags = 0;
    Array<wxString> m_seatNames;
    Array<double> m_seatStacks;
    Array<wxString> m_queuedPostLines;
    wxString m_handNumber;
    bool m_smallBlindAsDead = false;
    unsigned int m_jackpotRetryBits = 0;
    int m_retry = 0;
    wxString m_tableName;
    double m_capBigBlinds = 0;
    bool m_smallBlindPosted = false;
    bool m_bigBlindPosted = false;
    bool m_preflopBegun = false;
    wxString m_straddlePlayer;
    wxString m_straddleAmount;
    wxString m_heroDealtLine;
    Array<NamedAmount> m_winners;
    Array<wxString> m_queuedDeadBlinds;
    double m_jackpotAmount = 0;
    wxString m_euroSymbol;
    SvenskaRecordReader m_svenska{*this, SvenskaRecordReader::bossHost};
    BossNativeTextReader m_native{*this};
};
