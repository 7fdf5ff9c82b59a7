#include "Gui/Controls/vnKeyStats.h"

#include <wx/html/htmlwin.h>
#include <wx/hyperlink.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Core/MessageBox.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Controls/vnResizer.h"

namespace
{
constexpr int ROW_SCROLL_RATE = 10;
constexpr int SASH_POSITION = 215;

// One colour component of a "CLR:" token; a pair that is no hexadecimal number gives 0.
unsigned char hexComponent(const wxString& digits, size_t at)
{
    const wxString pair = digits.Mid(at, 2);
    unsigned long value = 0;
    if (pair.length() != 2 || !pair.ToULong(&value, 16))
        return 0;
    return static_cast<unsigned char>(value);
}
}

wxString html_getBody()
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return "<body link='rgb(0,88,0)' bgcolor='" + wxString::Format("rgb(%d,%d,%d)", face.Red(), face.Green(), face.Blue()) +
           "'>";
}

// ---- vnKeyStatDisplay ---------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vnKeyStatDisplay, wxPanel);

wxBEGIN_EVENT_TABLE(vnKeyStatDisplay, wxPanel)
    EVT_HYPERLINK(vnKeyStatDisplay::ID_TITLE, vnKeyStatDisplay::hlExplain)
    EVT_SIZE(vnKeyStatDisplay::winSize)
wxEND_EVENT_TABLE()

vnKeyStatDisplay::vnKeyStatDisplay() = default;

vnKeyStatDisplay::vnKeyStatDisplay(wxWindow* parent, int id)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "panel");

    auto* link = new vnHyperlinkCtrl(this, ID_TITLE, "Stat Name", wxString());
    link->setUnderline(false);
    link->SetNormalColour(GetForegroundColour());
    link->SetVisitedColour(link->GetNormalColour());
    auto* value = new wxStaticText(this, ID_VALUE, "00.0%", wxDefaultPosition, wxDefaultSize, 0);

    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(link, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    line->AddStretchSpacer(1);
    // The spacer puts the value on the right: a horizontal box takes no alignment along its
    // own direction.
    line->Add(value, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(line, 0, wxEXPAND | wxALL, 0);
    SetSizerAndFit(column);
    layout();
}

vnKeyStatDisplay::~vnKeyStatDisplay() = default;

void vnKeyStatDisplay::layout()
{
    Layout();
    for (wxWindow* window = GetParent(); window; window = window->GetParent())
    {
        if (window->IsTopLevel())
        {
            window->Layout();
            window->Refresh();
            return;
        }
        if (auto* scrolled = wxDynamicCast(window, wxScrolledWindow))
        {
            scrolled->Layout();
            scrolled->Refresh();
            if (wxSizer* sizer = scrolled->GetSizer())
            {
                sizer->Layout();
                scrolled->FitInside();
                scrolled->SetVirtualSize(scrolled->GetClientSize().x, scrolled->GetVirtualSize().y);
                sizer->Layout();
                scrolled->Refresh();
                scrolled->AdjustScrollbars();
            }
            return;
        }
    }
}

void vnKeyStatDisplay::setStatInfo(const wxString& name, const wxString& title, const wxString& tooltip,
                                   const wxString& details)
{
    auto* link = dynamic_cast<vnHyperlinkCtrl*>(FindWindow(ID_TITLE));
    auto* value = dynamic_cast<wxStaticText*>(FindWindow(ID_VALUE));
    if (!link || !value)
        return;
    m_name = name;
    m_title = title;
    m_tooltip = tooltip;
    m_details = details;
    // The full title does not fit the narrow column; the row keeps it for its owner.
    link->SetLabel(title == "My C Won (Inc Payouts)" ? wxString("My C Won (P)") : title);
    link->SetToolTip(tooltip);
    value->SetToolTip(tooltip);
    layout();
}

void vnKeyStatDisplay::setStatValue(double value, const wxString& text)
{
    auto* label = dynamic_cast<wxStaticText*>(FindWindow(ID_VALUE));
    if (!label)
        return;
    m_value = value;
    m_valueText = text;
    label->SetForegroundColour(GetForegroundColour());

    wxString shown = text;
    const int open = shown.Find('{');
    if (open != wxNOT_FOUND)
    {
        // The first token may follow other text, which goes with it; later ones are taken
        // only while they lead what is left, so braces inside the value stay.
        size_t start = static_cast<size_t>(open) + 1;
        for (;;)
        {
            const int close = shown.Find('}');
            if (close == wxNOT_FOUND || static_cast<size_t>(close) < start)
                break;
            const wxString token = shown.Mid(start, static_cast<size_t>(close) - start);
            shown = shown.Mid(static_cast<size_t>(close) + 1);
            if (token == "IGNORE")
                break;
            if (token.StartsWith("CLR:"))
            {
                const wxString digits = token.Mid(4, 6);
                label->SetForegroundColour(
                    wxColour(hexComponent(digits, 0), hexComponent(digits, 2), hexComponent(digits, 4), 255));
            }
            if (!shown.StartsWith("{"))
                break;
            start = 1;
        }
    }
    shown.Replace("&", "&&");
    label->SetLabel(shown);
    layout();
}

void vnKeyStatDisplay::hlExplain(wxHyperlinkEvent&)
{
    bool handled = true;
    signalExplain.emit(&handled, this);
    if (handled)
        wxMessageBoxVN3(m_details, "Description of " + m_name, wxOK | wxICON_INFORMATION, this, false, 0, 0, "&OK",
                        "&Cancel", "&Yes", "&No");
}

void vnKeyStatDisplay::winSize(wxSizeEvent&)
{
    Layout();
}

// ---- vnScrollWindow -----------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vnScrollWindow, wxScrolledWindow);

vnScrollWindow::vnScrollWindow(wxWindow* parent, long style)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style)
{
}

