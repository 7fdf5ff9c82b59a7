/*
 * Two HTML pages frame the setup steps: a fixed greeting and a result table. Each constructor
 * hands its base a new title-only item, fetches it back through getItem() and keeps the pointer,
 * because the page's own destructor deletes it. The greeting is set once, while the table is
 * composed in pageShown() from the state the step pages have at that moment.
 */
#include "Gui/Setup/vnConfigFinal.h"

#include <wx/sizer.h>

#include "Core/Settings/Options.h"
#include "Gui/Controls/vnHtmlWindow.h"

vnConfigFinalItem::vnConfigFinalItem(const wxString& title)
    : vnSetupItemBase(title, wxEmptyString)
{
}

namespace
{
// The page's base is built before the page's own members, so its item is made here.
vnHtmlWindow* addHtml(wxWindow* page)
{
    vnHtmlWindow* html = new vnHtmlWindow(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(html, 1, wxEXPAND | wxALL, 5);
    page->SetSizer(sizer);
    page->SetMinSize(wxSize(500, 300));
    return html;
}
} // namespace

vnConfigInitial::vnConfigInitial(wxWindow* parent)
    : vnSetupConfigBase(parent, new vnConfigFinalItem("Setup Assistant Overview"))
{
    // The cast holds because the base was given a vnConfigFinalItem in the initialiser list;
    // another item type there would break it.
    m_ownItem = static_cast<vnConfigFinalItem*>(getItem());
    m_html = addHtml(this);
    m_html->setPage("Thank you for using Velvane!  Welcome to the Setup Assistant.<br><br>The Setup Assistant will "
                    "guide you through the initial configuration of Velvane so you can start being productive "
                    "immediately.<br><br>You can skip any step in the Setup Assistant if you wish.  You can access "
                    "the Setup Assistant at any time in Velvane by going to the Tools menu.<br><br>",
                    0);
}

vnConfigInitial::~vnConfigInitial()
{
    delete m_ownItem;
}

vnConfigFinal::vnConfigFinal(wxWindow* parent, const Array<vnSetupConfigBase*>& pages)
    : vnSetupConfigBase(parent, new vnConfigFinalItem("Configuration Complete"))
{
    m_ownItem = static_cast<vnConfigFinalItem*>(getItem());
    // Only the pointers are copied. The step pages belong to someone else and must still exist
    // whenever pageShown() runs.
    for (int i = 0; i < pages.getCount(); ++i)
        m_stepPages.add(pages[i]);
    m_html = addHtml(this);
}

vnConfigFinal::~vnConfigFinal()
{
    delete m_ownItem;
}

void vnConfigFinal::pageShown()
{
    // The empty first row sets the column widths: 30 for the icon, 275 for the title and 75 for
    // the status.
    wxString text = "Congratulations, you have completed all of the steps!  When you press Finish, the Setup "
                    "Assistant will go through your options and do the necessary processing.<br><br>This process "
                    "may take a while, depending on your system and what options you have selected.  Please be "
                    "patient while Velvane works.<br><br><br><center><table><tr><td width='30'> </td><td "
                    "width='275'> </td><td width='75'> </td></tr><br>";
    const wxString icon = "<img src='" + Options::getDataDirectory() + "/Images/Icons/accept.png'>";
    for (int i = 0; i < m_stepPages.getCount(); ++i)
    {
        vnSetupConfigBase* page = m_stepPages[i];
        const bool skipped = page->isSkipped();
        // A page without an item still gets its row, with an empty title.
        const wxString title = page->getItem() ? page->getItem()->getTitle() : wxString();
        // A skipped page has a blank in place of the icon and "Skipped!" at the end; any other
        // page has the icon and "Ready!".
        text += wxString::Format("<tr><td>%s</td><td>%s</td><td>%s</td></tr>", skipped ? wxString(" ") : icon, title,
                                 skipped ? "Skipped!" : "Ready!");
    }
    text += "</table></center>";
    m_summary = text;
    m_html->setPage(text, 0);
}
