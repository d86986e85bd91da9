#pragma once
// The program's own way of forwarding a mailbox: a pickup into a fresh profile below `work`
// (mail left on the server) whose one filter forwards every message to `recipient`, its forwards
// then sent by the pickup's own send at its end. With the program's default settings otherwise.

#include <QString>

// The forwards that went out; -1 when the pickup or the send did not finish.
int forwardPickup(const QString& work, int popPort, const QString& user, const QString& password,
                  int smtpPort, const QString& recipient);
