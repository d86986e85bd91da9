#pragma once
// A control array: controls of one name told apart by their index, as `PDelete(1)` is
// `PDelete[1]`. The indexes need not start at 0 nor follow each other. The elements join the
// window's control order in the order their indexes are listed:
//
//     ControlArray<OptionButton> PLog{Controls, "PLog", {1, 0}};
//     PLog.connect(&OptionButton::clicked, this, [this](int Index) { PLog_Click(Index); });

#include "platform/controls/ControlCollection.h"

#include <QList>
#include <QObject>
#include <QString>
#include <initializer_list>
#include <map>
#include <memory>

namespace platform::controls {

template <class T>
class ControlArray {
public:
    // Creates one element per index, each as T(owner, name, index, extra...).
    template <class... Extra>
    ControlArray(ControlCollection& owner, const QString& name, std::initializer_list<int> indexes,
                 const Extra&... extra)
        : name_(name) {
        for (int index : indexes)
            elements_.emplace(index, std::make_unique<T>(owner, name, index, extra...));
    }
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    // The element of that index. Asking for an index the array does not have is a fault of
    // the calling code and ends the program.
    T& operator[](int index) const {
        const auto found = elements_.find(index);
        if (found == elements_.end())
            qFatal("Control array %s has no element %d", qPrintable(name_), index);
        return *found->second;
    }
    bool contains(int index) const { return elements_.count(index) != 0; }
    // The indexes, ascending.
    QList<int> indexes() const {
        QList<int> all;
        for (const auto& element : elements_)
            all.append(element.first);
        return all;
    }
    QString name() const { return name_; }

    // Connects `signal` of every element to `handler(Index)`, called in `context`.
    template <class Signal, class Handler>
    void connect(Signal signal, QObject* context, Handler handler) {
        for (const auto& [index, element] : elements_) {
            QObject::connect(element.get(), signal, context,
                             [handler, index = index] { handler(index); });
        }
    }

private:
    QString name_;
    std::map<int, std::unique_ptr<T>> elements_;
};

} // namespace platform::controls
