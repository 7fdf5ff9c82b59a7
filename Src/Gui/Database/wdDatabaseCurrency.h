#pragma once

// The database currency dialog: the global currency of one database ("Save" rewrites
// every conversion factor for it and rebuilds the cache), the rates of the highlighted
// sessions or tournaments ("Set Rates": the historical daily rates, or fixed rates per
// currency typed by the user), and today's rate of each currency in use. GUI thread;
// the work runs under application-modal progress displays.
#include <memory>

#include "Core/Array.h"
#include "Gui/Database/DatabaseSelectionPages.h"
#include "Gui/WindowDialog.h"

class vnButtonBar;
class vnVideoPanel;
class wxComboBox;
class wxProgressDialog;
class wxRadioButton;
class wxSizer;
class wxStaticBoxSizer;
class wxTextCtrl;

class wdDatabaseCurrency : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_SAVE = 6329,
        ID_AUTO = 6330,
        ID_FIXED = 6331,
    };

    static void open(wxWindow* parent, const wxString& database);

    wdDatabaseCurrency(wxWindow* parent, const wxString& database);
    ~wdDatabaseCurrency() override;

    void btnCurrency(wxCommandEvent& event);
    void btnRates(wxCommandEvent& event);
    void btnRatesTny(wxCommandEvent& event);
    void radAuto(wxCommandEvent& event);
    void radFixed(wxCommandEvent& event);
    void btnHideTny(wxCommandEvent& event);
    void btnChangePlayer(wxCommandEvent& event);

    void progressUpdate(int percent, const wxString& message);
    void progressCache(double percent);

    DatabaseSelectionPages& pages() { return *m_pages; }
    const Array<wxString>& currencies() const { return m_currencies; }
    const Array<double>& rates() const { return m_rates; }
    const Array<wxTextCtrl*>& rateFields() const { return m_rateFields; }
    wxComboBox* currencyChoice() const { return m_choice; }
    wxRadioButton* fixedChoice() const { return m_fixed; }

private:
    void loadRateInfo();
    Array<wxString> getCashCurrencies();
    Array<wxString> getTourneyCurrencies();
    wxStaticBoxSizer* initRates(wxWindow* parent);
    void setRates(bool tournament);

    wxString m_global;
    Array<wxString> m_currencies;
    Array<double> m_rates;
    wxString m_database;
    vnVideoPanel* m_panel = nullptr;
    vnButtonBar* m_bar = nullptr;
    wxComboBox* m_choice = nullptr;
    wxSizer* m_top = nullptr;
    wxStaticBoxSizer* m_ratesBox = nullptr;
    wxRadioButton* m_auto = nullptr;
    wxRadioButton* m_fixed = nullptr;
    Array<wxTextCtrl*> m_rateFields;
    wxProgressDialog* m_progress = nullptr;
    std::unique_ptr<DatabaseSelectionPages> m_pages;
};
