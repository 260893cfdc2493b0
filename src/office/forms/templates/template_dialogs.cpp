/*
 * Describes a visit template as markup, and saves the texts of the current visit as a template.
 * The dialog shows the name and two options, while the four medical texts come from `source` and
 * are written into the record in `Correct`. The caller therefore fills `source` before the dialog
 * is accepted.
 */
#include "office/forms/templates/template_dialogs.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/markup.h"

using namespace ui;

namespace {

/// Line breaks become blanks; an empty text shows only where the template clears the visit's.
QString DescriptionLine(QString text, bool keepsEmpty, const char* caption)
{
    // The pair is replaced first, so that a Windows line break gives one blank and not a carriage
    // return with a blank.
    text.replace("\r\n", " ").replace('\n', ' ');
    if (text.isEmpty() && !keepsEmpty)
        return {};
    // The caption carries its own tags and stays as it is. The text is escaped, so that "RR < 120"
    // shows as typed.
    return QString(caption) + " " + EscapeMarkup(text.isEmpty() ? QString("(brak)") : text) + "<BR>";
}

} // namespace

QString DescribeTemplate(const TSchematWizyty& scheme)
{
    const bool empties = scheme.czy_uwzgledniac_puste;
    return Markup("<B>%1</B><BR>", scheme.nazwa) + DescriptionLine(scheme.wywiad, empties, "<I>Wywiad:</I>") +
           DescriptionLine(scheme.badanie_fiz, empties, "<I>Bad. fiz.:</I>") +
           DescriptionLine(scheme.kod_rozp, empties, "<I>Rozpoznanie:</I>") +
           DescriptionLine(scheme.zalecenia, empties, "<I>Zalecenia:</I>");
}

void TfSchematWizyty::Build()
{
    SetCaption("Schemat wizyty");
    Query(R"sql(
        SELECT id_schematu, nazwa, czy_prywatny, id_uzytk, czy_uwzgledniac_puste, wywiad, badanie_fiz, zalecenia,
               kod_rozp
          FROM schematy_wizyt_gab WHERE id_schematu = :id)sql")
        .Link("id", Key{0})
        .Id("id_schematu", "sysdbsequence")
        .UpdateByKey("id_schematu");
    SetContent(Form{
        {"Nazwa:", Text{"nazwa"}.MaxLength(60).Required()},
        Check{"czy_prywatny", "Czy prywatny"},
        Check{"czy_uwzgledniac_puste", "Uwzględniaj puste wartości pól schematu"},
    });
}

void TfSchematWizyty::InitNewRecord()
{
    Field("czy_prywatny") = false;
    Field("czy_uwzgledniac_puste") = false;
}

void TfSchematWizyty::Validate()
{
    Require("nazwa", "Brak nazwy schematu.");
    Refuse(TSchematWizyty::NameExists(Field("nazwa").AsString(), Field("id_schematu").AsInt()), "nazwa",
           "Schemat o podanej nazwie już istnieje.");
}

void TfSchematWizyty::Correct()
{
    // The owner is set at creation. Another user who edits the template does not take it over.
    if (IsInserting())
        Field("id_uzytk") = db::Scalar<int>(R"sql(SELECT get_dbap_user())sql");
    // Editing a template replaces its content with that of the current visit.
    Field("wywiad") = source.wywiad;
    Field("badanie_fiz") = source.badanie_fiz;
    Field("zalecenia") = source.zalecenia;
    Field("kod_rozp") = source.kod_rozp;
}

void TfSchematWizyty::AfterAccept()
{
    // Hands the template's id to the caller as the dialog's result, and so is set before closing.
    resultValue = Field("id_schematu");
    Close(ModalResult::Ok);
}
