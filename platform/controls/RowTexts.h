#pragma once
// The texts of one list row (its column texts, tags and icon keys) in one block of memory, one
// byte a character when every character of the row is Latin-1: a list of 100,000 rows then
// holds each row's dozen texts in one allocation of a few hundred bytes. Each text has a key of
// the list's choosing; an empty text is not kept, and reads as empty. The blocks come from the
// list's RowMemory when it gives one.

#include <QAnyStringView>
#include <QString>
#include <QVarLengthArray>
namespace platform::controls {

class RowMemory;

class RowTexts {
public:
    // `memory` (nullptr: the heap) must outlive the texts.
    explicit RowTexts(RowMemory* memory = nullptr) : memory_(memory) {}
    RowTexts(const RowTexts&) = delete;
    RowTexts& operator=(const RowTexts&) = delete;
    ~RowTexts();
    RowMemory* memory() const { return memory_; }

    using Key = quint16;
    struct Entry {
        Key key;
        QString value;
    };
    using Entries = QVarLengthArray<Entry, 16>;
    // A text to keep as a view: Latin-1 or UTF-16.
    struct View {
        Key key;
        QAnyStringView value;
    };
    using Views = QVarLengthArray<View, 16>;

    // The text of `key`, as a view into the row's block: valid until the row's texts change.
    QAnyStringView find(Key key) const;
    QString value(Key key) const { return find(key).toString(); }
    // Replaces every text by `entries` (one entry a key; empty values are left out).
    void assign(const Entries& entries);
    // The same from views, which may point into this row's own texts.
    void assign(const Views& views);
    // True when the texts are exactly `views` (one view a key; an empty one holds no text).
    bool holds(const Views& views) const;
    // Sets the text of one key; false when it held that text already.
    bool set(Key key, const QString& value);

    // The same on a set of entries that is being built.
    static void set(Entries& entries, Key key, const QString& value);
    static QString value(const Entries& entries, Key key);

private:
    Views views() const;

    void replaceBlock(quint8* block);

    RowMemory* memory_;
    quint8* block_ = nullptr;
};

} // namespace platform::controls
