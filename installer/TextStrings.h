#pragma once
// The installer's 66 user-interface texts, addressed by index for the whole run, and the few
// messages built into the program for the time before the texts are loaded.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace installer {

constexpr int kTextStringCount = 66;

class TextStrings {
public:
    // Splits a text block body into its 66 NUL-terminated UTF-8 strings: 0 on success, -2 when
    // the body ends before the 66th NUL (nothing kept then). Bytes after the 66th NUL are ignored.
    int ParseStrings(const char* body, int64_t size);
    // Forgets the texts.
    void FreeStrings() { texts_.clear(); }
    bool loaded() const { return texts_.size() == kTextStringCount; }
    // Text number `index`; empty when not loaded or out of range.
    QString operator[](int index) const { return texts_.value(index); }

private:
    QStringList texts_;
};

// The texts the package builder writes by default, in index order.
const QStringList& defaultTextStrings();

// Messages shown before the texts are loaded, and their caption.
namespace builtin {
inline const QString ErrorCaption = QStringLiteral("Error...");
inline const QString OutOfMemory = QStringLiteral("Out of memory");
inline const QString Damaged =
    QStringLiteral("This SFX is damaged, please try to download this file again.");
inline const QString IncorrectSize =
    QStringLiteral("Incorrect file size, please try to download this file again.");
} // namespace builtin

} // namespace installer
