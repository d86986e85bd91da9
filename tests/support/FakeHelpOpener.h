#pragma once
// Help-opener double: records the pages it was asked to open.

#include "platform/HelpOpener.h"

#include <QStringList>

namespace testing_support {

class FakeHelpOpener : public platform::HelpOpener {
public:
    QStringList opened;
    void open(const QString& pagePath) override { opened.append(pagePath); }
};

} // namespace testing_support
