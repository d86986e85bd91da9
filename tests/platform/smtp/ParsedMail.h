#pragma once
// A received or built message taken apart with GMime, for the checks of the SMTP tests.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct ParsedPart {
    QString type;        // "text/html"
    QString disposition; // "attachment", "inline" or ""
    QString fileName;    // decoded
    QString contentId;   // without "<" and ">"
    QString charset;
    QByteArray bytes; // decoded content
};

struct ParsedMail {
    bool ok = false;
    QString subject; // decoded
    QString from;
    QStringList to, cc; // addresses
    QString fromName;   // display names beside them, decoded ("" where none)
    QStringList toNames, ccNames;
    QStringList headerNames; // top-level header names, in order
    QString structure;       // "multipart/mixed[multipart/related[text/html,image/gif],...]"
    QList<ParsedPart> parts; // the leaf parts, depth first
    QStringList headerLines; // the top-level header block, unfolded, one entry per header

    int countHeader(const QString& name) const;
    const ParsedPart* partNamed(const QString& fileName) const;
};

ParsedMail parseMail(const QByteArray& bytes);

// True when every line of `bytes` ends in CR LF (no bare CR, no bare LF).
bool hasOnlyCrLf(const QByteArray& bytes);
