#include "Gui/Import/vnTourneyDetectOptions.h"

#include "Core/Log.h"

vnTourneyDetectOptions::vnTourneyDetectOptions(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
}

void vnTourneyDetectOptions::set()
{
    logMessage("vnTourneyDetectOptions", "Tournament detection options not available");
}
