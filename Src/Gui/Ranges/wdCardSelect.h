#pragma once

#include <wx/panel.h>

#include "Core/Array.h"

class vnImageButton;

// The 52 cards as small card pictures in four suit rows of thirteen ranks, each row ended
// by the suit's wildcard ("*c" .. "*s"), a fifth row of rank wildcards ("2*" .. "A*") and
// the any-card cell "**" in the corner. Every cell is an image button whose click carries
// the id given to the panel; the owner tells the cells apart by their window names.
class wdCardSelect : public wxPanel
{
public:
    static constexpr int kCells = 70;

    wdCardSelect(wxWindow* parent, int id);
    ~wdCardSelect() override;

    // Enables and shows, or disables and hides, cell 0..68; any other cell is ignored.
    void enable(int cell, bool on);
    // The cell of a card number 0..51 (13 x suit + rank).
    static int cardToBoard(int card) { return card / 13 * 14 + card % 13; }

    vnImageButton* getCell(int cell) const { return m_cells[cell]; }

private:
    Array<vnImageButton*> m_cells;
};
