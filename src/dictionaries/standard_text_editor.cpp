/*
 * Loads a standard text by its id into a plain editor, and on acceptance stores it under that id
 * and closes with Ok. A caller can then read the text from the window.
 */
#include "dictionaries/standard_text_editor.h"

#include "data/dictionaries/standard_texts.h"
#include "platform/ui/layout.h"

#include <QPlainTextEdit>

using namespace ui;

QString TfSluSimpleTextEditor::Text() const
{
    return mlText_->toPlainText();
}

void TfSluSimpleTextEditor::Build()
{
    Action& actAccept = AddAction("Zatwierdź", [this] {
        TSluSimpleText::SetStandardText(textId_, Text());
        Close(ModalResult::Ok);
    });
    // Accepting needs a change: setPlainText at the end of Build leaves the document unmodified,
    // so the action starts disabled.
    actAccept.Shortcut("F9").Icon("dialog-ok").EnabledWhen([this] { return mlText_->document()->isModified(); });

    SetContent(Custom<QPlainTextEdit>().As(mlText_).Named("mlText").Stretch());
    SetButtons(Row{Spacer(), Button(actAccept).Primary(), Button("Wyjście", ModalResult::Cancel)});
    SetPreferredSize(520, 420);

    const auto [name, text] = TSluSimpleText::GetStandardTextWithName(textId_);
    SetCaption(name);
    mlText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    mlText_->setTabChangesFocus(true);
    mlText_->setPlainText(text);
}
