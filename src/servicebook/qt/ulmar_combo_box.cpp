/*
 * A QComboBox that keeps a key list ItemsID in step with its captions and selects by key. Key
 * presses first go to the owner's OnKeyDown. Printable characters are added to a typed prefix that
 * selects the first caption not sorting before it and opens the list. Losing focus clears that
 * prefix and, for an editable box that only takes listed captions, selects the caption equal to
 * the edited text.
 */
#include "servicebook/qt/ulmar_combo_box.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace vandrel::servicebook {
namespace {

// Prefixes starting with "w" and captions holding "-" compare plainly without regard to
// case; all others by the locale's rules.
int Compare(const QString& caption, const QString& prefix) {
    // For example, prefix "w" compares "Wa" and "wa" as equal; without a "w" prefix or a "-" in
    // the caption, the locale decides.
    if (prefix.startsWith(QLatin1Char('w'), Qt::CaseInsensitive) || caption.contains(QLatin1Char('-')))
        return caption.compare(prefix, Qt::CaseInsensitive);
    return QString::localeAwareCompare(caption, prefix);
}

}  // namespace

TUlmarComboBox::TUlmarComboBox(QWidget* parent) : QComboBox(parent) {
    setFrame(false);
    // Set on every index change, including ones made in code; nothing here resets it.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { OnChangeCalled = true; });
}

void TUlmarComboBox::AddItem(const QString& caption, const QString& id) {
    // Keys line up with captions only as long as every item is added through AddItem.
    addItem(caption);
    ItemsID.append(id);
}

void TUlmarComboBox::SetCheckedByItemID(const QString& id) {
    if (ItemsID.isEmpty() || id.isEmpty()) return;
    const int i = ItemsID.indexOf(id);
    if (i >= 0) setCurrentIndex(i);
}

QString TUlmarComboBox::SelectedID() const {
    const int i = currentIndex();
    // An index beyond ItemsID gives an empty key.
    return i >= 0 && i < ItemsID.size() ? ItemsID.at(i) : QString();
}

void TUlmarComboBox::keyPressEvent(QKeyEvent* event) {
    if (OnKeyDown && OnKeyDown(event)) return;
    // Keys without a printable character, and every key when other texts are accepted without auto
    // scroll, get the default handling.
    if ((AcceptOther && !AutoScroll) || event->text().isEmpty() || !event->text().at(0).isPrint()) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // typed_ grows with each key until focus leaves, so "k" then "a" searches for "ka".
    typed_ += event->text();
    for (int i = 0; i < count(); ++i) {
        // Only the caption's first typed_.size() characters are compared. For captions "alfa",
        // "beta", "delta" and typed "c", "a" and "b" sort before it and "d" does not, so "delta"
        // is selected.
        if (Compare(itemText(i).left(typed_.size()), typed_) >= 0) {
            setCurrentIndex(i);
            showPopup();
            break;
        }
    }
    event->accept();
}

void TUlmarComboBox::focusOutEvent(QFocusEvent* event) {
    typed_.clear();
    // A typed text that differs from the selected caption selects the caption equal to it.
    if (!AcceptOther && isEditable() && currentIndex() >= 0 && currentText() != itemText(currentIndex())) {
        const int i = findText(currentText(), Qt::MatchExactly);
        if (i >= 0) setCurrentIndex(i);
    }
    QComboBox::focusOutEvent(event);
}

}  // namespace vandrel::servicebook
