/*
 * Lists the setup items as rows and runs the chosen ones one after another. Configuring an item,
 * alone through its button or together with the others in a wizard, marks its row as queued and
 * starts a timer. Each tick polls the running row, and once none is running it starts the first
 * queued one. Items report progress, errors and warnings through signals, which the notify methods
 * match to a row by item pointer. The flags in each row are the shared state, and refreshPanels
 * turns them into visible controls, so it has to follow a change of those flags.
 */
#include "Gui/Setup/wdSetupAssistant.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "Core/ApiAppManager.h"
#include "Core/BitmapManager.h"
#include "Core/BusyCursor.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnScrollContainer.h"
#include "Gui/Controls/vnSignalButton.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Setup/vnSetupConfigBase.h"
#include "Gui/Setup/vnSetupItemConfigCurrency.h"
#include "Gui/Setup/vnSetupItemConfigSites.h"
#include "Gui/Setup/vnSetupItemConfigThemes.h"
#include "Gui/Setup/vnSetupItemBase.h"
#include "Gui/Setup/ConvertH2N.h"
#include "Gui/Setup/ConvertHM.h"
#include "Gui/Setup/ConvertVN3.h"
#include "Gui/Setup/wdConfigWrapper.h"

wxDEFINE_EVENT(vnEVT_SITE_IMPORT, wxCommandEvent);
wxDEFINE_EVENT(vnEVT_AUTO_CYCLE, wxCommandEvent);

wxBEGIN_EVENT_TABLE(wdSetupAssistant, WindowDialog)
    EVT_TIMER(wxID_ANY, wdSetupAssistant::winTimer)
    EVT_BUTTON(wdSetupAssistant::ID_DETAILS, wdSetupAssistant::btnMoreDetails)
wxEND_EVENT_TABLE()

namespace
{
const char* const kComponent = "wdSetupAssistant";

// A function-local static is created on first use, so a factory can be installed at any point,
// even during static initialisation.
wdSetupAssistant::ItemFactory& factory()
{
    static wdSetupAssistant::ItemFactory installed;
    return installed;
}

// An 11 by 11 square outline in black on a transparent ground, holding a minus sign and,
// for the plus, its upright bar.
wxBitmap makeToggleImage(bool plus)
{
    wxImage image(11, 11);
    image.InitAlpha();
    // The alpha buffer exists only after InitAlpha. It holds one byte per pixel, row by row, so x
    // 5, y 3 is entry 3 * 11 + 5 = 38. Every pixel is black, and alpha alone draws the shape.
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < 11; ++y)
    {
        for (int x = 0; x < 11; ++x)
        {
            const bool border = x == 0 || y == 0 || x == 10 || y == 10;
            const bool across = y == 5 && x >= 3 && x <= 7;
            const bool upright = plus && x == 5 && y >= 3 && y <= 7;
            image.SetRGB(x, y, 0, 0, 0);
            alpha[y * 11 + x] = (border || across || upright) ? 255 : 0;
        }
    }
    return wxBitmap(image);
}

wxString oneLine(wxString text)
{
    text.Replace("\n", " ");
    return text;
}
} // namespace

// Hands back the earlier factory so that the caller can restore it. Installing an empty one brings
// back defaultItems.
wdSetupAssistant::ItemFactory wdSetupAssistant::setItemFactory(ItemFactory replacement)
{
    ItemFactory previous = factory();
    factory() = std::move(replacement);
    return previous;
}

