/*
 * Leads the user through one or more setup pages in a single dialog and commits them when it is
 * accepted. A call to init builds the buttons, caption and sizer around the pages, so it runs
 * once, before the dialog is shown. From then on the page list and the current index are the
 * shared state. Previous, Next and Skip either move a wizard page one inner step or go to a
 * neighbouring page, and configureButtons then works out the caption and the visible buttons
 * afresh.
 */
#include "Gui/Setup/wdConfigWrapper.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Core/MessageBox.h"
#include "Gui/Setup/vnConfigFinal.h"
#include "Gui/Setup/vnSetupConfigBase.h"
#include "Gui/Setup/vnSetupItemBase.h"

wxBEGIN_EVENT_TABLE(wdConfigWrapper, WindowDialog)
    EVT_BUTTON(wdConfigWrapper::ID_PREV, wdConfigWrapper::btnPrev)
    EVT_BUTTON(wdConfigWrapper::ID_NEXT, wdConfigWrapper::btnNext)
    EVT_BUTTON(wdConfigWrapper::ID_SKIP, wdConfigWrapper::btnSkip)
wxEND_EVENT_TABLE()

namespace
{
// Item titles can contain line breaks, as in "Configure\nSites", which do not suit a title bar.
wxString oneLine(wxString text)
{
    text.Replace("\n", " ");
    return text;
}

// A null page or a page without an item yields an empty title, so callers need no check of their
// own.
wxString pageTitle(vnSetupConfigBase* page)
{
    return page && page->getItem() ? page->getItem()->getTitleOneLine() : wxString();
}
} // namespace

wdConfigWrapper::wdConfigWrapper(wxWindow* parent, const wxString& title)
    : WindowDialog(parent, oneLine(title), false, false, false, true, false, false)
{
}

void wdConfigWrapper::init(vnSetupConfigBase* page)
{
    Array<vnSetupConfigBase*> pages;
    pages.add(page);
    init(pages);
}

void wdConfigWrapper::init(const Array<vnSetupConfigBase*>& pages)
{
    wxPanel* header = createLogoHeaderPanel(this);
    m_current = 0;
    m_pages.release();
    for (int i = 0; i < pages.getCount(); ++i)
        m_pages.add(pages[i]);
    // Counts the caller's pages before the two extra ones are added: two pages set m_multi and end
    // up as four entries, while one page stays alone.
    m_multi = pages.getCount() >= 2;
    if (m_multi)
    {
        // The summary receives the caller's own list, which holds neither the overview nor the
        // summary itself.
        vnSetupConfigBase* final = new vnConfigFinal(this, pages);
        vnSetupConfigBase* initial = new vnConfigInitial(this);
        Array<vnSetupConfigBase*> all;
        all.add(initial);
        for (int i = 0; i < m_pages.getCount(); ++i)
            all.add(m_pages[i]);
        all.add(final);
        m_pages = all;
    }
    for (int i = 0; i < m_pages.getCount(); ++i)
    {
        // A sizer lays out children of its own window, so a page built under another parent has to
        // move here first.
        if (m_pages[i]->GetParent() != this)
            m_pages[i]->Reparent(this);
    }
    if (m_pages.getCount() > 1)
    {
        m_stepCaption = new wxStaticText(this, wxID_ANY, wxEmptyString);
        wxFont font = m_stepCaption->GetFont();
        font.MakeBold();
        font.SetPointSize(font.GetPointSize() + 1);
        m_stepCaption->SetFont(font);
    }
    m_skip = new wxButton(this, ID_SKIP, "Skip");
    m_prev = new wxButton(this, ID_PREV, "Previous");
    m_next = new wxButton(this, ID_NEXT, "Next");
    m_ok = new wxButton(this, wxID_OK, m_multi ? "Finish" : "OK");
    m_cancel = new wxButton(this, wxID_CANCEL, "Cancel");

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header, 0, wxEXPAND, 0);
    if (m_stepCaption)
        sizer->Add(m_stepCaption, 0, wxEXPAND | wxALL, 10);
    for (int i = 0; i < m_pages.getCount(); ++i)
    {
        sizer->Add(m_pages[i], 1, wxALIGN_CENTER_HORIZONTAL, 0);
        // All pages sit in the same sizer, but hidden ones take no room, so the visible page gets
        // the whole area.
        m_pages[i]->Show(i == 0);
    }
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_skip, 0, wxEXPAND | wxALL, 3);
    buttons->AddStretchSpacer();
    buttons->Add(m_prev, 0, wxEXPAND | wxALL, 3);
    buttons->Add(m_next, 0, wxEXPAND | wxALL, 3);
    buttons->Add(m_ok, 0, wxEXPAND | wxALL, 3);
    buttons->Add(m_cancel, 0, wxEXPAND | wxALL, 3);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 7);
    SetSizer(sizer);
    Fit();
    configureButtons();
    if (m_pages.getCount() > 1)
    {
        SetSize(750, 620);
    }
    else
    {
        // A single page sets the dialog's size, with a margin for the header and buttons: a page
        // of 500 by 400 gives 540 by 480. Reading entry 0 relies on there being at least one page.
        const wxSize page = m_pages[0]->GetSize();
        SetSize(page.x + 40, page.y + 80);
    }
    Centre(wxBOTH);
}

