#pragma once

#include <memory>

#include <wx/panel.h>
#include <wx/weakref.h>

#include "Gui/HudEditor/hepPlayerGroups.h"

#include "Core/Array.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Signals.h"
#include "Hud/LayoutManager.h"

class hepPlayerGroups;
class vnColorBox;
class vnGroupEditor;
class vnGroupEditorDisplay;
class vnGroupEditorItemProperties;
class vnGroupEditorList;
class vnReportCtrl;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxScrollEvent;
class wxSlider;
class wxTextCtrl;

// One row of a positional popup: a statistic with its label, or a horizontal line.
struct popup_row_info
{
    wxString stat;
    wxString label;
    wxColour statColor = wxColour(255, 255, 255);
    int32_t decimals = 0;
    Array<LayoutManager::cond_fmt> colorRanges;
};

// The "Positional Popups" page of the HUD profile editor: popup groups drawn as a grid of
// one row per statistic and one column per chosen table position. The user edits a short
// list of rows and a few settings; the page generates the whole group from them after
// every change and writes it into the shared group list of the "Popup Groups" page, its
// owner. GUI thread only.
class hepPopups : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_NEW = 9183,
        ID_DELETE = 9184,
        ID_DRIVE = 9185,
        ID_ADD_STAT = 9186,
        ID_ADD_HORZ = 9187,
        ID_CONVERT = 9188,
        ID_UP = 9189,
        ID_DOWN = 9190,
        ID_DELETE_ITEM = 9191,
        ID_MENU_IMPORT = 9192,
        ID_MENU_EXPORT = 9193,
        ID_NAME = 9194,
    };
    static const wxString kDescription; // "Grid: Positions"

    hepPopups(wxWindow* parent, hepPlayerGroups* owner);
    ~hepPopups() override;
    void init();

    void load();
    void refreshGroupList();
    void loadGroup();
    void populateList();
    void populateGroupEditor();
    void checkEnabledState();
    void addStat(const wxString& name);
    void selectGroup(const wxString& name);
    // The group record the settings and rows give now.
    LayoutManager::group_info buildGroup();
    // Whether a statistic's value expression is a percentage.
    static bool isPercentage(const wxString& expression);

    void btnNew(wxCommandEvent& event);
    void btnDelete(wxCommandEvent& event);
    void btnDrive(wxCommandEvent& event);
    void btnAddStat(wxCommandEvent& event);
    void btnAddHorz(wxCommandEvent& event);
    void btnConvert(wxCommandEvent& event);
    void btnMoveItemUp(wxCommandEvent& event);
    void btnMoveItemDown(wxCommandEvent& event);
    void btnDeleteItem(wxCommandEvent& event);
    void menuImport(wxCommandEvent& event);
    void menuExport(wxCommandEvent& event);
    void txtChanged(wxCommandEvent& event);
    void chkChanged(wxCommandEvent& event);
    void sldChanged(wxScrollEvent& event);

    void rptGroupRowChanged(int row);
    void rptItemRowChanged(int row);
    void clrChanged(const wxColour& colour);
    void propItemChanged(const wxString& property);

    // Rebuilds the page in place on a later turn of the GUI queue; does nothing when the
    // page has gone meanwhile.
    class PostPopulate : public GuiThreadExecutor
    {
    public:
        PostPopulate(hepPopups* page, std::weak_ptr<int> alive)
            : m_page(page)
            , m_alive(std::move(alive))
        {
        }
        void execute() override;

    private:
        hepPopups* m_page;
        std::weak_ptr<int> m_alive;
    };
    // Makes a row of the item grid active again later; does nothing when the page (and
    // with it the grid) has gone meanwhile.
    class GuiExecutorSetActiveRow : public GuiThreadExecutor
    {
    public:
        GuiExecutorSetActiveRow(vnReportCtrl* grid, int row, std::weak_ptr<int> alive)
            : m_grid(grid)
            , m_row(row)
            , m_alive(std::move(alive))
        {
        }
        void execute() override;

    private:
        vnReportCtrl* m_grid;
        int m_row;
        std::weak_ptr<int> m_alive;
    };

    Array<popup_row_info> rows;
    bool inPlace = false;

    vnReportCtrl* groupGrid = nullptr;
    vnReportCtrl* itemGrid = nullptr;
    wxTextCtrl* nameText = nullptr;
    wxChoice* descriptionChoice = nullptr;
    vnColorBox* backgroundBox = nullptr;
    wxSlider* translucencySlider = nullptr;
    wxCheckBox* positionBoxes[6] = {};
    wxChoice* timesChoice = nullptr;
    wxButton* newButton = nullptr;
    wxButton* deleteButton = nullptr;
    wxButton* addStatButton = nullptr;
    wxButton* addHorzButton = nullptr;
    wxButton* convertButton = nullptr;
    wxWindow* upButton = nullptr;
    wxWindow* downButton = nullptr;
    wxWindow* deleteItemButton = nullptr;
    wxWindow* driveButton = nullptr;
    wxPanel* settingsPane = nullptr;
    vnGroupEditor* editor = nullptr;
    vnGroupEditorList* editorList = nullptr;
    vnGroupEditorDisplay* display = nullptr;
    vnGroupEditorItemProperties* itemProperties = nullptr;

    // The check boxes in column order: SB, BB, EP, MP, CO, BTN.
    static const int kPositionCodes[6];
    static const char* const kPositionHeadings[6];

private:
    int activeGroup();
    int activeItem();
    wxString statCategory() const;

    // Weak: the pages of a window go in the order they were made, the owner first.
    wxWeakRef<hepPlayerGroups> m_owner;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    SlotContainer m_slots;
};
