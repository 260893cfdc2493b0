/*
 * Asks for a number or a text in a modal dialog that lives on the stack of the calling function.
 * Both functions build the same dialog with a starting text, wait in exec and read the edit only
 * after acceptance. The number variant also attaches a validator, which decides when OK can be
 * pressed.
 */
#include "platform/ui/dialogs/input_box.h"

#include "platform/ui/dialogs/dialog_parent.h"
#include "platform/ui/theme.h"
#include "platform/values/format.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

class InputDialog : public QDialog {
public:
    InputDialog(const QString& caption, const QString& prompt, const QString& text) : QDialog(DialogParent())
    {
        setObjectName("TInputDataBox");
        setMinimumWidth(412);

        auto* heading = new QLabel(caption.isEmpty() ? "Podaj wartość" : caption);
        heading->setTextFormat(Qt::PlainText);
        heading->setWordWrap(true);
        theme::SetRole(heading, theme::Role::Heading);

        auto* buttons = new QDialogButtonBox;
        QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
        buttons->addButton("Anuluj", QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // Without a validator any text is acceptable, even an empty one, so OK stays enabled for
        // the string box.
        connect(&edit, &QLineEdit::textChanged, ok, [this, ok] { ok->setEnabled(edit.hasAcceptableInput()); });

        auto* layout = new QFormLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setVerticalSpacing(2 * theme::kSpacing);
        layout->addRow(heading);
        layout->addRow(prompt.isEmpty() ? "Wartość:" : prompt, &edit);
        layout->addRow(buttons);

        ok->setDefault(true);
        edit.setText(text);
        edit.selectAll();
        edit.setFocus();
    }

    // The layout makes the dialog its parent, yet it is a member: it is destroyed before the
    // QDialog base and leaves the list of children, so it is not deleted twice.
    QLineEdit edit;
};

} // namespace

std::optional<Decimal> TInputDataBox::InputFloatBox(const QString& caption, const QString& prompt, int decimalPlaces,
                                                    const Decimal& value)
{
    const bool fractional = decimalPlaces > 0;
    // With 2 decimal places the format is ",0.##"; with 0 or fewer it is ",0" and the pattern
    // below has no fraction.
    InputDialog dialog(caption, prompt, FormatNumber(value, fractional ? ",0." + QString(decimalPlaces, '#') : ",0"));
    const QString fraction = fractional ? QString(R"(([,.]\d{1,%1})?)").arg(decimalPlaces) : QString();
    // Allows 1 to 18 digits before the separator, with at most one blank between two digits, and a
    // comma or a point. With 2 places "-1 234,56" passes, while "1,234" does not, having three
    // decimals.
    dialog.edit.setValidator(
        new QRegularExpressionValidator(QRegularExpression(R"(-?\d(\h?\d){0,17})" + fraction), &dialog));
    dialog.edit.setAlignment(Qt::AlignRight);
    return dialog.exec() == QDialog::Accepted ? Decimal::Parse(dialog.edit.text()) : std::nullopt;
}

std::optional<QString> TInputDataBox::InputStringBox(const QString& caption, const QString& prompt, const QString& text)
{
    InputDialog dialog(caption, prompt, text);
    return dialog.exec() == QDialog::Accepted ? std::optional(dialog.edit.text()) : std::nullopt;
}