void vnScrollWindow::recreateScrollBars(long style)
{
    // GTK keeps its scroll bars across a change of content; what has to follow the new
    // rows is the rate and the range.
    EnableScrolling((style & wxHSCROLL) != 0, (style & wxVSCROLL) != 0);
    SetScrollRate((style & wxHSCROLL) ? ROW_SCROLL_RATE : 0, (style & wxVSCROLL) ? ROW_SCROLL_RATE : 0);
    if (GetSizer())
        FitInside();
    else
        SetVirtualSize(GetClientSize().x, 0);
    AdjustScrollbars();
}

// ---- vnKeyStats ---------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(vnKeyStats, wxPanel);

wxBEGIN_EVENT_TABLE(vnKeyStats, wxPanel)
    EVT_SIZE(vnKeyStats::winSize)
    EVT_HYPERLINK(wxID_ANY, vnKeyStats::hlClicked)
wxEND_EVENT_TABLE()

vnKeyStats::vnKeyStats()
    : vnKeyStats(nullptr, wxID_ANY, "Key Stats")
{
}

vnKeyStats::vnKeyStats(wxWindow* parent, int id, const wxString& title)
{
    // Without a parent the object only waits for dynamic creation.
    if (!parent)
        return;
    Create(parent, id, wxDefaultPosition, wxSize(20, 20), wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "panel");

    m_resizer = new vnResizer(this, wxID_ANY, wxHORIZONTAL, 0, wxString());
    m_statsPanel = new wxPanel(m_resizer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL);
    m_statsBox = new wxStaticBox(m_statsPanel, wxID_ANY, title);
    m_rowsWindow = new vnScrollWindow(m_statsPanel, wxVSCROLL);
    m_rowsWindow->EnableScrolling(false, true);
    m_rowsWindow->SetScrollRate(0, ROW_SCROLL_RATE);

    m_infoPanel = new wxPanel(m_resizer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL);
    auto* infoBox = new wxStaticBox(m_infoPanel, wxID_ANY, "Key Stat Information");
    m_html = new wxHtmlWindow(m_infoPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_NO_SELECTION, "htmlWindow");
    m_html->SetPage("<html>" + html_getBody() + "</body></html>");
    m_dismiss = new wxHyperlinkCtrl(m_infoPanel, wxID_ANY, "Dismiss Information", wxString(), wxDefaultPosition,
                                    wxDefaultSize, wxHL_CONTEXTMENU | wxHL_ALIGN_LEFT | wxBORDER_NONE);
    m_dismiss->SetVisitedColour(m_dismiss->GetNormalColour());
    m_dismiss->Hide();

    auto* statsBoxSizer = new wxStaticBoxSizer(m_statsBox, wxVERTICAL);
    statsBoxSizer->Add(m_rowsWindow, 1, wxEXPAND | wxALL, 3);
    buildRowsSizer();
    m_statsSizer = new wxBoxSizer(wxVERTICAL);
    m_statsSizer->Add(statsBoxSizer, 1, wxEXPAND | wxALL, 0);
    m_statsPanel->SetSizerAndFit(m_statsSizer);

    auto* infoBoxSizer = new wxStaticBoxSizer(infoBox, wxVERTICAL);
    infoBoxSizer->Add(m_html, 1, wxEXPAND | wxALL, 3);
    infoBoxSizer->Add(m_dismiss, 0, wxLEFT | wxBOTTOM, 3);
    m_infoPanel->SetSizerAndFit(infoBoxSizer);

    m_resizer->setWindow1(m_statsPanel, false);
    m_resizer->setWindow2(m_infoPanel);
    m_resizer->setSashPos(SASH_POSITION);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_resizer, 1, wxEXPAND | wxALL, 5);
    SetSizerAndFit(sizer);
    Layout();
}

vnKeyStats::~vnKeyStats()
{
    m_slots.disconnectAll();
}