vnSetupConfigBase* wdConfigWrapper::getCurrentPage() const
{
    return m_current >= 0 && m_current < m_pages.getCount() ? m_pages[m_current] : nullptr;
}

// Derives every button's visibility from the current index and the page's inner step, so it has to
// run after each change of either.
void wdConfigWrapper::configureButtons()
{
    vnSetupConfigBase* page = getCurrentPage();
    if (!page)
        return;
    const int count = m_pages.getCount();
    if (count == 1)
    {
        m_skip->Hide();
        if (page->isWizard())
        {
            m_prev->Show(page->canDoPrev());
            const bool more = page->canDoNext();
            m_next->Show(more);
            // A wizard page gets OK at its last inner step, or sooner when showFinish says so.
            m_ok->Show(!more || page->showFinish());
        }
        else
        {
            m_prev->Hide();
            m_next->Hide();
            m_ok->Show();
        }
    }
    else
    {
        const wxString title = pageTitle(page);
        // The index counts from 0 and the caption from 1, so index 1 of four pages reads "Step 2
        // of 4".
        if (m_stepCaption)
            m_stepCaption->SetLabel(wxString::Format("%s - Step %d of %d", title, m_current + 1, count));
        m_skip->Show(m_current > 0);
        m_skip->SetLabel("Skip " + title);
        m_ok->Hide();
        if (m_current == 0)
        {
            m_next->Show();
            m_prev->Hide();
        }
        else
        {
            m_prev->Show();
            m_next->Show(m_current != count - 1);
        }
        if (m_current == count - 1)
        {
            m_skip->Hide();
            m_ok->Show();
        }
        // Inner steps can bring a button back after the position rules hid it: a wizard on the
        // last page with steps left shows Next beside Finish.
        if (page->isWizard())
        {
            if (page->canDoPrev())
                m_prev->Show();
            if (page->canDoNext())
                m_next->Show();
        }
    }
    Layout();
}

// An index outside the list changes nothing, so stepping past either end is harmless. With
// clearSkipped the page arrived at counts as wanted again; btnSkip passes false, which leaves that
// page's mark as it was.
void wdConfigWrapper::moveTo(int index, bool clearSkipped)
{
    if (index < 0 || index >= m_pages.getCount())
        return;
    m_pages[m_current]->Hide();
    m_current = index;
    vnSetupConfigBase* page = m_pages[m_current];
    page->Show();
    page->pageShown();
    if (clearSkipped)
        page->setSkipped(false);
    Layout();
}

void wdConfigWrapper::btnNext(wxCommandEvent&)
{
    vnSetupConfigBase* page = getCurrentPage();
    if (!page)
        return;
    // Inner steps come first; the dialog leaves the page only when the page has no further step.
    if (page->canDoNext())
        page->next();
    else
        moveTo(m_current + 1, true);
    configureButtons();
}

void wdConfigWrapper::btnPrev(wxCommandEvent&)
{
    vnSetupConfigBase* page = getCurrentPage();
    if (!page)
        return;
    if (page->canDoPrev())
        page->prev();
    else
        moveTo(m_current - 1, true);
    configureButtons();
}

void wdConfigWrapper::btnSkip(wxCommandEvent&)
{
    vnSetupConfigBase* page = getCurrentPage();
    if (!page)
        return;
    // The mark does not remove the page from the list; wdSetupAssistant::configureAll reads it
    // after OK and leaves the item alone.
    page->setSkipped(true);
    if (m_current == m_pages.getCount() - 1)
        return;
    moveTo(m_current + 1, false);
    configureButtons();
}

void wdConfigWrapper::processOkay()
{
    for (int i = 0; i < m_pages.getCount(); ++i)
        m_pages[i]->commit();
}

// A single page cancels without a question; with several, only a Yes lets the cancel through.
bool wdConfigWrapper::permitCancel()
{
    if (!m_multi)
        return true;
    const int answer = wxMessageBoxVN3("If you cancel the Setup Assistant, Velvane may not be configured "
                                       "properly.\n\nIt is highly recommended that you finish.\n\nAre you sure "
                                       "you want to cancel?",
                                       "Confirm Cancel", wxYES_NO | wxICON_EXCLAMATION, this, false, wxNO, 0,
                                       "&OK", "&Cancel", "&Yes", "&No");
    return answer == wxYES;
}
