#pragma once

#include <vector>

#include <wx/panel.h>
#include <wx/sizer.h>

#include "Core/Signals.h"

class vnBoolSwitch;

// One painted segment of a Yes/No switch. A click inverts its selected flag and sends a
// button event (its own id, itself as object) that the segment bar handles.
class vnBoolSwitchButton : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    vnBoolSwitchButton(wxWindow* parent, wxWindowID id, const wxString& label);
    ~vnBoolSwitchButton() override;

    void recalcSize();

    bool m_first = true;
    bool m_last = true;
    bool m_selected = false;
    bool m_pressedInside = false;
    bool m_pressed = false;

private:
    void winPaint(wxPaintEvent& event);
    void winErase(wxEraseEvent& event);
    void mouseLButtonDown(wxMouseEvent& event);
    void mouseLButtonUp(wxMouseEvent& event);
    void mouseMove(wxMouseEvent& event);
    void mouseCaptureLost(wxMouseCaptureLostEvent& event);
};

// A two-segment switch for a boolean setting: the first segment stands for true, the
// second for false, exactly one of them selected (and disabled, so that it cannot be
// clicked again). signalChanged reports the user's changes only; setValue is silent.
// GUI thread only.
class vnBoolSwitch : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnBoolSwitch);

public:
    // The bar of segments; keeps exactly one option selected.
    class Buttons : public wxPanel
    {
        wxDECLARE_DYNAMIC_CLASS(Buttons);
        wxDECLARE_EVENT_TABLE();

    public:
        Buttons() = default;
        explicit Buttons(vnBoolSwitch* owner);

        void addOption(const wxString& text, bool selected);
        void selectOption(const wxString& text);

        struct Option
        {
            vnBoolSwitchButton* button = nullptr;
            wxString text;
            bool selected = false;
        };
        const std::vector<Option>& getOptions() const { return m_options; }

    private:
        void btnToggle(wxCommandEvent& event);

        vnBoolSwitch* m_owner = nullptr;
        std::vector<Option> m_options;
        wxBoxSizer* m_sizer = nullptr;
    };

    vnBoolSwitch();
    vnBoolSwitch(wxWindow* parent, wxWindowID id, const wxString& trueText, const wxString& falseText);
    ~vnBoolSwitch() override;

    void setValue(bool value);
    bool getValue() const;

    Buttons* getButtons() const { return m_buttons; }

    Signal_1<bool> signalChanged;

private:
    friend class Buttons;

    void create(const wxString& trueText, const wxString& falseText);

    wxString m_trueText;
    wxString m_falseText;
    wxString m_current;
    Buttons* m_buttons = nullptr;
};
