#pragma once
// TF_PeopleCounter ("Besöksräknare"): pick a date or a range, add its visitor counts to the
// chart per hour or per day, for all counters or per counter unit, compare several periods,
// print the chart and export the figures.
#include <QDialog>

#include "db/query.h"
#include "peoplecounter/visitor_statistics.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vandrel {
class TF_Vandrel;
}

namespace vandrel::peoplecounter {

class TYelmoGraph;

class TF_PeopleCounter : public QDialog {
    Q_OBJECT
public:
    // `query` is the export window's qu_Slask, on the current session.
    TF_PeopleCounter(db::Query& query, QWidget* parent = nullptr);

    QLineEdit* ed_Frandatum = nullptr;
    QLineEdit* ed_TillDatum = nullptr;
    QCheckBox* ch_Gruppera = nullptr;
    QCheckBox* ch_Hour = nullptr;
    QCheckBox* ch_PerEnhet = nullptr;
    QPushButton* bu_Add = nullptr;
    QPushButton* bu_Clear = nullptr;
    QPushButton* bu_Bars = nullptr;
    QPushButton* bu_Lines = nullptr;
    QPushButton* bu_BarsAndLines = nullptr;
    QPushButton* bu_Print = nullptr;
    QPushButton* bu_Export = nullptr;
    QPushButton* bu_Close = nullptr;
    TYelmoGraph* gf_Diagram = nullptr;

    void AddPeriod(const std::string& fromText, const std::string& toText);
    // Writes the figures to COUNTSTAT<today>.txt in the program directory and opens it;
    // returns its path, empty when there was nothing to write.
    std::string ExportCounts();
    const VisitorStatistics& Statistics() const { return statistics_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnAdd();
    void OnClear();
    void OnStyle(int style);
    void DrawChart(ChartKind kind);
    void PickDate(QLineEdit* field);
    bool CheckDateField(QLineEdit* field);
    CountOptions Options() const;

    db::Query& query_;
    VisitorStatistics statistics_;
    int style_ = 2;  // 1 lines, 2 bars, 3 bars and lines
    ChartKind lastChart_ = ChartKind::None;
};

// The routine behind ShowPeopleCounter: the window, modal, on the export window's query.
void ShowPeopleCounter(TF_Vandrel& window);

}  // namespace vandrel::peoplecounter
