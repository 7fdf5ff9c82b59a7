#pragma once

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/WindowDialog.h"
#include "Ranges/RangeModelManager.h"

class RMEHoleCardToggleButton;
class vnColorBox;
class vnRangeSelectPanel;
class vnReportCtrl;
class wxCheckBox;
class wxRadioButton;
class wxSlider;
class wxStaticText;
class wxTextCtrl;
class wxButton;

// The modal "Hand Range Model Editor": the range models of the manager in a list, the
// current model's hands on a 13 x 13 grid selected by include/exclude percentages or one
// by one, the ranks of the selected hands moved together (Adjust Selected), the model's
// colour and lock, and the Options menu: duplicate, delete, rename, save, import and export.
// The controls change a working copy of the current model; a snapshot keeps its state as
// last chosen or saved. GUI thread only.
class wdHandRangeEditor : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_INCLUDE_SLIDER = 6000,
        ID_EXCLUDE_SLIDER = 6001,
        ID_ADJUST_SLIDER = 6002,
        ID_INCLUDE_TEXT = 6003,
        ID_EXCLUDE_TEXT = 6004,
        ID_UNDO = 6012,
        ID_OPTIONS = 6013,
        ID_LOCK = 6015,
        ID_PERCENT = 6016,
        ID_WEIGHT = 6017,
        ID_DUPLICATE = 6018,
        ID_DELETE = 6019,
        ID_RENAME = 6020,
        ID_SAVE = 6021,
        ID_IMPORT = 6022,
        ID_EXPORT = 6023
    };

    wdHandRangeEditor(wxWindow* parent, double include, double exclude);
    ~wdHandRangeEditor() override;

    bool isReady() const { return m_ready; }

    void setModel(int index);
    void setRange(double include, double exclude, bool sliders, bool texts);
    void setAdjust();
    void refresh();
    void initToggles();
    void setLock(bool lock);
    void enableEditControls(bool enable);
    void savePrompt();
    void colorChanged(const wxColour& colour);
    void rptRowChangeAfter(int row);

    // The Options commands, also run by the menu; rename and import take their answer here.
    void duplicateModel();
    void deleteModel();
    void renameModel(const wxString& newName);
    bool saveModel();
    void importModel(const wxString& path);
    void exportModel(const wxString& path);

    // Slider moves as the user makes them.
    void moveIncludeSlider(int value);
    void moveExcludeSlider(int value);
    void moveAdjustSlider(int value);

    // State, for tests.
    const RangeModel& getWorking() const { return m_working; }
    const RangeModel& getSnapshot() const { return m_snapshot; }
    bool isModified() const { return m_modified; }
    int getCurrent() const { return m_current; }
    const Array<RMEHoleCardToggleButton*>& getCells() const { return m_cells; }
    wxTextCtrl* getIncludeText() const { return m_includeText; }
    wxTextCtrl* getExcludeText() const { return m_excludeText; }
    wxSlider* getIncludeSlider() const { return m_includeSlider; }
    wxSlider* getExcludeSlider() const { return m_excludeSlider; }
    wxSlider* getAdjustSlider() const { return m_adjustSlider; }
    wxCheckBox* getLockBox() const { return m_lock; }
    wxButton* getUndo() const { return m_undo; }
    vnReportCtrl* getModelList() const { return m_list; }
    vnRangeSelectPanel* getGroupBar() const { return m_groupBar; }
    wxStaticText* getStatus() const { return m_status; }
    int getLastAdjustOffset() const { return m_lastAdjust; }

private:
    void sldrTrack(wxScrollEvent& event);
    void sldrTrackExclude(wxScrollEvent& event);
    void sldrTrackAdjust(wxScrollEvent& event);
    void onKeyDown(wxCommandEvent& event);
    void onKeyDownExclude(wxCommandEvent& event);
    void btnUndo(wxCommandEvent& event);
    void btnOptions(wxCommandEvent& event);
    void chkLock(wxCommandEvent& event);
    void rbDisplay(wxCommandEvent& event);
    void toggle(wxCommandEvent& event);
    void menuModelDuplicate(wxCommandEvent& event);
    void menuModelDelete(wxCommandEvent& event);
    void menuModelRename(wxCommandEvent& event);
    void menuModelSave(wxCommandEvent& event);
    void menuModelImport(wxCommandEvent& event);
    void menuModelExport(wxCommandEvent& event);
    void btnOkay(wxCommandEvent& event) override;
    void btnCancel(wxCommandEvent& event) override;

    void addRow(int index);
    void positionAdjust();
    bool refuseUsed(const wxString& what, const wxString& caption);

    RangeModel m_working;
    RangeModel m_snapshot;
    wxTextCtrl* m_includeText = nullptr;
    wxTextCtrl* m_excludeText = nullptr;
    wxSlider* m_includeSlider = nullptr;
    wxSlider* m_excludeSlider = nullptr;
    wxSlider* m_adjustSlider = nullptr;
    wxRadioButton* m_percent = nullptr;
    wxRadioButton* m_weight = nullptr;
    int m_display = 0;
    wxStaticText* m_status = nullptr;
    vnReportCtrl* m_list = nullptr;
    wxCheckBox* m_lock = nullptr;
    wxButton* m_undo = nullptr;
    wxButton* m_options = nullptr;
    vnColorBox* m_colour = nullptr;
    vnRangeSelectPanel* m_groupBar = nullptr;
    Array<RMEHoleCardToggleButton*> m_cells;
    double m_include = 0;
    double m_exclude = 0;
    int m_lastAdjust = -1;
    int m_current = -1;
    bool m_busy = false;
    bool m_modified = false;
    bool m_ready = false;
    SlotContainer m_slots;
};
