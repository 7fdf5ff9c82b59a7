#pragma once

#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnDirList.h"

class SiteInterface;
class vnImageToggleButton;
class vnSiteConfigBoolean;
class vnSiteConfigDatabases;
class vnSiteConfigDirectories;
class vnSiteConfigDirectory;
class vnSiteConfigText;
class wxTextCtrl;

// The panels of the site pages, one per kind of configuration item. A panel shows its
// item's texts and first value and reports every change at once by emitting the item's
// sigChanged with the new value; the site's connected setter writes the setting. The
// panels never write a setting and never store the new value in the item. The items are
// not owned: the page keeps them alive while its panels exist. GUI thread.

// The yes/no switch of the site pages: "Icons/switch_no.png" while off,
// "Icons/switch_yes.png" while on; a click flips it and emits signalToggled.
vnImageToggleButton* createYesNoSwitch(wxWindow* parent, bool on);

// A yes/no question in a box labelled with the item's title.
class vnConfigPanelBoolean : public wxPanel
{
public:
    vnConfigPanelBoolean(wxWindow* parent, vnSiteConfigBoolean* item);
    ~vnConfigPanelBoolean() override;

    void changed(bool on);
    vnImageToggleButton* getSwitch() const { return yesNo; }

private:
    vnSiteConfigBoolean* item;
    vnImageToggleButton* yesNo = nullptr;
    SlotContainer slots;
};

// One hand-history directory: a read-only field, "Change" (a folder chooser) and, when
// the site can detect it, "Auto Detect".
class vnConfigPanelDirectory : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_AUTO_DETECT = 10992;
    static constexpr int ID_CHANGE = 10993;

    vnConfigPanelDirectory(wxWindow* parent, vnSiteConfigDirectory* item);

    void btnAutoDetect(wxCommandEvent& event);
    void btnDir(wxCommandEvent& event);

    wxTextCtrl* getField() const { return field; }
    // Where "Change" opens the chooser: the field's folder, else the application folder.
    wxString chooserStart() const;

    // Runs the folder chooser; tests replace it. Returns the chosen path, empty when the
    // chooser was not closed with OK.
    using Chooser = wxString (*)(wxWindow* parent, const wxString& message, const wxString& start);
    static Chooser setChooser(Chooser chooser);

private:
    vnSiteConfigDirectory* item;
    wxTextCtrl* field = nullptr;
};

// The list control of the list panels: a folder list whose Auto Detect asks the site.
class vnConfigDirList : public vnDirList
{
public:
    using Detect = Array<wxString> (*)();

    vnConfigDirList(wxWindow* parent, Detect detect);
    Array<wxString> autoDetect(bool interactive) override;

private:
    Detect detect;
};

// A list of hand-history directories.
class vnConfigPanelDirectories : public wxPanel
{
public:
    vnConfigPanelDirectories(wxWindow* parent, vnSiteConfigDirectories* item);
    ~vnConfigPanelDirectories() override;

    void dirListChange(vnDirList* list);
    vnConfigDirList* getList() const { return list; }

private:
    vnSiteConfigDirectories* item;
    vnConfigDirList* list = nullptr;
    SlotContainer slots;
};

// A list of the poker client's database files.
class vnConfigPanelDatabases : public wxPanel
{
public:
    vnConfigPanelDatabases(wxWindow* parent, vnSiteConfigDatabases* item);
    ~vnConfigPanelDatabases() override;

    void dirListChange(vnDirList* list);
    vnConfigDirList* getList() const { return list; }

private:
    vnSiteConfigDatabases* item;
    vnConfigDirList* list = nullptr;
    SlotContainer slots;
};

// A text, bold and centred as the item says.
class vnConfigPanelText : public wxPanel
{
public:
    vnConfigPanelText(wxWindow* parent, vnSiteConfigText* item);

private:
    vnSiteConfigText* item;
};

// The site's own configuration panel, for a page without items.
class vnConfigPanelFromInterface : public wxPanel
{
public:
    vnConfigPanelFromInterface(wxWindow* parent, SiteInterface* site);
};
