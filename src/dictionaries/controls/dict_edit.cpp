/*
 * Keeps two things apart: the text the user sees and item_, the last item shown as such. Typing
 * sets typed_ and leaves item_ alone, so Value() goes on returning the former code until Resolve
 * turns the text into an item or raises. Resolve asks the extra items, then the dictionary, then
 * perhaps the chooser; Accept shows the outcome and reports the change, whereas Settle only shows
 * it. Values from the record come in through Display, which saves lookups with found_ and stale_.
 */
#include "dictionaries/controls/dict_edit.h"

#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/implementation.h"
#include "platform/ui/icons.h"
#include "platform/ui/markup.h"
#include "platform/ui/theme.h"
#include "platform/values/format.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QToolTip>

namespace {

constexpr int kDescriptionWidth = 170;
constexpr int kTextPadding = 14;

bool IsAcceptable(const TDictItem& item)
{
    return item.status == DictStatus::Current || item.status == DictStatus::Added;
}

const char* RefusalOf(DictStatus status)
{
    switch (status) {
    case DictStatus::NotCurrent: return "Nieaktualny kod edycyjny: %s.";
    case DictStatus::Ambiguous:
        return "Istnieje więcej niż jedna pozycja o kodzie %s.\r\nProszę wybrać pozycję ze słownika.";
    default: return "Nieznany kod edycyjny: %s.";
    }
}

} // namespace

/// Cuts a name that does not fit, and shows it whole as a hint.
class TtvSluEdit::DescriptionLabel : public QLabel {
public:
    DescriptionLabel()
    {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::ArrowCursor);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }

    void Show(const QString& name, bool wrong)
    {
        wrong_ = wrong;
        setText(name.simplified());
        update();
    }

private:
    QRect TextRect() const { return rect().adjusted(theme::kSpacing, 0, -2, 0); }
    QString FittedText() const { return fontMetrics().elidedText(text(), Qt::ElideRight, TextRect().width()); }

    bool event(QEvent* event) override
    {
        // A name that fits equals its elided form and gets the default handling; only a cut one is
        // shown as a hint.
        if (event->type() != QEvent::ToolTip || FittedText() == text())
            return QLabel::event(event);
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), MarkupToHtml(EscapeMarkup(text())), this);
        return true;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), theme::kReadOnly);
        painter.setPen(!isEnabled() ? theme::kDisabledText : wrong_ ? theme::kDanger : theme::kText);
        painter.drawText(TextRect(), Qt::AlignVCenter, FittedText());
    }

    bool wrong_ = false;
};

TtvSluEdit::TtvSluEdit() : description_(new DescriptionLabel)
{
    immediateDataUpdate = true;
    Button().setIcon(Icon("edit-find"));
    Button().setToolTip("Wybierz ze słownika (F2)");
    Trailer().addWidget(description_, 1);
    description_->show();
}

void TtvSluEdit::SetCode(const QString& code)
{
    // Set before the check, so that the edit already shows the code when a strict one raises.
    SetValue(code);
    if (!strict || IsAcceptable(item_))
        return;
    const bool outdated = item_.status == DictStatus::NotCurrent;
    throw ESluDictItemNotFound(Format(outdated ? "Pozycja \"%s\" w słowniku \"%s\" jest nieaktualna."
                                               : "Nie znaleziono pozycji \"%s\" w słowniku \"%s\".",
                                      code, DictId()),
                               code, DictId());
}

void TtvSluEdit::SetExtraItem(const QString& code, const QString& editCode, const QString& name)
{
    // Only an entry under another code is removed here; one under the same code is replaced by
    // InsertItem.
    if (const auto previous = std::exchange(extraCode_, code); previous && previous != code)
        RemoveItem(*previous);
    InsertItem({.code = code, .editCode = editCode, .name = name});
}

void TtvSluEdit::ValidateEditCode()
{
    if (typed_)
        Accept(Resolve(text().trimmed()));
}

void TtvSluEdit::ChooseFromDict()
{
    if (!CanModify())
        return;
    if (!Dict())
        throw Error("Nie ma przypisanego słownika!");
    // Typed text goes to the chooser as an edit code not found, so that it can serve as a search;
    // an untouched edit passes its item, on which the chooser can stand.
    const TDictItem start = typed_ ? TDictItem{.editCode = text(), .status = DictStatus::NotFound} : item_;
    const QPointer<TtvSluEdit> alive(this);
    const auto chosen = Dict()->ChooseItem(start, Params());
    if (alive && chosen && BeginEdit())
        Accept(*chosen);
}

void TtvSluEdit::Flush()
{
    // The typed text has to become an item first, since Value() returns the former code until
    // then.
    ValidateEditCode();
    DataControl::Flush();
}

void TtvSluEdit::Leave()
{
    // An untouched item is asked for by its code: its edit code may be shared with another one.
    if (strict && !typed_ && CanModify())
        if (const TDictItem again = FindItem(item_.code); !IsAcceptable(again))
            Refuse(again);
    // Goes by the text, not the item, so blanks alone count as empty. Raising here keeps the base
    // class's Leave from running.
    if (refusesEmpty && CanModify() && text().trimmed().isEmpty())
        throw ESluDictItemNotFound("Nieznany kod edycyjny.", {}, DictId());
    DataControl::Leave();
}

QString TtvSluEdit::Description() const
{
    return description_->text();
}

