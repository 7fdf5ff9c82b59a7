#pragma once

#include "Gui/Setup/vnSetupConfigBase.h"
#include "Gui/Setup/vnSetupItemBase.h"

class vnReplayerOptions;
class vnThemePanel;
class wxStaticText;

// "Configure Themes": the themes of the card deck, the replayer and the ICM quiz, stored
// by the page's commit.
class vnSetupItemConfigThemes : public vnSetupItemBase
{
public:
    vnSetupItemConfigThemes();

    vnSetupConfigBase* getConfiguration(wxWindow* parent) override;
    void applyConfiguration(vnSetupConfigBase*) override {}
    void start() override;
    bool completed() override { return true; }
    int requestCancel() override { return 0; }
    bool cancelCompleted() override { return true; }
};

// The themes page: three sub-steps, one theme panel each.
class vnThemeConfig : public vnSetupConfigBase
{
public:
    // The theme parts by sub-step.
    static const char* const kParts[3];

    vnThemeConfig(wxWindow* parent, vnSetupItemBase* item);

    bool isWizard() override { return true; }
    bool canDoNext() override { return m_step < 2; }
    bool canDoPrev() override { return m_step > 0; }
    void next() override;
    void prev() override;
    // Saves all three panels, whichever sub-steps were visited.
    void commit() override;

    void updateText();

    int getStep() const { return m_step; }
    vnThemePanel* getPanel(int step) const { return m_panels[step]; }
    wxStaticText* getTitleLabel() const { return m_title; }
    wxStaticText* getStepLabel() const { return m_stepLabel; }

private:
    void moveStep(int delta);

    vnThemePanel* m_panels[3] = {nullptr, nullptr, nullptr};
    int m_step = 0;
    wxStaticText* m_title = nullptr;
    wxStaticText* m_stepLabel = nullptr;
};

// "Configure Replayer": the replayer's preferred seats. The seats are stored as they are
// picked; cancelling the step's own dialog puts the earlier ones back.
class vnSetupItemConfigReplayer : public vnSetupItemBase
{
public:
    vnSetupItemConfigReplayer();

    vnSetupConfigBase* getConfiguration(wxWindow* parent) override;
    void applyConfiguration(vnSetupConfigBase*) override {}
    void earlyCancel() override;
    void start() override {}
    bool completed() override { return true; }
    int requestCancel() override { return 0; }
    bool cancelCompleted() override { return true; }
};

// The replayer page: the replayer's preferred-seat panel.
class vnSetupReplayerOptions : public vnSetupConfigBase
{
public:
    vnSetupReplayerOptions(wxWindow* parent, vnSetupItemBase* item);

    bool isWizard() override { return false; }
    // Stores the "Enabled" box as the preferred-seat switch.
    void commit() override;

    vnReplayerOptions* getOptions() const { return m_options; }

private:
    vnReplayerOptions* m_options = nullptr;
};
