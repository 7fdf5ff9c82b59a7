#pragma once

#include "Gui/WindowDialog.h"

class vnHtmlWindowFull;

// The modal dialog showing the web page on what is new in the installed version. The
// main window shows it once per version after the start, and again from the Help menu.
// The page is described by three settings (General/NewFeaturesUrl, NewFeaturesWidth,
// NewFeaturesVersion); "NewFeaturesShown"/<version> of the GUI settings records that it
// was shown, and the size is kept under "DialogNewFeatures.<version>". GUI thread only.
class WindowDialogNewFeatures : public WindowDialog
{
public:
    // The description of the page, read afresh at every call.
    struct Description
    {
        wxString address;
        int width = 0;
        int version = 0;
    };
    static Description description();

    // Shows the dialog modally, always.
    static void display();
    // Shows it modally once per version, and never for an incomplete description.
    static void displayIfNew();

    WindowDialogNewFeatures(const wxString& address, int width, int version);
    ~WindowDialogNewFeatures() override;

    void postProcess() override;

    vnHtmlWindowFull* getPage() const { return m_page; }
    int getFittedWidth() const { return m_fittedWidth; }

private:
    static void run(const Description& description);

    vnHtmlWindowFull* m_page = nullptr;
    int m_version = 0;
    int m_fittedWidth = 0;
};