void TtvSluEdit::SetShowDescription(bool shown)
{
    description_->setVisible(shown);
    setSizePolicy(shown ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    SetEditWidth(editWidth_);
}

void TtvSluEdit::SetEditWidth(int characters)
{
    editWidth_ = characters;
    PlaceTrailer();
    updateGeometry();
}

QSize TtvSluEdit::sizeHint() const
{
    const int description = description_->isHidden() ? 0 : kDescriptionWidth;
    return {CodeWidth() + Button().width() + description, QLineEdit::sizeHint().height()};
}

void TtvSluEdit::DictionaryChanged()
{
    stale_ = true;
    // Text still being typed is left alone; it is resolved later, against the new dictionary and
    // parameters.
    if (typed_)
        return;
    if (IsBound() && !IsModified())
        Refresh();
    else
        Display(Value());
}

void TtvSluEdit::Display(const Variant& value)
{
    const QString code = value.AsString();
    if (stale_)
        found_ = {};
    TDictItem item = item_;
    // Say the code goes "7", empty, "7": the second "7" differs from item_.code but equals
    // found_.code, so FindItem is not asked. After a dictionary change found_ has just been
    // emptied, and the lookup takes place.
    if (stale_ || code != item_.code)
        item = !code.isEmpty() && code == found_.code ? found_ : FindItem(code);
    // Keeps the stored code even if the lookup came back without it, so that Value() still returns
    // what the record holds.
    item.code = code;
    stale_ = false;
    if (!code.isEmpty())
        found_ = item;
    ShowItem(item);
}

void TtvSluEdit::ShowField(const Field& field)
{
    // The linked fields overrule the looked-up edit code and name on screen only; item_ keeps its
    // own.
    Display(field.Value());
    if (const Field* editCode = editCodeLink_.GetField())
        ShowText(editCode->AsString());
    if (const Field* name = descriptionLink_.GetField())
        description_->Show(name->AsString(), false);
}

void TtvSluEdit::WriteField(Field& field)
{
    // First, so that the handlers of the code see the whole item in the row.
    if (Field* editCode = editCodeLink_.GetField())
        *editCode = item_.editCode;
    if (Field* name = descriptionLink_.GetField())
        *name = item_.name;
    field = Value();
}

void TtvSluEdit::Settle()
{
    if (typed_)
        ShowItem(Resolve(text().trimmed()));
}

bool TtvSluEdit::Admits(QString& proposed) const
{
    // The field limits the code, which may well be shorter than the edit code.
    proposed = proposed.toUpper();
    TSluDict* dict = Dict();
    // An empty text passes, as all_of holds for no characters; without a dictionary any text does.
    return !dict || std::all_of(proposed.cbegin(), proposed.cend(),
                                [&](QChar character) { return dict->Impl().IsCodeCharAllowed(character); });
}

void TtvSluEdit::Typed()
{
    Guarded([this] {
        if (!BeginEdit())
            return Refresh();
        typed_ = true;
        description_->Show({}, false);
        MarkModified();
    });
}

bool TtvSluEdit::HandleKey(QKeyEvent& key)
{
    if (key.key() == Qt::Key_F2) {
        ChooseFromDict();
        return true;
    }
    // Enter goes on to the form once the code is good.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        ValidateEditCode();
    // Escape is taken only while there is typed text to undo.
    if (key.key() != Qt::Key_Escape || !typed_)
        return false;
    // The way out of a code that keeps being refused.
    ShowItem(item_);
    Refresh();
    return true;
}

// With 9 characters of 8 pixels the code takes 9 * 8 + 14 = 86, so a control 300 wide leaves 214
// for button and name. In a narrow control the button still gets its own width.
int TtvSluEdit::TrailerWidth() const
{
    const int button = Button().isHidden() ? 0 : Button().width();
    return description_->isHidden() ? button : std::max(width() - CodeWidth(), button);
}

// Returns an item or throws. An empty text gives an item without a code, which clears the value.
TDictItem TtvSluEdit::Resolve(const QString& editCode)
{
    if (editCode.isEmpty())
        return {};
    // Admits turns typed text to upper case, so an extra item entered as "abc" can be matched only
    // without regard to case.
    for (const TDictItem& extra : ExtraItems())
        if (extra.editCode.compare(editCode, Qt::CaseInsensitive) == 0)
            return extra;
    TSluDict* dict = Dict();
    if (!dict)
        return {};
    const TDictItem item = dict->FindItemByEditCode(editCode, Params());
    if (IsAcceptable(item))
        return item;
    if (showDictionaryOnError || dict->Impl().chooseOnUnknownEditCode) {
        // The chooser runs an event loop of its own, in which the control's window may be closed and the control
        // destroyed: then nothing of it is touched again.
        const QPointer<TtvSluEdit> alive(this);
        const auto chosen = dict->ChooseItemAfterError(editCode, Params());
        if (!alive)
            throw Abort();
        if (chosen)
            return *chosen;
    }
    Refuse(item);
}

void TtvSluEdit::Refuse(const TDictItem& item)
{
    description_->Show(item.name, true);
    // Selected, the refused text is replaced by the next key. typed_ is not reset, so text that
    // was typed is resolved again at the next check.
    selectAll();
    if (strict && item.status == DictStatus::Ambiguous)
        throw ESluDictItemNotFound("Odnaleziono więcej niż jedną pozycję. Proszę wybrać pozycję ze słownika", text(),
                                   DictId());
    throw ESluDictItemNotFound(Format(RefusalOf(item.status), text()), text(), DictId());
}

void TtvSluEdit::ShowItem(const TDictItem& item)
{
    item_ = item;
    typed_ = false;
    ShowText(item_.editCode);
    description_->Show(item_.name, !item_.Found() && !IsAcceptable(item_));
}

void TtvSluEdit::Accept(const TDictItem& item)
{
    // Shown first, so that whatever the change sets off already sees the new item.
    ShowItem(item);
    Changed();
}

int TtvSluEdit::CodeWidth() const
{
    return editWidth_ * fontMetrics().horizontalAdvance('0') + kTextPadding;
}
