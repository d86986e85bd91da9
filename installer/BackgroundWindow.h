#pragma once
// "SetupSFX": the full-screen window behind the installer's dialogs, a blue-to-black gradient
// with the title written over it with a shadow.

#include <QFont>
#include <QWidget>

namespace installer {

class BackgroundWindow : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundWindow(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont_;
};

// Always true: Qt needs no window class.
bool RegisterBackgroundClass();
// The window, shown maximised; nullptr when it cannot be made.
BackgroundWindow* CreateBackgroundWindow(const QString& title);

} // namespace installer
