#pragma once
// Text-viewer double: records the files it was asked to show and answers `result`.

#include "platform/TextViewer.h"

#include <QStringList>

namespace testing_support {

class FakeTextViewer : public platform::TextViewer {
public:
    QStringList viewed;
    bool result = true;

    bool view(const QString& path) override {
        viewed.append(path);
        return result;
    }
};

} // namespace testing_support
