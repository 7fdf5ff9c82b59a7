// Storing hands and summaries, until the row builders and the bulk writes exist: nothing
// is written, so nothing may be reported as stored. Every hand that would be stored is
// an error of the run, every summary a failed summary.

#include "Core/ImportOptions.h"
#include "HandHistory/HandHistoryDatabaseImport.h"

namespace
{
const char* const kHandsNotStored = "Hand storage is not available yet";
const char* const kSummariesNotStored = "Tournament summary storage is not available yet";
}

int HandHistoryDatabaseImport::process(const HandHistoryDatabase::hand_info& hand, wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    (void)error;
    if (!hand.should_import)
        return 8;
    // Watched hands are left out while playing unless the user wants them.
    if (hand.observed && automatic && !ImportOptions::importObservedHands())
        return 1;
    errors.add(kHandsNotStored);
    return 3;
}

int HandHistoryDatabaseImport::process(const HandHistoryDatabase::tourney_summary_info& summary,
                                       const HandHistoryDatabase::hand_info& hand, const wxString& text,
                                       wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    (void)text;
    // A summary found inside a hand history fails quietly: only the caller's text.
    if (summary.places.isEmpty() || !hand.hand_number.IsEmpty())
    {
        error = kSummariesNotStored;
        return 3;
    }
    error = kSummariesNotStored;
    summaryErrors.add(error);
    return 5;
}

void HandHistoryDatabaseImport::copyInfo(dbconn& entry, DatabaseVariables* writer, Array<copy_info>& slots, int& count)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    (void)entry;
    (void)writer;
    (void)slots;
    // Hands that reached a batch cannot be written: each is a failed hand.
    for (int i = 0; i < count; ++i)
        errors.add(kHandsNotStored);
    count = 0;
}

bool HandHistoryDatabaseImport::DatabaseVariables::submitSessions(wxString& error)
{
    // No session summaries are gathered yet.
    (void)error;
    return true;
}
