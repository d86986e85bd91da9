// Fills the main window's two message lists from generated index files of 10,000 and 100,000
// records and prints the time of each fill: the index read, the rows made and shown, the
// selection restored, and the window's own layout and paint that follow (the events waiting once
// the fill has returned are handled inside the timed span). The first fill of a list runs once,
// on memory the process has not used yet; refills, which find the list full, run five times and
// the fastest counts. The next columns fill a list that keeps no rows: the cost of the index
// read and the rows made without the list view. The last ones are the reference: the same
// records read and parsed into a bare table model of their rows under a table view of its own. Then
// the full Mail In list is sorted on arrival as the user sorts it, refilled, and given rows one by
// one as a pickup adds them. Last, every row of both lists is deleted. Processor time is given
// beside the time on the clock, which grows when other programs share the processor.
//
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "mainwindow/MainWindowListHost.h"
#include "mainwindow/frmPrefsForwards.h"
#include "platform/TextFile.h"
#include "store/MessageLists.h"
#include "store/MessagePaths.h"
#include "store/RecordView.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sys/resource.h>
#include <vector>

namespace {

const char* const kWords[] = {"meeting", "report",  "quarter", "please", "thanks", "attached",
                              "review",  "project", "budget",  "team",   "update", "invoice"};
const char* const kMailboxes[] = {"anna@example.test", "bob@example.test", "carol@example.test"};

QString words(QRandomGenerator& rng, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QString::fromLatin1(kWords[rng.bounded(int(std::size(kWords)))]));
    return out.join(u' ');
}

// One index line as the pickup or the composer writes it.
QString record(QRandomGenerator& rng, int n, bool incoming) {
    const QString account = QString::fromLatin1(kMailboxes[rng.bounded(3)]);
    static const int inCodes[] = {2, 4, 7, 8};
    static const int outCodes[] = {0, 1, 5, 6, 9, 10, 11, 12};
    const int code = incoming ? inCodes[rng.bounded(4)] : outCodes[rng.bounded(8)];
    const QString to = incoming ? account : QStringLiteral("someone%1@example.test").arg(n % 97);
    const QString attachments = rng.bounded(5) == 0 ? QStringLiteral("notes.txt; plan.pdf") : "";
    return QStringList{
        QStringLiteral("m%1x%2").arg(n).arg(rng.generate() % 100000),
        QString::number(code),
        to,
        QStringLiteral("sender%1@example.test").arg(n % 211),
        "",
        "",
        "",
        rng.bounded(2) ? "html" : "text",
        words(rng, 5) + QStringLiteral("%2C ") + words(rng, 2),
        QStringLiteral("Mon%2C 2 Mar 2026 10:%1:00 +0100").arg(n % 60, 2, 10, QChar(u'0')),
        attachments,
        QString::number(8000 + n % 400),
        account}
        .join(u',');
}

void writeIndex(const QString& path, int records, bool incoming) {
    QRandomGenerator rng(records + incoming);
    QStringList lines;
    lines.reserve(records);
    for (int n = 0; n < records; ++n)
        lines.append(record(rng, n, incoming));
    platform::writeLines(path, lines);
}

// A list that keeps nothing but a count: what the refill costs without the list view.
class CountingList : public store::MessageListControl {
public:
    int rows = 0;
    int rowCount() const override { return rows; }
    void removeAllRows() override { rows = 0; }
    void beginFill() override {}
    void endFill() override {}
    void addRow(const store::MessageListRow&) override { ++rows; }
    QString rowId(int) const override { return {}; }
    QString rowAccount(int) const override { return {}; }
    QString rowCaption(int) const override { return {}; }
    bool isRowSelected(int) const override { return false; }
    QList<int> selectedRows() const override { return {}; }
    int selectedRow() const override { return 0; }
    void setRowSelected(int, bool) override {}
    void selectRow(int) override {}
    void markRowDeleted(int) override {}
    void removeRows(const QList<int>&) override {}
    int keyColumnWidth() const override { return 0; }
    void setKeyColumnWidth(int) override {}
};

