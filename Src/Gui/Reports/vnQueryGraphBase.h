#pragma once

// A query-driven control that hosts one chart panel: the line and bar query graphs, the
// scatter query graph and the bell-curve control derive from it. It adds what every hosted
// chart shares: the right-click menu with "Refresh" and "Save As..." (to which a derived
// control appends its own items through adjustMenu), the refresh, and saving the chart to
// an image file. Every population asks for the large row limit.
//
// GUI thread, as vnQueryCtrlBase.

#include <functional>

#include <wx/menu.h>

#include "Core/Signals.h"
#include "Gui/Reports/vnQueryCtrlBase.h"

class vnGraphBase;

class vnQueryGraphBase : public vnQueryCtrlBase
{
    wxDECLARE_ABSTRACT_CLASS(vnQueryGraphBase);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_MENU_REFRESH = 11744;
    static constexpr int ID_MENU_SAVE = 11745;
    static constexpr const char* kSaveDirectory = "GraphBaseSaveDirectory";
    static constexpr const char* kSaveWildcard =
        "PNG Files (*.png)|*.png|BMP Files (*.bmp)|*.bmp|JPEG Files(*.jpg;*.jpeg)|*.jpg;*.jpeg";

    // What the save dialog returns: the chosen path (empty: cancelled) and the entry of the
    // wildcard that was selected.
    struct SaveChoice
    {
        wxString path;
        int filterIndex = 0;
    };
    // Asks for the file to save to (the parent, the proposed folder and file name). The
    // program shows a file dialog; tests answer it.
    using SaveDialogFn = std::function<SaveChoice(wxWindow* parent, const wxString& folder, const wxString& name)>;
    // Installs the dialog (an empty function restores the file dialog); returns the previous one.
    static SaveDialogFn setSaveDialog(SaveDialogFn dialog);

    vnQueryGraphBase(wxWindow* parent, int id, const wxString& name);
    ~vnQueryGraphBase() override;

    bool useLargeRowLimit() override { return true; }

    virtual void adjustMenu(wxMenu& menu);
    virtual void menuRefresh();
    virtual void menuSave();
    virtual void setGraph(vnGraphBase* graph);

    vnGraphBase* getGraphBase() const { return m_graph; }

    // The popup of a right click at pos: "Refresh", "Save As..." and the derived items.
    // mouseRightUp builds it and pops it up; buildMenu is what it shows (for tests).
    void mouseRightUp(const wxPoint& pos);
    wxMenu* buildMenu();

    // The name of a control's temporary report definition: "_qd_" + class + "_" + the low
    // 32 bits of the object's address as eight upper-case hexadecimal digits.
    static wxString temporaryName(const wxString& className, const void* control);

    // The chart title without the chart library's markup: a site icon becomes "(" + the
    // site's name + ")", any other tag goes; blanks are stripped from both ends.
    static wxString cleanTitle(const wxString& title);
    // `path` with the extension of the wildcard entry when it has none.
    static wxString withExtension(const wxString& path, int filterIndex);

protected:
    SlotContainer m_graphSlots;
    vnGraphBase* m_graph = nullptr;

private:
    void menuRefreshEvt(wxCommandEvent& event);
    void menuSaveEvt(wxCommandEvent& event);
};
