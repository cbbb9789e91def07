// The months a sponsorship receipt pays, as a grid shows them: a number, the month's name
// and year, and the month itself in a hidden column, so that no shown name is ever read
// back as a date.
#pragma once

#include <QDate>
#include <QList>

#include "forms/FlexGrid.h"

namespace fenvaro::sponsorship {

// Lays out the three columns "Ser", "KfalaMonth" and "MonthDate" (hidden) with no rows.
void SetUpMonthsGrid(forms::FlexGrid& grid);

// Appends the month of `day` unless the grid holds it already; an invalid date adds nothing.
void AddMonth(forms::FlexGrid& grid, const QDate& day);

// Removes the current data row and numbers the rest again.
void RemoveCurrentMonth(forms::FlexGrid& grid);

// The months on the grid, as first days, top to bottom.
QList<QDate> MonthsOf(const forms::FlexGrid& grid);

// Makes current each row whose month is among `paid` (the last one found stays current);
// answers whether any was.
bool SelectPaidMonths(forms::FlexGrid& grid, const QList<QDate>& paid);

}  // namespace fenvaro::sponsorship
