// GoogleTest main for tests that create windows: a QApplication on the offscreen platform.
#include "platform/page/PageEngine.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::preparePageEngine();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
