#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/Common/StoreSnapshot.h"

class SQLiteConnection;

// The MicroGaming site's feeder. A file of the site's hand text is fed as it stands; a
// "----PRIMA.DAT----" file of the client's XML game records and the client's SQLite store
// (".dat") are turned into that text record by record. The store is read from a private
// snapshot, at most 500 new hands per read, with the tournament summaries of the read's
// tournaments in front of its hands.
class MicroGamingHandHistoryFeeder : public HandHistoryFeederText
{
public:
    static const char* const SUMMARY_STATE_WAITING_FOR_START; // "waiting"
    static const char* const SUMMARY_STATE_PLACE_FILLED;      // "ready"
    static constexpr int BATCH_SIZE = 500;

    enum Mode
    {
        MODE_STORE = 0,
        MODE_TEXT = 1,
        MODE_XML = 2
    };

    explicit MicroGamingHandHistoryFeeder(bool automatic = false);
    ~MicroGamingHandHistoryFeeder() override;

    bool loadFile(const wxString& path, bool wholeFile, wxString& error) override;
    wxString getInfoProgress() override;
    bool isComplete() override;
    bool canProcessNow() override;
    bool atLastHand(bool duplicate) override;
    wxString readMore() override;

    // One XML record (a game or a tournament summary) as the site's hand text.
    wxString parseXML(const wxString& record);
    // The "buyin:" line of a tournament summary.
    wxString getBuyinString(const wxString& summary);
    // The cards of one action: "A of s, 10 of h".
    static wxString formatCards(const wxString& action);
    // The text of every complete game element of the text; `last` is the text behind the
    // last one converted (the whole text when none was).
    wxString xmlFileParse(const wxString& text, wxString& last);
    // The value of the attribute in the text with its entities and character references
    // decoded once; the marker has a blank in front when `leadingBlank` is set.
    static wxString attribute(const wxString& text, const wxString& name, bool leadingBlank = false);
    // The predefined XML entities and numeric character references decoded, in one pass.
    static wxString decodeEntities(const wxString& text);
    // The table name a unicodetablename value holds (Base64 of UTF-16LE); empty when the
    // value is not sound Base64 of UTF-16LE text.
    static wxString decodeTableName(const wxString& base64);

    // The clock of the store's quiet wait (tests inject one).
    void setClock(const StoreSnapshot::Clock& clock) { m_clock = clock; }
    int mode() const { return m_mode; }
    const wxString& copyPath() const { return m_copyPath; }
    bool rowsPending() const { return m_rowsPending; }
    void setSummaryState(const wxString& tourney, const wxString& state) { m_summaryStates[tourney] = state; }
    wxString summaryState(const wxString& tourney) const;

private:
    wxString readStore();
    bool openRefresh();
    void endRefresh();
    std::vector<wxString> readTournamentSummaries();
    void dateSummaries(std::vector<wxString>& summaries, const std::vector<wxString>& hands);

    int m_mode = MODE_TEXT;
    wxString m_copyPath;
    bool m_rowsPending = false;
    wxString m_storeName;
    int64_t m_storeTime = -1;
    std::set<wxString> m_seenHands;
    std::map<wxString, wxString> m_summaryStates;
    std::map<wxString, wxString> m_buyins;
    wxString m_xmlBuffer;
    wxString m_euro;
    wxString m_pound;
    // The ids of this refresh's snapshot not yet read, in store order, and how many ids
    // the snapshot held.
    std::vector<wxString> m_queue;
    size_t m_queueNext = 0;
    size_t m_snapshotRows = 0;
    StoreSnapshot::Clock m_clock = StoreSnapshot::Clock::real();
    std::unique_ptr<StoreSnapshot> m_snapshot;
    std::unique_ptr<SQLiteConnection> m_copy;
};
