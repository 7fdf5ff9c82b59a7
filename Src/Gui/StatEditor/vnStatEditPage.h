#pragma once

#include <wx/panel.h>

#include "Core/Signals.h"

class StatManager;
class vnReportCtrl;
class vnSignalButton;
class vnStatEditPageContainer;
class wxCheckBox;
class wxTextCtrl;

// One editor page of the statistic editor: it knows one kind of item (statistic, column,
// variable, colour condition) of one section and shows the item of the container's
// active grid row.
class vnStatEditPage : public wxPanel
{
public:
    vnStatEditPage(wxWindow* parent, const wxString& gameType, const wxString& sectionType);

    virtual void populateItems(vnReportCtrl* grid) = 0;
    virtual bool newItem(int sourceId) = 0;
    virtual bool duplicateItem() = 0;
    virtual bool deleteItem() = 0;
    virtual bool loadItem(vnReportCtrl* grid, int row, bool& isProtected) = 0;
    virtual bool saveCurrentItem(vnReportCtrl* grid, bool isProtected, bool overwrite) = 0;
    virtual bool hasChangedCurrentItem() = 0;
    virtual bool validateCurrentItem(bool showSuccess, bool& overwrite) const = 0;
    virtual wxString getCurrentItemName() const { return currentItemName; }
    virtual bool matchesFilter(vnReportCtrl* grid, int row, const wxString& filter);

    static bool validName(const wxString& name);

    // The section of the statistic definitions: game type, a blank, section type.
    wxString sectionKey() const { return gameType + " " + sectionType; }
    const wxString& getGameType() const { return gameType; }
    const wxString& getSectionType() const { return sectionType; }
    vnStatEditPageContainer* getContainer() const { return container; }
    wxTextCtrl* getNameCtrl() const { return nameCtrl; }

    vnStatEditPageContainer* container = nullptr;

protected:
    // Shows the loaded item as a new copy of itself: named after it with `suffix`, the
    // name selected for typing over, and the original's name noted at the end of `notes`.
    void showAsCopy(const wxString& suffix, wxTextCtrl* notes);

    wxString currentItemName;
    wxTextCtrl* nameCtrl = nullptr;
    wxString gameType;
    wxString sectionType;
};

// The frame of every editor page: the grid of the section's items, New, Duplicate, Save
// and Delete, the Protected indicator, and the item life cycle (asking to save before the
// selection moves, discarding unsaved new items, colouring the user's own items).
class vnStatEditPageContainer : public wxPanel
{
public:
    enum
    {
        ID_NEW = 11597,
        ID_DUPLICATE = 11598,
        ID_SAVE = 11599,
        ID_DELETE = 11600,
    };

    vnStatEditPageContainer(wxWindow* parent, int id, StatManager* stats, const wxString& gameType,
                            const wxString& sectionType, const wxString& itemType);
    ~vnStatEditPageContainer() override;

    virtual void init(vnStatEditPage* page);
    virtual bool hasChanged();
    virtual bool canClose();
    virtual void reload();
    virtual void selectItem(const wxString& name);
    virtual void updateControlState();

    bool confirmClose(int& answer, const wxString& message, const wxString& caption);
    bool actionNewItem(int sourceId);
    void actionDelete(bool silent);
    void colorRows();

    void btnNew(int id);
    void btnDuplicate(int id);
    void btnSave(int id);
    void btnDelete(int id);
    void lstAllowRowChange(bool& allow);
    void lstAfterRowChange(int row);
    void onTitleChanged(wxCommandEvent& event);

    // Saves the current item as the Save button does; false when validation or the save
    // failed (the page has said why).
    bool saveCurrent();

    StatManager* getStatManager() const { return statManager; }
    const wxString& getItemType() const { return itemType; }
    const wxString& getGameType() const { return gameType; }
    const wxString& getSectionType() const { return sectionType; }
    vnStatEditPage* getPage() const { return page; }
    vnReportCtrl* getGrid() const { return grid; }
    bool isNew() const { return isNewItem; }

    vnReportCtrl* grid = nullptr;
    wxCheckBox* chkProtected = nullptr;
    vnSignalButton* btnNewItem = nullptr;
    vnSignalButton* btnDuplicateItem = nullptr;
    vnSignalButton* btnSaveItem = nullptr;
    vnSignalButton* btnDeleteItem = nullptr;
    vnStatEditPage* page = nullptr;
    SlotContainer slots;
    Signal_1<vnStatEditPage&> sigPageModified;

protected:
    void greyProtected();
    bool rowActive();

    StatManager* statManager = nullptr;
    wxString gameType;
    wxString sectionType;
    wxString itemType;
    bool deleting = false;
    bool isNewItem = false;
    int nextRowId = 0;
};
