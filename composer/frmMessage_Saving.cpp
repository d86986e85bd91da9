// Saving, sending and attaching. The commands are wired to the File and Insert menus and to the
// command bar; the saving of the message behind them comes with the composer's set-up.
#include "composer/frmMessage.h"

namespace composer {

void frmMessage::mnuFileSendMessage_Click() {}

void frmMessage::mnuFileSave_Click() {}

void frmMessage::mnuSaveDrafts_Click() {}

void frmMessage::mnuInsertAttach_Click() {}

void frmMessage::mnuInsertImage_Click() {}

} // namespace composer
