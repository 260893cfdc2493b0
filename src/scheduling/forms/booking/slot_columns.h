// The order of the columns of a list of slots: by the hour for a visit type booked for an hour of the day, else by the
// number in the queue of the day.
#pragma once

class DataGrid;

void OrderSlotColumns(DataGrid& grid, bool byHour);
