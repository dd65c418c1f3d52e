#include "screenshot.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <iostream>
#include <memory>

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
    // Time for Qt to paint and for the window manager to frame the window: its frame is known
    // once it reaches above the window's own area (no longer than four seconds).
    auto* wait = new QTimer(window);
    auto waited = std::make_shared<int>(0);
    QObject::connect(wait, &QTimer::timeout, window, [window, wait, waited, path] {
        const bool framed = window->frameGeometry().top() < window->geometry().top();
        if (!framed && (*waited += 100) < 4000) return;
        wait->stop();
        const QRect area = CoveredArea().adjusted(-8, -8, 8, 8);
        const QPixmap picture = window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        if (!picture.save(QString::fromStdString(path), "PNG")) std::cerr << "vandrel: cannot write the picture " << path << '\n';
        window->close();
    });
    QTimer::singleShot(500, wait, [wait] { wait->start(100); });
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
