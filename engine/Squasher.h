#pragma once
// The text squasher: a short plain-text copy of a message for addresses that take only a few
// characters (SMS gateways). The outbox sender squashes subject and body once per record and
// sends the result to each squash address of the record.

#include "core/SquasherFiles.h"

#include <QString>
#include <QStringList>

namespace engine {

// Shortens one text: for a `format` other than "" and "text" the page's head and its tags go;
// then only ASCII letters, digits, blank, ".", "?", "!", CR and LF are kept, blank lines and
// runs of blanks collapse to one, and a text longer than `maxLen` is cut to `maxLen` rounded
// (halves to the even neighbour). A negative `maxLen` cuts to nothing.
QString SquashText(const QString& text, double maxLen, const QString& format);

// Squashes subject and body by the run's squasher options into the layout they choose.
// Returns (subject, body); `body` holds the squashed body afterwards too. `bodyFormat` is the
// record's Format field. The squashed copy is never longer than the maximum (rounded): in
// layout "All in Subject" the whole text goes into the subject and the body is "_", in "All in
// Msg Body" into the body and the subject is "_".
QStringList SquashMessage(const QString& subject, QString& body, const QString& bodyFormat,
                          const core::SquasherOptions& options);

} // namespace engine
