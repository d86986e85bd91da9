#pragma once
// HTML editor double: statuses and query values the test scripts, every command recorded.
// loadDocument() records the path; the test then raises documentComplete with complete(), and
// displayChanged and showContextMenu with changeDisplay() and rightClick(), as the real editor
// does from the event loop.

#include "platform/editor/HtmlEditor.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace testing_support {

class FakeHtmlEditor : public platform::HtmlEditor {
public:
    struct Command {
        int id;
        int option;
        QVariant value;
    };

    QStringList loads;                          // every path loaded, in order
    QString path;                               // currentDocumentPath()
    bool shortened = false;                     // pageShortened()
    QString html;                               // documentHtml()
    QString text;                               // bodyText()
    bool details = false;                       // showDetails()
    QMap<int, int> statuses;                    // queryStatus() by command id
    int otherStatus = platform::DECMDF_ENABLED; // for ids not in statuses
    QMap<int, QVariant> values;                 // what execCommand() returns, by command id
    QList<Command> executed;                    // every execCommand(), in order
    CidResolver cidResolver;                    // setCidResolver()
    QStringList printed;                        // every print()'s job name

    void complete() { emit documentComplete(); }
    void changeDisplay() { emit displayChanged(); }
    void rightClick(const QPoint& globalPos) { emit showContextMenu(globalPos); }

    // The ids of the commands run, in order.
    QList<int> executedIds() const {
        QList<int> ids;
        for (const Command& c : executed)
            ids.append(c.id);
        return ids;
    }

    void loadDocument(const QString& p) override {
        loads.append(p);
        path = p;
    }
    bool pageShortened() const override { return shortened; }
    QString currentDocumentPath() const override { return path; }
    QString documentHtml() const override { return html; }
    QString bodyText() const override { return text; }
    bool showDetails() const override { return details; }
    void setShowDetails(bool on) override { details = on; }
    QVariant execCommand(int id, int option, const QVariant& value = {}) override {
        executed.append({id, option, value});
        return values.value(id);
    }
    int queryStatus(int id) const override { return statuses.value(id, otherStatus); }
    void setCidResolver(CidResolver resolver) override { cidResolver = std::move(resolver); }
    // The picture joins the end of html, as the real editor would write it.
    void insertImage(const QString& source) override {
        html += QStringLiteral("<img src=\"") + source + QStringLiteral("\" />");
    }
    void print(const QString& jobName) override { printed.append(jobName); }
    // A plain widget in the editor's place; a window that takes it as its child may delete it.
    QWidget* widget() const override { return widget_.data(); }

    ~FakeHtmlEditor() override { delete widget_.data(); }

private:
    QPointer<QWidget> widget_ = new QWidget;
};

} // namespace testing_support
