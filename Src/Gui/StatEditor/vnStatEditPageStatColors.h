#pragma once

#include "Database/Stats/StatManager.h"
#include "Gui/StatEditor/vnStatEditPage.h"

class vnColorBox;
class vnImageButton;
class vnStatExpression;
class wxCheckBox;
class wxStaticText;

// The colour conditions of one statistic: the container's grid is the working list (the
// statistics page puts a list in with setColors and takes it back with getColors); the
// arrows move a condition up or down.
class vnStatEditPageStatColorContainer : public vnStatEditPageContainer
{
public:
    enum
    {
        ID_UP = 10156,
        ID_DOWN = 10157,
    };

    vnStatEditPageStatColorContainer(wxWindow* parent, int id, StatManager* stats, const wxString& gameType,
                                     const wxString& sectionType, const wxString& itemType);

    void init(vnStatEditPage* page) override;
    void updateControlState() override;
    void btnUpOrDown(int id);
    Array<StatManager::st_color> getColors();
    void setColors(Array<StatManager::st_color> colors);

    vnImageButton* getUpButton() { return m_up; }
    vnImageButton* getDownButton() { return m_down; }

private:
    vnImageButton* m_up = nullptr;
    vnImageButton* m_down = nullptr;
};

// Edits one colour condition: its expression, HUD and Tracker flags and colour.
class vnStatEditPageStatColors : public vnStatEditPage
{
public:
    vnStatEditPageStatColors(wxWindow* parent, StatManager* stats, const wxString& gameType,
                             const wxString& sectionType);

    void populateItems(vnReportCtrl* grid) override;
    bool newItem(int sourceId) override;
    bool duplicateItem() override;
    bool deleteItem() override;
    bool loadItem(vnReportCtrl* grid, int row, bool& isProtected) override;
    bool saveCurrentItem(vnReportCtrl* grid, bool isProtected, bool overwrite) override;
    bool hasChangedCurrentItem() override;
    bool validateCurrentItem(bool showSuccess, bool& overwrite) const override;

    void resetItem();
    void colorFromRow(int row, StatManager::st_color& color) const;
    static bool validate(void* page);
    // Writes a condition's cells into a grid row.
    static void writeRow(vnReportCtrl* grid, int row, const StatManager::st_color& color);
    void enableControls(bool on);

    vnStatExpression* getConditionCtrl() { return m_condition; }
    wxCheckBox* getHudCtrl() { return m_hud; }
    wxCheckBox* getTrackerCtrl() { return m_tracker; }
    vnColorBox* getColorCtrl() { return m_color; }

    bool suppressChangeCheck = false;

private:
    StatManager* m_stats = nullptr;
    vnReportCtrl* m_grid = nullptr;
    vnStatExpression* m_condition = nullptr;
    wxStaticText* m_enableLabel = nullptr;
    wxCheckBox* m_hud = nullptr;
    wxCheckBox* m_tracker = nullptr;
    wxStaticText* m_colorLabel = nullptr;
    vnColorBox* m_color = nullptr;
};
