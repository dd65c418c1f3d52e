/*
 * Builds the Qt service book dialog in code and connects it to the store. LoadSchedule fills the
 * interval combo from ReadSchedule and loads the first interval. LoadInterval fills a five-column
 * grid from ReadInterval and puts a tick box over each mark cell. SaveGrid reads the grid back
 * through GridRows and writes it with SaveRows under the current sign. The grid is saved before
 * another interval is loaded, before a PDF or a print is made, and when the dialog finishes. The
 * loading_ flag keeps the combo and grid signals quiet while code fills them. QtBlankettWindow
 * wraps the dialog for the flows, and InstallBlankettWindow registers its factory.
 */
#include "servicebook/qt/blankett_window.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "common/codec.h"
#include "common/errors.h"
#include "common/paths.h"
#include "servicebook/printout_model.h"
#include "servicebook/qt/printout.h"
#include "servicebook/qt/ulmar_combo_box.h"
#include "ui/qt/placement.h"
#include "ui/qt/qt_ui.h"

namespace vandrel::servicebook {
namespace {

// The store's texts are Windows-1252; these convert them to and from Qt's Unicode through UTF-8.
QString Q(const std::string& cp1252) { return QString::fromUtf8(Cp1252ToUtf8(cp1252)); }
std::string FromQ(const QString& text) { return Utf8ToCp1252(text.toUtf8().toStdString()); }

// The last two columns are hidden. They carry each value's key and date so that GridRows can
// return them for saving.
enum Column { kText = 0, kMark = 1, kNote = 2, kValueKey = 3, kDate = 4 };
constexpr int kNoteLength = 50;   // BlankettVarde.Varde2
const QColor kGrey(219, 219, 219);
const QColor kInfo(255, 255, 225);   // the platform's tooltip yellow

QFont Arial(int pixels, bool bold = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Every widget is placed at fixed pixel coordinates. The parent owns the label, and the label is
// sized to its text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int pixels = 13,
                  bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(Arial(pixels, bold));
    l->move(left, top);
    l->adjustSize();
    return l;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, const QRect& place) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setGeometry(place);
    m->setReadOnly(true);
    QPalette pal = m->palette();
    pal.setColor(QPalette::Base, kInfo);
    m->setPalette(pal);
    return m;
}

// Each entry becomes one line of the memo.
void SetLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    QStringList list;
    for (const auto& l : lines) list << Q(l);
    memo->setPlainText(list.join(QLatin1Char('\n')));
}

// The print button's picture: a small printer.
QIcon PrinterIcon() {
    // The picture is drawn at run time on a transparent 24×24 pixmap.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(6, 2, 12, 8);                 // the paper going in
    p.setBrush(QColor(120, 120, 120));
    p.drawRoundedRect(2, 9, 20, 9, 2, 2);    // the body
    p.setBrush(Qt::white);
    p.drawRect(6, 15, 12, 7);                // the sheet coming out
    p.drawLine(8, 18, 16, 18);
    return QIcon(pm);
}

// Notes are at most as long as their column.
class NoteDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line editor is limited; any other editor the default delegate makes is returned
        // as it is.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(kNoteLength);
        return editor;
    }
};

// Every cell is enabled and selectable. Only cells asked for as editable can be edited, and
// LoadInterval asks this only for the note column.
QTableWidgetItem* Cell(const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

}  // namespace

