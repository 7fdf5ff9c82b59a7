/*
 * Players are plotted by two chosen statistics and coloured by win rate, with a panel that changes
 * the choices. A change on the panel makes update read all four values and emit them; statsChanged
 * stores them in the GUI settings, hands them to the graph and reloads it. The settings are also a
 * channel inside the class, because createColorStats reads the break-even width from there and not
 * from an argument. createReports only builds the graph; createOptionsControl performs the first
 * load, so it has to come second.
 */
#include "Gui/Reports/rptScatterGraph.h"

#include <algorithm>

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include "Core/Settings/GuiOptions.h"
#include "Core/StringFunctions.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Hud/wdHudStatSelector.h"
#include "Gui/Reports/cbiReportOptions.h"

namespace
{
// The statistic that decides a point's colour; it stays the same whatever the axes show.
const char kColorStat[] = "BB/100";
const char kXDefault[] = "VPIP";
const char kYDefault[] = "PFR";
// These defaults apply while the settings hold no value; update has its own fallbacks for
// unreadable text.
const int kMinHandsDefault = 100;
const int kBreakevenDefault = 2;
} // namespace

// ---- rptScatterGraphOptions ------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(rptScatterGraphOptions, wxPanel)
    EVT_HYPERLINK(rptScatterGraphOptions::ID_X_AXIS, rptScatterGraphOptions::hlXAxis)
    EVT_HYPERLINK(rptScatterGraphOptions::ID_Y_AXIS, rptScatterGraphOptions::hlYAxis)
    EVT_COMBOBOX(rptScatterGraphOptions::ID_COMBO, rptScatterGraphOptions::cmbHands)
    EVT_TEXT_ENTER(rptScatterGraphOptions::ID_COMBO, rptScatterGraphOptions::cmbHands)
wxEND_EVENT_TABLE()

rptScatterGraphOptions::rptScatterGraphOptions(wxWindow* parent, const wxString& gameType, const wxString& xStat,
                                               const wxString& yStat, int minHands, int breakeven)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , m_gameType(gameType)
{
    wxArrayString hands;
    for (const char* entry : {"1", "10", "100", "1000"})
        hands.Add(entry);
    // Both combo boxes share ID_COMBO, so one handler serves them and needs no check of the
    // sender, as update reads everything anyway. wxTE_PROCESS_ENTER is required for the Enter
    // event; typed text takes effect on Enter or with the next change elsewhere on the panel.
    m_cmbMinHands = new wxComboBox(this, ID_COMBO, wxString::Format("%d", minHands), wxDefaultPosition, wxDefaultSize,
                                   hands, wxCB_DROPDOWN | wxTE_PROCESS_ENTER, wxTextValidator(wxFILTER_NUMERIC));
    wxArrayString widths;
    for (int i = 1; i <= 10; ++i)
        widths.Add(wxString::Format("%d", i));
    m_cmbBreakeven = new wxComboBox(this, ID_COMBO, wxString::Format("%d", breakeven), wxDefaultPosition,
                                    wxDefaultSize, widths, wxCB_DROPDOWN | wxTE_PROCESS_ENTER,
                                    wxTextValidator(wxFILTER_NUMERIC));
    m_linkXAxis = new vnHyperlinkCtrl(this, ID_X_AXIS, xStat, wxString());
    m_linkYAxis = new vnHyperlinkCtrl(this, ID_Y_AXIS, yStat, wxString());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    // Column 1 holds the controls and takes the spare width, while the captions in column 0 keep
    // their natural size.
    grid->AddGrowableCol(1);
    const auto label = [&](const char* text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    };
    label("Min Hands:");
    grid->Add(m_cmbMinHands, 1, wxEXPAND | wxALL, 2);
    label("Breakeven at bb/100:");
    grid->Add(m_cmbBreakeven, 1, wxEXPAND | wxALL, 2);
    label("X Axis Statistic:");
    grid->Add(m_linkXAxis, 1, wxALL, 2);
    label("Y Axis Statistic:");
    grid->Add(m_linkYAxis, 1, wxALL, 2);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 2);
    SetSizer(sizer);
    sizer->Fit(this);
}

void rptScatterGraphOptions::update()
{
    // Thousands separators are read away; a text that is no number gives the default.
    const auto number = [](const wxString& text, int fallback) {
        // For example "1,000" becomes "1000" and is read as 1000.
        wxString digits = text;
        digits.Replace(",", "");
        return wxGetAsInt(digits, 10, fallback);
    };
    // The link labels are the only place where the panel keeps the axis choices, so a label must
    // be exactly the statistic's name and not a decorated text.
    const wxString xStat = m_linkXAxis->GetLabel();
    const wxString yStat = m_linkYAxis->GetLabel();
    // Unreadable text falls back to 1 hand and a width of 2, whatever was stored before.
    m_signalStats.emit(xStat, yStat, number(m_cmbMinHands->GetValue(), 1), number(m_cmbBreakeven->GetValue(), 2));
}

