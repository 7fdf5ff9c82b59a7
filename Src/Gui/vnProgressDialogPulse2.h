#pragma once

#include <wx/progdlg.h>

// The toolkit's progress dialog under the name the server tuner uses for its pulsing
// wait; it adds nothing.
class vnProgressDialogPulse2 : public wxProgressDialog
{
public:
    using wxProgressDialog::wxProgressDialog;
};
