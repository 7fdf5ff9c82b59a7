#pragma once

#include <wx/statusbr.h>

class wxBoxSizer;

// The main window's status bar. Instead of text fields it hosts panels that other parts
// of the program add (the import page's status panel): right-aligned in the order added,
// the last one just left of the room kept free for the size grip. GUI thread only.
class vnStatusBar : public wxStatusBar
{
    wxDECLARE_DYNAMIC_CLASS(vnStatusBar);
    wxDECLARE_EVENT_TABLE();

public:
    vnStatusBar();
    explicit vnStatusBar(wxWindow* parent);
    ~vnStatusBar() override;

    // Appends the panel (its parent should be this bar) and lays the bar out.
    void addControl(wxWindow* panel);

private:
    void winSize(wxSizeEvent& event);

    wxBoxSizer* m_controls = nullptr;
};
