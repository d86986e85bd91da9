#pragma once
// The pictures a list view, toolbar or status bar takes by number (from 1) or by key.

#include <QIcon>
#include <QList>
#include <QString>

namespace platform::controls {

class ImageList {
public:
    // Adds a picture at the end and returns its number. `key` may be empty; a key already in
    // the list leaves the first picture of that key the one found by key.
    int add(const QIcon& icon, const QString& key = {}) {
        images_.append({icon, key});
        return int(images_.size());
    }
    int count() const { return int(images_.size()); }
    // The picture of that number; a null icon when there is none.
    QIcon icon(int number) const {
        return number >= 1 && number <= count() ? images_[number - 1].icon : QIcon();
    }
    // The picture of that key; a null icon for an empty or unknown key.
    QIcon icon(const QString& key) const { return icon(indexOf(key)); }
    // The number of the first picture with that key; 0 when there is none.
    int indexOf(const QString& key) const {
        if (key.isEmpty()) return 0;
        for (int i = 0; i < count(); ++i) {
            if (images_[i].key == key) return i + 1;
        }
        return 0;
    }

private:
    struct Image {
        QIcon icon;
        QString key;
    };
    QList<Image> images_;
};

} // namespace platform::controls
