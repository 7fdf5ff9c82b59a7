#pragma once

#include "Gui/WindowDialog.h"

class vnColorBox;
class wxComboBox;
class wxTextCtrl;

// The reporting options: the hour the user's day starts at, the text and colour shown for
// a statistic without opportunities, the colours of positive and negative numbers and
// rows and of the highlighted row. Shown without a modal loop; OK stores the values
// through GeneralOptions and warns when the active database's cache was built for
// another day start. GUI thread only.
class wdReportingOptions : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_RESET = 8730;

    // Opens a dialog over the parent; it destroys itself when it closes.
    static wdReportingOptions* open(wxWindow* parent);

    explicit wdReportingOptions(wxWindow* parent);
    ~wdReportingOptions() override;

    void btnReset(wxCommandEvent& event);
    bool permitOkay() override;

    // The hour list's labels, "12 Midnight" to "11 PM".
    static const char* const kHourLabels[24];

    wxComboBox* getHourList() const { return m_hours; }
    wxTextCtrl* getInvalidText() const { return m_invalidText; }
    vnColorBox* getInvalidColour() const { return m_invalidColour; }
    vnColorBox* getPositiveText() const { return m_positiveText; }
    vnColorBox* getPositiveRow() const { return m_positiveRow; }
    vnColorBox* getNegativeText() const { return m_negativeText; }
    vnColorBox* getNegativeRow() const { return m_negativeRow; }
    vnColorBox* getHighlightRow() const { return m_highlightRow; }

private:
    wxComboBox* m_hours = nullptr;
    wxTextCtrl* m_invalidText = nullptr;
    vnColorBox* m_invalidColour = nullptr;
    vnColorBox* m_positiveText = nullptr;
    vnColorBox* m_positiveRow = nullptr;
    vnColorBox* m_negativeText = nullptr;
    vnColorBox* m_negativeRow = nullptr;
    vnColorBox* m_highlightRow = nullptr;
};
