/*
 * Sets up a page as a borderless child panel holding its item.
 */
#include "Gui/Setup/vnSetupConfigBase.h"

vnSetupConfigBase::vnSetupConfigBase(wxWindow* parent, vnSetupItemBase* item)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel")
    , m_item(item)
{
}
