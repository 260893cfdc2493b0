/*
 * Puts field values into Qt's line edit, plain text edit and label, and takes the user's changes
 * back. In the line edit a change first passes the validator, which asks Admits, and then reaches
 * Typed through textEdited; what ShowText sets passes unjudged because showing_ is raised. The
 * memo has no validator: the change happens, and Typed cuts the excess afterwards by comparing
 * with shown_. Buttons stand in a trailer laid over the right end of the line edit, with a text
 * margin as wide.
 */
#include "forms/controls/edits.h"

#include "platform/ui/icons.h"
#include "platform/ui/theme.h"
#include "platform/values/error.h"
#include "platform/values/scoped.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QValidator>

namespace {

constexpr int kButtonWidth = 20;
constexpr int kTextPadding = 14;
constexpr int kFrameInset = 2;

} // namespace

/// Guards what the user enters; what code and the field put in is shown as it is.
class TtvCustomEdit::Filter : public QValidator {
public:
    explicit Filter(TtvCustomEdit& edit) : QValidator(&edit), edit_(edit) {}

    State validate(QString& proposed, int& caret) const override
    {
        // setText runs the validator too. A text that is shown or unchanged is taken without
        // judging and becomes the base of the next comparison.
        if (edit_.showing_ || proposed == admitted_) {
            admitted_ = proposed;
            return Acceptable;
        }
        // The caret is kept by its distance from the end, as Admits may shorten the text. With a
        // field size of 5, pasting defg behind abc proposes abcdefg, which is cut to abcde, and
        // the caret goes from 7 to 5.
        const qsizetype behindCaret = proposed.size() - caret;
        bool admits = false;
        Guarded([&] { admits = edit_.Admits(proposed); });
        // Deleting always works, or a stored text that breaks the rules could not be corrected.
        if (!admits && !IsShortened(proposed))
            return Invalid;
        caret = int(proposed.size() - behindCaret);
        admitted_ = proposed;
        return Acceptable;
    }

private:
    // True when cutting one stretch out of admitted_ gives the proposed text: the common beginning
    // is skipped, and the rest must be the end of admitted_. From abcd, ad passes with the rest d,
    // while ax is shorter too but fails.
    bool IsShortened(const QString& proposed) const
    {
        const auto rest = std::mismatch(proposed.begin(), proposed.end(), admitted_.cbegin(), admitted_.cend()).first;
        return proposed.size() < admitted_.size() && admitted_.endsWith(QStringView(rest, proposed.end()));
    }

    TtvCustomEdit& edit_;
    mutable QString admitted_;
};

TtvCustomEdit::TtvCustomEdit()
{
    setValidator(new Filter(*this));
    connect(this, &QLineEdit::textEdited, this, [this] { Typed(); });
}

