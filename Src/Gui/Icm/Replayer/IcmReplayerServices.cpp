/*
 * Hands wfHandReplayer a factory that makes a new vnReplayerICM under whatever parent window it is
 * passed.
 */
#include "Gui/Icm/Replayer/IcmReplayerServices.h"

#include "Gui/Icm/Replayer/vnReplayerICM.h"
#include "Gui/Replayer/wfHandReplayer.h"

void IcmReplayerServices::install()
{
    wfHandReplayer::setTourneyReplayerFactory(
        [](wxWindow* parent) -> vnReplayer* { return new vnReplayerICM("{RT-ReplayerICM}", parent, -1, false, 2); });
}
