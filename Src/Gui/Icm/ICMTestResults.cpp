/*
 * Builds the window that grades a finished ICM quiz and lets the user replay its hands. The
 * constructor lays out the grid, and fillRows turns the records into rows and snapshots and counts
 * the right answers for the score line. A double-click arrives through the grid's row signal in
 * reviewHand, which passes the row's snapshot to the host and brings the host's window to the
 * front. The host pointer is the shared state: postProcess, the destructor and forgetHost each
 * clear it, so the host is closed or told of the end at most once.
 */
#include "Gui/Icm/ICMTestResults.h"

#include <utility>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include "Core/MessageBox.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnVideoPanel.h"
#include "Icm/OppModel.h"

namespace
{
const wxString kClientOpen = "ICM functionality has been suspended due to possible violations of poker client TOS. "
                             "All functions will resume when the client is shut down.";
}

wxTopLevelWindow* ICMTestResultsHost::reviewWindow()
{
    // The cast goes across from the interface to the window class, so it gives null for a host
    // that is no top-level window; reviewHand then stops after the replay.
    return dynamic_cast<wxTopLevelWindow*>(this);
}

void ICMTestResultsHost::resultsGone(wdICMTestResults*)
{
}

wdICMTestResults::wdICMTestResults(wxWindow*, const Array<ICMQuizResult>& results, ICMTestResultsHost* host)
    : WindowFrame("ICM Quiz Results", true, false, nullptr, false)
    , m_pReplayer(host)
{
    auto* panel = new vnVideoPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    panel->setVideoID("233");

    m_rptResults = new vnReportCtrl(panel, "Results", wxID_ANY,
                                    wxVSCROLL | wxHSCROLL | wxSTATIC_BORDER | wxTAB_TRAVERSAL | wxWANTS_CHARS);
    m_rptResults->SetSize(kWidth, kHeight);
    m_rptResults->allowRowHighlight(true);
    using RowSlot = Slot_1_MemFunc<wdICMTestResults, int>;
    m_slots.addSlot(m_rptResults->sigRowActivated.connect(
        new RowSlot(&m_rptResults->sigRowActivated, this, &wdICMTestResults::reviewHand)));

    // No column sorts: the row order is the snapshots' order.
    const auto column = [this](const wxString& name, const wxString& tooltip, int width,
                               vnReportCtrl::align_type_e align) {
        m_rptResults->addColumn(name, tooltip, width, vnReportCtrl::SORT_NONE, align, vnReportCtrl::ALIGN_CENTER,
                                false);
    };
    // The calls run in the order of column_e, because fillRows uses those values as column
    // numbers: a column added or moved here has to move in the enum too.
    column(wxString(), wxString(), 20, vnReportCtrl::ALIGN_LEFT);
    column("Hand", wxString(), 50, vnReportCtrl::ALIGN_LEFT);
    column("Cards", wxString(), -1, vnReportCtrl::ALIGN_CENTER);
    column("Players", "Number of Players", 60, vnReportCtrl::ALIGN_LEFT);
    column("Pos", "Position", 60, vnReportCtrl::ALIGN_LEFT);
    column("Stack", "Starting stack size", 60, vnReportCtrl::ALIGN_RIGHT);
    column("Blinds", "Blinds", 100, vnReportCtrl::ALIGN_RIGHT);
    column("User Action", "Selected Action", 100, vnReportCtrl::ALIGN_CENTER);
    column("Push ICM%", "Push ICM%", 65, vnReportCtrl::ALIGN_RIGHT);
    column("Fold ICM%", "Fold ICM%", 65, vnReportCtrl::ALIGN_RIGHT);
    m_rptResults->SetSize(kWidth, kHeight);

    int rows = 0;
    int correct = 0;
    fillRows(results, rows, correct);

    m_score = new wxStaticText(panel, wxID_ANY, scoreText(correct, rows));
    auto* hint = new wxStaticText(panel, wxID_ANY, "Double-click to review hand");
    auto* ok = new wxButton(panel, wxID_OK, "OK");

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_score, 0, wxALIGN_CENTER | wxALL, 10);
    sizer->Add(m_rptResults, 1, wxEXPAND | wxALL, 10);
    sizer->Add(hint, 0, wxALIGN_CENTER);
    sizer->Add(ok, 0, wxALIGN_CENTER | wxALL, 10);
    panel->SetSizer(sizer);
    panel->Fit();
    panel->makePrimaryPanelOf(this, false);
    SetSize(kWidth, kHeight);
    Centre(wxBOTH);
}