// The first size is also the minimum, so the fixed-position widgets are never cut off.
TF_Blankett::TF_Blankett(TF_Vandrel& window, QWidget* parent) : QDialog(parent), window_(window) {
    setObjectName(QStringLiteral("F_Blankett"));
    setFont(Arial(13));
    resize(1030, 726);
    setMinimumSize(1030, 726);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(pal);
    setAutoFillBackground(true);

    MakeLabel(this, "Label1", QStringLiteral("Blankett:"), 16, 16);
    ed_Blankett = new QLineEdit(this);
    ed_Blankett->setObjectName(QStringLiteral("ed_Blankett"));
    ed_Blankett->setGeometry(80, 12, 437, 24);
    ed_Blankett->setReadOnly(true);
    QPalette info = ed_Blankett->palette();
    info.setColor(QPalette::Base, kInfo);
    ed_Blankett->setPalette(info);

    MakeLabel(this, "Label2", QStringLiteral("Intervall"), 16, 52);
    co_Intervall = new TUlmarComboBox(this);
    co_Intervall->setObjectName(QStringLiteral("co_Intervall"));
    co_Intervall->setGeometry(80, 48, 441, 26);
    co_Intervall->setFont(Arial(13, true));
    // The interval is chosen with the mouse: every key is discarded before completion sees it.
    co_Intervall->OnKeyDown = [](QKeyEvent*) { return true; };
    // A change made by the user saves the grid of the interval being left and then loads the new
    // one. Changes while loading_ is set, and index -1 from a cleared combo, are ignored so that
    // filling the combo neither saves nor reloads. Errors are shown as a warning.
    connect(co_Intervall, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (loading_ || index < 0) return;
        try {
            SaveGrid();
            LoadInterval(FromQ(co_Intervall->SelectedID()));
        } catch (const std::exception& e) {
            Warn(Q(e.what()));
        }
    });

    sg_Schema = new QTableWidget(this);
    sg_Schema->setObjectName(QStringLiteral("sg_Schema"));
    sg_Schema->setGeometry(13, 88, 652, 553);
    sg_Schema->setFrameShape(QFrame::NoFrame);
    sg_Schema->horizontalHeader()->hide();
    sg_Schema->verticalHeader()->hide();
    sg_Schema->verticalHeader()->setDefaultSectionSize(25);
    sg_Schema->setShowGrid(true);
    sg_Schema->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key starts editing. The cell flags and eventFilter keep typing to the note column.
    sg_Schema->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
    sg_Schema->setItemDelegateForColumn(kNote, new NoteDelegate(sg_Schema));
    QPalette gridPal = sg_Schema->palette();
    gridPal.setColor(QPalette::Base, Qt::white);
    gridPal.setColor(QPalette::HighlightedText, Qt::white);
    sg_Schema->setPalette(gridPal);
    sg_Schema->installEventFilter(this);
    // Only user edits of a note mark the window as changed. Tick changes set the flag in
    // ToggleMark.
    connect(sg_Schema, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!loading_ && item->column() == kNote) changed_ = true;
    });

    MakeLabel(this, "la_SkapadRubrik", QStringLiteral("Ändrad / skapad:"), 544, 56, 19);
    la_Datum = MakeLabel(this, "la_Datum", QString(), 696, 56, 19);
    la_CykelBeskrivning = MakeLabel(this, "la_CykelBeskrivning", QString(), 672, 88, 19);
    la_CykelBeskrivning->setWordWrap(true);
    la_CykelBeskrivning->setGeometry(672, 88, 337, 57);
    la_CykelBeskrivning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mo_ObjectData = MakeMemo(this, "mo_ObjectData", QRect(672, 152, 337, 137));
    MakeLabel(this, "Label3", QStringLiteral("Försäljningsinformation"), 672, 304);
    mo_KundInfo = MakeMemo(this, "mo_KundInfo", QRect(672, 320, 337, 137));
    MakeLabel(this, "Label6", QStringLiteral("Historik på cykeln"), 672, 464);
    mo_Historik = MakeMemo(this, "mo_Historik", QRect(671, 480, 337, 161));
    mo_Historik->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // UpdateStatus fills this label and sets its colour.
    la_ServiceSchema = MakeLabel(this, "la_ServiceSchema", QString(), 16, 648, 27, true);
    la_ServiceSchema->setFixedWidth(800);

    bu_PDF = new QPushButton(QStringLiteral("PDF"), this);
    bu_PDF->setObjectName(QStringLiteral("bu_PDF"));
    bu_PDF->setGeometry(835, 650, 39, 32);
    bu_PDF->setFont(Arial(13, true));
    bu_Skrivut = new QPushButton(this);
    bu_Skrivut->setObjectName(QStringLiteral("bu_Skrivut"));
    bu_Skrivut->setGeometry(883, 650, 39, 32);
    bu_Skrivut->setIcon(PrinterIcon());
    bu_Skrivut->setIconSize(QSize(24, 24));
    bu_Skrivut->setToolTip(QStringLiteral("Skriv ut"));
    bu_Stang = new QPushButton(QStringLiteral("Stäng"), this);
    bu_Stang->setObjectName(QStringLiteral("bu_Stang"));
    bu_Stang->setGeometry(931, 650, 77, 32);
    // None of the buttons becomes the one pressed by Enter, so Enter in the grid does not close or
    // print.
    bu_Stang->setAutoDefault(false);
    bu_PDF->setAutoDefault(false);
    bu_Skrivut->setAutoDefault(false);
    connect(bu_PDF, &QPushButton::clicked, this, [this] { SavePdf(); });
    connect(bu_Skrivut, &QPushButton::clicked, this, [this] { Print(); });
    // close() ends in done(), so closing with this button saves as well.
    connect(bu_Stang, &QPushButton::clicked, this, [this] { close(); });
}

