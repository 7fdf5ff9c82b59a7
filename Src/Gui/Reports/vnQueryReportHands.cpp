#include "Gui/Reports/vnQueryReportHands.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

bool vnQueryReportHands::allowStandardizedJson = true;
Signal_0 vnQueryReportHands::sm_signalOptionsChanged;
std::function<int(wxString& text)> vnQueryReportHands::sm_handsDialogAnswer;

namespace
{
vnQueryReportHands::Hooks& hookStore()
{
    static vnQueryReportHands::Hooks hooks;
    return hooks;
}
} // namespace

wxBEGIN_EVENT_TABLE(vnQueryReportHands, vnQueryReport)
wxEND_EVENT_TABLE()

vnQueryReportHands::Hooks vnQueryReportHands::setHooks(Hooks hooks)
{
    Hooks previous = hookStore();
    hookStore() = std::move(hooks);
    return previous;
}
const vnQueryReportHands::Hooks& vnQueryReportHands::hooks() { return hookStore(); }

vnQueryReportHands::vnQueryReportHands(wxWindow* parent, int id, const wxString& name, bool optionBar,
                                       const wxString& title)
    : vnQueryReport(parent, id, name)
    , m_optionBar(optionBar)
    , m_reportName(name)
    , m_title(title)
{
}
vnQueryReportHands::~vnQueryReportHands() = default;
void vnQueryReportHands::setTitle(const wxString& title) { m_title = title; }
void vnQueryReportHands::dblClickEmulate(int) {}
bool vnQueryReportHands::isTourney() { return false; }
void vnQueryReportHands::exportHistories(bool) {}
void vnQueryReportHands::settingQueries() { vnQueryReport::settingQueries(); }
void vnQueryReportHands::postPopulate() { vnQueryReport::postPopulate(); }
Filter vnQueryReportHands::adjustFilters(Filter& combined, bool tournament)
{
    return vnQueryReport::adjustFilters(combined, tournament);
}
void vnQueryReportHands::onRightClick() {}
void vnQueryReportHands::optionsChanged() {}
void vnQueryReportHands::tagsUpdated(wxString) {}
void vnQueryReportHands::updateCmbTags() {}
void vnQueryReportHands::updateCmbHands() {}
wxMenu* vnQueryReportHands::buildHandsMenu() { return nullptr; }
void vnQueryReportHands::reloadKeepingScroll() {}
void vnQueryReportHands::tagHands(const wxString&, bool) {}
void vnQueryReportHands::noteWindowClosed(bool) {}
void vnQueryReportHands::rptActivated(wxListEvent&) {}
void vnQueryReportHands::menuViewDetails(wxCommandEvent&) {}
void vnQueryReportHands::menuReplay(wxCommandEvent&) {}
void vnQueryReportHands::menuReplayAll(wxCommandEvent&) {}
void vnQueryReportHands::menuRecord(wxCommandEvent&) {}
void vnQueryReportHands::menuExportHistories(wxCommandEvent&) {}
void vnQueryReportHands::menuExportHistoriesJSON(wxCommandEvent&) {}
void vnQueryReportHands::menuDoubleClickDetails(wxCommandEvent&) {}
void vnQueryReportHands::menuDoubleClickReplay(wxCommandEvent&) {}
void vnQueryReportHands::menuNote(wxCommandEvent&) {}
void vnQueryReportHands::cmbTags(wxCommandEvent&) {}
void vnQueryReportHands::cmbHands(wxCommandEvent&) {}
void vnQueryReportHands::chkMarked(wxCommandEvent&) {}
void vnQueryReportHands::menuShow100(wxCommandEvent&) {}
void vnQueryReportHands::menuShow500(wxCommandEvent&) {}
void vnQueryReportHands::menuShow1000(wxCommandEvent&) {}
void vnQueryReportHands::menuShowUser(wxCommandEvent&) {}
void vnQueryReportHands::menuShowAll(wxCommandEvent&) {}
void vnQueryReportHands::activate() {}
void vnQueryReportHands::buildOptionBar() {}
void vnQueryReportHands::showCount(int) {}
void vnQueryReportHands::selectHandsEntry() {}
void vnQueryReportHands::openForChoice(const vnHandSelection&) {}

void prvGetHandInfos(vnReportCtrl*, vnHandSelection&, bool) {}
Array<wxString> vnHandRowFields(const wxString&) { return {}; }

wxIMPLEMENT_DYNAMIC_CLASS(vnQueryReportHandsDialog, wxDialog);
vnQueryReportHandsDialog::vnQueryReportHandsDialog(wxWindow* parent, int id)
    : wxDialog(parent, id, "Specify Number of Hands")
{
}
wxString vnQueryReportHandsDialog::getText() const { return m_text ? m_text->GetValue() : wxString(); }
