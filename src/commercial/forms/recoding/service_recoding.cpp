/*
 * Keeps each contractor's own codes and names of services in kom_kontrahent_kody_uslug. The upper
 * list shows contractors with at least one such row and passes id_kontr to the lower list, which
 * reads that contractor's rows. New and Edit both go through Open to the dialog, which loads the
 * services, checks them as a whole and writes the changed ones back. The dialog returns the
 * contractor's id, by which the upper list finds its row again.
 */
#include "commercial/forms/recoding/service_recoding.h"

#include "commercial/logic/contractors.h"
#include "core/message_box.h"
#include "data/datasets/accept_errors.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"

#include <set>

using namespace ui;

void TfKomPrzekodowanieUslug::Build()
{
    SetCaption("Przekodowanie usług");
    // A contractor is listed as long as one mapping row exists, so clearing the last code in the
    // dialog removes it from this list as surely as deleting the mapping.
    Query(R"sql(
        SELECT k.id_kontr, k.nazwa FROM kom_kontrahenci k
         WHERE EXISTS (SELECT 1 FROM kom_kontrahent_kody_uslug p WHERE p.id_kontr = k.id_kontr) --WHERE_COND
         ORDER BY upper(k.nazwa))sql");
    Selects({"id_kontr"});
    SetFilter(Fields{{"Kontrahent:", Lookup{"k.id_kontr__EQ", "QOLT&KOM_KONTRAHENCI"}}});
    SetContent(Grid{{"nazwa", 60, "Kontrahent"}}
                   .Proportional()
                   .WhenEmpty("Żaden kontrahent nie ma przekodowania usług.")
                   .OnActivate(ActEdit));
    ApplyFilter();
}

QString TfKomPrzekodowanieUslug::GetSelectionTitle()
{
    return HasRow() ? Markup("Usługi kontrahenta <B>%1</B>", Field("nazwa").AsString())
                    : QString("Brak danych do wyświetlenia");
}

// An empty variant opens the dialog without a key, for a new mapping; a value becomes key 0 of an
// existing one. The list is refreshed just when the dialog closed with a result, and then stands
// on the contractor saved.
void TfKomPrzekodowanieUslug::Open(const Variant& contractor)
{
    const FormResult saved =
        contractor.HasValue() ? ShowModalKeys<TfKomUslugiKontrahenta>({contractor}, Op::Refresh, Op::Refresh | Op::Edit)
                              : ShowModalKeys<TfKomUslugiKontrahenta>({}, Op::New, Op::Refresh | Op::Edit);
    if (saved && saved.value.HasValue())
        RefreshAndLocate("id_kontr", {saved.value});
}

void TfKomPrzekodowanieUslug::ActNewExecute()
{
    Open({});
}

void TfKomPrzekodowanieUslug::ActEditExecute()
{
    Open(Field("id_kontr"));
}

void TfKomPrzekodowanieUslug::ActDeleteExecute()
{
    ConfirmDelete();
    db::InTransaction([this] { TPrzekodowanieUslug::Delete(Field("id_kontr").AsInt()); });
    PostRefresh();
}

void TfKomPrzekodowanieUslug_aux::Build()
{
    SetCaption("Usługi kontrahenta");
    Query(R"sql(
        SELECT u.kod, u.nazwa, p.kod AS kod_kontr, p.nazwa AS nazwa_kontr, p.czy_aktualny
          FROM kom_kontrahent_kody_uslug p JOIN kom_uslugi u USING (id_uslugi)
         WHERE p.id_kontr = :kontrahent --WHERE_COND
         ORDER BY u.kod)sql")
        .Link("kontrahent", Key{0});
    // Supplies key 0, the contractor of the query above, from the row chosen in the upper list.
    FollowsSelection({"id_kontr"});
    SetFilter(Fields{
        {"Kod usługi:", Text{"_U_u.kod__LIKE"}.UpperCase()},
        {"Nazwa usługi:", Text{"_U_u.nazwa__LIKE"}},
        Check{"aktualne", "Tylko aktualne"}.Where("p.czy_aktualny"),
    });
    SetContent(Grid{{"kod", 14, "Kod wg katalogu"},
                    {"nazwa", 30, "Nazwa wg katalogu"},
                    {"kod_kontr", 14, "Kod wg kontr."},
                    {"nazwa_kontr", 30, "Nazwa wg kontr."},
                    {"czy_aktualny", 5, "Akt."}}
                   .Proportional()
                   .WhenEmpty("Brak usług w przekodowaniu."));
    // Set before the filter is applied, so the first load already leaves out the mappings that are
    // no longer current.
    Filter("aktualne") = true;
    ApplyFilter();
}