wdICMTestResults::~wdICMTestResults()
{
    m_slots.disconnectAll();
    // The member is null before the host hears of it, so a call back into this window from
    // resultsGone finds no host left.
    if (ICMTestResultsHost* host = std::exchange(m_pReplayer, nullptr))
        host->resultsGone(this);
}

bool wdICMTestResults::shownInResults(const ICMQuizResult& record)
{
    return record.userAnswer != ICMQuiz::ANSWER_NONE && !record.errorHand;
}

wxString wdICMTestResults::scoreText(int correct, int rows)
{
    // Seven right of nine gives 77.78 and reads "Score 78% - 7 of 9 correct". Without rows the
    // percentage is 0 instead of a division by zero.
    const double percent = rows > 0 ? correct * 100.0 / rows : 0.0;
    return wxString::Format("Score %.0f%% - %d of %d correct", percent, correct, rows);
}

wxString wdICMTestResults::cardImages(const Array<wxString>& cards)
{
    wxString list;
    for (const wxString& card : cards)
        if (!card.empty())
            list << "THEME_DECK:Deck/mini_" << card << ".png\t";
    // Each image ends with a tab, so the last tab has to go: "Ah", an empty text and "Kd" leave
    // two paths with a single tab between them.
    list.Trim(true).Trim(false);
    return "{IMG:" + list + "}";
}

void wdICMTestResults::fillRows(const Array<ICMQuizResult>& results, int& rows, int& correct)
{
    for (int index = 0; index < results.getCount(); ++index)
    {
        const ICMQuizResult& record = results[index];
        if (!shownInResults(record))
            continue;
        // The row id is the hand's place in the quiz, not the row's place in the grid. If the
        // second of three hands was not answered, the ids are 0 and 2, and row 1 is reviewed as
        // hand 3.
        const int id = index;
        m_rptResults->addRow(id);
        // One snapshot is added in step with each row, which lets reviewHand use the row's
        // position as the index.
        m_arrSnapshots.add(record.snapshot);

        const bool right = record.userAnswer == record.correctAnswer;
        // A position outside the caption table leaves its cell empty instead of reading past the
        // table.
        const bool knownPosition = record.position >= 0 && record.position < wdICMOppModel::POS_COUNT;
        m_rptResults->setData(id, COL_GRADE, right ? "{IMG:Icons/tick.png}" : "{IMG:Icons/cross.png}");
        m_rptResults->setData(id, COL_HAND, wxString::Format("%d", index + 1));
        m_rptResults->setData(id, COL_CARDS, cardImages(record.cards));
        m_rptResults->setData(id, COL_PLAYERS, wxString::Format("%d", record.nPlayers));
        m_rptResults->setData(id, COL_POSITION, 
                               knownPosition ? wdICMOppModel::m_arrstrDescPositions[record.position] : wxString());
        m_rptResults->setData(id, COL_STACK, wxString::Format("%.0f", record.stack));
        m_rptResults->setData(id, COL_BLINDS, record.blinds);
        m_rptResults->setData(id, COL_ACTION, record.userAnswer == ICMQuiz::ANSWER_PUSH ? "Push" : "Fold");
        m_rptResults->setData(id, COL_PUSH, wxString::Format("%.2f", record.pushICM));
        m_rptResults->setData(id, COL_FOLD, wxString::Format("%.2f", record.foldICM));
        ++rows;
        if (right)
            ++correct;
    }
}

void wdICMTestResults::reviewHand(int row)
{
    if (ICMQuiz::clientTOSViolation())
    {
        wxMessageNotify(kClientOpen, wxICON_EXCLAMATION, this, 10000, true, 160);
        return;
    }
    if (!m_pReplayer || row < 0 || row >= m_arrSnapshots.getCount())
        return;
    m_pReplayer->reviewHand(m_arrSnapshots[row]);
    wxTopLevelWindow* window = m_pReplayer->reviewWindow();
    if (!window)
        return;
    // The hand's number in the quiz: hands that took no answer have no row, so the row's
    // position alone would name a later hand wrongly.
    window->SetTitle(wxString::Format("ICM Quiz Hand %d REVIEW", m_rptResults->getRowID(row) + 1));
    window->Restore();
    window->Show();
    window->Raise();
}

void wdICMTestResults::postProcess()
{
    if (m_pReplayer)
    {
        // The member is cleared first, so neither the destructor's resultsGone nor a review can
        // reach the host once destroy has been called.
        ICMTestResultsHost* host = m_pReplayer;
        m_pReplayer = nullptr;
        host->destroy();
    }
}
