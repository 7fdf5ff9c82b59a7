#pragma once

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Gui/Setup/vnSetupConfigBase.h"
#include "Gui/Setup/vnSetupItemBase.h"

class vnHtmlWindow;

// The item behind the overview and summary pages: it only gives them a title.
class vnConfigFinalItem : public vnSetupItemBase
{
public:
    explicit vnConfigFinalItem(const wxString& title);

    vnSetupConfigBase* getConfiguration(wxWindow*) override { return nullptr; }
    void applyConfiguration(vnSetupConfigBase*) override {}
    void start() override {}
    bool completed() override { return true; }
    int requestCancel() override { return 0; }
    bool cancelCompleted() override { return true; }
};

// The welcome page in front of a run of several pages.
class vnConfigInitial : public vnSetupConfigBase
{
public:
    explicit vnConfigInitial(wxWindow* parent);
    ~vnConfigInitial() override;

    bool isWizard() override { return false; }
    void commit() override {}

    vnHtmlWindow* getHtml() const { return m_html; }

private:
    vnConfigFinalItem* m_ownItem;
    vnHtmlWindow* m_html = nullptr;
};

// The summary page behind a run of several pages: one row per step page, "Ready!" or
// "Skipped!", rebuilt each time the page is reached.
class vnConfigFinal : public vnSetupConfigBase
{
public:
    vnConfigFinal(wxWindow* parent, const Array<vnSetupConfigBase*>& pages);
    ~vnConfigFinal() override;

    bool isWizard() override { return false; }
    void commit() override {}
    void pageShown() override;

    // The text the summary shows (before the HTML panel frames it).
    wxString getSummary() const { return m_summary; }
    vnHtmlWindow* getHtml() const { return m_html; }

private:
    vnConfigFinalItem* m_ownItem;
    vnHtmlWindow* m_html = nullptr;
    Array<vnSetupConfigBase*> m_stepPages;
    wxString m_summary;
};
