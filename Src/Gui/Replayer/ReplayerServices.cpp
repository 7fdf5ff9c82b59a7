/*
 * Connects the hand lists and the HUD's note editor to the hand details, replayer and video
 * windows by giving them lambdas that open these windows. The callers thus need no knowledge of
 * the window classes.
 */
#include "Gui/Replayer/ReplayerServices.h"

#include "Gui/HandViews/wfHandDetails.h"
#include "Gui/Replayer/Video/wdVideoParams.h"
#include "Gui/Replayer/wfHandReplayer.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "Hud/TableItem.h"

void ReplayerServices::install()
{
    // Starts from the hooks already set and hands the whole set back, so a hook that is not
    // assigned here keeps its value.
    vnQueryReportHands::Hooks hooks = vnQueryReportHands::hooks();
    hooks.handDetails = [](const vnHandSelection& hands) {
        // The new window's pointer is not kept, so nothing here deletes it.
        new wfHandDetails(hands.siteIds, hands.handNumbers, hands.kinds);
    };
    hooks.replayer = [](const vnHandSelection& hands, bool tourney, const Array<wxString>&) {
        new wfHandReplayer(hands.siteIds, hands.handNumbers, hands.kinds, tourney,
                           Array<wfHandReplayer::ReplayOptions>());
    };
    hooks.videoAllIsOk = [](wxWindow* mainWindow) { return wdVideoParams::allIsOk(mainWindow); };
    hooks.videoExport = [](wxWindow* mainWindow, const vnHandSelection& hands) {
        new wdVideoParams(mainWindow, hands.siteIds, hands.handNumbers, hands.kinds);
    };
    vnQueryReportHands::setHooks(hooks);
    // The hands behind an add-on app's note, chosen in the HUD.
    TableItemNoteEditor::setReplayOpener(
        [](const Array<int>& siteIds, const Array<wxString>& handNumbers, const Array<wxString>& kinds, bool tourney) {
            new wfHandReplayer(siteIds, handNumbers, kinds, tourney, Array<wfHandReplayer::ReplayOptions>());
        });
}
