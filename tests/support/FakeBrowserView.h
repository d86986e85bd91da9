#pragma once
// Browser-view double: a page made of fields the test fills. navigate() records the address and
// shows it; complete() then raises the three notifications, as the real view does from the
// event loop.

#include "platform/page/BrowserView.h"

#include <QStringList>

namespace testing_support {

class FakeBrowserView : public platform::BrowserView {
public:
    QStringList navigations;  // every address navigated to, in order
    QString location;         // locationUrl()
    QString text;             // bodyText()
    QStringList images;       // the image sources, in document order
    QStringList insertedHtml; // fragments put at the start of the body, in order
    int printed = 0;          // print() calls
    bool silentFlag = false;
    bool visible = true;
    CidResolver resolver;

    // Raises navigateComplete, downloadComplete and documentComplete for `location`.
    void complete() {
        const QString address = location;
        emit navigateComplete(address);
        emit downloadComplete();
        emit documentComplete(address);
    }

    void navigate(const QString& address) override {
        navigations.append(address);
        location = address;
    }
    QString locationUrl() const override { return location; }
    void setSilent(bool silent) override { silentFlag = silent; }
    bool silent() const override { return silentFlag; }
    QString bodyText() const override { return text; }
    void insertAtBodyStart(const QString& html) override { insertedHtml.append(html); }
    int imageCount() const override { return int(images.size()); }
    QString imageSource(int index) const override { return images.value(index); }
    void setImageSource(int index, const QString& source) override {
        if (index >= 0 && index < images.size()) images[index] = source;
    }
    void setCidResolver(CidResolver r) override { resolver = std::move(r); }
    void print() override { ++printed; }
    bool isVisible() const override { return visible; }
    void setVisible(bool v) override { visible = v; }
};

} // namespace testing_support
