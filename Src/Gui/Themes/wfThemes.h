#pragma once

#include <wx/panel.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/WindowDialog.h"

class vnButtonBar;
class vnImageButton;
class vnReportCtrl;
class vnVideoPanel;
class wxBitmap;
class wxBoxSizer;
class wxDC;
class wxTextCtrl;

// The installed themes for one use (kind 1 the card deck, 2 the replayer, 3 the ICM quiz):
// a list of the themes of both roots (shipped first, then the user's) with a tick on the
// chosen one, a preview, a description and the buttons to choose and install themes.
// A theme entry is the part folder's path, the display name and the description joined
// by tabs. Nothing is stored until saveSetting.
class vnThemePanel : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_PREVIEW = 11612;
    static constexpr int ID_MAKE_ACTIVE = 11613;
    static constexpr int ID_INSTALL = 11614;
    static constexpr int ID_DESCRIPTION = 11615;
    static constexpr int ID_DOWNLOAD = 11616;

    vnThemePanel(wxWindow* parent, int kind, const wxString& partName);
    ~vnThemePanel() override;

    // The entries of every theme that has the part folder, data directory's themes first.
    static Array<wxString> getThemeDirectories(const wxString& part);

    // Installs a theme archive into the user's theme folder; `themeName` receives the
    // theme's folder name. An entry whose path would leave the theme folder refuses the
    // whole archive before anything is written.
    static bool installTheme(const wxString& archivePath, bool interactive, wxString& themeName);

    // Whether an entry name of an archive stays inside the folder it is unpacked to: no
    // absolute path, no backslash, no "." or ".." component.
    static bool isSafeEntryName(const wxString& name);

    void loadThemes();
    bool setTheme(const wxString& current, const wxString& part);
    wxString themeNameFromIndex(int row) const;
    int loadSelectionControls();
    void bmpDrawText(wxDC& dc, const wxBitmap& bitmap, const wxString& text);
    void saveSetting();

    // State for owners and tests.
    int getChosenRow() const { return m_chosenRow; }
    vnReportCtrl* getGrid() const { return m_grid; }
    wxTextCtrl* getDescription() const { return m_description; }
    const Array<wxString>& getThemeList() const { return m_themes; }
    void chooseSelectedRow();

    Signal_0 sigInstalled;

private:
    wxString partFolder() const;
    wxBitmap emptyCanvas() const;

    void btnMakeDef(wxCommandEvent& event);
    void btnInstall(wxCommandEvent& event);
    void rptRowChangeAfter(int row);
    void rptRowActivated(int row);

    int m_kind;
    int m_chosenRow = -1;
    wxString m_partName;
    Array<wxString> m_themes;
    vnReportCtrl* m_grid = nullptr;
    vnImageButton* m_preview = nullptr;
    wxTextCtrl* m_description = nullptr;
    SlotContainer m_slots;
};

// The "Configure Themes" dialog: one theme panel per use on three pages; OK saves the
// three choices.
class wdThemes : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    explicit wdThemes(wxWindow* parent);
    ~wdThemes() override;

    void reloadThemes();
    void processOkay() override;

    vnThemePanel* getPanel(int kind) const;

private:
    vnButtonBar* m_bar = nullptr;
    vnVideoPanel* m_videoPanel = nullptr;
    wxBoxSizer* m_videoSizer = nullptr;
    vnThemePanel* m_deck = nullptr;
    vnThemePanel* m_replayer = nullptr;
    vnThemePanel* m_icm = nullptr;
    SlotContainer m_slots;
};