void TF_Blankett::ShowTexts(const ObjectTexts& texts) {
    la_CykelBeskrivning->setText(Q(texts.description));
    SetLines(mo_ObjectData, texts.objectData);
    SetLines(mo_KundInfo, texts.customerInfo);
    SetLines(mo_Historik, texts.history);
    // The frame number and description are kept for BuildPrintout.
    frameNumber_ = texts.frameNumber;
    description_ = texts.description;
}

void TF_Blankett::ShowLocal(ObjectKey objectKey) {
    // The key must be set before LoadSchedule, because the schedule and interval reads use it.
    objectKey_ = objectKey;
    ShowTexts(ReadLocalObject(window_, objectKey));
    LoadSchedule();
}

void TF_Blankett::ShowCentral(ObjectKey objectKey, const TBlankettObject& object, const TABlankettObjectHistory& history,
                              const TABlankettObjectUniqueData& uniqueData) {
    objectKey_ = objectKey;
    ShowTexts(CentralObjectTexts(object, history, uniqueData));
    LoadSchedule();
}

void TF_Blankett::LoadSchedule() {
    const ScheduleView view = ReadSchedule(window_, objectKey_);
    ed_Blankett->setText(Q(view.caption));
    // The combo is filled with loading_ set, so its index changes neither save nor load. The first
    // interval is then loaded directly, or an empty key when there are none.
    loading_ = true;
    co_Intervall->clear();
    co_Intervall->ItemsID.clear();
    for (const IntervalEntry& e : view.intervals) co_Intervall->AddItem(Q(e.caption), Q(e.key));
    co_Intervall->setCurrentIndex(view.intervals.empty() ? -1 : 0);
    loading_ = false;
    LoadInterval(view.intervals.empty() ? std::string() : view.intervals.front().key);
}

void TF_Blankett::LoadInterval(const std::string& intervalKey) {
    // The rows are read before anything is cleared, so a failing read leaves the grid as it was.
    const std::vector<GridRow> rows = ReadInterval(window_, intervalKey, objectKey_);
    loading_ = true;
    // The old tick boxes are deleted later from the event loop, not at once, and are forgotten
    // here.
    for (QCheckBox* box : rowBoxes_) box->deleteLater();
    rowBoxes_.clear();
    sg_Schema->clearContents();
    sg_Schema->setColumnCount(5);
    // An empty interval still gets one row of blank, read-only cells. rowCount_ stays 0 for it, so
    // UpdateStatus ignores that row.
    sg_Schema->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    const int widths[5] = {400, 20, 200, 0, 0};
    for (int c = 0; c < 5; ++c) sg_Schema->setColumnWidth(c, widths[c]);
    sg_Schema->setColumnHidden(kValueKey, true);
    sg_Schema->setColumnHidden(kDate, true);
    if (rows.empty())
        for (int c = 0; c < 5; ++c) sg_Schema->setItem(0, c, Cell(QStringLiteral(" "), false));
    rowCount_ = 0;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const GridRow& row = rows[static_cast<std::size_t>(r)];
        // Even rows are white and odd rows are grey. The tick box gets the same colour so that it
        // matches its row.
        const QColor colour = r % 2 == 0 ? QColor(Qt::white) : kGrey;
        const QString cells[5] = {Q(row.text), Q(row.mark), Q(row.note), Q(row.valueKey), Q(row.date)};
        for (int c = 0; c < 5; ++c) {
            QTableWidgetItem* item = Cell(cells[c], c == kNote);
            item->setBackground(colour);
            sg_Schema->setItem(r, c, item);
        }
        // The label is overwritten for each row, so it ends up showing the last row's date.
        la_Datum->setText(Q(row.date));
        la_Datum->adjustSize();
        ++rowCount_;
        // The row's tick box covers its mark cell and follows the grid when it scrolls.
        auto* box = new QCheckBox(sg_Schema);
        box->setObjectName(QStringLiteral("CheckBox_%1").arg(r));
        box->setChecked(row.mark == "J");
        box->setAutoFillBackground(true);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, colour);
        box->setPalette(pal);
        box->setStyleSheet(QStringLiteral("QCheckBox { padding-left: 2px; }"));
        // r is captured by value, so each box toggles its own row.
        connect(box, &QCheckBox::clicked, this, [this, r] { ToggleMark(r); });
        sg_Schema->setCellWidget(r, kMark, box);
        rowBoxes_.push_back(box);
    }
    loading_ = false;
    UpdateStatus();
}

