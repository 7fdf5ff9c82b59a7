// The Rate tab of an Auto Rate page: a rating run by hand, polled every 500 ms.
#include <exception>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Players/vnAutoRate.h"
#include "Players/RateThread.h"

wxWindow* vnAutoRate::createAutoRateRate(wxWindow* tab)
{
    auto* ratings = new wxStaticBoxSizer(wxVERTICAL, tab, "Players Ratings");
    m_ratedPlayers = new vnReportCtrl(ratings->GetStaticBox(), "AutoRate-RatedPlayers");
    m_ratedPlayers->addColumn("Site", "Site Player Belongs To", 40, vnReportCtrl::SORT_NUMBER,
                              vnReportCtrl::ALIGN_CENTER, vnReportCtrl::ALIGN_CENTER, false);
    m_ratedPlayers->addColumn("Player", "Player Name", 150, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                              vnReportCtrl::ALIGN_LEFT, false);
    m_ratedPlayers->addColumn("Old", "Old Auto-Rate Icon", 50, vnReportCtrl::SORT_NUMBER, vnReportCtrl::ALIGN_CENTER,
                              vnReportCtrl::ALIGN_CENTER, false);
    m_ratedPlayers->addColumn("New", "New Auto-Rate Icon", 50, vnReportCtrl::SORT_NUMBER, vnReportCtrl::ALIGN_CENTER,
                              vnReportCtrl::ALIGN_CENTER, false);
    m_ratedPlayers->addColumn("Statistics Used", "Values of the statistics used to rate player", 300,
                              vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT, vnReportCtrl::ALIGN_LEFT, false);
    m_ratedPlayers->allowRowHighlight(true);
    ratings->Add(m_ratedPlayers, 1, wxEXPAND);

    m_rate = new wxButton(tab, ID_RATE, "&Rate Players");
    m_stop = new wxButton(tab, ID_STOP, "&Stop");
    m_stop->Enable(false);
    // The range stays unknown (the gauge pulses) until a run has counted its players.
    m_gauge = new wxGauge(tab, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_rate, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row->Add(m_stop, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row->Add(m_gauge, 1, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(ratings, 1, wxEXPAND | wxALL, 5);
    sizer->Add(row, 0, wxEXPAND | wxALL, 5);
    tab->SetSizerAndFit(sizer);

    m_rate->Bind(wxEVT_BUTTON, &vnAutoRate::btnRate, this);
    m_stop->Bind(wxEVT_BUTTON, &vnAutoRate::btnStop, this);
    return tab;
}

void vnAutoRate::endRun()
{
    if (!m_rateThread)
        return;
    if (m_rateThread->IsAlive())
        m_rateThread->Delete();
    else
        m_rateThread->Wait();
    delete m_rateThread;
    m_rateThread = nullptr;
}

void vnAutoRate::btnRate(wxCommandEvent&)
{
    // The run reads the criteria and rules from the database: those on screen first.
    if (!saveAutoRate())
        return;
    {
        wxBusyCursor busy;
        m_rate->Enable(false);
        m_ratedPlayers->clear();
        endRun();
        m_rateThread = new RateThread(m_database, m_tournament);
    }
    m_timer.Start(500, wxTIMER_CONTINUOUS);
    m_stop->Enable(true);
}

void vnAutoRate::tmrRating(wxTimerEvent&)
{
    if (!m_rateThread)
        return;
    try
    {
        if (m_gaugeRange == 0)
        {
            int total = 0;
            {
                wxMutexLocker lock(m_rateThread->mutex);
                total = m_rateThread->total;
            }
            if (total == 0)
            {
                m_gauge->Pulse();
                return;
            }
            m_gaugeRange = total;
            m_gauge->SetRange(total);
        }
        int rated = 0;
        {
            wxMutexLocker lock(m_rateThread->mutex);
            rated = m_rateThread->rated;
        }
        m_gauge->SetValue(std::min(rated, m_gauge->GetRange()));
        int site = 0;
        wxString name;
        int oldIcon = 0;
        int newIcon = 0;
        wxString stats;
        while (m_rateThread->getLastPlayerInfo(site, name, oldIcon, newIcon, stats))
        {
            const int row = m_ratedPlayers->getRowCount();
            const int id = m_ratedPlayers->addRow(row);
            m_ratedPlayers->setData(id, 0, wxString::Format("{IMG:Icons/site_%d.png:55}", site),
                                    wxString::Format("%d", site));
            m_ratedPlayers->setData(id, 1, name, name.Lower());
            m_ratedPlayers->setData(id, 2, wxString::Format("{IMG:Icons/ar_%d.png:55}", oldIcon),
                                    wxString::Format("%d", oldIcon));
            m_ratedPlayers->setData(id, 3, wxString::Format("{IMG:Icons/ar_%d.png:55}", newIcon),
                                    wxString::Format("%d", newIcon));
            m_ratedPlayers->setData(id, 4, stats, stats);
            m_ratedPlayers->makeRowVisible(m_ratedPlayers->getRowCount() - 1);
        }
        if (m_rateThread->IsRunning())
            return;
        wxCommandEvent none;
        btnStop(none);
    }
    catch (const std::exception& e)
    {
        logMessage("WindowDialogAutoRate (Error)", wxString::FromUTF8(e.what()));
    }
    catch (...)
    {
        logMessage("WindowDialogAutoRate (Error)", "Unknown exception caught");
    }
}

void vnAutoRate::btnStop(wxCommandEvent&)
{
    Array<RateThread::message_info> messages;
    {
        wxBusyCursor busy;
        m_stop->Enable(false);
        m_timer.Stop();
        if (m_rateThread)
        {
            if (m_rateThread->IsAlive())
                m_rateThread->Delete();
            else
                m_rateThread->Wait();
            messages = m_rateThread->takeMessages();
            delete m_rateThread;
            m_rateThread = nullptr;
        }
        m_rate->Enable(true);
    }
    bell();
    // The run keeps its failures for the end, so that nothing waits on a box meanwhile.
    for (const RateThread::message_info& message : messages)
        wxMessageBoxVN3(message.text, message.caption, wxOK | wxICON_ERROR, m_parent, false, 4, 0, "&OK", "&Cancel",
                        "&Yes", "&No");
}
