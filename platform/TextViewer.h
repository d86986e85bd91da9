#pragma once
// Showing a text file (a log, the error list of a pickup, a text preview) in a viewer window of
// its own beside the program.

#include "platform/Service.h"

#include <QString>
#include <utility>

namespace platform {

class TextViewer {
public:
    virtual ~TextViewer() = default;
    // Shows the file at `path` and returns at once; the viewer lives on by itself. Returns
    // false, showing nothing, when the file does not exist or the viewer cannot be started.
    virtual bool view(const QString& path) = 0;
};

// The file name of the program's own viewer, beside the running executable.
inline constexpr char kTextViewerName[] = "vantro-textview";

// The viewer as a program of its own: `program` started with the file's full path as its only
// argument, never through a shell. By default the program's own viewer, kTextViewerName beside
// the running executable.
class ProgramTextViewer : public TextViewer {
public:
    explicit ProgramTextViewer(QString program = {}) : program_(std::move(program)) {}
    bool view(const QString& path) override;

private:
    QString program_;
};

inline TextViewer& textViewer() {
    return service<TextViewer>();
}

} // namespace platform
