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

namespace
{
// The program links this library whole, so the commands are there from the start.
const bool installedAtStart = (install(), true);
} // namespace
} // namespace StatEditorServices
