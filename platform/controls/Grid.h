#pragma once
// A grid of cells with a fixed header row and column: each cell holds a text and a picture (a
// null picture: none). The current cell (Row, Col) and the other corner of the selection
// (RowSel, ColSel) are set by code or by the user's click and drag (Row, Col where the drag
// started); the selection is the rectangle between them, whichever way it was dragged. The
// fixed cells cannot be selected.
//
// Code that changes many cells turns redrawing off first and on again at the end, so the grid is
// repainted once.

#include "platform/controls/Control.h"

#include <QColor>
#include <QIcon>
#include <QObject>

class QTableWidget;

namespace platform::controls {

class Grid : public QObject, public Control {
    Q_OBJECT
public:
    Grid(ControlCollection& owner, const QString& name, int rows, int cols, int index = 0);

    int rows() const;
    int cols() const;

    int Row() const { return row_; }
    int Col() const { return col_; }
    int RowSel() const { return rowSel_; }
    int ColSel() const { return colSel_; }
    // Makes (row, col) the current cell and the whole selection, and shows it so: a fixed cell
    // may be current too, and then no cell is highlighted.
    void setCurrentCell(int row, int col);
    // Moves the selection's other corner, and shows it; the current cell stays.
    void setSelectionCorner(int rowSel, int colSel);

    int colWidth(int col) const; // pixels
    void setColWidth(int col, int width);
    int rowHeight(int row) const;
    // The grid's size made to fit its cells exactly.
    void fitToCells();
    // The grid's height made to fit its rows; the first column as wide as its texts, and the
    // others sharing evenly whatever width the grid is given as it grows and shrinks, never
    // narrower than the widest of them needs for its texts and pictures, which the grid asks
    // for as its least width.
    void fitRowsAndShareWidth();

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QIcon cellPicture(int row, int col) const;
    void setCellPicture(int row, int col, const QIcon& picture);

    // The background of the movable cells, and the text colour of the fixed ones.
    QColor backColor() const { return backColor_; }
    void setBackColor(const QColor& colour);
    QColor foreColorFixed() const { return foreColorFixed_; }
    void setForeColorFixed(const QColor& colour);

    // Off: changes are not drawn until it is turned on again.
    void setRedraw(bool on);
    bool redraw() const;

    ControlKind kind() const override { return ControlKind::Grid; }
    QString valueText() const override { return {}; }
    void setValueText(const QString& text) override { (void)text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void userSelected();
    // Highlights the selection that Row, Col, RowSel and ColSel make.
    void showSelection();
    void shareWidth();
    bool isFixed(int row, int col) const { return row == 0 || col == 0; }

    QTableWidget* table_;
    bool sharesWidth_ = false;
    int row_ = 1;
    int col_ = 1;
    int rowSel_ = 1;
    int colSel_ = 1;
    QColor backColor_ = Qt::white;
    QColor foreColorFixed_ = Qt::black;
};

} // namespace platform::controls
