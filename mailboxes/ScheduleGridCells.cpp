/*
 * Shows a week of hours on a grid and reads it back; the cells' pictures are the only store of
 * which hours are on. SetUpScheduleGrid comes first, then ShowSchedule and SetScheduleCells change
 * pictures and ScheduleOfGrid recovers the flags from them. Row 0 and column 0 hold headers, so
 * day d and hour h sit at row d + 1 and column h + 1: Monday 09 is row 2, column 10.
 */
#include "mailboxes/ScheduleGridCells.h"

#include <QApplication>
#include <QPalette>
#include <QPixmap>

namespace mailboxes {

using platform::controls::Grid;

namespace {

constexpr int kDays = 7;
constexpr int kHours = 24;

QIcon filledPicture(const QColor& colour) {
    QPixmap pixmap(12, 12);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Hides the grid's repainting for the life of the object.
class NoRedraw {
public:
    explicit NoRedraw(Grid& grid) : grid_(grid) { grid_.setRedraw(false); }
    ~NoRedraw() { grid_.setRedraw(true); }

private:
    Grid& grid_;
};

} // namespace

QIcon schedon() {
    // Made at the first call and not at program start, because a QPixmap needs the application
    // object to exist.
    static const QIcon picture = filledPicture(QColor(0, 160, 0));
    return picture;
}

QIcon schedon_grey() {
    static const QIcon picture = filledPicture(QColor(160, 160, 160));
    return picture;
}

void SetUpScheduleGrid(Grid& grid) {
    static const char* const days[kDays] = {"Sun", "Mon", "Tue", "Wed", "Thurs", "Fri", "Sat"};
    const NoRedraw quiet(grid);
    for (int c = 1; c <= kHours; ++c)
        grid.setTextMatrix(0, c, QString::number(c - 1).rightJustified(2, u'0'));
    for (int r = 1; r <= kDays; ++r)
        grid.setTextMatrix(r, 0, QString::fromLatin1(days[r - 1]));
    // Measured with an "on" picture in place: a cell must hold it as well as a label.
    grid.setCellPicture(1, 1, schedon());
    grid.fitRowsAndShareWidth();
    // Without this the measuring picture would leave Sunday 00 on.
    grid.setCellPicture(1, 1, QIcon());
}

bool IsScheduleCellOn(const Grid& grid, int row, int col) {
    return !grid.cellPicture(row, col).isNull();
}

void ShowSchedule(Grid& grid, const core::ScheduleGrid& schedule, bool active) {
    const NoRedraw quiet(grid);
    const QIcon on = active ? schedon() : schedon_grey();
    for (int day = 0; day < kDays; ++day)
        for (int hour = 0; hour < kHours; ++hour)
            grid.setCellPicture(day + 1, hour + 1, schedule[day][hour] ? on : QIcon());
}

core::ScheduleGrid ScheduleOfGrid(const Grid& grid) {
    core::ScheduleGrid schedule{};
    for (int day = 0; day < kDays; ++day)
        for (int hour = 0; hour < kHours; ++hour)
            schedule[day][hour] = IsScheduleCellOn(grid, day + 1, hour + 1);
    return schedule;
}

void SetScheduleCells(Grid& grid, bool on) {
    // A selection can run backwards: Row 5 with RowSel 3 steps by -1 through 5, 4, 3. The loops
    // test for the end after the work, so both ends are included and a single cell is handled
    // once.
    const int rowStep = grid.Row() > grid.RowSel() ? -1 : 1;
    const int colStep = grid.Col() > grid.ColSel() ? -1 : 1;
    const NoRedraw quiet(grid);
    for (int r = grid.Row();; r += rowStep) {
        for (int c = grid.Col();; c += colStep) {
            // The header cells are never part of the schedule.
            if (r > 0 && c > 0) grid.setCellPicture(r, c, on ? schedon() : QIcon());
            if (c == grid.ColSel()) break;
        }
        if (r == grid.RowSel()) break;
    }
}

void PaintSchedule(Grid& grid, bool active) {
    const QPalette palette = QApplication::palette();
    grid.setBackColor(active ? QColor(Qt::white) : palette.color(QPalette::Window));
    grid.setForeColorFixed(active ? palette.color(QPalette::ButtonText) : QColor(128, 128, 128));
    // The flags are read in full before any cell is redrawn, so only the pictures' colour changes.
    ShowSchedule(grid, ScheduleOfGrid(grid), active);
}

void SwitchSchedule(Grid& grid, std::initializer_list<platform::controls::Control*> controls,
                    bool active) {
    grid.setEnabled(active);
    for (platform::controls::Control* control : controls)
        control->setEnabled(active);
    PaintSchedule(grid, active);
}

} // namespace mailboxes
