#include "office/forms/templates/template_dialogs.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"

using namespace ui;

namespace {

/// Line breaks become blanks; an empty text shows only where the template clears the visit's.
QString DescriptionLine(const DataRow& row, const char* field, const char* caption)
{
    QString text = row[field].AsString();
    text.replace("\r\n", " ").replace('\n', ' ');
    if (text.isEmpty() && !row["czy_uwzgledniac_puste"].AsBool())
        return {};
    return QString(caption) + " " + EscapeMarkup(text.isEmpty() ? QString("(brak)") : text) + "<BR>";
}

QString Description(const DataRow& row)
{
    return Markup("<B>%1</B><BR>", row["nazwa"].AsString()) + DescriptionLine(row, "wywiad", "<I>Wywiad:</I>") +
           DescriptionLine(row, "badanie_fiz", "<I>Bad. fiz.:</I>") +
           DescriptionLine(row, "kod_rozp", "<I>Rozpoznanie:</I>") +
           DescriptionLine(row, "zalecenia", "<I>Zalecenia:</I>");
}

} // namespace

void TfSchematyWizyt::Build()
{
    SetCaption("Schematy wizyt");
    SetPreferredSize(720, 480);
    Query(R"sql(
        SELECT id_schematu, nazwa, wywiad, badanie_fiz, zalecenia, kod_rozp, czy_uwzgledniac_puste
          FROM schematy_wizyt_gab
         WHERE (NOT czy_prywatny OR id_uzytk = get_dbap_user()) --WHERE_COND
         ORDER BY upper(nazwa))sql");
    SetFilter(Form{{"Nazwa:", Text{"_U_nazwa__LIKE"}}});
    SetContent(Grid{Col{"nazwa", 24, "Nazwa"}, Col{"opis", 60, "Opis"}.Rich().Text(Description)}
                   .WhenEmpty("Brak schematów wizyt.")
                   .OnActivate(ActChoice));
}

void TfSchematyWizyt::ActChoiceExecute()
{
    resultValue = Field("id_schematu");
    TfABFDSetsDict::ActChoiceExecute();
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
    resultValue = Field("id_schematu");
    Close(ModalResult::Ok);
}
