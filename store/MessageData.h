#pragma once
// Reader of a message's sectioned side file (<Id>.hre): sections run from a line
// "--- <NAME> ---" to a line "--- END <NAME> ---".

#include <QString>
#include <QStringList>

namespace store {

// The content lines of the first section named `strData` in the file `strIn`. Always at least
// one element: a missing file, a missing or empty section, or an end line of that name met
// before its start line give one empty string. Names compare exactly; a second start line of
// the same name inside the section is content.
QStringList ExtractMessageData(const QString& strIn, const QString& strData);

} // namespace store
