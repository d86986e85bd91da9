// vantro-textview: shows the text file named by its one argument.
#include "platform/TextViewWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    platform::TextViewWindow window;
    if (args.size() > 1) window.loadFile(args.at(1));
    window.show();
    return app.exec();
}
