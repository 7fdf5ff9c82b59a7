#pragma once

class wxWindow;

// Removes the keyboard mnemonics on "C" and "V" (whichever comes first in that order),
// and on "A", from the labels of every button inside the window (any depth; the window
// itself is not examined). Other controls, menus and the title keep their labels. Those
// letters belong to the clipboard and select-all keys of the text fields beside the
// buttons. Called by the dialog and frame bases when they are shown; GUI thread only.
void vnGuiFixAccelerators(wxWindow* window);