// The mark cell's text is what is saved. "J" becomes "N", and any other text, including "",
// becomes "J". The box, which the click has already flipped, is then set to match the text.
void TF_Blankett::ToggleMark(int row) {
    QTableWidgetItem* mark = sg_Schema->item(row, kMark);
    if (!mark) return;
    const bool ticked = mark->text() == QLatin1String("J");
    mark->setText(ticked ? QStringLiteral("N") : QStringLiteral("J"));
    rowBoxes_[static_cast<std::size_t>(row)]->setChecked(!ticked);
    sg_Schema->selectRow(row);
    UpdateStatus();
    changed_ = true;
}

void TF_Blankett::UpdateStatus() {
    // An interval without values has one blank row, which counts for nothing.
    const std::vector<GridRow> rows = rowCount_ == 0 ? std::vector<GridRow>() : GridRows();
    // doneCount_ counts the rows marked "J". StatusOf gives the text and whether it is fine, which
    // shows green, otherwise red.
    doneCount_ = static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const GridRow& r) { return r.mark == "J"; }));
    const Status status = StatusOf(rows);
    la_ServiceSchema->setText(Q(status.text));
    QPalette pal = la_ServiceSchema->palette();
    pal.setColor(QPalette::WindowText, status.ok ? QColor(0, 128, 0) : QColor(255, 0, 0));
    la_ServiceSchema->setPalette(pal);
}

// Every grid row is read, hidden columns included. A missing cell reads as "".
std::vector<GridRow> TF_Blankett::GridRows() const {
    std::vector<GridRow> rows;
    auto text = [this](int r, int c) {
        const QTableWidgetItem* item = sg_Schema->item(r, c);
        return item ? FromQ(item->text()) : std::string();
    };
    for (int r = 0; r < sg_Schema->rowCount(); ++r)
        rows.push_back({text(r, kText), text(r, kMark), text(r, kNote), text(r, kValueKey), text(r, kDate)});
    return rows;
}

void TF_Blankett::SaveGrid() {
    // A note being typed counts as typed. (Only the note column has editors: the widget of a
    // mark cell is its tick box, which must not be written into the cell as "true".)
    const QModelIndex current = sg_Schema->currentIndex();
    // commitData is a protected slot of the view, so it is called by name. It moves an open note
    // editor's text into its cell before the rows are read.
    if (QWidget* editor = current.column() == kNote ? sg_Schema->indexWidget(current) : nullptr)
        QMetaObject::invokeMethod(sg_Schema, "commitData", Q_ARG(QWidget*, editor));
    // The rows are saved under the sign set through SetSign.
    SaveRows(window_, GridRows(), sign_);
}

QString TF_Blankett::SavePdf() {
    try {
        SaveGrid();
        const PrintoutModel model = BuildPrintout(window_, frameNumber_, description_, objectKey_);
        // The folder is created if needed. If that fails, SavePrintoutPdf fails too and the
        // warning below is shown.
        const QString folder = QString::fromUtf8(NativePath(ProgramPath() + "rapporter/"));
        QDir().mkpath(folder);
        // The file is named after the print time and the object key, e.g. "<yymmddHHMMSS>_42.PDF"
        // for object 42, so each save makes a new file.
        const QString path = folder + QString::fromUtf8(LocalTimeText("%y%m%d%H%M%S")) + QLatin1Char('_') +
                             QString::number(objectKey_) + QStringLiteral(".PDF");
        if (!SavePrintoutPdf(model, path)) {
            Warn(QStringLiteral("The PDF could not be saved to %1.").arg(path));
            return {};
        }
        ShellOpen(LibraryPath(path.toUtf8().toStdString()));
        return path;
    } catch (const std::exception& e) {
        Warn(QStringLiteral("The PDF could not be made: ") + Q(e.what()));
        return {};
    }
}

