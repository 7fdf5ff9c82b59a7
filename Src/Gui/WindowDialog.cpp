/*
 * Runs the life of a dialog from opening to the end of its modal run. The constructor picks the
 * parent and style and signs in with the registry. After that, the ways of ending meet in two
 * methods that call each other: winClose, which asks canClose, logs and destroys a modeless
 * dialog, and EndModal, which stops the modal loop. The flags m_closing and m_endingModal tell
 * each method that the other is already at work, so one ending passes through each of them once.
 * The rest draws the logo and builds the header band from it.
 */
#include "Gui/WindowDialog.h"

#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/utils.h>

#include "Core/Accelerators.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Gui/WindowRegistry.h"

wxIMPLEMENT_CLASS(WindowDialog, wxDialog);

wxBEGIN_EVENT_TABLE(WindowDialog, wxDialog)
    EVT_INIT_DIALOG(WindowDialog::winInitDialog)
    EVT_SHOW(WindowDialog::winShow)
    EVT_CLOSE(WindowDialog::winClose)
    EVT_BUTTON(wxID_OK, WindowDialog::btnOkay)
    EVT_BUTTON(wxID_CANCEL, WindowDialog::btnCancel)
wxEND_EVENT_TABLE()

namespace
{
wxWindow* resolveParent(wxWindow* parent, bool noParent)
{
    // Tested first, so noParent wins even over a given parent. dialogStyle turns the same flag
    // into wxDIALOG_NO_PARENT, without which wxDialog may choose a parent by itself when handed
    // null.
    if (noParent)
        return nullptr;
    wxWindow* main = WindowRegistry::getMainWindow();
    if (parent)
    {
        for (wxWindow* window = parent; window; window = window->GetParent())
        {
            if (window->IsTopLevel())
                return window;
        }
        return main;
    }
    return main && main->IsShown() ? main : nullptr;
}

long dialogStyle(bool resizable, bool minimizeBox, bool maximizeBox, bool closeBox, bool noParent, bool stayOnTop)
{
    long style = wxCAPTION | wxFRAME_NO_TASKBAR;
    if (resizable)
        style |= wxRESIZE_BORDER;
    if (minimizeBox)
        style |= wxMINIMIZE_BOX;
    if (maximizeBox)
        style |= wxMAXIMIZE_BOX;
    if (closeBox)
        style |= wxSYSTEM_MENU | wxCLOSE_BOX;
    if (noParent)
        style |= wxDIALOG_NO_PARENT;
    if (stayOnTop)
        style |= wxSTAY_ON_TOP;
    return style;
}

// The dynamic type's name as the compiler's run-time type information spells it.
wxString dynamicTypeName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which also accepts the
    // null of a failed call. On failure the raw type name is logged instead.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    wxString name = status == 0 && demangled ? wxString::FromUTF8(demangled) : wxString::FromUTF8(type.name());
    std::free(demangled);
    name.Replace("class ", wxEmptyString);
    return name;
}

wxBitmap makeLogo()
{
    wxBitmap logo(207, 43, 24);
    wxMemoryDC dc(logo);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // A green card corner with a spade beside the name.
    const wxColour green(0, 88, 0);
    dc.SetPen(wxPen(green, 2));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRoundedRectangle(6, 5, 26, 33, 4);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(green));
    const wxPoint spade[] = {{19, 11}, {27, 22}, {24, 26}, {19, 23}, {14, 26}, {11, 22}};
    dc.DrawPolygon(6, spade);
    const wxPoint stem[] = {{19, 23}, {23, 31}, {15, 31}};
    dc.DrawPolygon(3, stem);
    wxFont font(wxFontInfo(19).Bold().Family(wxFONTFAMILY_SWISS));
    dc.SetFont(font);
    dc.SetTextForeground(green);
    const wxSize text = dc.GetTextExtent("Velvane 4");
    // Centres the text in the 43 pixels of height: text 29 pixels high starts at y = 7.
    dc.DrawText("Velvane 4", 40, (43 - text.y) / 2);
    // The bitmap must be released from the DC before it is used elsewhere, so this comes before
    // the return.
    dc.SelectObject(wxNullBitmap);
    return logo;
}

