#pragma once
// The service record printout on A4 portrait with 10 mm margins: page header, title,
// column header, one detail band per check item, page footer; drawn from the printout model
// on any paged device (PDF writer, printer, print preview).
#include <QPagedPaintDevice>
#include <QString>
#include <functional>

#include "servicebook/printout_model.h"

class QPainter;
class QWidget;

namespace vandrel::servicebook {

// Lays the bands out on the device's pages (set to A4 portrait, 10 mm margins by the
// caller); false when painting could not start.
bool PaintPrintout(QPagedPaintDevice& device, const PrintoutModel& model);

// The same on any painter whose printable area is `area` (A4 proportions), calling newPage
// between pages: how a page looks as a picture.
void PaintPrintoutPages(QPainter& painter, const QRect& area, const std::function<void()>& newPage,
                        const PrintoutModel& model);

// Writes the printout as PDF to the path; false when the file cannot be written.
bool SavePrintoutPdf(const PrintoutModel& model, const QString& path);

// The print preview, maximized, zoomed to the page width; printing from it.
void PreviewPrintout(const PrintoutModel& model, QWidget* parent);

}  // namespace vandrel::servicebook
