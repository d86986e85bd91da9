#pragma once
// The weekly schedule as the advanced mailbox setup and the account wizard show it on a grid:
// a header row of hours "00".."23", a header column of days "Sun".."Sat", and one cell per
// hour of a day that is "on" while it shows a picture: `schedon` while the schedule is active,
// `schedon_grey` while pickups run at all times.

#include "core/MailboxScheduleFile.h"
#include "platform/controls/Grid.h"

#include <QIcon>
#include <initializer_list>

namespace mailboxes {

// The pictures of an "on" cell.
QIcon schedon();
QIcon schedon_grey();

// Headers and size of a grid of 8 rows and 25 columns, the hours sharing the grid's width as it
// grows with its window, none too narrow for its label; every cell off.
void SetUpScheduleGrid(platform::controls::Grid& grid);

// True when the cell shows either picture (row 1 = Sunday, column 1 = hour 0).
bool IsScheduleCellOn(const platform::controls::Grid& grid, int row, int col);
// Every cell turned on or off as `schedule` says, with the picture `active` calls for.
void ShowSchedule(platform::controls::Grid& grid, const core::ScheduleGrid& schedule, bool active);
// The schedule the cells show.
core::ScheduleGrid ScheduleOfGrid(const platform::controls::Grid& grid);

// Every cell of the selection, dragged in whichever direction, turned on (`schedon`) or off.
void SetScheduleCells(platform::controls::Grid& grid, bool on);
// The colours of an active or inactive schedule, and the "on" cells' picture to match; which
// cells are on does not change.
void PaintSchedule(platform::controls::Grid& grid, bool active);
// The schedule switched on (`active`: pickups at the times the grid shows) or off (at all
// times): the grid and the `controls` that edit it usable exactly while it is on, and painted.
void SwitchSchedule(platform::controls::Grid& grid,
                    std::initializer_list<platform::controls::Control*> controls, bool active);

} // namespace mailboxes
