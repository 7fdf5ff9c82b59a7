/*
 * Points both editor command hooks at static functions of wfCustomStats; calling install() again
 * assigns the same ones.
 */
#include "Gui/StatEditor/StatEditorServices.h"

#include "Gui/StatEditor/StatEditorCommands.h"
#include "Gui/StatEditor/wfCustomStats.h"

namespace StatEditorServices
{
void install()
{
    StatEditorCommands::hooks().showWindow = &wfCustomStats::show;
    StatEditorCommands::hooks().importStat = &wfCustomStats::importStat;
}

} // namespace StatEditorServices
