#pragma once
// TF_TransferOffline, the progress window of the uploads to the central service: the total,
// the running number with a bar, the log of each object, the estimated time left and the
// time elapsed since the window was made (brought up to date every second).
#include <QDialog>
#include <QElapsedTimer>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;

namespace vandrel::servicebook {

class TF_TransferOffline : public QDialog {
    Q_OBJECT
public:
    explicit TF_TransferOffline(QWidget* parent);

    void SetTotal(int total);
    void SetNumber(int number);
    void SetEstimate(const std::string& text);
    void Log(const std::string& line);
    std::vector<std::string> LogLines() const;
    void UpdateElapsed();   // the timer's step, public for the tests

private:
    QElapsedTimer started_;
    QTimer* ti_Forfluten;
    QLabel* la_Total;
    QLabel* la_Nr;
    QLabel* la_Tid;
    QLabel* la_Forfluten;
    QProgressBar* pb_Status;
    QPlainTextEdit* mo_Status;
};

// Lets the upload loops show this window (through the factory of central_sync.h) whenever a
// call runs with the Qt windows. Called once when the library starts.
void InstallTransferWindow();

}  // namespace vandrel::servicebook
