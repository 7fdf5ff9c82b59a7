/*
 * Walks the windows below a given one with an explicit stack of child lists rather than recursion,
 * and hands each button found to a helper that takes the "&" out of its label but keeps the
 * letter.
 */
#include "Core/Accelerators.h"

#include <vector>

#include <wx/button.h>
#include <wx/window.h>

#include "Core/StringFunctions.h"

namespace
{
void fixButton(wxButton* button)
{
    wxString label = button->GetLabel();
    bool changed = false;
    if (label.Contains("&C") || label.Contains("&c"))
    {
        label = wxReplace(wxReplace(label, "&C", "C"), "&c", "c");
        changed = true;
    }
    else if (label.Contains("&V") || label.Contains("&v"))
    {
        label = wxReplace(wxReplace(label, "&V", "V"), "&v", "v");
        changed = true;
    }
    if (changed)
        button->SetLabel(label);

    // Tests the label as already changed above, so "&Copy &All" ends as "Copy All"; a label
    // without these mnemonics is never set again.
    if (label.Contains("&A") || label.Contains("&a"))
    {
        label = wxReplace(wxReplace(label, "&A", "A"), "&a", "a");
        button->SetLabel(label);
    }
}
}

void vnGuiFixAccelerators(wxWindow* window)
{
    if (!window)
        return;
    std::vector<const wxWindowList*> stack;
    stack.push_back(&window->GetChildren());
    while (!stack.empty())
    {
        const wxWindowList* list = stack.back();
        stack.pop_back();
        for (wxWindow* child : *list)
        {
            stack.push_back(&child->GetChildren());
            if (child->IsKindOf(wxCLASSINFO(wxButton)))
                fixButton(static_cast<wxButton*>(child));
        }
    }
}