void vnKeyStats::buildRowsSizer()
{
    m_rowsSizer = new wxBoxSizer(wxVERTICAL);
    auto* windowSizer = new wxBoxSizer(wxVERTICAL);
    windowSizer->Add(m_rowsSizer, 0, wxEXPAND | wxALL, 0);
    windowSizer->AddStretchSpacer(1);
    m_rowsWindow->SetSizer(windowSizer);
}

void vnKeyStats::addKeyStat(wxString name, double value, wxString valueText, wxString tooltip, wxString details,
                            wxString title)
{
    auto* row = new vnKeyStatDisplay(m_rowsWindow, wxID_ANY);
    if (title.IsEmpty())
        title = name;
    row->setStatInfo(name, title, tooltip, details);
    row->setStatValue(value, valueText);
    m_slots.addSlot(row->signalExplain.connect(new Slot_2_MemFunc<vnKeyStats, bool*, const vnKeyStatDisplay*>(
        &row->signalExplain, this, &vnKeyStats::explain)));
    m_rows.add(row);
    m_rowsSizer->Add(row, 0, wxEXPAND | wxALL, 3);
    m_rowsWindow->SetSizerAndFit(m_rowsWindow->GetSizer(), false);
    // Fitting gave the rows window the height of all rows as its minimum; it has to stay
    // free to be smaller than its content, or it would never scroll.
    m_rowsWindow->SetMinSize(wxDefaultSize);
    m_rowsWindow->FitInside();
    Layout();
}

void vnKeyStats::setKeyStatValue(const wxString& name, double value, const wxString& valueText)
{
    for (vnKeyStatDisplay* row : m_rows)
    {
        if (row->getName() == name)
            row->setStatValue(value, valueText);
    }
}

void vnKeyStats::clear()
{
    for (vnKeyStatDisplay* row : m_rows)
        row->setStatValue(0, wxString());
}

void vnKeyStats::reset()
{
    m_slots.disconnectAll();
    for (vnKeyStatDisplay* row : m_rows)
        m_rowsSizer->Detach(row);
    m_rowsWindow->SetSizer(nullptr, true);
    m_rowsSizer = nullptr;
    m_rowsWindow->DestroyChildren();
    m_rows = Array<vnKeyStatDisplay*>();
    buildRowsSizer();
    m_rowsWindow->recreateScrollBars(wxVSCROLL);
    Layout();
}

void vnKeyStats::setGroupName(const wxString& name)
{
    m_statsBox->SetLabel(name);
    Layout();
}

void vnKeyStats::setSidePanel(wxPanel* panel)
{
    m_sidePanel = panel;
    panel->Reparent(m_resizer);
    m_infoPanel->Hide();
    panel->Show();
    m_resizer->setWindow2(panel);
    m_resizer->layout();
    Refresh();
}

void vnKeyStats::addInfoSection(wxPanel* panel, int position, int border, int proportion)
{
    panel->Reparent(m_statsPanel);
    if (position == wxTOP)
    {
        m_statsSizer->Insert(0, 5, 5);
        m_statsSizer->Insert(0, panel, proportion, wxEXPAND | wxALL, border);
    }
    else
    {
        m_statsSizer->AddSpacer(5);
        m_statsSizer->Add(panel, proportion, wxEXPAND | wxALL, border);
    }
    m_statsPanel->Layout();
    Layout();
}

void vnKeyStats::explain(bool* handled, const vnKeyStatDisplay* row)
{
    *handled = false;
    if (!m_infoPanel->IsShown())
    {
        Freeze();
        if (m_sidePanel)
            m_sidePanel->Hide();
        m_infoPanel->Show();
        m_resizer->setWindow2(m_infoPanel);
        m_resizer->setSashPos(m_resizer->getSashPos());
        m_dismiss->Show();
        m_infoPanel->Layout();
        Layout();
        Refresh();
        Thaw();
    }
    else if (!m_dismiss->IsShown())
    {
        m_dismiss->Show();
        m_infoPanel->Layout();
    }

    wxString details = row->getDetails();
    details.Replace("\n", "<br>");
    const wxString fragment = "<b>" + row->getName() + "</b> - " + row->getTooltip() + "<br><br>" + details;
    if (fragment == m_shownExplanation)
    {
        dismiss();
        return;
    }
    m_html->SetPage("<html>" + html_getBody() + fragment + "</body></html>");
    m_shownExplanation = fragment;
}

void vnKeyStats::hlClicked(wxHyperlinkEvent&)
{
    dismiss();
}

void vnKeyStats::dismiss()
{
    if (!m_sidePanel || !m_infoPanel->IsShown())
        return;
    Freeze();
    m_infoPanel->Hide();
    m_sidePanel->Show();
    m_resizer->setWindow2(m_sidePanel);
    m_resizer->setSashPos(m_resizer->getSashPos());
    m_sidePanel->Layout();
    Layout();
    Refresh();
    m_shownExplanation.clear();
    Thaw();
}

void vnKeyStats::winSize(wxSizeEvent&)
{
    Layout();
}
