#pragma once

#include "Core/Array.h"
#include "Gui/WindowDialog.h"

class vnSetupConfigBase;
class wxButton;
class wxStaticText;

// The modal dialog that shows setup pages: one page alone (OK and Cancel), or several in
// a row between an overview page and a summary page, with Previous, Next and Skip; a
// wizard page walks its inner steps through the same buttons. OK commits every page.
class wdConfigWrapper : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_PREV = 11729;
    static constexpr int ID_NEXT = 11730;
    static constexpr int ID_SKIP = 11731;

    wdConfigWrapper(wxWindow* parent, const wxString& title);

    void init(vnSetupConfigBase* page);
    // At least one page; the wrapper takes them over as its children.
    void init(const Array<vnSetupConfigBase*>& pages);

    void btnPrev(wxCommandEvent& event);
    void btnNext(wxCommandEvent& event);
    void btnSkip(wxCommandEvent& event);
    void configureButtons();

    void processOkay() override;
    bool permitCancel() override;

    // Every page in display order (overview and summary included with several pages).
    const Array<vnSetupConfigBase*>& getPages() const { return m_pages; }
    int getCurrentIndex() const { return m_current; }
    vnSetupConfigBase* getCurrentPage() const;
    wxStaticText* getStepCaption() const { return m_stepCaption; }

private:
    void moveTo(int index, bool clearSkipped);

    Array<vnSetupConfigBase*> m_pages;
    int m_current = 0;
    bool m_multi = false;
    wxStaticText* m_stepCaption = nullptr;
    wxButton* m_prev = nullptr;
    wxButton* m_next = nullptr;
    wxButton* m_skip = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
};
