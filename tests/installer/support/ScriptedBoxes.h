#pragma once
// The installer's message boxes for tests: every box is recorded, and answered from a queue
// (the box's first button when the queue is empty).

#include "installer/MessageBoxes.h"
#include "tests/support/QtPrint.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

namespace installer_testing {

struct ShownBox {
    QWidget* owner;
    QString caption;
    QString text; // the lines joined with CR LF
    uint32_t style;
    QStringList lines;
};

class ScriptedBoxes : public installer::MessageBoxes {
public:
    int show(QWidget* owner, const QString& caption, const QStringList& lines,
             uint32_t style) override;

    // Answers for the next boxes, in order.
    void answer(int id) { answers_.push_back(id); }
    // Called while a box is up (after it was recorded), before it is answered.
    std::function<void(const ShownBox&)> whileShown;

    QList<ShownBox> shown;

private:
    std::deque<int> answers_;
};

} // namespace installer_testing
