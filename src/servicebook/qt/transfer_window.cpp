/*
 * Builds TF_TransferOffline, a frameless, fixed-size progress dialog with labels, a progress bar,
 * a read-only log and a one-second timer that shows the time elapsed since construction.
 * QtTransferWindow adapts it to the TransferWindow interface, passing each call straight to the
 * dialog. MakeQtTransferWindow builds one only when the window's UI is the Qt one, and
 * InstallTransferWindow registers that function as the factory.
 */
#include "servicebook/qt/transfer_window.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

#include "servicebook/central_sync.h"
#include "ui/qt/placement.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/qt_ui.h"

namespace vandrel::servicebook {
namespace {

// Narrow texts reach Qt through ui::ToQString.
QString Q(const char* cp1252) { return ui::ToQString(cp1252); }

QFont ArialPx(int pixels, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The parent owns the label; adjustSize fits it to its text in the given font, and the object name
// lets it be found by name.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

TF_TransferOffline::TF_TransferOffline(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TF_TransferOffline"));
    setFixedSize(519, 352);
    const QFont normal = ArialPx(13, false), bold = ArialPx(13, true);
    setFont(normal);

    MakeLabel(this, "Label4", Q("Synkroniserar s\xE5lda elcyklar / serviceschema till centralserver"), 16, 16,
              ArialPx(16, true));
    MakeLabel(this, "Label1", Q("Totalt att \xF6verf\xF6ra:"), 16, 40, normal);
    la_Total = MakeLabel(this, "la_Total", QStringLiteral("0"), 160, 40, normal);
    MakeLabel(this, "Label2", QStringLiteral("Status"), 224, 40, normal);
    MakeLabel(this, "Label3", Q("\xD6verf\xF6r nummer:"), 16, 64, normal);
    la_Nr = MakeLabel(this, "la_Nr", QStringLiteral("0"), 160, 64, normal);

    pb_Status = new QProgressBar(this);
    pb_Status->setObjectName(QStringLiteral("pb_Status"));
    pb_Status->setGeometry(16, 88, 201, 17);
    // A 0..0 range shows a busy bar until SetTotal sets the real range.
    pb_Status->setRange(0, 0);
    pb_Status->setValue(0);
    pb_Status->setTextVisible(false);

    mo_Status = new QPlainTextEdit(this);
    mo_Status->setObjectName(QStringLiteral("mo_Status"));
    mo_Status->setGeometry(224, 64, 281, 273);
    mo_Status->setReadOnly(true);
    // The log takes the tooltip colours of its own palette.
    QPalette info = mo_Status->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    info.setColor(QPalette::Text, info.color(QPalette::ToolTipText));
    mo_Status->setPalette(info);

    QPalette red = palette();
    red.setColor(QPalette::WindowText, Qt::red);
    MakeLabel(this, "Label5", QStringLiteral("V\u00e4nlig v\u00e4nta! Detta kan ta en liten"), 16, 208, normal)
        ->setPalette(red);
    MakeLabel(this, "Label6", QStringLiteral("stund beroende p\u00e5 antal poster."), 16, 224, normal)->setPalette(red);
    MakeLabel(this, "Label7", QStringLiteral("Information"), 16, 240, ArialPx(19, true));
    la_Tid = MakeLabel(this, "la_Tid", Q("Ber\xE4knar \xE5terst\xE5\x65nde tid"), 24, 264, bold);
    // Widened to 480 because SetEstimate does not resize the label, so a longer estimate would
    // otherwise be cut to the width of the first text.
    la_Tid->resize(480, la_Tid->height());
    MakeLabel(this, "Label8", Q("Tid f\xF6rfluten"), 24, 280, normal);
    la_Forfluten = MakeLabel(this, "la_Forfluten", QStringLiteral("00:00:00"), 112, 280, bold);

    // The clock starts at construction, so the elapsed time counts from when the dialog was made,
    // not from when it is shown.
    started_.start();
    ti_Forfluten = new QTimer(this);
    ti_Forfluten->setObjectName(QStringLiteral("ti_Forfluten"));
    ti_Forfluten->setInterval(1000);
    connect(ti_Forfluten, &QTimer::timeout, this, &TF_TransferOffline::UpdateElapsed);
    ti_Forfluten->start();
}

// adjustSize lets the label grow with more digits; SetNumber's values are shown against this
// maximum.
void TF_TransferOffline::SetTotal(int total) {
    la_Total->setText(QString::number(total));
    la_Total->adjustSize();
    pb_Status->setRange(0, total);
}

void TF_TransferOffline::SetNumber(int number) {
    la_Nr->setText(QString::number(number));
    la_Nr->adjustSize();
    pb_Status->setValue(number);
}

void TF_TransferOffline::SetEstimate(const std::string& text) { la_Tid->setText(ui::ToQString(text)); }

void TF_TransferOffline::Log(const std::string& line) { mo_Status->appendPlainText(ui::ToQString(line)); }

// An empty log gives an empty vector rather than one empty string; otherwise one entry per line,
// so Log("a") then Log("b") gives {"a", "b"}.
std::vector<std::string> TF_TransferOffline::LogLines() const {
    std::vector<std::string> lines;
    const QString text = mo_Status->toPlainText();
    if (text.isEmpty() && mo_Status->document()->blockCount() <= 1) return lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(ui::FromQString(line));
    return lines;
}

void TF_TransferOffline::UpdateElapsed() {
    // Milliseconds divided by 1000 truncate to whole seconds; 2999 ms shows as 2.
    la_Forfluten->setText(ui::ToQString(ClockText(started_.elapsed() / 1000)));
    la_Forfluten->adjustSize();
    // repaint paints at once instead of waiting for the event loop.
    la_Forfluten->repaint();
}

namespace {

class QtTransferWindow : public TransferWindow {
public:
    explicit QtTransferWindow(ui::QtUi& qt) : dialog_(qt.DialogParent()) { qt.OwnByHost(dialog_); }
    void Place(int left, int top) override { ui::PlaceWindow(&dialog_, left, top); }
    void SetTotal(int total) override { dialog_.SetTotal(total); }
    void SetNumber(int number) override { dialog_.SetNumber(number); }
    void SetEstimate(const std::string& text) override { dialog_.SetEstimate(text); }
    void Log(const std::string& line) override { dialog_.Log(line); }
    std::vector<std::string> LogLines() const override { return dialog_.LogLines(); }
    // The dialog is raised only when toFront is set; repaint shows its contents at once.
    void Show(bool toFront) override {
        dialog_.show();
        if (toFront) dialog_.raise();
        dialog_.repaint();
    }
    // Lets pending events, the elapsed timer and paints among them, run from inside a loop on this
    // thread.
    void ProcessMessages() override { QApplication::processEvents(); }

private:
    TF_TransferOffline dialog_;
};

// Only a QtUi gets the dialog; any other UI gets nullptr.
std::unique_ptr<TransferWindow> MakeQtTransferWindow(TF_Vandrel& window) {
    auto* qt = dynamic_cast<ui::QtUi*>(&window.Ui());
    if (!qt) return nullptr;   // the console: the plain log stands in
    return std::make_unique<QtTransferWindow>(*qt);
}

}  // namespace

// Registers the factory; until then no Qt transfer window is made.
void InstallTransferWindow() { SetTransferWindowFactory(&MakeQtTransferWindow); }

}  // namespace vandrel::servicebook
