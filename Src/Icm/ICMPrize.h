#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

// The prize structure of the tournament of a replayed hand, read from the active database:
// the prize list (first place first), the prize pool and the facts of the tournament
// summary. Failing steps are reported through the error display the owner installs (the
// ICM pop-up editor) and clear the owner's ICM-ready flag.
//
// The prizes are kept with the database, site and tournament number they were read for:
// a hand of another tournament, or of another active database, reads them again.
//
// Runs on the thread that asks (the evaluation's, or the GUI thread); the questions go
// through the program's message box, which may be asked from any thread.
class ICMPrizes
{
public:
    using ErrorFn = std::function<void(const wxString& message)>;

    // Makes the prize list ready for the hand; true when it is. checkPlayers: a summary of
    // one player or fewer fails; percent: the default splits are entered as percentages.
    bool prepPrizes(const HandHistoryDatabase::hand_info& hand, bool checkPlayers, bool percent);

    // Where failures are shown (default: the program log).
    void setErrorDisplay(ErrorFn fn) { m_error = std::move(fn); }
    // Forgets the prizes (a new tournament result was entered by hand).
    void clear();
    // Takes a prize list given for the hand's tournament (entered by hand, or a quiz's own)
    // and keeps it with the active database, site and tournament number like one read.
    void setPrizes(const HandHistoryDatabase::hand_info& hand, const Array<double>& list, double pool);

    Array<double> prizes;
    double prizePool = 0;
    double buyin = 0;
    double fee = 0;
    double bounty = 0;
    int players = 0;
    wxString tableTypeDesc;
    // Set by the analysis when a spot can be evaluated; every failure here clears it.
    bool icmReady = false;
    // How many times the database was asked (a filled list asks nothing).
    int lookups = 0;

private:
    bool fail(const wxString& message);

    ErrorFn m_error;
    wxString m_database;
    int m_site = 0;
    wxString m_tourney;
};
