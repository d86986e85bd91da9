#pragma once
// The short summary of a received message that its side file and the forwards' information
// files carry: date, recipients, subject and sender.

#include "platform/mime/MailMessage.h"

#include <QString>

namespace engine {

// Lines ended by CR LF: "Date: ", "To: " (always), "Cc: " (only with Cc recipients),
// "Subject: ", and "From: " with the display name and " < " address " >", or the bare address
// followed by an empty line when the sender has no display name. A recipient is "name < address
// >", or the bare address without a name; recipients are joined by ", " and Bcc ones are left
// out. Texts are copied as the message gives them.
QString MessageDetailsText(const platform::mime::MailMessage& message);

} // namespace engine
