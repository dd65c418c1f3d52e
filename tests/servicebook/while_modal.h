#pragma once
// Driving the service book's modal windows from a test: whatever comes up is handed to the
// test's act, as a person would answer it.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vandrel::servicebook::test {

// Acts on each modal window as it comes up, until `act` says it is done or `watching` is
// set false.
inline void WhileModal(std::function<bool(QWidget*)> act,
                       std::shared_ptr<bool> watching = std::make_shared<bool>(true)) {
    QTimer::singleShot(50, [act, watching] {
        if (!*watching) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || act(modal)) WhileModal(act, watching);
    });
}

}  // namespace vandrel::servicebook::test