// The order here is also the order of the rows and, because winTimer takes the first queued row,
// the order in which a batch runs. An import needs the sites step alone.
Array<SmartPointer<vnSetupItemBase>> wdSetupAssistant::defaultItems(bool firstRun, bool import)
{
    Array<SmartPointer<vnSetupItemBase>> items;
    if (import)
    {
        items.add(SmartPointer<vnSetupItemBase>(new vnSetupItemConfigSites()));
        return items;
    }
    items.add(SmartPointer<vnSetupItemBase>(new vnSetupItemConfigCurrency()));
    items.add(SmartPointer<vnSetupItemBase>(new vnSetupItemConfigSites()));
    items.add(SmartPointer<vnSetupItemBase>(new vnSetupItemConfigThemes()));
    items.add(SmartPointer<vnSetupItemBase>(new vnSetupItemConfigReplayer()));
    items.add(SmartPointer<vnSetupItemBase>(new vnSetupItemConvertVN3(firstRun)));
    items.add(SmartPointer<vnSetupItemBase>(new vnSetupItemConvertHM(firstRun)));
    items.add(SmartPointer<vnSetupItemBase>(new vnSetupItemConvertH2N(firstRun)));
    return items;
}

// The dialog may already be closed when its constructor returns, in which case the modal loop is
// skipped. Destroy is called either way, as wxWidgets expects for top-level windows.
void wdSetupAssistant::run(wxWindow* parent, bool firstRun, bool import)
{
    auto* dialog = new wdSetupAssistant(parent, firstRun, import);
    if (!dialog->isClosed())
        dialog->ShowModal();
    dialog->Destroy();
}