void TtvCustomEdit::SetColumns(int columns)
{
    columns_ = columns;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

QSize TtvCustomEdit::sizeHint() const
{
    // This hint already contains the right text margin that PlaceTrailer set. Without columns the
    // margin is taken off again and the trailer's present width added, or the trailer would count
    // twice.
    QSize hint = QLineEdit::sizeHint();
    // The columns are for the text alone: 14 columns of 7 pixels with one button ask for 98 + 14 +
    // 20 = 132.
    if (columns_ > 0)
        hint.setWidth(columns_ * fontMetrics().horizontalAdvance('0') + kTextPadding + TrailerWidth());
    else
        hint.rwidth() += (trailer_ ? trailer_->sizeHint().width() : 0) - textMargins().right();
    return hint;
}

QSize TtvCustomEdit::minimumSizeHint() const
{
    // The margin follows the width, so it must not hold the width up.
    return QLineEdit::minimumSizeHint() - QSize(textMargins().right(), 0);
}

void TtvCustomEdit::ShowField(const Field& field)
{
    ShowText(field.Text());
}

void TtvCustomEdit::ShowModifiable(bool modifiable)
{
    // Equal means that the present state is the opposite of the wanted one. The buttons are set on
    // every call, which covers those added since the last.
    if (isReadOnly() == modifiable)
        QLineEdit::setReadOnly(!modifiable);
    for (QToolButton* button : findChildren<QToolButton*>())
        button->setEnabled(modifiable);
}

bool TtvCustomEdit::Admits(QString& proposed) const
{
    // Comes first, so that length and characters are judged on the text that will stay.
    if (recase)
        proposed = recase(proposed);
    const Field* field = GetField();
    if (field && field->IsText() && field->Size() > 0 && proposed.size() > field->Size()) {
        // A caret before the end means that the new text stands ahead of older characters, which
        // truncating would cut. At the end only new characters are lost.
        if (cursorPosition() < proposed.size())
            return false;
        proposed.truncate(field->Size());
    }
    return std::all_of(proposed.cbegin(), proposed.cend(), [&](QChar character) {
        return (allowedChars.isEmpty() || allowedChars.contains(character)) &&
               (!field || field->IsValidChar(character));
    });
}

void TtvCustomEdit::ShowText(const QString& shown)
{
    if (shown == text())
        return;
    const ScopedValue showing(showing_, true);
    // setText drops the selection, so a wholly selected text is selected again; a focused blank
    // edit counts as such, both texts being empty. Without focus the caret goes to the front, and
    // a long text shows its beginning.
    const bool selected = hasFocus() && selectedText() == text();
    setText(shown);
    if (selected)
        selectAll();
    else if (!hasFocus())
        setCursorPosition(0);
}

QToolButton* TtvCustomEdit::NewButton(const QString& icon, const QString& hint, std::function<void()> action)
{
    auto* button = new QToolButton(this);
    button->setIcon(Icon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setFixedWidth(kButtonWidth);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    connect(button, &QToolButton::clicked, this, [this, action = std::move(action)] {
        setFocus();
        // The focus may not arrive, or may be moved on by a handler of the control that lost it;
        // the action is then not run.
        if (window()->focusWidget() == this)
            Guarded(action);
    });
    return button;
}

QHBoxLayout& TtvCustomEdit::Trailer()
{
    if (!trailer_) {
        trailer_ = new QWidget(this);
        auto* layout = new QHBoxLayout(trailer_);
        layout->setContentsMargins({});
        layout->setSpacing(0);
        // Otherwise the layout would force its minimum size on the trailer, against the geometry
        // that PlaceTrailer sets.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        // A child made after its parent is on screen stays hidden until it is shown.
        trailer_->show();
    }
    return *static_cast<QHBoxLayout*>(trailer_->layout());
}

int TtvCustomEdit::TrailerWidth() const
{
    return trailer_ ? trailer_->sizeHint().width() : 0;
}

// A resize calls this, but whoever changes the trailer's own width has to call it too. An edit of
// 100 by 24 with a frame and one button puts the trailer at 78, 2 with 20 by 20, and the text
// margin becomes 20.
void TtvCustomEdit::PlaceTrailer()
{
    if (!trailer_)
        return;
    const int taken = TrailerWidth();
    const int inset = hasFrame() ? kFrameInset : 0;
    trailer_->setGeometry(width() - inset - taken, inset, taken, height() - 2 * inset);
    setTextMargins(0, 0, taken, 0);
}

void TtvCustomEdit::keyPressEvent(QKeyEvent* event)
{
    if (!TakesKey(*event))
        QLineEdit::keyPressEvent(event);
}

void TtvCustomEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    PlaceTrailer();
}

TtvButtonEdit::TtvButtonEdit() : button_(NewButton("overflow-menu", "Wybierz", [this] { ButtonClick(); }))
{
    Trailer().addWidget(button_);
}

void TtvButtonEdit::SetShowButton(bool shown)
{
    button_->setVisible(shown);
    PlaceTrailer();
}

MemoEdit::MemoEdit()
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Typed(); });
}

void MemoEdit::InsertText(const QString& addition)
{
    // The insertion reaches Typed through textChanged, so the length limit holds here too.
    if (BeginEdit()) {
        insertPlainText(addition);
        Flush();
    }
}

