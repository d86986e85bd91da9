#pragma once
// Facts about a laid-out window that a user sees at once: texts cut short by their own control,
// and controls lying over one another.

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace testing_support {

// The option buttons, check boxes and labels of `window` shown with only part of their text, each
// as "text: needs N px, has M px".
inline QStringList clippedTexts(const QWidget& window) {
    QStringList clipped;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window)) continue;
        QString text;
        if (const auto* radio = qobject_cast<const QRadioButton*>(control))
            text = radio->text();
        else if (const auto* check = qobject_cast<const QCheckBox*>(control))
            text = check->text();
        else if (const auto* label = qobject_cast<const QLabel*>(control)) {
            // A wrapped label keeps its width: it is cut when its lines need more height.
            const int high = label->wordWrap() ? label->heightForWidth(label->width()) : 0;
            if (!label->text().isEmpty() && high > label->height())
                clipped << QStringLiteral("%1: needs %2 px high, has %3 px")
                               .arg(label->text())
                               .arg(high)
                               .arg(label->height());
            if (!label->wordWrap()) text = label->text();
        }
        const int needs = control->sizeHint().width();
        if (!text.isEmpty() && needs > control->width())
            clipped << QStringLiteral("%1: needs %2 px, has %3 px")
                           .arg(text)
                           .arg(needs)
                           .arg(control->width());
    }
    return clipped;
}

// The cells of `table` with a text too wide or too high for them, each as
// "text: needs WxH px, has WxH px".
inline QStringList cutCells(const QTableWidget& table) {
    QStringList cut;
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.columnCount(); ++c) {
            const QTableWidgetItem* item = table.item(r, c);
            if (!item || item->text().isEmpty()) continue;
            QStyleOptionViewItem option;
            option.initFrom(&table);
            option.font = table.font();
            const QModelIndex index = table.model()->index(r, c);
            const QSize needs = table.itemDelegate()->sizeHint(option, index);
            const QSize has(table.columnWidth(c), table.rowHeight(r));
            if (needs.width() > has.width() || needs.height() > has.height())
                cut << QStringLiteral("%1: needs %2x%3 px, has %4x%5 px")
                           .arg(item->text())
                           .arg(needs.width())
                           .arg(needs.height())
                           .arg(has.width())
                           .arg(has.height());
        }
    return cut;
}

// The entries of `list` too wide for the part of it that shows them, each as
// "text: needs N px, has M px".
inline QStringList cutEntries(const QListWidget& list) {
    QStringList cut;
    const int has = list.viewport()->width();
    for (int r = 0; r < list.count(); ++r) {
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.font = list.font();
        const int needs = list.itemDelegate()->sizeHint(option, list.model()->index(r, 0)).width();
        if (needs > has)
            cut << QStringLiteral("%1: needs %2 px, has %3 px")
                       .arg(list.item(r)->text())
                       .arg(needs)
                       .arg(has);
    }
    return cut;
}

// The pairs of visible controls with one parent in `window` whose rectangles share pixels, each
// as "a / b" by object name or text.
inline QStringList overlappingControls(const QWidget& window) {
    const auto nameOf = [](const QWidget* control) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(control))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            text = button->text();
        // A picture has no text to tell it by.
        if (!text.isEmpty()) return text;
        return control->objectName().isEmpty()
                   ? QString::fromLatin1(control->metaObject()->className())
                   : control->objectName();
    };
    QStringList overlaps;
    QList<const QWidget*> parents{&window};
    for (const QWidget* control : window.findChildren<QWidget*>())
        parents << control;
    for (const QWidget* parent : parents) {
        QList<const QWidget*> shown;
        for (const QObject* child : parent->children())
            if (const auto* control = qobject_cast<const QWidget*>(child);
                control && !control->isWindow() && control->isVisibleTo(&window))
                shown << control;
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype k = i + 1; k < shown.size(); ++k)
                if (shown[i]->geometry().intersects(shown[k]->geometry()))
                    overlaps << nameOf(shown[i]) + QStringLiteral(" / ") + nameOf(shown[k]);
    }
    return overlaps;
}

// Expects every text of `window` shown whole and no two of its controls lying over each other.
inline void expectTidyLayout(const QWidget& window) {
    const QStringList clipped = clippedTexts(window);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
    const QStringList overlaps = overlappingControls(window);
    EXPECT_TRUE(overlaps.isEmpty()) << overlaps.join(u'\n').toStdString();
}

} // namespace testing_support