wxBitmap makeFiller()
{
    wxBitmap filler(2, 2, 24);
    wxMemoryDC dc(filler);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SelectObject(wxNullBitmap);
    return filler;
}
}

WindowDialog::WindowDialog(wxWindow* parent, const wxString& title, bool resizable, bool minimizeBox,
                           bool maximizeBox, bool closeBox, bool noParent, bool stayOnTop)
    : wxDialog(resolveParent(parent, noParent), wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               dialogStyle(resizable, minimizeBox, maximizeBox, closeBox, noParent, stayOnTop), wxDialogNameStr)
    , m_title(title)
{
    EnableCloseButton(true);
    SetReturnCode(0);
    if (wxTopLevelWindow* main = WindowRegistry::getMainWindow())
    {
        if (!main->GetIcons().IsEmpty())
            SetIcons(main->GetIcons());
    }
    // Runs while the derived class is not yet constructed: a virtual call made on the dialog from
    // dialogOpening would reach WindowDialog's own version. The destructor's dialogClosing call
    // has the same limit.
    if (WindowRegistry* registry = WindowRegistry::getMainRegistry())
        registry->dialogOpening(this);
}

WindowDialog::~WindowDialog()
{
    if (WindowRegistry* registry = WindowRegistry::getMainRegistry())
        registry->dialogClosing(this);
}

bool WindowDialog::canClose(wxString&, wxString&)
{
    return true;
}

void WindowDialog::closeModal(int code)
{
    EndModal(code);
}

bool WindowDialog::permitOkay()
{
    return true;
}

bool WindowDialog::permitCancel()
{
    return true;
}

void WindowDialog::processOkay()
{
}

void WindowDialog::processCancel()
{
}

void WindowDialog::postProcess()
{
}

unsigned WindowDialog::getLogId() const
{
    // An address of 0x00007F12A4C03E10 is logged as A4C03E10, which pairs a dialog's opening line
    // with its closing line.
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(this) & 0xFFFFFFFFu);
}

void WindowDialog::winInitDialog(wxInitDialogEvent&)
{
    // The event is not passed on: the toolkit's transfer of data to the controls does not
    // run here. A dialog that was shown before its modal run gets the event twice; it
    // opened once.
    if (m_openingLogged)
        return;
    m_openingLogged = true;
    const wxClassInfo* info = GetClassInfo();
    // The two names can differ. A class without wxDECLARE_CLASS reports its nearest declared base
    // through GetClassInfo, so the About box logs [WindowDialog::WindowDialogAbout].
    logMessage("WindowDialog", wxString::Format("Opening Dialog: %s [%s::%s] (%08X)", m_title,
                                                info ? wxString(info->GetClassName()) : wxString("(nullptr)"),
                                                dynamicTypeName(typeid(*this)), getLogId()));
}

void WindowDialog::winShow(wxShowEvent&)
{
    vnGuiFixAccelerators(this);
}

void WindowDialog::winClose(wxCloseEvent& event)
{
    // Close(true), as EndModal and the buttons send it, cannot be vetoed and skips this block.
    // canClose is therefore asked for closes such as the title bar's, not after OK or Cancel.
    if (event.CanVeto())
    {
        wxString message;
        wxString caption;
        if (!canClose(message, caption))
        {
            if (!message.empty())
                wxMessageBoxVN3(message, caption, wxOK | wxICON_EXCLAMATION, this, false, wxOK, 0, "&OK",
                                "&Cancel", "&Yes", "&No");
            else
                wxBell();
            event.Veto();
            return;
        }
        // canClose may have ended the dialog itself (a message box answering Cancel):
        // that close has run to its end and there is nothing left to do.
        if (m_closing)
            return;
    }
    // Set before the EndModal call below, which would otherwise send a second close event and come
    // back here.
    m_closing = true;
    m_openingLogged = false;
    logMessage("WindowDialog", "Closing Dialog: " + m_title + wxString::Format(" (%08X)", getLogId()));
    if (!IsModal())
    {
        // A top-level window is normally deleted later, from the idle loop, so postProcess can
        // still run on this object after Destroy.
        Destroy();
        postProcess();
    }
    else if (!m_endingModal)
    {
        EndModal(wxID_CANCEL);
    }
}

