#pragma once

#include <wx/progdlg.h>

// The application-modal progress dialog of the database maintenance steps: a gauge of
// 0 to 100 with the elapsed and estimated time, which pulses while a step gives no
// percentage and follows `progress` when it does.
class vnProgressDialogPulse : public wxProgressDialog
{
public:
    vnProgressDialogPulse(const wxString& title, const wxString& message, wxWindow* parent)
        : wxProgressDialog(title, message, 100, parent,
                           wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME)
    {
    }

    // Sets the gauge to the integer part of the percentage; the message stays.
    void progress(double percent)
    {
        int value = static_cast<int>(percent);
        if (value < 0)
            value = 0;
        if (value > 99)
            value = 99; // 100 would end the dialog before its owner closes it
        Update(value);
    }
};
