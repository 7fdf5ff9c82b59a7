/*
 * Keeps the list of query controls a report registers and ends its signal connections on
 * destruction. Its static helpers fill a panel with one control and build month conditions, the
 * row key variant parsing its text and passing month and year to the numeric one.
 */
#include "Gui/Reports/rptReportBase.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include "Core/DateFunctions.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"

rptReportBase::rptReportBase(wxWindow* parent, int id, const wxString& name)
    : WindowBase("{RPT-" + name + "}", parent, id, 0)
    , m_name(name)
{
}

rptReportBase::~rptReportBase()
{
    // Disconnecting comes first, while the members and the window base still exist.
    m_slots.disconnectAll();
}

void rptReportBase::addQuery(vnQueryCtrlBase* control)
{
    m_controls.add(control);
}

Array<vnQueryCtrlBase*> rptReportBase::getQueryControls() const
{
    // The caller gets its own list, so changing it leaves the registered one intact, though both
    // point to the same controls.
    Array<vnQueryCtrlBase*> copy;
    for (int i = 0; i < m_controls.getCount(); ++i)
        copy.add(m_controls[i]);
    return copy;
}

void rptReportBase::setPanelSizerAndControl(wxPanel* panel, wxWindow* control, int border)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(control, 1, wxEXPAND | wxALL, border);
    panel->SetSizerAndFit(sizer);
    panel->Layout();
}

wxString rptReportBase::buildDateFilterMonth(int month, int year, const wxString& column)
{
    wxDateTime first;
    wxDateTime last;
    if (month >= 1 && month <= 12 && year > 0)
        Time::getMonthBeginningEnd(month, year, &first, &last);
    return "@(" + column + ">='" + wxFormatDate(first) + " 00:00:00' AND " + column + "<='" + wxFormatDate(last) +
           " 23:59:59')";
}

wxString rptReportBase::buildDateFilterMonth(const wxString& key, const wxString& column)
{
    wxString part = key;
    // Without this cut, 202305.000000 would end in "00" and give month 0.
    const int stop = key.Find('.');
    if (stop > 0)
        part = key.Left(stop);
    const int month = wxGetAsInt(part.Right(2), 10, 0);
    const int year = wxGetAsInt(part.Left(4), 10, 0);
    return buildDateFilterMonth(month, year, column);
}
