/*
 * Tests the functions that draw a week's schedule into a grid control, switch the selected cells
 * on or off, and read the grid back as a schedule. Row 0 and column 0 hold the headers, so the
 * days are rows 1 to 7 from Sunday, and the hours 00 to 23 are columns 1 to 24. A selection is
 * made by setting the current cell and the opposite corner, or by a simulated mouse drag;
 * SetScheduleCells then acts on the rectangle between the two.
 */
#include "mailboxes/ScheduleGridCells.h"
#include "platform/controls/Controls.h"
#include "tests/support/TableDrag.h"

#include <QTableWidget>
#include <QWidget>
#include <gtest/gtest.h>

using namespace mailboxes;
using platform::controls::ControlCollection;
using platform::controls::Grid;

namespace {

struct GridWindow : QWidget {
    // Must stay declared before grid, whose initialiser uses it: members are built in the order of
    // their declaration.
    ControlCollection Controls{this};
    Grid grid{Controls, "Grid", 8, 25};
    GridWindow() { SetUpScheduleGrid(grid); }

    // Counts the cells that are on, without the header row and column; a full schedule gives 7 *
    // 24 = 168.
    int onCells() const {
        int on = 0;
        for (int r = 1; r < 8; ++r)
            for (int c = 1; c < 25; ++c)
                on += IsScheduleCellOn(grid, r, c);
        return on;
    }
};

} // namespace

TEST(ScheduleGrid, HeadersAndSizes) {
    GridWindow w;
    EXPECT_EQ(w.grid.textMatrix(0, 1), "00");
    EXPECT_EQ(w.grid.textMatrix(0, 10), "09");
    EXPECT_EQ(w.grid.textMatrix(0, 24), "23");
    const QStringList days{"Sun", "Mon", "Tue", "Wed", "Thurs", "Fri", "Sat"};
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(w.grid.textMatrix(r, 0), days[r - 1]);
    EXPECT_LE(std::abs(w.grid.colWidth(24) - w.grid.colWidth(1)), 1);
    EXPECT_EQ(w.onCells(), 0);
}

TEST(ScheduleGrid, ASelectionIsFilledWhicheverWayItWasDragged) {
    const struct {
        const char* name;
        int row, col, rowSel, colSel;
    } drags[] = {
        {"down and right", 2, 3, 4, 6},
        {"up and left", 4, 6, 2, 3},
        {"up and right", 4, 3, 2, 6},
        {"one cell", 3, 3, 3, 3},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        GridWindow w;
        ShowSchedule(w.grid, core::FullSchedule(), true);
        w.grid.setCurrentCell(d.row, d.col);
        w.grid.setSelectionCorner(d.rowSel, d.colSel);
        SetScheduleCells(w.grid, false);
        // Both ends belong to the selection, hence the + 1: from (2, 3) to (4, 6) it covers 3 rows
        // by 4 columns, so 168 - 12 = 156 cells stay on.
        const int rows = std::abs(d.rowSel - d.row) + 1;
        const int cols = std::abs(d.colSel - d.col) + 1;
        EXPECT_EQ(w.onCells(), 7 * 24 - rows * cols);
        EXPECT_FALSE(
            IsScheduleCellOn(w.grid, std::min(d.row, d.rowSel), std::max(d.col, d.colSel)));
        EXPECT_TRUE(w.grid.redraw());
        SetScheduleCells(w.grid, true);
        EXPECT_EQ(w.onCells(), 7 * 24);
    }
}

TEST(ScheduleGrid, ADragFromSaturday23ToSunday0ClearsEverything) {
    GridWindow w;
    ShowSchedule(w.grid, core::FullSchedule(), true);
    w.grid.setCurrentCell(7, 24);
    w.grid.setSelectionCorner(1, 1);
    SetScheduleCells(w.grid, false);
    EXPECT_EQ(w.onCells(), 0);
}

TEST(ScheduleGrid, SwitchingOffKeepsTheCellsAndGreysThem) {
    GridWindow w;
    core::ScheduleGrid schedule = core::FullSchedule();
    // One cell that differs from the rest lets the comparisons below notice a schedule that was
    // reset or filled by the repainting.
    schedule[2][5] = false;
    ShowSchedule(w.grid, schedule, true);
    // Equal cache keys mean that the cell shares the very image schedon() returns, so no pixels
    // need comparing.
    EXPECT_EQ(w.grid.cellPicture(1, 1).cacheKey(), schedon().cacheKey());
    PaintSchedule(w.grid, false);
    EXPECT_EQ(ScheduleOfGrid(w.grid), schedule);
    EXPECT_EQ(w.grid.cellPicture(1, 1).cacheKey(), schedon_grey().cacheKey());
    EXPECT_EQ(w.grid.foreColorFixed(), QColor(128, 128, 128));
    EXPECT_NE(w.grid.backColor(), QColor(Qt::white));
    PaintSchedule(w.grid, true);
    EXPECT_EQ(ScheduleOfGrid(w.grid), schedule);
    EXPECT_EQ(w.grid.cellPicture(1, 1).cacheKey(), schedon().cacheKey());
    EXPECT_EQ(w.grid.backColor(), QColor(Qt::white));
}

// The table moves its current cell with the pointer: the drag's start stays the current cell
// however many cells the pointer passed over, and what the drag covered is what On and Off set.
TEST(ScheduleGrid, TheUsersDragSetsTheCurrentCellAndTheOtherCorner) {
    const struct {
        const char* name;
        QList<QPoint> passed; // (row, column) in the order the pointer went
    } drags[] = {
        {"Monday 00 to 08 in steps", {{2, 1}, {2, 3}, {2, 6}, {2, 9}}},
        {"up and left, past the end and back", {{5, 7}, {3, 5}, {1, 2}, {2, 3}}},
        {"one cell", {{4, 4}}},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        GridWindow w;
        w.resize(700, 300);
        w.grid.widget()->resize(680, 280);
        w.show();
        ShowSchedule(w.grid, core::FullSchedule(), true);
        testing_support::dragOverCells(*static_cast<QTableWidget*>(w.grid.widget()), d.passed);
        // The points hold (row, column), so x() is a row and y() a column from here on.
        const QPoint start = d.passed.front();
        const QPoint end = d.passed.back();
        EXPECT_EQ(QPoint(w.grid.Row(), w.grid.Col()), start);
        EXPECT_EQ(QPoint(w.grid.RowSel(), w.grid.ColSel()), end);
        SetScheduleCells(w.grid, false);
        // A cell stays on exactly when it lies outside the rectangle between the first and last
        // points. The second drag clears rows 2 to 5 and columns 3 to 7, while (1, 2), which the
        // pointer only passed, stays on.
        for (int r = 1; r < 8; ++r)
            for (int c = 1; c < 25; ++c)
                EXPECT_EQ(IsScheduleCellOn(w.grid, r, c),
                          r < std::min(start.x(), end.x()) || r > std::max(start.x(), end.x()) ||
                              c < std::min(start.y(), end.y()) || c > std::max(start.y(), end.y()))
                    << r << "," << c;
    }
}
