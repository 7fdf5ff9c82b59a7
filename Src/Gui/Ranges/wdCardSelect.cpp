/*
 * Builds a panel of 70 image buttons, five rows of fourteen, stored in reading order so that a
 * cell's index is 14 x row + column. The constructor derives each button's name and picture from
 * its position, and enable later switches single cells by that index. The buttons share one id, so
 * the window name is what identifies a clicked cell.
 */
#include "Gui/Ranges/wdCardSelect.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

#include "Core/BitmapManager.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnImageButton.h"

wdCardSelect::wdCardSelect(wxWindow* parent, int id)
    : wxPanel(parent, wxID_ANY)
{
    const wxString suits = "cdhs";
    const wxString ranks = "23456789TJQKA";
    const wxString asterisk = Options::getDataDirectory() + "/Images/Icons/mini_asterisk.png";
    const wxString asteriskPressed = Options::getDataDirectory() + "/Images/Icons/mini_asterisk_pressed.png";
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString());
    auto* grid = new wxGridSizer(5, 14, 0, 0);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 14; ++column)
        {
            wxString name;
            wxString image;
            bool wildcard = true;
            if (row < 4 && column < 13)
            {
                // The lookup counts cards from 1 while cardToBoard counts from 0: row 1, column 0
                // asks for value 14 here, and the same card is number 13 there, giving cell 13 /
                // 13 * 14 + 0 = 14.
                name = LookupManager::getCardValue(13 * row + column + 1);
                image = wxThemeFile("Deck/mini_" + name + ".png", 1);
                wildcard = false;
            }
            else if (row < 4)
                name = wxString("*") + suits[row];
            else if (column < 13)
                name = wxString(ranks[column]) + "*";
            else
                name = "**";
            auto* cell = new vnImageButton(box->GetStaticBox(), id,
                                           BitmapManager::inst().getBitmap(wildcard ? asterisk : image));
            cell->setAcceptFocus(false);
            if (wildcard)
                cell->setImagePressed(BitmapManager::inst().getBitmap(asteriskPressed));
            cell->SetName(name);
            m_cells.add(cell);
            grid->Add(cell, 1, wxEXPAND);
        }
    box->Add(grid, 1, wxEXPAND | wxALL, 1);
    SetSizerAndFit(box);
    CentreOnParent(wxBOTH);
}

wdCardSelect::~wdCardSelect() = default;

void wdCardSelect::enable(int cell, bool on)
{
    if (cell < 0 || cell > 68)
        return;
    m_cells[cell]->Enable(on);
    m_cells[cell]->Show(on);
}
