#pragma once
// The folder that holds an HTML message's page and the parts its page refers to. It lives as
// long as the message objects that name it.

#include <QList>
#include <QString>

#include "platform/mime/GMimeSupport.h"
#include <memory>

namespace platform::mime {

struct RelatedFile {
    GMimeObject* part;
    QString fileName; // the attachment's (unique, safe) file name
};

struct HtmlPartsFolder {
    QString path;                 // never empty
    std::shared_ptr<void> keeper; // removes the folder and its files with the last holder
};

// Creates a new folder under `workFolder` (the system's temporary folder when empty) holding the
// page as "body.htm" (UTF-8) and every related part under its file name. Writes go through the
// file-system seam; a failed write leaves that file out but still gives the folder's path.
HtmlPartsFolder writeHtmlParts(const QString& workFolder, const QString& html,
                               const QList<RelatedFile>& related);

} // namespace platform::mime
