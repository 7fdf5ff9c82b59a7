#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"

class QE_FunctionEquityICM;

// The computation of one ICM calculator run, without its window: every seat's equity in the
// unit of the prize list (percent of the pool). Seats holding at most 0.001 chips are
// busted and take the paid places after all seats with chips, in seat order; seats that
// neither have chips nor reach a paid place get 0.
//
// `stopped` is asked before each seat with chips; once it answers true no further seat is
// computed and the result is incomplete (the caller shows it as cancelled). The stacks are
// the calculator's chip counts; the engine sees them, and the total, scaled by 0.01.
Array<double> calcICMSeatEquities(QE_FunctionEquityICM& icm, const Array<double>& prizes, const Array<double>& stacks,
                                  const wxString& description, double totalChips, double bountyPct,
                                  const std::function<bool()>& stopped);