// The contractor's condition stands in the ON part of the left join. In WHERE it would drop the
// services that this contractor has no code for, and there would be no row in which to type one.
// Such services come with empty code and name and with the tick off.
void TfKomUslugiKontrahenta::Build()
{
    SetCaption("Przekodowanie usług");
    Query(R"sql(SELECT id_kontr FROM kom_kontrahenci WHERE id_kontr = :id)sql").Link("id", Key{0});
    // Every current service of the catalogue, and those that the contractor has codes for.
    Query(services_, R"sql(
        SELECT u.id_uslugi, u.kod, u.nazwa, p.kod AS kod_kontr, p.nazwa AS nazwa_kontr,
               coalesce(p.czy_aktualny, false) AS czy_aktualny
          FROM kom_uslugi u
          LEFT JOIN kom_kontrahent_kody_uslug p ON p.id_uslugi = u.id_uslugi AND p.id_kontr = :id
         WHERE u.czy_aktualna OR p.id_uslugi IS NOT NULL
         ORDER BY u.kod)sql")
        .Link("id", Key{0});
    // The contractor's row is only the key of the mapping; the mapping is written row by row.
    datamgrMain.onApplyData = [this] { datamgrMain.Atomically([this] { WriteChangedRows(); }); };
    // The contractor can be chosen for a new mapping only. Saving writes just the changed rows
    // under the contractor in this field, so changing it on an existing mapping would carry over a
    // part of the rows.
    SetContent(Column{
        Form{{"Kontrahent:", Lookup{"id_kontr", "QOLT&KOM_KONTRAHENCI"}.InsertOnly().Required()}},
        Fields{{"Usługi:",
                Grid{Col{"kod", 14, "Kod wg katalogu"}, Col{"nazwa", 30, "Nazwa wg katalogu"},
                     Col{"kod_kontr", 14, "Kod wg kontr."}.Editable(),
                     Col{"nazwa_kontr", 30, "Nazwa wg kontr."}.Editable(), Col{"czy_aktualny", 5, "Akt."}.Editable()}
                    .Source(services_)
                    .Named("uslugi")
                    .Stretch()}},
    });
    SetPreferredSize(900, 600);
}

// A new mapping starts from every current service of the catalogue.
void TfKomUslugiKontrahenta::InitNewRecord()
{
    for (const db::Row& service : db::Rows(R"sql(
             SELECT id_uslugi, kod, nazwa FROM kom_uslugi WHERE czy_aktualna ORDER BY kod)sql"))
        services_.AppendRow({{"id_uslugi", service["id_uslugi"]},
                             {"kod", service["kod"]},
                             {"nazwa", service["nazwa"]},
                             {"czy_aktualny", false}});
    // Makes the rows just added count as unmodified. WriteChangedRows skips such rows, so a
    // service the user leaves alone is not written.
    services_.MergeChangeLog();
    services_.First();
}

void TfKomUslugiKontrahenta::Validate()
{
    Require("id_kontr", "Brak kontrahenta.");
    // Asked only when inserting, because an existing mapping would find itself. The check above
    // comes first, as this one needs a contractor's id.
    Refuse(IsInserting() && TPrzekodowanieUslug::Exists(Field("id_kontr").AsInt()), "id_kontr",
           "Przekodowanie usług dla podanego kontrahenta już istnieje.");
    std::set<QString> codes;
    std::set<QString> names;
    std::set<QString> askedAbout;
    // Goes through the whole list and not just the changed rows, since a new code may clash with
    // one saved earlier.
    datamgrMain.ForEachRecord(services_, [&](Dataset& row) {
        // A code, a name or the tick is enough to make a row used, and then both texts are
        // required. Clearing just the code of a ticked service is therefore refused; with code,
        // name and tick all cleared the row passes, and saving removes it.
        const bool used = !row["kod_kontr"].IsBlank() || !row["nazwa_kontr"].IsBlank() || row["czy_aktualny"].AsBool();
        if (!used)
            return;
        Require(row["kod_kontr"], "Brak kodu usługi.");
        Require(row["nazwa_kontr"], "Brak nazwy usługi.");
        const QString code = row["kod_kontr"].AsString();
        // Codes are compared in upper case, so "ab1" and "AB1" count as the same code.
        if (!codes.insert(code.toUpper()).second)
            throw EValidateError(QString("Kod '%1' już został użyty w przekodowaniu.").arg(code), row["kod_kontr"]);
        // A name may repeat once the user has agreed to it, and each is asked about once.
        const QString name = row["nazwa_kontr"].AsString();
        // The order of the conditions does the work. With "USG" in three rows, the first enters
        // names and stops there; the second fails to enter it, enters askedAbout and raises the
        // question; the third fails at askedAbout and passes in silence.
        if (!names.insert(name.toUpper()).second && askedAbout.insert(name.toUpper()).second &&
            !TMessageBox::ConfirmWarning(
                QString("Nazwa '%1' już została użyta w przekodowaniu.\r\n\r\nKontynuować?").arg(name))) {
            // A refusal puts the cursor on the repeated name and leaves the validation by an
            // exception, so the rows after it are not checked.
            row["nazwa_kontr"].FocusControl();
            throw Abort();
        }
    });
}

// A cleared code takes the service out of the mapping.
void TfKomUslugiKontrahenta::WriteChangedRows()
{
    const Variant contractor = Field("id_kontr");
    datamgrMain.ForEachRecord(services_, [&](Dataset& row) {
        if (row.CurrentRow().Status() == RowStatus::Unmodified)
            return;
        // Deleting first lets one path serve every changed row: a new code finds nothing to
        // delete, an altered one is replaced, and a cleared one is deleted without an insert after
        // it.
        db::Execute(R"sql(DELETE FROM kom_kontrahent_kody_uslug WHERE id_kontr = :0 AND id_uslugi = :1)sql", contractor,
                    row["id_uslugi"]);
        if (!row["kod_kontr"].IsBlank())
            db::Execute(R"sql(
                INSERT INTO kom_kontrahent_kody_uslug (id_kontr, id_uslugi, kod, nazwa, czy_aktualny)
                VALUES (:0, :1, :2, :3, :4))sql",
                        contractor, row["id_uslugi"], row["kod_kontr"], row["nazwa_kontr"],
                        row["czy_aktualny"].AsBool());
    });
    // The written rows become unmodified, so another save would not write them again.
    services_.MergeChangeLog();
    // The contractor's own row is not written here, so its pending state has to be settled
    // separately.
    Master().MergeChangeLog();
}

void TfKomUslugiKontrahenta::AfterAccept()
{
    // Open reads this value to find the contractor in the refreshed list, so it is set before
    // closing.
    resultValue = Field("id_kontr");
    Close(ModalResult::Ok);
}