void TF_Blankett::Print() {
    try {
        // The grid is saved first, because BuildPrintout reads the printout from the store, not
        // from the screen.
        SaveGrid();
        PreviewPrintout(BuildPrintout(window_, frameNumber_, description_, objectKey_), this);
    } catch (const std::exception& e) {
        Warn(QStringLiteral("The service schedule could not be printed: ") + Q(e.what()));
    }
}

// The first close saves. If saving fails, closeWithoutSave_ is set, a warning is shown and the
// dialog stays open. The next close skips the save and leaves.
void TF_Blankett::done(int result) {
    if (!closeWithoutSave_) {
        try {
            SaveGrid();
        } catch (const std::exception& e) {
            closeWithoutSave_ = true;
            Warn(QStringLiteral("The service schedule could not be saved: %1\nThe window stays open; close it again "
                                "to leave without saving.")
                     .arg(Q(e.what())));
            return;
        }
    }
    QDialog::done(result);
}

bool TF_Blankett::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sg_Schema && event->type() == QEvent::KeyPress) {
        // Any key pressed in the grid, arrows included, marks the window as changed.
        changed_ = true;
        // Only the note can be typed: keys on the item text and the mark are dropped.
        const int column = sg_Schema->currentColumn();
        auto* key = static_cast<QKeyEvent*>(event);
        const bool moves = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Left ||
                           key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // On the text and mark columns only navigation keys get through. In the note column every
        // key reaches the editor, whose length the delegate limits.
        if ((column == kText || column == kMark) && !moves) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Blankett::Warn(const QString& text) { QMessageBox::warning(this, QString(), text); }

// ---- The window behind the flows -----------------------------------------------------------

namespace {

// Holds the dialog as a member. The dialog is parented to the QtUi's dialog parent and handed to
// its OwnByHost.
class QtBlankettWindow : public BlankettWindow {
public:
    QtBlankettWindow(TF_Vandrel& window, ui::QtUi& qt) : dialog_(window, qt.DialogParent()) { qt.OwnByHost(dialog_); }
    void SetSign(const std::string& sign) override { dialog_.SetSign(sign); }
    void SetCaption(const std::string& caption) override { dialog_.setWindowTitle(Q(caption)); }
    void ShowLocal(ObjectKey key) override { dialog_.ShowLocal(key); }
    void ShowCentral(ObjectKey key, const TBlankettObject& object, const TABlankettObjectHistory& history,
                     const TABlankettObjectUniqueData& uniqueData) override {
        dialog_.ShowCentral(key, object, history, uniqueData);
    }
    void Place(int left, int top) override { ui::PlaceWindow(&dialog_, left, top); }
    void ShowModal() override {
        // The dialog is maximized on the monitor Place chose, and exec blocks until it is closed.
        dialog_.setWindowState(dialog_.windowState() | Qt::WindowMaximized);
        dialog_.exec();
    }
    bool Changed() const override { return dialog_.Changed(); }

private:
    TF_Blankett dialog_;
};

std::unique_ptr<BlankettWindow> MakeQtBlankettWindow(TF_Vandrel& window) {
    // Only a QtUi can show the dialog. Any other Ui makes the factory throw before a dialog is
    // made.
    auto* qt = dynamic_cast<ui::QtUi*>(&window.Ui());
    if (!qt)
        throw Error(ErrorKind::Other,
                    "The service book window needs a display, and this call reports on the console. Run it "
                    "on a desktop (DISPLAY or WAYLAND_DISPLAY set), with the windows chosen.");
    return std::make_unique<QtBlankettWindow>(window, *qt);
}

}  // namespace

void InstallBlankettWindow() { SetBlankettWindowFactory(&MakeQtBlankettWindow); }

}  // namespace vandrel::servicebook
