/*
 * Starts a separate viewer process on an existing file and leaves it running; the default service
 * is one ProgramTextViewer, made on first use.
 */
#include "platform/TextViewer.h"

#include "platform/StartedProgramEnvironment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace platform {

bool ProgramTextViewer::view(const QString& path) {
    const QFileInfo info(path);
    // A folder is refused here too, as is a link whose target is gone.
    if (!info.isFile()) return false;
    const QString program = program_.isEmpty() ? QCoreApplication::applicationDirPath() + u'/' +
                                                     QString::fromLatin1(kTextViewerName)
                                               : program_;
    // A full path never starts with "-", so the viewer cannot take the name for an option.
    QProcess viewer;
    viewer.setProgram(program);
    viewer.setArguments({info.absoluteFilePath()});
    viewer.setWorkingDirectory(info.absolutePath());
    viewer.setProcessEnvironment(startedProgramEnvironment());
    // True says only that the process started; it is detached, so it outlives the local QProcess.
    return viewer.startDetached();
}

template <>
TextViewer& defaultService<TextViewer>() {
    static ProgramTextViewer real;
    return real;
}

} // namespace platform
