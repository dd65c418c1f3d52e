#include "screenshot.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <iostream>

namespace vandrel::cli {
namespace {

// The part of the screen the visible windows cover, frames included.
QRect CoveredArea() {
    QRect area;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) area = area.united(w->frameGeometry());
    return area;
}

void Act(QWidget* window, const std::vector<std::string>& clicks, const std::string& path) {
    for (const std::string& name : clicks) {
        if (auto* button = window->findChild<QPushButton*>(QString::fromStdString(name))) button->click();
        else std::cerr << "vandrel: the window has no button " << name << '\n';
    }
    if (path.empty()) return;
    // Time for the window manager to draw the frames and Qt to paint.
    QTimer::singleShot(700, window, [window, path] {
        const QRect area = CoveredArea().adjusted(-8, -8, 8, 8);
        QScreen* screen = window->screen();
        const QPixmap picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        if (!picture.save(QString::fromStdString(path), "PNG")) std::cerr << "vandrel: cannot write the picture " << path << '\n';
        window->close();
    });
}

}  // namespace

void ActOnNextWindow(const std::vector<std::string>& clicks, const std::string& path) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, path, clicks] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || !window->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(300, window, [window, path, clicks] { Act(window, clicks, path); });
    });
    poll->start(50);
}

}  // namespace vandrel::cli
