#pragma once
// Help: a topic (a window's fixed topic, or the caption of its selected tab) to a page of the
// program's help, the HTML files of the "help" folder in the program folder.

#include <QString>

class QObject;

namespace core {

// The page of a topic, matched exactly (case and blanks count: "Misc " is not "Misc");
// "help_welcome.htm" for any other topic.
QString HelpPage(const QString& topic);

// Opens the topic's page through the help opener; a page that is not in the help folder opens
// "help_welcome.htm" instead. Returns at once and reports nothing. `window` is the calling
// window; the page shows in the program's help window, which outlives it.
void ShowHelp(const QString& topic, QObject* window = nullptr);

} // namespace core