wdSetupAssistant::wdSetupAssistant(wxWindow* parent, bool firstRun, bool import)
    : WindowDialog(parent, "Setup Assistant", true, false, false, true, parent == nullptr, false)
    , m_timer(this)
{
    BusyCursor busy;
    m_plus = makeToggleImage(true);
    m_minus = makeToggleImage(false);
    Bind(vnEVT_SITE_IMPORT, &wdSetupAssistant::onSiteImport, this);
    Bind(vnEVT_AUTO_CYCLE, &wdSetupAssistant::onAutoCycle, this);

    wxPanel* header = createLogoHeaderPanel(this);
    wxButton* close = new wxButton(this, wxID_OK, "Close");

    m_scroll = new vnScrollContainer(this, wxHORIZONTAL, false);
    m_rowsPanel = new wxPanel(m_scroll, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    wxBoxSizer* rows = new wxBoxSizer(wxVERTICAL);
    m_rowsPanel->SetSizer(rows);

    const Array<SmartPointer<vnSetupItemBase>> items =
        factory() ? factory()(firstRun, import) : defaultItems(firstRun, import);
    for (int i = 0; i < items.getCount(); ++i)
        initNextPanel(rows, items[i]);

    m_detailsButton = new vnImageButton(this, ID_DETAILS, m_plus);
    m_detailsLabel = new wxStaticText(this, wxID_ANY, "Show Details");
    m_details = new vnTextCtrl(this, wxID_ANY, wxEmptyString, wxTE_MULTILINE | wxTE_READONLY);
    m_details->SetMinSize(wxSize(-1, 100));
    m_details->SetSize(-1, 100);
    m_details->Hide();

    m_rowsPanel->Fit();
    m_scroll->setControl(m_rowsPanel);
    // Equal minimum and maximum heights pin the list at 300 pixels, so the extra height goes to
    // the details area and longer lists scroll.
    m_scroll->SetMinSize(wxSize(-1, 300));
    m_scroll->SetMaxSize(wxSize(-1, 300));

    wxBoxSizer* toggle = new wxBoxSizer(wxHORIZONTAL);
    toggle->Add(m_detailsButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    toggle->Add(m_detailsLabel, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    wxBoxSizer* details = new wxBoxSizer(wxVERTICAL);
    details->Add(toggle, 0, wxEXPAND | wxALL, 7);
    details->Add(m_details, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header, 0, wxEXPAND, 0);
    sizer->Add(m_scroll, 0, wxEXPAND, 0);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND, 0);
    sizer->Add(details, 1, wxEXPAND, 0);
    wxBoxSizer* closeRow = new wxBoxSizer(wxHORIZONTAL);
    closeRow->Add(close, 0, wxALL, 3);
    sizer->Add(closeRow, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(sizer);
    Fit();
    if (GetSize().x < 800)
        SetSize(800, GetSize().y);
    Centre(wxBOTH);

    refreshPanels();
    // Every item button as wide as the widest, each keeping its own height.
    int widest = 0;
    for (const ItemRow& row : m_rows)
        widest = std::max(widest, row.button->GetSize().x);
    for (ItemRow& row : m_rows)
    {
        const wxSize size(widest, row.button->GetSize().y);
        row.button->SetSize(size);
        // Without the minimum size, the Layout call below would shrink the buttons back to their
        // own widths.
        row.button->SetMinSize(size);
    }
    m_rowsPanel->Layout();
    m_rowsPanel->SetFocus();

    // The events are queued rather than handled here, so the wizard opens from the event loop,
    // after construction has finished. A plain start has no wizard and shows the window at once.
    if (import)
    {
        wxQueueEvent(this, new wxCommandEvent(vnEVT_SITE_IMPORT));
    }
    else if (firstRun)
    {
        wxQueueEvent(this, new wxCommandEvent(vnEVT_AUTO_CYCLE));
    }
    else
    {
        Show();
        Raise();
    }
    // Paired with sleepEnd in the destructor, so the sleep lasts as long as the dialog does.
    if (vnApiAppManager* apps = vnApiAppManager::inst())
        apps->sleepBegin();
}

wdSetupAssistant::~wdSetupAssistant()
{
    if (vnApiAppManager* apps = vnApiAppManager::inst())
        apps->sleepEnd();
    // Disconnecting comes first, so that an item which outlives the dialog can no longer signal
    // into it. The timer stops before the rows it walks are cleared.
    m_slots.disconnectAll();
    m_timer.Stop();
    m_rows.clear();
}

// Builds the controls for one item and connects its signals. Null items and those that decline to
// be displayed get no row.
void wdSetupAssistant::initNextPanel(wxSizer* rows, const SmartPointer<vnSetupItemBase>& item)
{
    if (!item || !item->shouldDisplay())
        return;
    // The index is the position in m_rows, not in the item list: if the third item is not
    // displayed, the fourth gets index 2. The buttons carry it as their id and send it back to
    // btnConfig, btnCancel, btnErrors and btnWarnings.
    const int index = static_cast<int>(m_rows.size());
    ItemRow row;
    row.item = item;
    row.button = new vnSignalButton(m_rowsPanel, index, oneLine(item->getTitle()));
    row.cancel = new vnSignalButton(m_rowsPanel, index, "Cancel");
    row.status = new wxStaticText(m_rowsPanel, wxID_ANY, item->getDescription());
    row.gauge = new wxGauge(m_rowsPanel, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    row.errorsButton = new vnImageButton(m_rowsPanel, index, BitmapManager::inst().getBitmap("Icons/exclamation.png"));
    row.errorsButton->SetToolTip("There are Errors!");
    row.warningsButton = new vnImageButton(m_rowsPanel, index, BitmapManager::inst().getBitmap("Icons/warning.png"));
    row.warningsButton->SetToolTip("There are Warnings!");
    row.gauge->Hide();
    row.cancel->Hide();
    row.errorsButton->Hide();
    row.warningsButton->Hide();

    // The signal belongs to the button on the heap, not to the local row, so the address stays
    // valid after the row is copied into m_rows.
    m_slots.addSlot(row.button->signalPushed.connect(
        new Slot_1_MemFunc<wdSetupAssistant, int>(&row.button->signalPushed, this, &wdSetupAssistant::btnConfig)));
    m_slots.addSlot(row.cancel->signalPushed.connect(
        new Slot_1_MemFunc<wdSetupAssistant, int>(&row.cancel->signalPushed, this, &wdSetupAssistant::btnCancel)));
    m_slots.addSlot(row.errorsButton->signalClicked.connect(new Slot_1_MemFunc<wdSetupAssistant, int>(
        &row.errorsButton->signalClicked, this, &wdSetupAssistant::btnErrors)));
    m_slots.addSlot(row.warningsButton->signalClicked.connect(new Slot_1_MemFunc<wdSetupAssistant, int>(
        &row.warningsButton->signalClicked, this, &wdSetupAssistant::btnWarnings)));
    m_slots.addSlot(item->sigProgressMessage.connect(
        new Slot_3_MemFunc<wdSetupAssistant, vnSetupItemBase*, const wxString&, bool>(
            &item->sigProgressMessage, this, &wdSetupAssistant::notifyProgressMessage)));
    m_slots.addSlot(item->sigProgressPercent.connect(new Slot_2_MemFunc<wdSetupAssistant, vnSetupItemBase*, int>(
        &item->sigProgressPercent, this, &wdSetupAssistant::notifyProgressPercent)));
    m_slots.addSlot(item->sigError.connect(new Slot_2_MemFunc<wdSetupAssistant, vnSetupItemBase*, const wxString&>(
        &item->sigError, this, &wdSetupAssistant::notifyError)));
    m_slots.addSlot(item->sigWarning.connect(new Slot_2_MemFunc<wdSetupAssistant, vnSetupItemBase*, const wxString&>(
        &item->sigWarning, this, &wdSetupAssistant::notifyWarning)));

    // Keeps spare height for progress messages longer than the description: a text 13 pixels high
    // reserves 29, as the fraction is cut off.
    row.status->SetMinSize(wxSize(-1, static_cast<int>(row.status->GetSize().y * 2.3)));

    if (index > 0)
        rows->Add(new wxStaticLine(m_rowsPanel), 0, wxEXPAND | wxALL, 10);
    wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(row.errorsButton, 0, wxALL, 3);
    line->Add(row.warningsButton, 0, wxALL, 3);
    line->Add(row.gauge, 1, wxALL, 3);
    line->Add(row.cancel, 0, wxALL, 3);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row.status, 1, wxALL, 3);
    column->Add(line, 0, wxEXPAND, 0);
    wxBoxSizer* rowSizer = new wxBoxSizer(wxHORIZONTAL);
    rowSizer->Add(row.button, 0, wxEXPAND | wxALL, 3);
    rowSizer->Add(column, 1, wxEXPAND, 0);
    rows->Add(rowSizer, 0, wxEXPAND | wxALL, 10);
    m_rows.push_back(row);
}

// Brings each row's controls in line with its flags. Freeze and Thaw enclose the changes so that
// they appear together.
void wdSetupAssistant::refreshPanels()
{
    Freeze();
    for (ItemRow& row : m_rows)
    {
        if (row.queued || row.running)
        {
            // The gauge's visibility records which look the row has now, so the switch happens
            // only when the row becomes busy or idle.
            if (!row.gauge->IsShown())
            {
                row.gauge->Show();
                row.errorsButton->Show();
                row.warningsButton->Show();
                row.cancel->Show();
                row.cancel->Enable();
                row.button->Disable();
            }
            if (row.cancelling)
                row.cancel->Disable();
            if (row.done)
                row.cancel->Hide();
        }
        else
        {
            if (row.gauge->IsShown())
            {
                row.gauge->Hide();
                row.cancel->Hide();
                row.button->Enable();
            }
            // Ends an immediate cancel as well: btnCancel leaves such a row with running off and
            // cancelling on, and the flag is cleared here.
            row.cancelling = false;
        }
        // Runs for busy and idle rows alike and has the last word: the icons stay visible only
        // while there are messages to read, even after the item has ended.
        row.errorsButton->Show(!row.errors.isEmpty());
        row.warningsButton->Show(!row.warnings.isEmpty());
    }
    m_rowsPanel->Layout();
    Thaw();
    Refresh();
}

void wdSetupAssistant::startTimer()
{
    // Rows can be queued while others run; the timer then keeps its rhythm instead of starting its
    // interval again.
    if (!m_timer.IsRunning())
        m_timer.Start(kTimerMs);
}

// Polls first, then starts at most one row. A row that finishes in this tick still counts as
// running, so the next one starts a tick later: with rows 0 and 1 queued, one tick starts row 0, a
// later one sees it complete, and the tick after that starts row 1.
void wdSetupAssistant::winTimer(wxTimerEvent&)
{
    bool anyRunning = false;
    bool anyQueued = false;
    for (ItemRow& row : m_rows)
    {
        if (row.running)
        {
            anyRunning = true;
            // Until the item reports a percentage the gauge stays at 0 and shows movement without
            // an amount.
            if (row.gauge->GetValue() < 1)
                row.gauge->Pulse();
            // Once a cancel is under way only cancelCompleted is asked, so a cancelled row is
            // never marked as done.
            if (row.cancelling)
            {
                if (row.item->cancelCompleted())
                {
                    row.running = false;
                    row.cancelling = false;
                    refreshPanels();
                }
            }
            else if (row.item->completed())
            {
                row.running = false;
                row.done = true;
                logMessage(kComponent, "Completed: " + row.item->getTitleOneLine());
                refreshPanels();
            }
        }
        else if (row.queued)
        {
            anyQueued = true;
        }
    }
    if (anyRunning)
        return;
    // Nothing runs and nothing waits, so the timer rests until startTimer is called again. After a
    // site import this is also the moment the window closes.
    if (!anyQueued)
    {
        m_timer.Stop();
        if (m_autoClose)
            Close();
        return;
    }
    for (ItemRow& row : m_rows)
    {
        if (row.queued)
        {
            // The flags change before start is called, so signals the item raises inside start
            // already find its row marked as running.
            row.queued = false;
            row.running = true;
            logMessage(kComponent, "Starting: " + row.item->getTitleOneLine());
            row.item->start();
            refreshPanels();
            break;
        }
    }
}

void wdSetupAssistant::btnMoreDetails(wxCommandEvent&)
{
    // The label's text is the only record of whether the details are open, so both strings must
    // match those set below and in the constructor.
    const bool show = m_detailsLabel->GetLabel() == "Show Details";
    m_detailsButton->setImage(show ? m_minus : m_plus);
    m_detailsLabel->SetLabel(show ? "Hide Details" : "Show Details");
    m_details->Show(show);
    Freeze();
    const wxRect before = GetRect();
    Layout();
    Fit();
    if (GetSize().x < 800)
        SetSize(800, GetSize().y);
    // Half the change in height goes above the old position, which keeps the window centred where
    // it was: growing from 500 to 600 pixels at y 200 moves it to y 150. Closing the details moves
    // it back down.
    const int change = GetSize().y - before.height;
    Move(GetPosition().x, before.y - change / 2);
    Thaw();
    Refresh();
}

// Shows the pages of all items in one wizard, then applies and queues those not skipped. True
// means the wizard was accepted, even if every page was skipped; without any page it is not shown
// and the result is false.
bool wdSetupAssistant::configureAll(bool advanceSites)
{
    auto* wrapper = new wdConfigWrapper(this, "Setup Assistant");
    Array<vnSetupConfigBase*> pages;
    std::vector<int> pageRows;
    for (size_t i = 0; i < m_rows.size(); ++i)
    {
        vnSetupConfigBase* page = m_rows[i].item->getConfiguration(wrapper);
        if (!page)
            continue;
        // Compares the raw title, line break included. The loop takes the sites page to its last
        // inner step, and ends only because next eventually makes canDoNext false.
        if (advanceSites && m_rows[i].item->getTitle() == "Configure\nSites")
        {
            while (page->canDoNext())
                page->next();
        }
        pages.add(page);
        // Items without a page leave gaps, so this maps pages back to rows: if row 1 of four has
        // none, the entries are 0, 2, 3.
        pageRows.push_back(static_cast<int>(i));
    }
    bool confirmed = false;
    if (!pages.isEmpty())
    {
        wrapper->init(pages);
        confirmed = wrapper->ShowModal() == wxID_OK;
        if (confirmed)
        {
            // The list still holds only the items' pages, since the wrapper adds its overview and
            // summary to its own copy; the positions therefore match pageRows.
            for (int p = 0; p < pages.getCount(); ++p)
            {
                if (pages[p]->isSkipped())
                    continue;
                ItemRow& row = m_rows[static_cast<size_t>(pageRows[static_cast<size_t>(p)])];
                row.item->applyConfiguration(pages[p]);
                row.queued = true;
                row.gauge->SetValue(0);
            }
        }
    }
    // The pages are children of the wrapper, so it must live until they have been applied.
    wrapper->Destroy();
    return confirmed;
}

// Declining the first-run wizard starts nothing and leaves the assistant open, where each item can
// still be configured by its own button.
void wdSetupAssistant::onAutoCycle(wxCommandEvent&)
{
    if (configureAll(false))
    {
        refreshPanels();
        startTimer();
    }
}

void wdSetupAssistant::onSiteImport(wxCommandEvent&)
{
    if (configureAll(true))
    {
        refreshPanels();
        // Set before the timer starts, so that the first tick with nothing left to do closes the
        // window. A declined import closes it straight away.
        m_autoClose = true;
        startTimer();
    }
    else
    {
        Close();
    }
}

// Configures one item in its own dialog and queues it on OK. An item that offers no page is left
// as it was.
void wdSetupAssistant::btnConfig(int index)
{
    if (index < 0 || index >= getRowCount())
        return;
    SmartPointer<vnSetupItemBase> item = m_rows[static_cast<size_t>(index)].item;
    auto* wrapper = new wdConfigWrapper(this, item->getTitle());
    vnSetupConfigBase* page = item->getConfiguration(wrapper);
    if (!page)
    {
        wrapper->Destroy();
        return;
    }
    wrapper->init(page);
    if (wrapper->ShowModal() == wxID_OK)
    {
        item->applyConfiguration(page);
        ItemRow& row = m_rows[static_cast<size_t>(index)];
        row.queued = true;
        row.gauge->SetValue(0);
        refreshPanels();
        startTimer();
    }
    else
    {
        // Gives the item the chance to undo what its page stored while it was open, as the
        // replayer's seats are.
        item->earlyCancel();
    }
    wrapper->Destroy();
}

void wdSetupAssistant::btnCancel(int index)
{
    if (index < 0 || index >= getRowCount())
        return;
    ItemRow& row = m_rows[static_cast<size_t>(index)];
    // A queued row has not started, so clearing the flag is enough and the item is not asked.
    if (row.queued)
    {
        row.queued = false;
        row.status->SetLabel(row.item->getDescription());
    }
    else if (row.running)
    {
        // The item decides how it stops: 0 means it has stopped already, 1 means it is stopping
        // and winTimer waits for cancelCompleted, and 2 means it cannot be interrupted, so the
        // user is asked to wait and the row runs on.
        switch (row.item->requestCancel())
        {
        case 0:
            row.running = false;
            row.cancelling = true;
            row.status->SetLabel(row.item->getDescription());
            break;
        case 1:
            row.cancelling = true;
            break;
        case 2:
            wxMessageBoxVN3("Please wait for this operation to complete.  Thank you for your patience.",
                            "Please Wait for Operation", wxOK | wxICON_EXCLAMATION, this, false, wxOK, 0, "&OK",
                            "&Cancel", "&Yes", "&No");
            break;
        default:
            break;
        }
    }
    refreshPanels();
}

// Shows the row's collected errors in one box, one per line; with none collected, no box appears.
void wdSetupAssistant::btnErrors(int index)
{
    if (index < 0 || index >= getRowCount())
        return;
    const ItemRow& row = m_rows[static_cast<size_t>(index)];
    wxString joined;
    for (int i = 0; i < row.errors.getCount(); ++i)
        joined += row.errors[i] + "\n";
    if (joined.empty())
        return;
    wxMessageBoxVN3(oneLine(row.item->getTitle()) + " Errors:\n\n" + joined, "Errors", wxOK, this, false, wxOK, 0,
                    "&OK", "&Cancel", "&Yes", "&No");
}

void wdSetupAssistant::btnWarnings(int index)
{
    if (index < 0 || index >= getRowCount())
        return;
    const ItemRow& row = m_rows[static_cast<size_t>(index)];
    wxString joined;
    for (int i = 0; i < row.warnings.getCount(); ++i)
        joined += row.warnings[i] + "\n";
    if (joined.empty())
        return;
    wxMessageBoxVN3(oneLine(row.item->getTitle()) + " Warnings:\n\n" + joined, "Warnings", wxOK, this, false, wxOK,
                    0, "&OK", "&Cancel", "&Yes", "&No");
}

void wdSetupAssistant::notifyProgressMessage(vnSetupItemBase* item, const wxString& message, bool log)
{
    for (ItemRow& row : m_rows)
    {
        // A message equal to the one on display is dropped, so repeated reports do not fill the
        // details and the log. With log off, only the status text changes.
        if (row.item.get() != item || row.status->GetLabel() == message)
            continue;
        row.status->SetLabel(message);
        if (log)
        {
            m_details->AppendText(message + "\n");
            logMessage(kComponent, row.item->getTitleOneLine() + ": " + message);
        }
    }
}

void wdSetupAssistant::notifyProgressPercent(vnSetupItemBase* item, int percent)
{
    for (ItemRow& row : m_rows)
    {
        // Negative values are ignored and those above 100 are capped at the gauge's range, so 130
        // shows as full.
        if (row.item.get() == item && row.gauge->GetValue() != percent && percent >= 0)
            row.gauge->SetValue(std::min(percent, 100));
    }
}

// Adds the message to the row's list, the details and the log; the refresh at the end then reveals
// the row's error button.
void wdSetupAssistant::notifyError(vnSetupItemBase* item, const wxString& message)
{
    for (ItemRow& row : m_rows)
    {
        if (row.item.get() != item)
            continue;
        row.errors.add(message);
        m_details->AppendText("ERROR: " + message + "\n");
        logMessage(kComponent, row.item->getTitleOneLine() + ": ERROR: " + message);
    }
    refreshPanels();
}

// Takes the same path as notifyError, but feeds the warning list and its button.
void wdSetupAssistant::notifyWarning(vnSetupItemBase* item, const wxString& message)
{
    for (ItemRow& row : m_rows)
    {
        if (row.item.get() != item)
            continue;
        row.warnings.add(message);
        m_details->AppendText("WARNING: " + message + "\n");
        logMessage(kComponent, row.item->getTitleOneLine() + ": WARNING: " + message);
    }
    refreshPanels();
}

// A running row blocks closing, and so does one whose cancel is still pending, because its running
// flag stays on until cancelCompleted. The two texts are filled in only when the result is false.
bool wdSetupAssistant::canClose(wxString& message, wxString& title)
{
    for (const ItemRow& row : m_rows)
    {
        if (row.running)
        {
            message = "Please wait until the active operations complete.";
            title = "Unable to Close";
            return false;
        }
    }
    return true;
}

// Turns a refusal from canClose into a message, so the user learns why the window stays open.
bool wdSetupAssistant::permitOkay()
{
    wxString message;
    wxString title;
    if (canClose(message, title))
        return true;
    wxMessageBoxVN3(message, title, wxOK | wxICON_EXCLAMATION, this, false, wxOK, 0, "&OK", "&Cancel", "&Yes",
                    "&No");
    return false;
}
