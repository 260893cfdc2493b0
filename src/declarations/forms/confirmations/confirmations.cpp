/*
 * Lists the declarations that have remarks in ps_imp_tekst and shows the remarks of the chosen one
 * in a second form. The list publishes the keys of its row, and the lower form follows one of them
 * and binds it as key 0 of its query. Both forms define query and content first and call
 * ApplyFilter last. A search by name goes through the second filter, so it changes the query's
 * condition before the rows are read again.
 */
#include "declarations/forms/confirmations/confirmations.h"

#include "core/activities/flow.h"
#include "core/rights.h"
#include "declarations/activities.h"
#include "declarations/forms/register/declaration_register.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"

using namespace ui;

void TfDEKLPotwierdzeniaPOZ::Build()
{
    SetCaption("Potwierdzenia deklaracji POZ");
    // A declaration stands once for each remark.
    Query(R"sql(
        SELECT d.typ_dekl, d.st_deklar, d.d_podpisania, d.nazwisko, d.nazwisko_cz2, d.pesel, d.d_urodz, d.imie,
               d.imie_2, d.nr_inst_rum, d.lid_dekl
          FROM poz_deklaracja d
          JOIN ps_imp_tekst pi ON pi.id_obiektu = d.lid_dekl AND pi.r_obiektu = 'D'
         WHERE 1=1 /*@FILTER_COND_BEG0*//*@FILTER_COND_END0*/ /*@FILTER_COND_BEG1*//*@FILTER_COND_END1*/
         ORDER BY upper(d.nazwisko), upper(d.imie), d.lid_dekl)sql");
    // The declaration goes out under two names: the lower form follows POTWIERDZENIE_POZ/LID_DEKL,
    // so without that one the remarks would lose their link to the list.
    Selects({"poz_deklaracja/lid_dekl", "poz_deklaracja/nr_inst_rum", "POTWIERDZENIE_POZ/NR_INST_RUM",
             "POTWIERDZENIE_POZ/LID_DEKL"});
    SecondFilter().AddField("WHERE_EXPR");
    SetContent(Grid{
        {"nr_inst_rum", 10, "Numer~instalacji"},
        {"lid_dekl", 10, "Id.~deklaracji"},
        {"typ_dekl", 16, "Lista~aktywna", "QOLT&POZ_TYP_DEKL"},
        {"st_deklar", 22, "Status~deklaracji", "QOLT&POZ_ST_DEKL"},
        {"d_podpisania", 11, "Data~zgłoszenia"},
        {"nazwisko", 24, "Nazwisko"},
        {"imie", 16, "Imię"},
        {"pesel", 12, "PESEL"},
        {"d_urodz", 11, "Data~urodzenia"},
    }
                   .As(grid_)
                   .WhenEmpty("Brak deklaracji z uwagami płatnika.")
                   .OnActivate([this] {
                       // Activation starts kDeclarationData, not the listed 1709, and asks for the
                       // right to change declarations besides a row.
                       if (HasRow() && Rights().HasRight(Right::ChangeDeclarations))
                           Flow().RunCallable(kDeclarationData, this);
                   }));
    ApplyFilter();
}

bool TfDEKLPotwierdzeniaPOZ::IsActivityCallEnabled(int code)
{
    // The base class can refuse any code; 1709 needs a row as well.
    return TfABFDSetsBrw::IsActivityCallEnabled(code) && (code != 1709 || HasRow());
}

TStructuredData TfDEKLPotwierdzeniaPOZ::GetSelectionData()
{
    // Without a row nothing names a declaration.
    return HasRow() ? TfABFDSetsBrw::GetSelectionData() : TStructuredData();
}

void TfDEKLPotwierdzeniaPOZ::SearchRow(const QString& text)
{
    grid_->ClearSelection();
    // The condition has to be set before RefreshData, so that the reload uses the new text.
    SearchByName(SecondFilter(), text);
    RefreshData();
    FocusControl(*grid_);
}

void TfDEKLPotwierdzeniaPOZInfo::Build()
{
    SetCaption("Informacje o deklaracji POZ");
    Query(R"sql(
        SELECT CAST(kod AS varchar(10)) AS kod, CAST(opis AS varchar(250)) AS opis
          FROM ps_imp_tekst
         WHERE id_obiektu = :lid_dekl AND r_obiektu = 'D'
         /*@FILTER_COND_BEG0*//*@FILTER_COND_END0*/ /*@FILTER_COND_BEG1*//*@FILTER_COND_END1*/)sql")
        .Link("lid_dekl", Key{0});
    FollowsSelection({"POTWIERDZENIE_POZ/LID_DEKL"});
    SetContent(Grid{{"kod", 12, "Kod błędu"}, {"opis", 80, "Opis błędu"}}.WhenEmpty("Brak uwag płatnika."));
    ApplyFilter();
}

QString TfDEKLPotwierdzeniaPOZInfo::GetFormTitle()
{
    return Format("Informacje o deklaracji POZ %s", GetKeyValue(0));
}
