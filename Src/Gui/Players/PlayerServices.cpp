#include "Gui/Players/PlayerServices.h"

#include <wx/app.h>

#include "Gui/Players/wdPlayerFinder.h"
#include "Players/Player.h"

void PlayerServices::install()
{
    Player::setChooser([] {
        wdPlayerFinder finder(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, true);
        return finder.ShowModal() == wxID_OK;
    });
}
