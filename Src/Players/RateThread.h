#pragma once

#include <wx/string.h>
#include <wx/thread.h>

#include "Core/Array.h"

// A rating run: rates every cash player of one database, one player (and limit
// category) at a time, on a joinable thread of its own started by the constructor. The
// owner reads the counters and takes the results under `mutex`, stops the run with
// wxThread::Delete and deletes the object afterwards.
//
// The run shows no message box itself: it collects the messages (connection and query
// failures, the errors of the ratings, exceptions) for the owner to show once the run has
// ended (takeMessages), so that a GUI thread that waits for the run never waits for a box
// the run waits for.
class RateThread : public wxThread
{
public:
    struct player_info
    {
        int site = 0;
        wxString name;
        int id_filter = 0;
        // The rating the player had in the table before this run (0: none).
        int old_icon = 0;
        // The icon given; 0 when no icon's rules held.
        int new_icon = 0;
        wxString stats_text;
    };

    struct message_info
    {
        wxString caption;
        wxString text;
    };

    RateThread(const wxString& database, bool tournament);

    // The oldest result not taken yet; false when there is none.
    bool getLastPlayerInfo(int& site, wxString& name, int& oldIcon, int& newIcon, wxString& statsText);
    // The messages of the run so far, oldest first; they are removed.
    Array<message_info> takeMessages();

    // Guard `total`, `rated`, the results and the messages.
    wxMutex mutex{wxMUTEX_RECURSIVE};
    int total = 0;
    int rated = 0;

protected:
    ExitCode Entry() override;

private:
    void addMessage(const wxString& caption, const wxString& text);

    wxString m_database;
    bool m_tournament;
    Array<player_info> m_results;
    Array<message_info> m_messages;
};
