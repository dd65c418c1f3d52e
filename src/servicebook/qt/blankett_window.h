#pragma once
// TF_Blankett, the service book window: the schedule of one object with its intervals, the
// check items of the chosen interval (a tick and a note each), the bicycle's data, the sale
// and the service history, the completion status, and PDF and print. What it changes is
// written back when the interval changes, when it closes and before printing.
#include <QDialog>
#include <string>
#include <vector>

#include "host/export_window.h"
#include "servicebook/blankett_data.h"
#include "servicebook/local_registration.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace vandrel::servicebook {

class TUlmarComboBox;

class TF_Blankett : public QDialog {
    Q_OBJECT
public:
    TF_Blankett(TF_Vandrel& window, QWidget* parent);

    void SetSign(const std::string& sign) { sign_ = sign; }
    void ShowLocal(ObjectKey objectKey);
    void ShowCentral(ObjectKey objectKey, const TBlankettObject& object, const TABlankettObjectHistory& history,
                     const TABlankettObjectUniqueData& uniqueData);
    bool Changed() const { return changed_; }

    // The steps behind the user's actions, public for the tests.
    void LoadInterval(const std::string& intervalKey);
    void SaveGrid();
    void UpdateStatus();
    // Saves, then writes the PDF to "rapporter/" in the program directory and opens it;
    // the file's path, or empty when it could not be written (a warning then says so).
    QString SavePdf();
    void Print();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTexts(const ObjectTexts& texts);
    void LoadSchedule();
    void ToggleMark(int row);
    std::vector<GridRow> GridRows() const;
    void Warn(const QString& text);

    TF_Vandrel& window_;
    ObjectKey objectKey_ = 0;
    std::string sign_, frameNumber_, description_;
    int rowCount_ = 0, doneCount_ = 0;
    bool changed_ = false;
    bool loading_ = false;
    bool closeWithoutSave_ = false;   // set after a save on closing failed and was reported

    QLineEdit* ed_Blankett;
    TUlmarComboBox* co_Intervall;
    QTableWidget* sg_Schema;
    QLabel* la_Datum;
    QLabel* la_CykelBeskrivning;
    QPlainTextEdit* mo_ObjectData;
    QPlainTextEdit* mo_KundInfo;
    QPlainTextEdit* mo_Historik;
    QLabel* la_ServiceSchema;
    QPushButton* bu_PDF;
    QPushButton* bu_Skrivut;
    QPushButton* bu_Stang;
    std::vector<QCheckBox*> rowBoxes_;
};

// Lets the flows make this window (through the factory of local_registration.h). Called once
// when the library starts.
void InstallBlankettWindow();

}  // namespace vandrel::servicebook
