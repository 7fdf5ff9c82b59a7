#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include <wx/dialog.h>

#include "HudApp/Items/TableItemHudMenu.h"

class wxBitmapButton;
class wxCheckBox;
class wxComboBox;
class wxSlider;
class vnHandFormatterCtrl;
class GuiThreadExecutor;

namespace prv
{
class AddHandExecutor;
}

// The hand-history viewer of one table: the table's recent hands, newest first, one line
// each, shown one at a time; Previous, Next, "Auto Load" following new hands, a tag menu
// for the shown hand and a translucency slider. Placed beside the table (right, else
// left), its size kept in "HandHistoryViewer"/"Size". New hands arrive from the reader
// thread and are listed on the GUI thread.
class wdShowHand : public wxDialog, public TableItemHudMenu::HandViewer
{
public:
    enum
    {
        ID_TAG = 15740,
        ID_PREV = 15741,
        ID_NEXT = 15742,
        ID_AUTO = 15743,
    };

    static wdShowHand* display(wxWindow* parent, const std::vector<wxString>& hands, TableItemHudMenu* menu,
                               const wxRect& table);

    wdShowHand(wxWindow* parent, const std::vector<wxString>& hands, TableItemHudMenu* menu, const wxRect& table);
    ~wdShowHand() override;

    void setParentSize(const wxRect& table) override;
    void raise() override { Raise(); }
    void showHand(const wxString& handNumber) override;
    void addHistory(const wxString& hand) override;
    // Closes the viewer as its close box would, on the GUI thread; the menu item asking
    // is not told back.
    void requestClose() override;
    void addHistory(prv::AddHandExecutor* executor, const wxString& hand);
    void cmbAddHistory(const std::vector<wxString>& hands);
    static std::vector<wxString> cmbFormatHistory(const std::vector<wxString>& hands);
    static wxString cmbFormatHistory(const wxString& hand);
    // The first value of the attribute in a hand record text; empty when absent.
    static wxString attribute(const wxString& hand, const wxString& name);
    static wxString handNumber(const wxString& hand);

    void winClose(wxCloseEvent& event);
    void cmbHistory(wxCommandEvent& event);
    void sliTranslucency(wxScrollEvent& event);
    void btnTag(wxCommandEvent& event);
    void btnPrev(wxCommandEvent& event);
    void btnNext(wxCommandEvent& event);
    void chkAuto(wxCommandEvent& event);

    wxComboBox* historyList() const { return m_history; }
    vnHandFormatterCtrl* handView() const { return m_view; }
    wxCheckBox* autoLoad() const { return m_auto; }
    wxSlider* translucency() const { return m_translucency; }

private:
    void show(int index);
    int selectedHand() const;

    wxComboBox* m_history = nullptr;
    vnHandFormatterCtrl* m_view = nullptr;
    wxSlider* m_translucency = nullptr;
    wxCheckBox* m_auto = nullptr;
    wxBitmapButton* m_tag = nullptr;
    std::vector<wxString> m_hands;
    std::atomic<TableItemHudMenu*> m_menu;
    std::recursive_mutex m_mutex;
    std::vector<prv::AddHandExecutor*> m_pending;

    wxDECLARE_EVENT_TABLE();
};