void WindowDialog::EndModal(int code)
{
    if (IsModal())
    {
        // Set before Close, which handles its event before it returns: winClose then sees the flag
        // and does not call EndModal again. When winClose came first, m_closing is already set and
        // Close is skipped.
        m_endingModal = true;
        if (!m_closing)
            Close(true);
        wxDialog::EndModal(code);
        postProcess();
    }
    else
    {
        // The code is stored first because Close leads to winClose, which destroys a modeless
        // dialog.
        SetReturnCode(code);
        Close(true);
    }
}

void WindowDialog::btnOkay(wxCommandEvent&)
{
    if (!permitOkay())
        return;
    // A failed validation does not keep the dialog open; only permitOkay can.
    if (Validate())
        TransferDataFromWindow();
    // Runs while the dialog is still open, so an override can read the controls; it is reached
    // after a failed validation too.
    processOkay();
    if (IsModal())
    {
        EndModal(wxID_OK);
    }
    else
    {
        SetReturnCode(wxID_OK);
        Close(true);
    }
}

void WindowDialog::btnCancel(wxCommandEvent&)
{
    if (!permitCancel())
        return;
    processCancel();
    if (IsModal())
    {
        EndModal(wxID_CANCEL);
    }
    else
    {
        SetReturnCode(wxID_CANCEL);
        Close(true);
    }
}

void WindowDialog::SetSize(int width, int height)
{
    // With wxSIZE_USE_EXISTING a value of -1 keeps the present one. That holds the position here,
    // and a caller may pass -1 to keep the width or the height.
    wxDialog::SetSize(wxDefaultCoord, wxDefaultCoord, width, height, wxSIZE_USE_EXISTING);
}

const wxBitmap& WindowDialog::getLogoBitmap()
{
    // Drawn at the first call rather than at program start, because bitmaps and DCs need the
    // toolkit to be initialised. Later calls share the same bitmap.
    static const wxBitmap logo = makeLogo();
    return logo;
}

const wxBitmap& WindowDialog::getFillerBitmap()
{
    static const wxBitmap filler = makeFiller();
    return filler;
}

wxPanel* WindowDialog::createLogoHeaderPanel(wxWindow* parent)
{
    if (!parent)
        parent = this;
    wxPanel* header = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    // The pictures belong to the header panel whose sizer places them: a sizer only
    // places children of its own window.
    const wxColour white(255, 255, 255, 255);
    wxStaticBitmap* left = new wxStaticBitmap(header, wxID_ANY, getFillerBitmap());
    wxStaticBitmap* logo = new wxStaticBitmap(header, wxID_ANY, getLogoBitmap());
    wxStaticBitmap* right = new wxStaticBitmap(header, wxID_ANY, getFillerBitmap());
    left->SetBackgroundColour(white);
    logo->SetBackgroundColour(white);
    right->SetBackgroundColour(white);
    wxBoxSizer* band = new wxBoxSizer(wxHORIZONTAL);
    // Both fillers have proportion 1 and the logo 0, so they share the spare width equally: a band
    // 607 pixels wide leaves 400, or 200 on each side of the 207 pixel logo.
    band->Add(left, 1, wxEXPAND | wxALL, 0);
    band->Add(logo, 0, wxALL, 0);
    band->Add(right, 1, wxEXPAND | wxALL, 0);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(band, 1, wxEXPAND | wxALL, 0);
    column->Add(new wxStaticLine(header, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                wxEXPAND | wxALL, 0);
    header->SetSizer(column);
    return header;
}