void MemoEdit::SetLines(int lines)
{
    lines_ = lines;
    updateGeometry();
}

QSize MemoEdit::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), HeightOf(lines_)};
}

QSize MemoEdit::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), HeightOf(std::min(lines_, 2))};
}

void MemoEdit::Display(const Variant& value)
{
    // The editor gives back bare line feeds. A stored carriage return would make the text differ
    // from shown_ at each refresh, and setPlainText would throw the caret back.
    const QString text = value.AsString().replace("\r\n", "\n").replace('\r', '\n');
    if (text == shown_)
        return;
    const QSignalBlocker quiet(this);
    setPlainText(text);
    // Read back, so that Typed compares with the editor's own form of the text.
    shown_ = toPlainText();
}

void MemoEdit::ShowModifiable(bool modifiable)
{
    if (isReadOnly() != modifiable)
        return;
    QPlainTextEdit::setReadOnly(!modifiable);
    QPalette colours = palette();
    // Sets the colour for all groups, so the one for Disabled must come after it.
    colours.setColor(QPalette::Base, modifiable ? theme::kSurface : theme::kReadOnly);
    colours.setColor(QPalette::Disabled, QPalette::Base, theme::kReadOnly);
    setPalette(colours);
}

void MemoEdit::keyPressEvent(QKeyEvent* event)
{
    if (!TakesKey(*event))
        QPlainTextEdit::keyPressEvent(event);
}

void MemoEdit::Typed()
{
    const Field* field = GetField();
    // A limit of 0 or less is no limit.
    const int limit = maxLength > 0 || !field ? maxLength : field->Size();
    if (const int excess = int(toPlainText().size()) - limit; limit > 0 && excess > 0) {
        // Only what has just been entered is taken back.
        const QSignalBlocker quiet(this);
        QTextCursor caret = textCursor();
        // The growth since shown_ bounds the cut. With a limit of 10 and 8 characters shown,
        // pasting 5 makes 13, and the 3 left of the caret go. A stored text of 15 that gets one
        // more loses just that one.
        const int entered = int(toPlainText().size() - shown_.size());
        caret.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, std::clamp(entered, 0, excess));
        caret.removeSelectedText();
    }
    // An entry that was taken back in full leaves the text as it was, and no change is reported.
    if (std::exchange(shown_, toPlainText()) != toPlainText())
        TakeUserChange();
}

void MemoEdit::resizeEvent(QResizeEvent* event)
{
    // A layout that gives less than the lines asked for would leave a line cut through: the box shows whole lines.
    const int margin = int(document()->documentMargin());
    // With 100 pixels inside, a margin of 4 and lines of 15, (100 - 4) / 15 gives 6 lines, and the
    // 6 pixels left over go to the bottom margin. contentsRect does not depend on viewport
    // margins, so the result does not feed back.
    const int inner = contentsRect().height();
    const int lines = std::max((inner - margin) / fontMetrics().lineSpacing(), 1);
    setViewportMargins(0, 0, 0, std::max(inner - margin - lines * fontMetrics().lineSpacing(), 0));
    QPlainTextEdit::resizeEvent(event);
}

// Four lines of 15 with a margin of 4 and a frame of 1 make 60 + 10 + 2 = 72. resizeEvent then
// finds 70 inside and gets 4 lines again.
int MemoEdit::HeightOf(int lines) const
{
    return lines * fontMetrics().lineSpacing() + 2 * (int(document()->documentMargin()) + frameWidth()) + 2;
}

FieldLabel::FieldLabel()
{
    setTextFormat(Qt::PlainText);
    // Also blanks the label when the link has no field.
    link_.onDataChange = [this] {
        const Field* field = link_.GetField();
        setText(field ? field->DisplayText() : QString());
    };
}

void FieldLabel::Bind(DataSource* source, const QString& fieldName)
{
    link_.Bind(source, fieldName);
}
