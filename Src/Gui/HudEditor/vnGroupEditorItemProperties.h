#pragma once

#include <memory>
#include <vector>

#include <wx/panel.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/weakref.h>

#include "Core/Array.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Signals.h"
#include "Gui/HudEditor/vnColorRangePresets.h"
#include "Gui/HudEditor/vnGroupEditorLines.h"
#include "Hud/LayoutManager.h"

class vnButtonBar;
class vnComboBox;
class vnGroupEditor;
class vnListItems;
class wxButton;

// A colour property whose field may be emptied: emptying it sets `cleared`, so the item
// that reads it back takes the null colour. Its swatch is 20 pixels wide.
class vnColorProperty : public wxColourProperty
{
public:
    // An invalid colour makes a property that holds no colour.
    vnColorProperty(const wxString& label, const wxColour& colour);

    bool ValidateValue(wxVariant& value, wxPGValidationInfo& info) const override;
    wxSize OnMeasureImage(int item) const override;
    void OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData& paintData) override;

    // The shown colour; invalid when the property holds none.
    wxColour getColour() const;
    void setColour(const wxColour& colour);

    mutable bool cleared = false;
};

// What a statistic item's property grid offers besides its record: the statistic's
// categories (for "Has Position"), whether the group is a popup group (no "Popup"), and
// the popup names the group properties panel offers.
struct vnItemPropertyContext
{
    Array<wxString> categories;
    bool popupGroup = false;
    Array<wxString> popupNames;
};

// Fills the grid with a statistic item's properties and values.
void vnStatItemPopulateProperties(wxPropertyGrid* grid, vnGroupEditorEntry& item, const vnItemPropertyContext& context);
// Reads the grid back into the item: every property when name is empty, else only the
// one of that label. A "Popup" choice is resolved against the names the grid offers.
// True when the font was applied (the grid must then be filled again).
bool vnStatItemApplyProperties(wxPropertyGrid* grid, const wxString& name, vnGroupEditorEntry& item,
                               const Array<wxString>& popupNames);

// A text item's grid: "Text" (without the "_TXT:" marker), font, colours, transparent
// background, span, alignment and "Popup".
void vnTextItemPopulateProperties(wxPropertyGrid* grid, vnGroupEditorEntry& item, const vnItemPropertyContext& context);
bool vnTextItemApplyProperties(wxPropertyGrid* grid, const wxString& name, vnGroupEditorEntry& item,
                               const Array<wxString>& popupNames);
// The grid of any kind: a statistic's or a text's, a horizontal line's "Foreground", none
// for the note editor. Applying a property an item's kind lacks leaves that item alone.
void vnItemPopulateProperties(wxPropertyGrid* grid, vnGroupEditorEntry& item, const vnItemPropertyContext& context);
bool vnItemApplyProperties(wxPropertyGrid* grid, const wxString& name, vnGroupEditorEntry& item,
                           const Array<wxString>& popupNames);

// The panel beside the group editor in which the selected items are edited: a property
// grid showing the last selected item, whose change of one property reaches every
// selected item, and the "Color Ranges" page with the named presets of "ColorRanges.cfg".
// The panel holds the items it edits, so an item the editor removed stays alive until
// the next load. GUI thread only.
class vnGroupEditorItemProperties : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_NEW = 9295,
        ID_SAVE = 9296,
        ID_REMOVE = 9297,
        ID_PRESETS = 9298,
    };

    explicit vnGroupEditorItemProperties(wxWindow* parent);
    ~vnGroupEditorItemProperties() override;

    // Shows the selection (an empty one empties and disables the panel).
    void load(vnGroupEditor* editor, const std::vector<vnGroupEditorEntryRef>& items);
    Array<LayoutManager::cond_fmt> getColorRanges() const;

    // The popup names offered to the items' "Popup" property, and whether the group is a
    // popup group; the group properties panel keeps them.
    void setPopupContext(bool popupGroup, const Array<wxString>& popupNames);

    // Applies one property of the grid to every item now (the posted executor runs it,
    // unless the change was applied meanwhile).
    void applyProperty(const wxString& name);
    // Commits the value being edited in the grid and applies every change not yet applied.
    void commitPending();
    // The preset operations without their prompts: a new preset of the name (asking
    // before it overwrites one), saving and removing the preset shown in the box.
    void addPreset(const wxString& name);
    void savePreset();
    void removePreset(bool confirm = true);
    void onPresetSelected(const wxString& name);

    vnButtonBar* buttonBar = nullptr;
    wxPropertyGrid* grid = nullptr;
    vnListItems* colorList = nullptr;
    vnComboBox* presetBox = nullptr;
    wxButton* btnNew = nullptr;
    wxButton* btnSave = nullptr;
    wxButton* btnRemove = nullptr;
    Array<color_range_preset> presets;
    wxString presetsPath;
    bool colorRangesEnabled = false;
    Signal_1<const wxString&> sigItemChanging;
    Signal_1<const wxString&> sigItemChanged;

    const std::vector<vnGroupEditorEntryRef>& getItems() const { return m_items; }

    // Applies the named property later on the GUI thread; nothing when the panel is gone.
    class PropertyUpdaterExecutor : public GuiThreadExecutor
    {
    public:
        PropertyUpdaterExecutor(vnGroupEditorItemProperties* panel, std::weak_ptr<int> alive, const wxString& name)
            : m_panel(panel)
            , m_alive(std::move(alive))
            , m_name(name)
        {
        }
        void execute() override;

    private:
        vnGroupEditorItemProperties* m_panel;
        std::weak_ptr<int> m_alive;
        wxString m_name;
    };

private:
    void propChanged(wxPropertyGridEvent& event);
    void btnColorRangeNew(wxCommandEvent& event);
    void btnColorRangeSave(wxCommandEvent& event);
    void btnColorRangeRemove(wxCommandEvent& event);
    void cmbColor(wxCommandEvent& event);
    void liColorChange(vnListItems* list, int row);
    void liColorEdit(vnListItems* list, int row, Array<wxString>& values, bool& accepted);
    void loadColorRanges();
    void fillPresetBox();
    bool saveColorRanges();
    void populateColors(const Array<LayoutManager::cond_fmt>& ranges);
    void extractColors(Array<LayoutManager::cond_fmt>& out) const;
    void applyColors();
    void applyEditing();
    void populateGrid();
    vnItemPropertyContext contextOf(const vnGroupEditorEntry& item) const;

    wxWeakRef<vnGroupEditor> m_editor;
    std::vector<vnGroupEditorEntryRef> m_items;
    bool m_populating = false;
    bool m_popupGroup = false;
    Array<wxString> m_popupNames;
    // The popup names the grid offers now.
    Array<wxString> m_gridPopupNames;
    // Changed properties whose update is posted and has not run yet.
    std::vector<wxString> m_pending;
    SlotContainer m_slots;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// "9.5000" shown as "9.5", "30.0000" as "30".
wxString vnTrimRangeNumber(const wxString& text);
