/*
 * Hands the import function of wdQuickFiltersEdit to the main menu services, which can then call
 * it.
 */
#include "Filters/Panels/FilterPanelsServices.h"

#include "Filters/Panels/wdQuickFiltersEdit.h"
#include "Gui/WindowMainMenuIds.h"

namespace FilterPanelsServices
{
void install()
{
    mainMenuServices().importQuickFilters = &wdQuickFiltersEdit::importQuickFilters;
}
} // namespace FilterPanelsServices
