#pragma once
// The words of the POP3 component's result codes, as the pickup's status texts and error lines
// show them.

#include <QString>

namespace engine {

// The text of a result code; a code outside the table gives "Unknown Error Code " and the code.
QString MailErrorText(long code);

} // namespace engine
