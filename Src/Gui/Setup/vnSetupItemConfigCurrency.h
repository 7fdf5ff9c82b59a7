#pragma once

#include <atomic>

#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"
#include "Gui/Setup/vnSetupConfigBase.h"
#include "Gui/Setup/vnSetupItemBase.h"

class wxComboBox;
class vnCurrencyFactorsThread;

// "Configure Currency": the currency into which every result is converted. The page's
// commit makes the chosen code the global currency; the run then re-expresses the
// conversion factors stored with the active database's sessions and tournaments in the
// new currency, so that the results keep their values.
class vnSetupItemConfigCurrency : public vnSetupItemBase
{
public:
    vnSetupItemConfigCurrency();
    ~vnSetupItemConfigCurrency() override;

    vnSetupConfigBase* getConfiguration(wxWindow* parent) override;
    void applyConfiguration(vnSetupConfigBase* page) override;
    void start() override;
    bool completed() override;
    int requestCancel() override;
    bool cancelCompleted() override;

    // The page's commit changed the global currency from `from` to `to`.
    void currencyChanged(const wxString& from, const wxString& to);

    // The worker's end; pool thread.
    void workerGone();

private:
    wxString m_from;
    wxString m_to;
    std::atomic<vnCurrencyFactorsThread*> m_worker{nullptr};
};

// The currency page: the explanation and the "My Currency: " choice.
class vnCurrencyConfigQuick : public vnSetupConfigBase
{
public:
    vnCurrencyConfigQuick(wxWindow* parent, vnSetupItemBase* item);

    bool isWizard() override { return false; }
    // Stores the chosen code when it differs from the global currency.
    void commit() override;

    wxComboBox* getCombo() const { return m_combo; }

private:
    wxComboBox* m_combo = nullptr;
};

// The re-expression of the stored conversion factors of the active database after the
// global currency changed: every cash session (with its hands' player rows) and every
// tournament gets the factor from its own currency to the new global currency on its
// day, as the currency manager knows it (asking the rate server for the days it lacks).
// All rows change in one transaction, or none when a rate is missing or a statement
// fails. Progress and errors go through the item.
class vnCurrencyFactorsThread : public ThreadInterface
{
public:
    vnCurrencyFactorsThread(vnSetupItemConfigCurrency* item, const wxString& database);
    ~vnCurrencyFactorsThread() override;

    void entry() override;

    // The work itself, on the calling thread; false with the reason in `error`. The
    // number of sessions and tournaments changed goes to `changed`.
    static bool applyFactors(vnSetupItemBase* item, const wxString& database, int& changed, wxString& error);

private:
    vnSetupItemConfigCurrency* m_item;
    wxString m_database;
};
