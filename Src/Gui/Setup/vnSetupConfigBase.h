#pragma once

#include <wx/panel.h>

class vnSetupItemBase;

// The page on which a setup item takes its settings. A page may be a small wizard with
// inner steps, which the configuration wrapper walks through its own Previous and Next.
// The wrapper owns the page; commit stores the settings when the user finishes.
class vnSetupConfigBase : public wxPanel
{
public:
    vnSetupConfigBase(wxWindow* parent, vnSetupItemBase* item);

    // Whether the page has inner steps.
    virtual bool isWizard() = 0;
    // Whether OK may show while a wizard page alone in the wrapper has steps ahead.
    virtual bool showFinish() { return true; }
    // Whether the page can still move forward or back within its own steps.
    virtual bool canDoNext() { return false; }
    virtual bool canDoPrev() { return false; }
    virtual void next() {}
    virtual void prev() {}
    // Stores the page's settings.
    virtual void commit() = 0;
    // The wrapper brought the page into view by Previous, Next or Skip.
    virtual void pageShown() {}

    vnSetupItemBase* getItem() const { return m_item; }
    bool isSkipped() const { return m_skipped; }
    void setSkipped(bool skipped) { m_skipped = skipped; }

private:
    vnSetupItemBase* m_item;
    bool m_skipped = false;
};
