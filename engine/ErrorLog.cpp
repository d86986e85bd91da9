/*
 * Keeps the plain-text error log of the runs: a section is stamped with the clock's time and
 * appended, and at the end the user may be asked whether to open the log. Writing and offering
 * share only the path from ErrorLogFile.
 */
#include "engine/ErrorLog.h"

#include "core/ProgramFolder.h"
#include "core/ProgramFolderNames.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "platform/TextViewer.h"

#include <QLocale>

namespace engine {

QString ErrorLogFile() {
    return core::programFolder() + u'/' + QString::fromLatin1(core::kErrorLogName);
}

QString GeneralDateText(const QDateTime& when) {
    const QLocale locale;
    // The date follows the default locale's short form, but the time stays 24-hour, so half past
    // two in the afternoon reads 14:30:00.
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           when.time().toString(QStringLiteral("HH:mm:ss"));
}

bool AppendErrorLogSection(const QString& heading, const QString& errorText) {
    const QString text = heading + QStringLiteral(" - date: ") +
                         GeneralDateText(platform::clock().now()) + QStringLiteral("\r\n\r\n") +
                         errorText; // the line end after it comes with the encoding
    return platform::fileSystem().appendFile(ErrorLogFile(), platform::encodeLine(text));
}

void OfferErrorLog() {
    const QString log = ErrorLogFile();
    // Without a log there is no question, so a run that logged nothing is silent unless an earlier
    // log still exists.
    if (!platform::fileSystem().fileExists(log)) return;
    const int answer = platform::dialogs().messageBox(
        QStringLiteral("Problems encountered during the send / receive operation.\r\n\r\nWould "
                       "you like to see the error log now?"),
        platform::vbYesNo + platform::vbExclamation);
    if (answer == platform::vbYes) platform::textViewer().view(log);
}

} // namespace engine
