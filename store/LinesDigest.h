#pragma once
// A digest of lines in their order, small enough to keep beside a list of 100,000 rows: two runs
// of lines with equal digests hold the same lines in the same order (but for a clash of a 64-bit
// hash whose seed each run of the program draws afresh).

#include <QHash>
#include <QStringView>

namespace store {

class LinesDigest {
public:
    void add(QStringView line) {
        // Mixed after each line, so the same lines in another order give another digest.
        quint64 x = hash_ ^ qHash(line, QHashSeed::globalSeed());
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
        hash_ = x ^ (x >> 31);
        ++count_;
    }
    bool operator==(const LinesDigest&) const = default;

private:
    quint64 hash_ = 0;
    qsizetype count_ = 0;
};

} // namespace store