// The reference: the rows of an index in a plain table model, parsed once, each column's text
// made when the view asks for it.
class BareModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : store::kMessageListColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const store::MessageListRow& row = rows_[size_t(index.row())];
        switch (index.column()) {
        case 0:
            return row.caption;
        case 1:
            return row.attachments;
        case 2:
            return row.to;
        case 3:
            return row.from;
        case 4:
            return row.subject;
        case 5:
            return row.date;
        default:
            return row.arrivalKeyText();
        }
    }
    void fill(const QString& index) {
        beginResetModel();
        rows_.clear();
        qint64 key = 10000;
        platform::forEachLineOfFile(index, [&](QStringView line) {
            if (const std::optional<store::RecordView> record = store::RecordView::split(line)) {
                rows_.push_back(store::MessageListRowView(*record).toRow());
                rows_.back().arrivalKey = ++key;
            }
        });
        endResetModel();
    }

private:
    std::vector<store::MessageListRow> rows_;
};

// Processor time of the process so far, user and system, in milliseconds: unlike the time on
// the clock it does not grow when other programs share the processor.
double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Timing {
    double wallMs;
    double cpuMs;
};

Timing timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    const double cpuBefore = cpuMs();
    timer.start();
    work();
    QApplication::processEvents(); // the layout and paint the refill left to the window
    return {timer.nsecsElapsed() / 1e6, cpuMs() - cpuBefore};
}

// The best of `runs` timings: the one least disturbed by other programs.
Timing best(int runs, const std::function<void()>& work) {
    Timing fastest = timed(work);
    for (int i = 1; i < runs; ++i) {
        const Timing t = timed(work);
        if (t.wallMs < fastest.wallMs) fastest = t;
    }
    return fastest;
}

// Resident memory of the process in megabytes, once the memory freed so far is given back:
// otherwise a fill could reuse what earlier steps left and show as taking nothing.
double residentMb() {
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / 1e6 : 0;
}

// The Mail In list once the user has sorted it on arrival, newest first (a click on its "Date"
// header): the time of a refill, best of 5, which sorts the rows it reads, and of one AddToList,
// as a pickup adds its rows. The list is left unsorted.
struct SortedListTimes {
    int records;
    double refillMs;
    double addMs;
};

SortedListTimes sortedListTimes(mainwindow::frmPrefsForwards& w, int records) {
    constexpr int kAdds = 100;
    w.ListView2.setSortKey(store::kArrivalKeyColumn - 1);
    w.ListView2.setSortAscending(false);
    w.ListView2.setSorted(true);
    const Timing refill = best(5, [&] { w.ShowList(QStringLiteral("Mail In")); });
    QRandomGenerator rng(7);
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < kAdds; ++n)
        w.AddToList(record(rng, records + n, true), QStringLiteral("Mail In"));
    const double addMs = timer.nsecsElapsed() / 1e6 / kAdds;
    w.ListView2.setSorted(false);
    return {records, refill.wallMs, addMs};
}

// Deleting every row: of Mail Out, selected and deleted with its tab on screen; of Mail In,
// marked while a run holds the index and then purged as the run ends. Each figure is one run,
// from the command to the list shown again; the lists and their index files are empty after it.
struct DeletionTimes {
    int records;
    double deleteMs;
    double markMs;
    double purgeMs;
};

