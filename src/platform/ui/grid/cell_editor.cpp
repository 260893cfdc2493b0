#include "platform/ui/grid/cell_editor.h"

#include "platform/ui/leaving.h"
#include "platform/values/error.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class PlainCellEdit : public QLineEdit, public Editor {
public:
    PlainCellEdit(const GridColumn& column, DataSource& source)
    {
        setAlignment(*column.alignment | Qt::AlignVCenter);
        link_.onDataChange = [this] { Show(); };
        link_.onUpdateData = [this] { link_.GetField()->SetText(text()); };
        link_.Bind(&source, column.field);
        connect(this, &QLineEdit::textEdited, this, [this] { Guarded([this] { Typed(); }); });
    }

    void Flush() override { link_.UpdateRecord(); }

private:
    void Show()
    {
        const Field* field = link_.GetField();
        if (field && field->IsText() && field->Size() > 0)
            setMaxLength(field->Size());
        setText(field ? field->Text() : QString());
    }

    void Typed()
    {
        // Starting the edit shows the field again.
        const QString typed = text();
        const int position = cursorPosition();
        if (!link_.Edit())
            return Show();
        if (text() != typed) {
            setText(typed);
            setCursorPosition(position);
        }
        link_.SetModified();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const QString typed = event->text();
        const Field* field = link_.GetField();
        if (!field || typed.isEmpty() || !typed[0].isPrint() || field->IsValidChar(typed[0]))
            QLineEdit::keyPressEvent(event);
    }

    DataLink link_;
};

} // namespace

CellEditor::CellEditor(const GridColumn& column, DataSource& source, QWidget* parent)
    : QWidget(parent),
      source_(source.GetDataset()),
      control_(column.makeEditor ? column.makeEditor(source_) : new PlainCellEdit(column, source_))
{
    setAutoFillBackground(true);
    control_->setMinimumSize(0, 0);
    control_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    control_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(control_);
}

void CellEditor::Begin(const QString& typed)
{
    show();
    control_->setFocus(Qt::TabFocusReason);
    QWidget* input = focusWidget() ? focusWidget() : control_;
    if (auto* line = qobject_cast<QLineEdit*>(input))
        line->selectAll();
    if (!typed.isEmpty()) {
        QKeyEvent key(QEvent::KeyPress, typed[0].toUpper().unicode(), Qt::NoModifier, typed);
        QApplication::sendEvent(input, &key);
    }
}

void CellEditor::Flush()
{
    if (Editor* editor = EditorOf(focusWidget() ? focusWidget() : control_))
        editor->Flush();
}

void CellEditor::Dismiss(QWidget& successor)
{
    // Passing the focus directly would count as leaving, which writes the input.
    if (QWidget* focused = window()->focusWidget(); isAncestorOf(focused)) {
        focused->clearFocus();
        successor.setFocus();
    }
    hide();
    source_.SetDataset(nullptr);
    deleteLater();
}
