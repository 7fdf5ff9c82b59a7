#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Filters/Filter.h"

class wxGraphicsContext;
class vnFilterItemHeader;
class vnImageToggleButton;

// The parts joined by the separator; with skipEmpty, empty parts take no separator.
wxString vnFilterJoin(const Array<wxString>& parts, const wxString& separator, bool skipEmpty);

// One line of a filter group: a 30-pixel panel that paints its own label and mark (a
// check mark, or an on/off switch) and toggles its active state when clicked. An active
// item hands one filter entry to its group's Filter::group.
//
// Labels: the text before the first tab is drawn at the left; value items draw the text
// after it next to or between their value controls (positionControls,
// drawLabelBetweenControls).
//
// A click is a press on the item followed by a release anywhere (the item captures the
// mouse); losing the capture in between drops it. setActive always repaints and emits
// signal_activated, also without a change: the group guards itself against re-entry.
//
// GUI thread only; signal_activated calls its slots synchronously.
class vnFilterItem : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnFilterItem);
    wxDECLARE_EVENT_TABLE();

public:
    vnFilterItem();
    vnFilterItem(wxWindow* group, const wxString& label, bool exclusive);
    ~vnFilterItem() override;

    virtual void populateFilter(Filter::group& group);
    virtual wxString getSelectedString();
    virtual void setActive(bool active);
    virtual bool isActive();
    virtual void setDefaults(const wxString& defaults);
    virtual void setMinMax(const wxString& minmax);
    virtual void doPaint(wxGraphicsContext* ctx);
    virtual void doPaintBackground(wxGraphicsContext* ctx);
    virtual void doMouseLeft(const wxPoint& at);
    virtual void doMouseRight(const wxPoint& at);
    virtual wxString getFilter();
    virtual Array<wxString> getFilterParms();
    virtual void applyFilterParms(Array<wxString> params);
    virtual wxColour getBackgroundColor();

    void setExclusive(bool exclusive) { m_exclusive = exclusive; }
    bool isExclusive() const { return m_exclusive; }
    void setItemHeader(vnFilterItemHeader* header) { m_header = header; }
    vnFilterItemHeader* getItemHeader() const { return m_header; }
    // Stores the name and hands the parameters (shared, not copied) to applyFilterParms.
    void setFilter(const wxString& name, Array<wxString> params);
    void useOnOff(bool onOff);
    bool isOnOff() const { return m_onOff; }
    void setDescription(const wxString& description) { m_description = description; }
    wxString getDescription() const { return m_description; }
    void setOverride(bool override) { m_override = override; }
    bool getOverride() const { return m_override; }
    wxString getLabel() const { return m_label; }

    // Places the value controls of a value item on the line (every size event).
    void positionControls(wxWindow* first, wxWindow* second, bool resize);
    // Draws the label's text after its first tab beside or between the value controls.
    void drawLabelBetweenControls(wxGraphicsContext* ctx, wxWindow* first, wxWindow* second);

    Signal_1<vnFilterItem*> signal_activated;

    // The parts of a label around its first tab (the whole label before it without one).
    static wxString labelBefore(const wxString& label);
    static wxString labelAfter(const wxString& label);

protected:
    // The text colour of the label: greyed while the group's header is disabled.
    wxColour labelColour();
    void enableHeader();

    wxString m_label;
    wxString m_filter;
    bool m_exclusive = false;
    bool m_active = false;
    bool m_onOff = false;
    bool m_override = false;
    wxBitmap m_check;
    wxBitmap m_switchOn;
    wxBitmap m_switchOff;
    SlotContainer m_slots;
    bool m_leftPressed = false;
    bool m_rightPressed = false;
    vnFilterItemHeader* m_header = nullptr;
    wxString m_description;

private:
    void winPaint(wxPaintEvent& event);
    void mouseLDown(wxMouseEvent& event);
    void mouseLUp(wxMouseEvent& event);
    void mouseRDown(wxMouseEvent& event);
    void mouseRUp(wxMouseEvent& event);
    void mouseCaptureLost(wxMouseCaptureLostEvent& event);
};

// The first line of a group with a caption: the caption in bold and the group's enable
// switch at the right. A new header is disabled. Clicking the line or the switch toggles
// the group; setActive of a header emits signal_activated with a null item.
class vnFilterItemHeader : public vnFilterItem
{
    wxDECLARE_DYNAMIC_CLASS(vnFilterItemHeader);

public:
    vnFilterItemHeader();
    vnFilterItemHeader(wxWindow* group, const wxString& caption);

    bool isEnabled() const;
    void setEnabled(bool enabled);
    void btnEnable(bool unused);
    vnImageToggleButton* getSwitch() const { return m_switch; }

    void doPaint(wxGraphicsContext* ctx) override;
    void doMouseLeft(const wxPoint& at) override;
    wxColour getBackgroundColor() override;

private:
    vnImageToggleButton* m_switch = nullptr;
};
