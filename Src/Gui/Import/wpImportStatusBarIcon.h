#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include "Core/Signals.h"
#include "Gui/Import/wpImport.h"

class wxMenu;

// The import icon in the main window's status bar: one picture each for not importing,
// getting hands while playing and importing from disk or e-mail, with the number of hands
// taken while playing beside the picture. A click offers the import page's enabled
// commands in a menu.
//
// It follows the imports only through the import status log's signals and never asks the
// engines for their state. GUI thread only.
class wpImportStatusBarIcon : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_WHILE_PLAYING = 9446;
    static constexpr int ID_FROM_DISK = 9447;
    static constexpr int ID_FROM_EMAIL = 9448;

    wpImportStatusBarIcon(wxWindow* parent, wpImport* page);
    ~wpImportStatusBarIcon() override;

    void statusStopped();
    void statusRunningAuto();
    void statusRunningManual();
    void statusHandImported();
    void statusRunningTourneyDetect();

    // The menu of the page's enabled import buttons, as a click pops it up; the caller
    // owns it.
    wxMenu* createMenu() const;

    void winPaint(wxPaintEvent& event);
    void mouseLeftClick(wxMouseEvent& event);
    void mouseRightClick(wxMouseEvent& event);
    void menuWhilePlaying(wxCommandEvent& event);
    void menuFromDisk(wxCommandEvent& event);
    void menuFromEmail(wxCommandEvent& event);

    // -1 while no count is shown.
    int getCount() const { return m_count; }
    // The text drawn beside the picture; empty while no count is shown.
    wxString getCountText() const;
    const wxBitmap& getCurrentBitmap() const { return m_current; }
    const wxBitmap& getAutoBitmap() const { return m_auto; }
    const wxBitmap& getManualBitmap() const { return m_manual; }
    const wxBitmap& getNoneBitmap() const { return m_none; }

private:
    // Width, bitmap, tooltip; then shown, the status bar laid out and the panel redrawn.
    void applyState(int width, const wxBitmap& bitmap, const wxString& tooltip);

    wxBitmap m_current;
    wxBitmap m_auto;
    wxBitmap m_manual;
    wxBitmap m_none;
    int m_count = -1;
    int m_bitmapWidth = 0;
    int m_bitmapHeight = 0;
    SlotContainer m_slots;
    // The page goes before the status bar when the main window closes.
    wxWeakRef<wpImport> m_page;
};
