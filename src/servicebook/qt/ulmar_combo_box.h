#pragma once
// TUlmarComboBox: a drop-down list with a second list ItemsID parallel to its captions, so
// that entry i stands for the key ItemsID[i]. Typing completes to the first caption that
// does not sort before what was typed.
#include <QComboBox>
#include <QStringList>
#include <functional>

namespace vandrel::servicebook {

class TUlmarComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TUlmarComboBox(QWidget* parent = nullptr);

    QStringList ItemsID;           // key of caption i at position i
    bool AcceptOther = false;      // false: only listed captions are taken
    bool AutoScroll = true;
    bool OnChangeCalled = false;   // set whenever the control itself reports a change
    QString InternalID;

    // Adds a caption with its key.
    void AddItem(const QString& caption, const QString& id);
    // Selects the first entry whose key is id; nothing when the keys or id are empty.
    void SetCheckedByItemID(const QString& id);
    // The key of the selected entry, empty when none.
    QString SelectedID() const;

    // The owner's key handler, called first; returning true consumes the key.
    std::function<bool(QKeyEvent*)> OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString typed_;
};

}  // namespace vandrel::servicebook
