/*
 * Provides two setup steps, one for themes and one for replayer options, neither of which needs a
 * worker. The theme page is a small wizard of its own: it holds three panels, shows one at a time
 * as next and prev move m_step, and saves them together in commit. The replayer page wraps an
 * options panel and passes commit on to it.
 */
#include "Gui/Setup/vnSetupItemConfigThemes.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Gui/Replayer/ReplayerInterface.h"
#include "Gui/Replayer/vnReplayerOptions.h"
#include "Gui/Themes/wfThemes.h"

// Indexed by step, 0 to 2, in the same order as m_panels; the panels themselves are numbered from
// 1.
const char* const vnThemeConfig::kParts[3] = {"Deck", "Replayer", "ICM Quiz"};

vnSetupItemConfigThemes::vnSetupItemConfigThemes()
    : vnSetupItemBase("Configure\nThemes",
                      "This guides you in the configuration of the themes Velvane uses for cards the replayer.")
{
}

vnSetupConfigBase* vnSetupItemConfigThemes::getConfiguration(wxWindow* parent)
{
    return new vnThemeConfig(parent, this);
}

// The panels write their settings in the page's commit, so this only reports the end.
void vnSetupItemConfigThemes::start()
{
    updateProgress(100, "Themes configuration saved.", true);
}

vnThemeConfig::vnThemeConfig(wxWindow* parent, vnSetupItemBase* item)
    : vnSetupConfigBase(parent, item)
{
    m_title = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_stepLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    // All three panels exist from the start, so commit can save them even if the user never
    // reached the later steps.
    for (int i = 0; i < 3; ++i)
        m_panels[i] = new vnThemePanel(this, i + 1, kParts[i]);
    m_panels[1]->Hide();
    m_panels[2]->Hide();
    updateText();

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_title, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    row->Add(1, 1);
    row->Add(m_stepLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    for (vnThemePanel* panel : m_panels)
        sizer->Add(panel, 1, wxEXPAND, 0);
    SetMaxSize(wxSize(800, 500));
    SetSizerAndFit(sizer);
}

void vnThemeConfig::updateText()
{
    // With m_step at 1 the labels read "Choose Replayer Theme" and "Step 2 of 3".
    m_title->SetLabel(wxString::Format("Choose %s Theme", kParts[m_step]));
    m_stepLabel->SetLabel(wxString::Format("Step %d of 3", m_step + 1));
}

// A step outside 0 to 2 is ignored, so prev on the first panel and next on the last do nothing.
// Sizers give hidden windows no space, so Layout has to follow the change of panel.
void vnThemeConfig::moveStep(int delta)
{
    const int step = m_step + delta;
    if (step < 0 || step > 2)
        return;
    m_panels[m_step]->Hide();
    m_step = step;
    m_panels[m_step]->Show();
    updateText();
    Layout();
    Refresh();
}

void vnThemeConfig::next()
{
    moveStep(1);
}

void vnThemeConfig::prev()
{
    moveStep(-1);
}

void vnThemeConfig::commit()
{
    for (vnThemePanel* panel : m_panels)
        panel->saveSetting();
}

vnSetupItemConfigReplayer::vnSetupItemConfigReplayer()
    : vnSetupItemBase("Configure\nReplayer", "This guides you in the configuration of the replayer.")
{
}

vnSetupConfigBase* vnSetupItemConfigReplayer::getConfiguration(wxWindow* parent)
{
    return new vnSetupReplayerOptions(parent, this);
}

// Goes through ReplayerInterface and not through the page, so it needs no pointer to the page.
void vnSetupItemConfigReplayer::earlyCancel()
{
    ReplayerInterface::restoreOptions();
}

vnSetupReplayerOptions::vnSetupReplayerOptions(wxWindow* parent, vnSetupItemBase* item)
    : vnSetupConfigBase(parent, item)
{
    m_options = new vnReplayerOptions(this, 10, 1.0);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_options, 1, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    SetSize(GetSize().x, 400);
    SetMinSize(wxSize(-1, 400));
}

void vnSetupReplayerOptions::commit()
{
    m_options->applyPrefSeatButton();
}
