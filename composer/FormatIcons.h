#pragma once
// The pictures of the composer's formatting bar: the desktop theme's standard icon for each
// button's job (freedesktop names), or, where the theme has none, a picture drawn here that
// shows the same job.

#include <QIcon>
#include <QString>

namespace composer {

// The theme's name of the picture for the formatting button `key` ("tlb2Bold" ...); empty for
// a key that is no formatting button.
QString FormatIconName(const QString& key);

// The picture for the formatting button `key`: the theme's icon of FormatIconName(key), or the
// drawn one.
QIcon FormatIcon(const QString& key);

} // namespace composer