DeletionTimes deletionTimes(mainwindow::frmPrefsForwards& w, int records) {
    const auto deleteAll = [&](int tab, const QString& list) {
        w.TabStrip1.select(tab);
        w.ShowList(list);
        (tab == 6 ? w.ListView2 : w.ListView1).view()->selectAll();
        return timed([&] { w.DeleteMessages(QString()); }).wallMs;
    };
    DeletionTimes times{records, deleteAll(7, QStringLiteral("Mail Out")), 0, 0};
    w.bBusy = true;
    times.markMs = deleteAll(6, QStringLiteral("Mail In"));
    w.bBusy = false;
    times.purgeMs = timed([&] { w.DeleteMessages(QStringLiteral("Mail In")); }).wallMs;
    return times;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir program;
    core::setProgramFolder(program.path());
    mainwindow::frmPrefsForwards w;
    w.resize(1000, 700);
    w.show();
    w.TabStrip1.select(6); // "Mail In" on screen
    QApplication::processEvents();

    QTableView bareView;
    BareModel bareModel;
    bareView.setModel(&bareModel);
    bareView.setShowGrid(false);
    bareView.verticalHeader()->hide();
    bareView.resize(1000, 500);
    bareView.show();
    // The reference's window is painted now, as the main window was: its first paint (and its
    // backing store) is no part of any fill, yet would land in the first one timed.
    QApplication::processEvents();

    CountingList countIn;
    CountingList countOut;
    mainwindow::MainWindowListHost host(w);
    store::MessageLists bare(host, countIn, countOut);

    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average: %s\n", load.readAll().trimmed().constData());
    std::printf("%-8s %-9s %21s %8s %21s %21s %21s\n", "records", "list", "first fill", "memory",
                "refill, best of 5", "no list view, best 5", "bare model, best 5");
    std::printf("%-8s %-9s %10s %10s %8s %10s %10s %10s %10s %10s %10s\n", "", "", "wall ms",
                "cpu ms", "MB", "wall ms", "cpu ms", "wall ms", "cpu ms", "wall ms", "cpu ms");
    QList<SortedListTimes> sorted;
    QList<DeletionTimes> deletions;
    const QList<int> sizes =
        argc > 1 ? QList<int>{QString(argv[1]).toInt()} : QList<int>{10000, 100000};
    for (int records : sizes) {
        const QString name = QStringLiteral("Bench%1").arg(records);
        const QString folder = program.path() + QStringLiteral("/profiles/") + name;
        QDir().mkpath(folder);
        writeIndex(folder + u'/' + name + QStringLiteral(".mhd"), records, true);
        writeIndex(folder + u'/' + name + QStringLiteral(".mhe"), records, false);
        w.lProfile.setCaption(name);
        core::setProfileName(name);
        for (const QString& list : {QStringLiteral("Mail In"), QStringLiteral("Mail Out")}) {
            const double memoryBefore = residentMb();
            const Timing first = timed([&] { w.ShowList(list); });
            const double memory = residentMb() - memoryBefore;
            const Timing again = best(5, [&] { w.ShowList(list); });
            const Timing bareFill = best(5, [&] { bare.ShowList(list); });
            const QString index = store::IndexOfList(folder, name, list);
            const Timing reference = best(5, [&] { bareModel.fill(index); });
            std::printf("%-8d %-9s %10.0f %10.0f %8.0f %10.0f %10.0f %10.0f %10.0f %10.0f %10.0f\n",
                        records, qPrintable(list), first.wallMs, first.cpuMs, memory, again.wallMs,
                        again.cpuMs, bareFill.wallMs, bareFill.cpuMs, reference.wallMs,
                        reference.cpuMs);
        }
        sorted.append(sortedListTimes(w, records));
        deletions.append(deletionTimes(w, records));
    }
    for (const SortedListTimes& t : sorted)
        std::printf("Mail In of %d rows sorted newest first: refill %.0f ms (best of 5), "
                    "AddToList %.3f ms per row\n",
                    t.records, t.refillMs, t.addMs);
    for (const DeletionTimes& t : deletions)
        std::printf("every row of %d: selected and deleted %.0f ms; marked during a run %.0f ms, "
                    "then purged %.0f ms\n",
                    t.records, t.deleteMs, t.markMs, t.purgeMs);
    return 0;
}
