#pragma once
// The folder that holds an HTML message's page and the parts its page refers to. Its files live
// as long as the message objects that name it; the emptied folder then serves a later message.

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
    std::shared_ptr<void> keeper; // empties the folder with the last holder
};

// An empty folder under `workFolder` (the system's temporary folder when empty), now holding the
// page as "body.htm" (UTF-8) and every related part under its file name. Writes go through the
// file-system seam; a failed write leaves that file out, and when no folder can be made the path
// of one is still given.
HtmlPartsFolder writeHtmlParts(const QString& workFolder, const QString& html,
                               const QList<RelatedFile>& related);

} // namespace platform::mime