void rptScatterGraphOptions::chooseFor(vnHyperlinkCtrl* link)
{
    // Cancelling, or confirming without a statistic, leaves the label, the settings and the graph
    // as they were.
    wdHudStatSelector dialog(this, m_gameType + " Player", nullptr, true, false, Array<wxString>());
    if (wdHudStatSelector::run(dialog) != wxID_OK || dialog.m_stat.empty())
        return;
    link->SetLabel(dialog.m_stat);
    // The new name may be wider or narrower than the old one, so the panel is laid out again
    // before the change is announced.
    Layout();
    update();
}

void rptScatterGraphOptions::hlXAxis(wxHyperlinkEvent&)
{
    chooseFor(m_linkXAxis);
}

void rptScatterGraphOptions::hlYAxis(wxHyperlinkEvent&)
{
    chooseFor(m_linkYAxis);
}

void rptScatterGraphOptions::cmbHands(wxCommandEvent&)
{
    update();
}

// ---- rptScatterGraph -------------------------------------------------------------------------

rptScatterGraph::rptScatterGraph(wxWindow* parent, const wxString& gameType, int id, const wxString& name)
    : rptReportBase(parent, id, "ScatterGraph-" + name)
    , m_gameType(gameType)
{
}

void rptScatterGraph::createReports()
{
    // The graph gets its title and colours here but no axes and no data; those arrive with the
    // first statsChanged.
    m_graph = new vnQueryScatterGraph(this, -1, "ScatterGraph", m_gameType);
    m_graph->setTitle("Global Player Statistics Scatter Graph");
    Array<vnPairDouble> ranges;
    Array<wxColour> colours;
    Array<wxString> labels;
    createColorStats(ranges, colours, labels);
    m_graph->setColorStat(kColorStat, ranges, colours, labels);
    addQuery(m_graph);
    setPanelSizerAndControl(this, m_graph, 3);
    reportsCreated();
}

void rptScatterGraph::createColorStats(Array<vnPairDouble>& ranges, Array<wxColour>& colours,
                                       Array<wxString>& labels) const
{
    // The width comes from the settings, so a caller with a new width must store it before calling
    // this.
    const int width = GuiOptions::getInteger(settingsSection(), "Breakeven", kBreakevenDefault);
    const auto band = [&](double low, double high, const wxColour& colour, const wxString& label) {
        vnPairDouble range;
        range.first = low;
        range.second = high;
        ranges.add(range);
        colours.add(colour);
        labels.add(label);
    };
    // The bands overlap on purpose and the earlier one wins. With a width of 2 they are -2 to 2, 1
    // upwards and -1 downwards; a win rate of 1.5 fits the first two and counts as break-even,
    // while 3 fits only the winners. Taking min and max keeps low below high for a negative stored
    // width as well: -3 still gives -3 to 3.
    band(std::min(-width, width), std::max(-width, width), wxColour(255, 255, 255, 255), "Break-Even");
    band(1, 2000000000, wxColour(0, 200, 0, 255), "Winners");
    band(-2000000000, -1, wxColour(200, 0, 0, 255), "Losers");
}

rptScatterGraphOptions* rptScatterGraph::createOptionsControl(cbiReportOptions* options)
{
    const wxString section = settingsSection();
    const wxString xStat = GuiOptions::getString(section, "XAxisStat", kXDefault);
    const wxString yStat = GuiOptions::getString(section, "YAxisStat", kYDefault);
    const int minHands = GuiOptions::getInteger(section, "MinHands", kMinHandsDefault);
    const int breakeven = GuiOptions::getInteger(section, "Breakeven", kBreakevenDefault);
    auto* panel = new rptScatterGraphOptions(options, m_gameType, xStat, yStat, minHands, breakeven);
    // The slot calls back into this report, and m_slots keeps the connection.
    m_slots.addSlot(panel->m_signalStats.connect(
        new Slot_4_MemFunc<rptScatterGraph, const wxString&, const wxString&, int, int>(
            &panel->m_signalStats, this, &rptScatterGraph::statsChanged)));
    // Called directly, not through the signal, so the graph loads with the stored choices before
    // the user touches anything. It also writes the defaults into the settings on first use.
    statsChanged(xStat, yStat, minHands, breakeven);
    return panel;
}

void rptScatterGraph::statsChanged(const wxString& xStat, const wxString& yStat, int minHands, int breakeven)
{
    // Storing comes first for two reasons: the choices are kept even when no graph exists yet, and
    // createColorStats below reads "Breakeven" back. Were it stored later, a change from 2 to 5
    // would still colour the band from -2 to 2.
    const wxString section = settingsSection();
    GuiOptions::setString(section, "XAxisStat", xStat);
    GuiOptions::setString(section, "YAxisStat", yStat);
    GuiOptions::setInteger(section, "MinHands", minHands);
    GuiOptions::setInteger(section, "Breakeven", breakeven);
    if (!m_graph)
        return;
    m_graph->setXAxisStat(xStat);
    m_graph->setYAxisStat(yStat);
    m_graph->setMinHands(minHands);
    Array<vnPairDouble> ranges;
    Array<wxColour> colours;
    Array<wxString> labels;
    createColorStats(ranges, colours, labels);
    // The colours are set again on each change, since the break-even width may be what changed.
    m_graph->setColorStat(kColorStat, ranges, colours, labels);
    // The query is rebuilt after the setters and before the load, so that the load works with the
    // new choices.
    m_graph->createQuery();
    wxString error;
    m_graph->load(Array<wxString>(), error, false, false);
}
