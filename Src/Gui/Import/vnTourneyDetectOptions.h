#pragma once

#include <wx/panel.h>

// The panel of the tournament-detection settings (the settings group "TournamentDetect")
// on the import configuration dialog's "Tournaments" page. Its controls come with the
// tournament results part of the program; until then it is an empty panel and storing it
// writes nothing.
class vnTourneyDetectOptions : public wxPanel
{
public:
    explicit vnTourneyDetectOptions(wxWindow* parent);

    // Stores the panel's values in the settings group "TournamentDetect".
    void set();
};
