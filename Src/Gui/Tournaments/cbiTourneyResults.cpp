/*
 * Puts a single button on the control bar and opens the results editor when it is pressed.
 */
#include "Gui/Tournaments/cbiTourneyResults.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "Gui/Tournaments/wdTourneyResults.h"

wxBEGIN_EVENT_TABLE(cbiTourneyResults, vnControlBarItem)
    EVT_BUTTON(cbiTourneyResults::ID_RESULTS, cbiTourneyResults::btnResults)
wxEND_EVENT_TABLE()

cbiTourneyResults::cbiTourneyResults(wxWindow* parent)
    : vnControlBarItem(parent, wxID_ANY, "Results")
{
    auto* button = new wxButton(this, ID_RESULTS, "Edit Tournament Results");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(button, 0, wxALL | wxALIGN_CENTER, 3);
    SetSizerAndFit(sizer);
}

void cbiTourneyResults::btnResults(wxCommandEvent&)
{
    // display turns -1 into an empty id list, so no tournament is singled out; true adds the
    // Filters button.
    wdTourneyResults::display(-1, true);
}
