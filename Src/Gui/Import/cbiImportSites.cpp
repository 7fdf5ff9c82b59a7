/*
 * Shows the site list with a Configure and a Launch button and turns list signals, button clicks
 * and context menu entries into two actions. Configuring ends in configure(), which opens the
 * modal dialog at the site; launching ends in btnLaunch(), which starts the first of the site's
 * default commands. The two file-scope functions, when set, replace the dialog and the process
 * start for every item at once.
 */
#include "Gui/Import/cbiImportSites.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "Core/Log.h"
#include "Gui/Controls/vnSiteList.h"
#include "Gui/Import/wdImportConfig.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

wxBEGIN_EVENT_TABLE(cbiImportSites, vnControlBarItem)
    EVT_BUTTON(cbiImportSites::ID_CONFIGURE, cbiImportSites::btnConfig)
    EVT_BUTTON(cbiImportSites::ID_LAUNCH, cbiImportSites::btnLaunch)
    EVT_MENU(cbiImportSites::ID_MENU_CONFIGURE, cbiImportSites::menuConfig)
    EVT_MENU(cbiImportSites::ID_MENU_LAUNCH, cbiImportSites::menuLaunch)
wxEND_EVENT_TABLE()

namespace
{
cbiImportSites::Runner g_runner;
cbiImportSites::Configurer g_configurer;

// The pointer array borrows the text of argv, so argv must stay unchanged until wxExecute returns.
long runAsync(const std::vector<wxString>& argv)
{
    std::vector<const wchar_t*> pointers;
    for (const wxString& argument : argv)
        pointers.push_back(argument.wc_str());
    // wxExecute finds the end of the arguments by this null entry.
    pointers.push_back(nullptr);
    return wxExecute(pointers.data(), wxEXEC_ASYNC);
}

void openDialog(wxWindow* parent, const wxString& siteName)
{
    wdImportConfig dialog(parent);
    dialog.selectSite(siteName);
    dialog.ShowModal();
}
} // namespace

cbiImportSites::Runner cbiImportSites::setRunner(Runner runner)
{
    // After the swap the parameter holds the former function, which goes back to the caller so
    // that it can be restored later.
    std::swap(runner, g_runner);
    return runner;
}

cbiImportSites::Configurer cbiImportSites::setConfigurer(Configurer configurer)
{
    std::swap(configurer, g_configurer);
    return configurer;
}

std::vector<wxString> cbiImportSites::launchArguments(const wxString& command)
{
    // With a folder "/opt/client" the result is "/opt/client/AppRun". Any other command stays one
    // single argument, so spaces in it do not split it.
    if (wxDirExists(command))
        return {wxFileName(command, "AppRun").GetFullPath()};
    return {command};
}

cbiImportSites::cbiImportSites(wxWindow* parent, wxWindowID id)
    : vnControlBarItem(parent, id, "Poker Sites & Networks")
{
    m_list = new vnSiteList(this, wxID_ANY, false, true);
    m_slots.addSlot(m_list->sigSelected.connect(
        new Slot_1_MemFunc<cbiImportSites, int>(&m_list->sigSelected, this, &cbiImportSites::lstSelected)));
    m_slots.addSlot(m_list->sigActivated.connect(
        new Slot_1_MemFunc<cbiImportSites, int>(&m_list->sigActivated, this, &cbiImportSites::lstActivated)));
    m_slots.addSlot(m_list->sigRightClicked.connect(
        new Slot_1_MemFunc<cbiImportSites, int>(&m_list->sigRightClicked, this, &cbiImportSites::lstRightClicked)));

    m_configure = new wxButton(this, ID_CONFIGURE, "Configure");
    m_launch = new wxButton(this, ID_LAUNCH, "Launch");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_configure, 0, wxALL, 3);
    row->AddStretchSpacer();
    row->Add(m_launch, 0, wxALL, 3);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 3);
    sizer->Add(row, 0, wxEXPAND, 0);
    SetSizer(sizer);
    SetMinSize(wxSize(-1, 100));

    // The slots were connected after the list was built, so the Launch button gets its first state
    // from this direct call. The argument is ignored; the method reads the list's active row.
    lstSelected(0);
}

cbiImportSites::~cbiImportSites()
{
    // The list is a child window that outlives this destructor's body, so it must lose its slots
    // before the object they call is gone.
    m_slots.disconnectAll();
}

SiteInterface* cbiImportSites::selectedSite()
{
    return SiteInterfaceManager::sm_inst.getInterfaceFromID(m_list->getActiveSiteId());
}

void cbiImportSites::lstSelected(int)
{
    Array<wxString> names;
    Array<wxString> commands;
    if (SiteInterface* site = selectedSite())
        site->getDefaultLaunch(names, commands);
    // This greys out the button only. The menu's Launch entry stays enabled, which is why
    // btnLaunch checks the site and its commands again.
    m_launch->Enable(!names.isEmpty());
}

void cbiImportSites::configure(SiteInterface* site)
{
    if (!site)
        return;
    if (g_configurer)
        g_configurer(this, site->getSiteName());
    else
        openDialog(this, site->getSiteName());
}

void cbiImportSites::btnConfig(wxCommandEvent&)
{
    configure(selectedSite());
}

void cbiImportSites::lstActivated(int siteId)
{
    // Takes the site from the signal's id, not from the active row as the Configure button does.
    configure(SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId));
}

void cbiImportSites::menuConfig(wxCommandEvent&)
{
    lstActivated(m_list->getActiveSiteId());
}

void cbiImportSites::btnLaunch(wxCommandEvent&)
{
    SiteInterface* site = selectedSite();
    if (!site)
        return;
    Array<wxString> names;
    Array<wxString> commands;
    site->getDefaultLaunch(names, commands);
    if (commands.isEmpty())
        return;
    logMessage("ImportSites", "Attempting to launch site with command: " + commands[0]);
    const std::vector<wxString> argv = launchArguments(commands[0]);
    // Nothing watches the started client; a failure shows only as the log line above.
    if (g_runner)
        g_runner(argv);
    else
        runAsync(argv);
}

void cbiImportSites::menuLaunch(wxCommandEvent& event)
{
    btnLaunch(event);
}

wxMenu* cbiImportSites::createMenu() const
{
    auto* menu = new wxMenu();
    menu->Append(ID_MENU_CONFIGURE, "Configure");
    menu->Append(ID_MENU_LAUNCH, "Launch");
    return menu;
}

void cbiImportSites::lstRightClicked(int)
{
    wxMenu* menu = createMenu();
    // PopupMenu expects client coordinates and returns once the menu is dismissed, so the menu can
    // be deleted right after it.
    PopupMenu(menu, ScreenToClient(wxGetMousePosition()));
    delete menu;
}
