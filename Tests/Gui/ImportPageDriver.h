#pragma once

// What the import page's suites share: its three buttons as "label/on" or "label/off" and
// a click on a button as the toolkit delivers it.

#include <string>
#include <vector>

#include <wx/button.h>

#include "Gui/Import/wpImport.h"

namespace ImportPageDriver
{
inline std::vector<std::string> buttonStates(wpImport* page)
{
    std::vector<std::string> states;
    for (wxButton* button : {page->getWhilePlayingButton(), page->getDiskButton(), page->getEmailButton()})
        states.push_back(std::string(button->GetLabel().utf8_str().data()) + (button->IsEnabled() ? "/on" : "/off"));
    return states;
}

inline const std::vector<std::string> kIdle = {"Get Hands While Playing/on", "Get Hands From Disk/on",
                                               "Get Hands From Email/on"};

// A button event from the window, as a click makes it (also for a disabled button).
inline void click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}
} // namespace ImportPageDriver
