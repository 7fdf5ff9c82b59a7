#pragma once

#include "Gui/Controls/vnControlBar.h"

// The control-bar item of the tournament results page that opens the results editor for
// every tournament of the active database, with its filters.
class cbiTourneyResults : public vnControlBarItem
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_RESULTS = 8737,
    };

    explicit cbiTourneyResults(wxWindow* parent);
    ~cbiTourneyResults() override = default;

    void btnResults(wxCommandEvent& event);
};
