#pragma once
// A user's mouse drag over the cells of a shown table: the button goes down on the first cell,
// the pointer passes over each further cell in turn, and the button comes up on the last.

#include <QApplication>
#include <QList>
#include <QMouseEvent>
#include <QPoint>
#include <QTableWidget>
#include <QTest>

namespace testing_support {

// `cells` as (row, column); at least one.
inline void dragOverCells(QTableWidget& table, const QList<QPoint>& cells) {
    QWidget* viewport = table.viewport();
    const auto at = [&](const QPoint& cell) {
        return table.visualItemRect(table.item(cell.x(), cell.y())).center();
    };
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(cells.front()));
    for (const QPoint& cell : cells.mid(1)) {
        const QPoint pos = at(cell);
        QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(cells.back()));
}

} // namespace testing_support
