#include "Gui/Icm/ICMTestParams.h"

#include "Core/DateFunctions.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Ranges/vnRangeButton.h"

#include <wx/hyperlink.h>
#include <wx/textctrl.h>

const char* const wdICMTestParams::STR_OPTIONS_KEY = "Replayer.ICM-Test";
const char* const wdICMTestParams::STR_ANY_SEAT = "Random";
const char* const wdICMTestParams::STR_ANY_POSITION = "Random";
const char* const wdICMTestParams::STR_RANDOM = "Random";
const char* const wdICMTestParams::STR_ADVANCED = "ADVANCED";
const wxString wdICMTestParams::m_arrstrPositions[6] = {"Early", "Middle", "Late", "Button", "Small Blind", "Big Blind"};
const int wdICMTestParams::sm_arrPosMap[6] = {0, 2, 6, 7, 8, 9};
const wxString wdICMTestParams::sm_arrstrBlinds[6] = {"25/50", "50/100", "75/150", "100/200", "200/400", "300/600"};

// clang-format off
wxBEGIN_EVENT_TABLE(wdICMTestParams, WindowDialog)
wxEND_EVENT_TABLE()
// clang-format on

wdICMTestParams::wdICMTestParams(wxWindow* parent)
    : WindowDialog(parent, "ICM Quiz Parameters", false, false, false, true, false, false)
{
}

wdICMTestParams::~wdICMTestParams() = default;

wxString wdICMTestParams::getTourneySelectionString() const
{
    int sel = m_cmbStructure ? m_cmbStructure->GetSelection() : -1;
    if (sel < 0 || sel >= m_arrstrStructures.getCount())
    {
        logMessage("wdICMTestParams::getTourneySelectionString", "combobox error");
        return wxEmptyString;
    }
    return m_arrstrStructures[sel];
}

bool wdICMTestParams::getPrizes(Array<double>&) const { return false; }
int wdICMTestParams::getNumHands() const { return 0; }
int wdICMTestParams::getSeats(const wxString& entry) { return wxGetAsInt(wxGetBetween(entry, "SEATS=\"", "\"", 0, 0), 10, 0); }
int wdICMTestParams::getSeats() const { return -1; }
int wdICMTestParams::getEntrants() const { return 9; }
int wdICMTestParams::getStartingChips() const { return 1500; }
wxString wdICMTestParams::getstrStructure() const { return wxEmptyString; }
int wdICMTestParams::getPreferredSeat() const { return -1; }
int wdICMTestParams::getHeroPosition() const { return -1; }
void wdICMTestParams::getBlindStructure(int&, int&, int&) const {}
void wdICMTestParams::getCardsArray(Array<wxString>&) const {}
Array<wxString> wdICMTestParams::getOpponentModelGroup() const { return {}; }
int wdICMTestParams::equalPrizeCount(const Array<double>&) { return 1; }
void wdICMTestParams::evtTourneyStructure(wxCommandEvent&) {}
void wdICMTestParams::cmbMinPlayers(wxCommandEvent&) {}
void wdICMTestParams::cmbMaxPlayers(wxCommandEvent&) {}
void wdICMTestParams::cmbOppModel(wxCommandEvent&) {}
void wdICMTestParams::btnStructureWrench(wxCommandEvent&) {}
void wdICMTestParams::hlOppModAdv(wxHyperlinkEvent&) {}
void wdICMTestParams::onOK(wxCommandEvent& event) { event.Skip(); }
void wdICMTestParams::initCombo() {}
void wdICMTestParams::rebuildDependentLists() {}
void wdICMTestParams::runAdvancedDialog() {}
