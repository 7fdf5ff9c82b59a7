#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

// Fetches stored hands from the active database on a pool thread, parses each stored
// hand text back into a hand record and delivers the records to the GUI thread.
//
// A hand is named by the same index of three lists: the site id, the hand number and the
// game type ("cash", "tourney" or "tournament", any letter case). The window that starts
// a loader connects to that loader's own signals, so it receives only the hands it asked
// for. With the batch flag the first six found hands come one by one and later ones in
// at most two batches (one of 100, then the rest); without it every hand comes alone.
//
// Every loader ends with exactly one delivery whose last flag is set: the one holding the
// final hand, the closing batch, or, when the final hand was skipped or nothing was found,
// an empty closing batch on sigHandHistoryInfoMultiple. Windows that must know when the
// loader is done connect to both signals.
class wfHandDetailsPopulator : public ThreadInterface
{
public:
    wfHandDetailsPopulator(const Array<int>& siteIds, const Array<wxString>& handNumbers,
                           const Array<wxString>& gameTypes, bool batch);
    ~wfHandDetailsPopulator() override;

    void entry() override;

    // The loader's deliveries. They outlive the loader for as long as a delivery of it is
    // still pending, so a late delivery never reaches a loader that is gone.
    struct Outlet
    {
        // One hand (record, last); slots run on the GUI thread.
        Signal_2<const HandHistoryDatabase::hand_info&, bool> single;
        // A batch of hands (records, last); every receiver gets the same array body.
        Signal_2<Array<HandHistoryDatabase::hand_info>, bool> multiple;
    };

private:
    SmartPointer<Outlet> m_outlet;

public:
    Signal_2<const HandHistoryDatabase::hand_info&, bool>& sigHandHistoryInfo;
    Signal_2<Array<HandHistoryDatabase::hand_info>, bool>& sigHandHistoryInfoMultiple;

    // The game type as the hand tables name it: "cash", "tourney", or empty for another.
    static wxString tableFamily(const wxString& gameType);

private:
    struct request
    {
        int siteId = 0;
        wxString handNo;
        wxString gameType;
    };
    Array<request> m_requests;
    bool m_batch;
};
