/*
 * Works out what each seat is worth by parting the seats with chips from the busted ones, asking
 * the engine about the former and handing the leftover prizes to the latter. Values are gathered
 * in the sequence held by `order` and then put back by seat.
 */
#include "Icm/Calc/ICMCalcRun.h"

#include <vector>

#include "Database/Expressions/QE_FunctionEquityICM.h"

Array<double> calcICMSeatEquities(QE_FunctionEquityICM& icm, const Array<double>& prizes, const Array<double>& stacks,
                                  const wxString& description, double totalChips, double bountyPct,
                                  const std::function<bool()>& stopped)
{
    Array<double> icmStacks;
    Array<int> order;
    Array<int> busted;
    for (int i = 0; i < stacks.getCount(); ++i)
    {
        if (stacks[i] <= 0.001)
            busted.add(i);
        else
        {
            icmStacks.add(stacks[i] * 0.01);
            order.add(i);
        }
    }
    const int alive = icmStacks.getCount();
    // Stacks of 0, 5000 and 3000 give the order 1, 2, 0, so the third prize ends up at seat 0.
    for (int i = 0; i < busted.getCount(); ++i)
        order.add(busted[i]);

    std::vector<double> values;
    for (int j = 0; j < alive && !(stopped && stopped()); ++j)
        values.push_back(icm.calculateEQ(j, 0, totalChips * 0.01, prizes, icmStacks, description, bountyPct));
    for (int j = 0; j < stacks.getCount(); ++j)
        if (j < prizes.getCount() && j >= alive)
            values.push_back(prizes[j]);
    // Sizes `values`, and with it bySeat, to one entry per seat even after an early stop.
    while (values.size() < static_cast<size_t>(stacks.getCount()))
        values.push_back(0);

    std::vector<double> bySeat(values.size(), 0.0);
    for (size_t k = 0; k < values.size() && k < static_cast<size_t>(order.getCount()); ++k)
        bySeat[static_cast<size_t>(order[static_cast<int>(k)])] = values[k];
    Array<double> results;
    for (const double v : bySeat)
        results.add(v);
    return results;
}
