/*
 * Gives a control that hosts a chart its right-click menu, its refresh and its export to an image
 * file. setGraph connects the chart's right-button signal to mouseRightUp, which builds the menu
 * and pops it up; the event table turns the chosen entry into menuRefresh or menuSave. A save runs
 * as a chain: cleaned title, remembered folder, dialog, extension, export. The dialog is a
 * replaceable function held once for the whole program, not per control.
 */
#include "Gui/Reports/vnQueryGraphBase.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "Core/MessageBox.h"
#include "Core/Settings/GuiOptions.h"
#include "Gui/Controls/Charts/vnGraphBase.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
vnQueryGraphBase::SaveDialogFn& saveDialog()
{
    static vnQueryGraphBase::SaveDialogFn fn;
    return fn;
}

vnQueryGraphBase::SaveChoice fileDialog(wxWindow* parent, const wxString& folder, const wxString& name)
{
    wxFileDialog dialog(parent, "Choose File to Save", folder, name, vnQueryGraphBase::kSaveWildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    dialog.Centre();
    vnQueryGraphBase::SaveChoice choice;
    // A cancelled dialog returns the choice with its path still empty, which menuSave takes as the
    // sign to stop.
    if (dialog.ShowModal() != wxID_OK)
        return choice;
    choice.path = dialog.GetPath();
    choice.filterIndex = dialog.GetFilterIndex();
    return choice;
}
} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(vnQueryGraphBase, vnQueryCtrlBase);

wxBEGIN_EVENT_TABLE(vnQueryGraphBase, vnQueryCtrlBase)
    EVT_MENU(vnQueryGraphBase::ID_MENU_REFRESH, vnQueryGraphBase::menuRefreshEvt)
    EVT_MENU(vnQueryGraphBase::ID_MENU_SAVE, vnQueryGraphBase::menuSaveEvt)
wxEND_EVENT_TABLE()

vnQueryGraphBase::SaveDialogFn vnQueryGraphBase::setSaveDialog(SaveDialogFn dialog)
{
    SaveDialogFn previous = saveDialog();
    saveDialog() = std::move(dialog);
    return previous;
}

vnQueryGraphBase::vnQueryGraphBase(wxWindow* parent, int id, const wxString& name)
    : vnQueryCtrlBase(parent, id, name)
{
}

vnQueryGraphBase::~vnQueryGraphBase()
{
    beingDestroyed();
    // The slots hold a pointer to this object, so they must go before a chart signal can reach a
    // destroyed control.
    m_graphSlots.disconnectAll();
}

wxString vnQueryGraphBase::temporaryName(const wxString& className, const void* control)
{
    // Only the low 32 bits count: a control at 0x7FF612345678 ends in "_12345678".
    const auto low = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(control) & 0xFFFFFFFFu);
    return wxString::Format("_qd_%s_%08X", className, low);
}

void vnQueryGraphBase::adjustMenu(wxMenu&)
{
}

void vnQueryGraphBase::setGraph(vnGraphBase* graph)
{
    m_graph = graph;
    if (graph)
        m_graphSlots.addSlot(graph->m_signalRightUp.connect(new Slot_1_MemFunc<vnQueryGraphBase, const wxPoint&>(
            &graph->m_signalRightUp, this, &vnQueryGraphBase::mouseRightUp)));
}

wxMenu* vnQueryGraphBase::buildMenu()
{
    auto* menu = new wxMenu();
    menu->Append(ID_MENU_REFRESH, "Refresh");
    menu->Append(ID_MENU_SAVE, "Save As...");
    adjustMenu(*menu);
    return menu;
}

void vnQueryGraphBase::mouseRightUp(const wxPoint& pos)
{
    wxMenu* menu = buildMenu();
    PopupMenu(menu, pos);
    // PopupMenu returns only once the menu is closed, so the menu can be deleted here.
    delete menu;
}

void vnQueryGraphBase::menuRefresh()
{
    wxString error;
    reload(error, false, false);
}

wxString vnQueryGraphBase::cleanTitle(const wxString& title)
{
    wxString text = title;
    // Each pass replaces one tag and searches again from the start; the loop ends when no complete
    // "<*...*>" pair is left, so an unclosed tag stays in the text.
    for (;;)
    {
        const int open = text.Find("<*");
        if (open == wxNOT_FOUND)
            break;
        const int closeRel = text.Mid(open + 2).Find("*>");
        if (closeRel == wxNOT_FOUND)
            break;
        // closeRel counts from behind the "<*". In "A <*x*> B" open is 2 and closeRel 1, so close
        // is 5 and the tag is the 5 characters "<*x*>".
        const size_t close = static_cast<size_t>(open) + 2 + static_cast<size_t>(closeRel);
        const wxString tag = text.Mid(open, close + 2 - open);
        wxString replacement;
        if (tag.Contains("Icons/site_"))
        {
            wxString number = tag.AfterFirst('/');
            const int at = tag.Find("/site_");
            number = at == wxNOT_FOUND ? wxString() : tag.Mid(at + 6);
            // "Icons/site_12.png" gives "12"; text that is no number falls back to id 0.
            number = number.BeforeFirst('.');
            long id = 0;
            if (!number.ToLong(&id, 10))
                id = 0;
            replacement = "(" + SiteInterfaceManager::sm_inst.getNameFromID(static_cast<int>(id)) + ")";
        }
        text = text.Left(open) + replacement + text.Mid(close + 2);
    }
    text.Trim(true).Trim(false);
    return text;
}

wxString vnQueryGraphBase::withExtension(const wxString& path, int filterIndex)
{
    wxFileName name(path);
    if (!name.GetExt().empty())
        return path;
    // The order must match the entries of kSaveWildcard, as filterIndex counts them from 0.
    static const char* const kExt[] = {".png", ".bmp", ".jpg"};
    return filterIndex >= 0 && filterIndex < 3 ? path + kExt[filterIndex] : path;
}

void vnQueryGraphBase::menuSave()
{
    if (!m_graph)
    {
        wxBell();
        return;
    }
    const wxString name = cleanTitle(m_graph->getTitle());
    const wxString folder = GuiOptions::directory(kSaveDirectory);
    const SaveChoice choice = saveDialog() ? saveDialog()(this, folder, name) : fileDialog(this, folder, name);
    if (choice.path.empty())
        return;
    const wxString path = withExtension(choice.path, choice.filterIndex);
    const int sep = path.Find(wxFileName::GetPathSeparator(), true);
    // sep + 1 keeps the trailing separator. The folder is stored before the export, so it is
    // remembered even when the export fails.
    if (sep != wxNOT_FOUND)
        GuiOptions::directory(kSaveDirectory, path.Left(sep + 1));
    wxString error;
    if (!m_graph->exportGraph(path, error))
        wxMessageBoxVN3(error, "Unable to Export Graph", wxOK | wxICON_ERROR, this, false, wxOK, 0, "&OK", "&Cancel",
                        "&Yes", "&No");
}

void vnQueryGraphBase::menuRefreshEvt(wxCommandEvent&)
{
    menuRefresh();
}

void vnQueryGraphBase::menuSaveEvt(wxCommandEvent&)
{
    menuSave();
}
