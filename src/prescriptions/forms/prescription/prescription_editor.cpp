/*
 * Shows one prescription with its drug lines, and lets the user edit, print or delete it. Build
 * binds the header row and the line query linked to it; each time the data opens, the contract
 * list is fitted to the row just read. Editing stops once data_wydruku is set, while printing
 * stays possible. Printing goes through SaveBeforePrint, which alone switches on the checks of the
 * realisation date. Changes to the lines go straight to the database, after which the form reads
 * itself again and raises onLinesChanged.
 */
#include "prescriptions/forms/prescription/prescription_editor.h"

#include "core/message_box.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"
#include "dictionaries/controls/words.h"
#include "patients/forms/documents/document_dialogs.h"
#include "patients/logic/patient_facts.h"
#include "platform/postgres/database_error.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/layout.h"
#include "platform/ui/leaving.h"
#include "platform/values/format.h"
#include "prescriptions/forms/prescription/prescribed_drug.h"
#include "prescriptions/logic/drug_lines.h"
#include "prescriptions/prints/print_runs.h"

using namespace ui;

namespace {

constexpr int kWithoutVisit = 1;

/// A line that a referral cites cannot go.
bool IsCitedByReferral(const db::DatabaseError& error)
{
    // Matched by the name of the violated constraint, so other database errors are not taken for
    // this case and the callers throw them on.
    return error.Constraint().contains("skier_recepta_leki");
}

} // namespace

void TfRecepta::Build()
{
    SetCaption("Recepta");
    // The left join keeps a prescription without a visit in the result, with wizyta_komercyjna and
    // id_lek_prow null. Table names the one table of the join that belongs to this form.
    Query(R"sql(
        SELECT r.*, o.czy_komercyjna AS wizyta_komercyjna, o.id_lek_prow
          FROM recepta r LEFT JOIN opieka o USING (id_opi)
         WHERE r.id_recepty = :idrec)sql")
        .Link("idrec", Key{0})
        .Table("recepta");
    // Linked to id_recepty of the header row, so the lines follow the prescription shown. They are
    // ordered by id_wpisu, the order in which the page's list joins the drug names too.
    Query(lines_, R"sql(
        SELECT l.*, k.nazwa, k.postac, k.dawka, k.opakowanie, k.opis, k.pojemnosc_opak, k.jednostka,
               k.czy_recepturowy, k.czy_ilosc_slownie, '<B>' || w.kod_mnem || '</B>' AS odpl_wysw
          FROM recepta_leki l JOIN lek k USING (id_leku)
          LEFT JOIN wart_kodowa w ON w.slownik = 'REC_ODPLATNOSC' AND w.kod = l.odplatnosc
         WHERE l.id_recepty = :idrec ORDER BY l.id_wpisu)sql")
        .Link("idrec", "id_recepty");
    lines_.AddCalculated("opis_leku", FieldType::String,
                         [](const DataRow& row) -> Variant { return DrugLineDescription(DrugLineOf(row)); });
    // The default opening has to run first: ApplyContractList reads the date, cell and visit type
    // from the row it loads.
    datamgrMain.onOpenData = [this] {
        datamgrMain.DoOpenData();
        ApplyContractList();
    };

    // The controls below copy this lambda with [=]. A reference to it would dangle, as their
    // conditions are asked long after Build has returned.
    const auto editable = [this] { return MayEdit(); };
    actEdytujLek = &AddAction("Zmień dane leku", [this] { EditLine(); }).Icon("document-edit").EnabledWhen([this] {
        return MayEdit() && LineCount() > 0;
    });
    actUsunLek = &AddAction("Usuń lek", [this] { DeleteLine(); }).Icon("list-remove").EnabledWhen([this] {
        return MayEdit() && LineCount() > 0;
    });
    // Does not use MayEdit, because a prescription already printed may be printed again.
    actDrukuj = &AddAction("Drukuj receptę", [this] { Print(); }).Icon("document-print").EnabledWhen([this] {
        return Allows(Op::Edit) && HasRow();
    });

    // The last day counts: a prescription issued on 2011-12-31 shows the field, one from
    // 2012-01-01 does not.
    const auto beforeChronicEnd = [this] {
        return !Field("dt_wyst").IsNull() && Field("dt_wyst").AsDateTime().date() <= QDate(2011, 12, 31);
    };
    // Decided once, while the form is built. When it is false the combo is not created, contract_
    // stays null and ApplyContractList does nothing.
    const bool contractShown = Param() == kWithoutVisit || TPF_SysAdmin_FunDod::IsRxPrintContractNo();
    SetContent(Column{
        Form{
            {"Płatnik:", Combo{"id_plat", "QOLT&RECEPTA_PLATNIK"}.ReadOnlyWhen([=] { return !editable(); }),
             "Uprawnienia:",
             Combo{"upr_dod", "QOLT&RECEPTA_UPRAW"}.ReadOnlyWhen([=] { return !editable(); }).OnChange([this] {
                 EntitlementChanged();
             })},
            {"Adnotacja:", Combo{"adnotacja", "QOLT&ADNOTACJA_REC"}.AllowEmpty().ReadOnlyWhen([=] { return !editable(); }),
             "Data realizacji od:", Date{"dt_realizacji_od"}.ReadOnlyWhen([=] { return !editable(); })},
            {"Ch. przewl.:", Text{"upr_typu_p"}.ReadOnly().Width(3).VisibleWhen(beforeChronicEnd)},
            contractShown ? FormLine{{"Nr umowy:", Combo{"nr_umowy", Param() == kWithoutVisit ? "QOLT&REC_UMOWA_BEZ_WIZ"
                                                                                              : "QOLT&PS_UMOWY^JOS"}
                                                       .AllowEmpty()
                                                       .As(contract_)
                                                       .ReadOnlyWhen([=] { return !editable(); })
                                                       .OnChange([this] {
                                                           // Without a visit the flag follows the contract:
                                                           // clearing the contract sets it, choosing one clears
                                                           // it. With a visit the two fields are independent.
                                                           if (Param() == kWithoutVisit)
                                                               Field("czy_bez_numeru") = Field("nr_umowy").IsBlank();
                                                       })}}
                          : FormLine{Spacer{}},
            {"", Check{"czy_bez_numeru", "Recepta bez numeru"}.ReadOnlyWhen([=] { return !editable(); })},
        },
        Grid{Col{"opis_leku", 40, "Lek"}.Rich(), Col{"odpl_wysw", 8, "Odpł."}.Rich().Fixed()}
            .Source(lines_)
            .NoTitles()
            .WhenEmpty("Recepta nie zawiera leków.")
            .OnActivate(*actEdytujLek)
            .Stretch(),
    });
}

bool TfRecepta::MayEdit() const
{
    return Allows(Op::Edit) && HasRow() && !IsPrinted();
}

bool TfRecepta::IsPrinted() const
{
    return HasRow() && !Field("data_wydruku").IsNull();
}

// The count is 0 without a header row, so the line actions are disabled then as well.
int TfRecepta::LineCount() const
{
    return HasRow() ? lines_.RowCount() : 0;
}

int TfRecepta::CurrentLineId() const
{
    return lines_.IsEmpty() ? 0 : lines_["id_wpisu"].AsInt();
}

// Narrows the contract list to the row's data. Without a visit the dictionary from Build stays and
// only its parameters change. With a visit the dictionary is set each time, also for the ordinary
// case, since an earlier row may have switched it to the commercial one.
void TfRecepta::ApplyContractList()
{
    if (!contract_ || !HasRow())
        return;
    const QDate issued = Field("dt_wyst").AsDateTime().date();
    const QString year = issued.isValid() ? QString::number(issued.year()) : QString();
    const QString cell = Field("idk_jos_wyst").AsString();
    if (Param() == kWithoutVisit)
        contract_->SetParams({.par1 = year, .par2 = Field("uzy_wyst").AsString(), .par3 = cell});
    else if (Field("wizyta_komercyjna").AsBool())
        contract_->SetDictionary("QOLT&REC_UMOWA_UPRAW", {.par1 = Field("id_lek_prow").AsString(), .par3 = cell});
    else
        contract_->SetDictionary("QOLT&PS_UMOWY^JOS", {.par1 = year, .par3 = cell});
}

// Checks the patient's document only for the kinds listed here, as of the date of issue and not of
// today. The chosen entitlement stays even when the user declines to add a document.
void TfRecepta::EntitlementChanged()
{
    static const QStringList kDocumented{"AZ", "IB", "IW", "PO", "WP", "ZK"};
    const QString kind = Field("upr_dod").AsString();
    if (!kDocumented.contains(kind))
        return;
    const int patient = Field("id_pac").AsInt();
    if (TUprawnieniePac::IsValidAtDate(patient, kind, Field("dt_wyst").AsDateTime().date()))
        return;
    if (TMessageBox::Question("Brak aktualnego dokumentu potwierdzającego wybrane uprawnienie.\r\n\r\n"
                              "Czy chcesz dodać dokument?"))
        ShowModalKeys<TfPacUprawnienie>({Variant(), patient, kind}, Op::New, Op::New);
}

// The date checks run only while SaveBeforePrint holds checkRealisation_, so an ordinary save
// accepts a date outside the range. An empty date is accepted too.
void TfRecepta::Validate()
{
    datamgrMain.DoValidate();
    if (!checkRealisation_ || Field("dt_realizacji_od").IsNull())
        return;
    // The time of day is cut off, so a realisation date equal to the day of issue is not taken as
    // earlier.
    const QDate issued = Field("dt_wyst").AsDateTime().date();
    const QDate from = Field("dt_realizacji_od").AsDate();
    Refuse(from < issued, "dt_realizacji_od",
           Format("Data realizacji nie może być wcześniejsza od daty wystawienia recepty (%s).", FormatDate(issued)));
    // Exactly three months is still allowed: issued on 15 January, 15 April passes and 16 April is
    // refused. addMonths stops at the end of a shorter month, so 30 November gives the last day of
    // February.
    Refuse(from > issued.addMonths(3), "dt_realizacji_od",
           Format("Data realizacji nie może być późniejsza o więcej niż 3 miesiące od daty wystawienia recepty (%s).",
                  FormatDate(issued)));
}

bool TfRecepta::SaveBeforePrint(bool ask)
{
    // A value still being typed must reach the record before IsModified is asked, or it would be
    // missed.
    FlushFocusedEditor(this);
    checkRealisation_ = true;
    try {
        // With nothing to save, Validate is called directly, so that the date is checked even on
        // an untouched prescription.
        if (IsModified())
            datamgrMain.AcceptData();
        else
            Validate();
    } catch (...) {
        // The flag must drop on failure too, or later ordinary saves would be held to the print
        // checks.
        checkRealisation_ = false;
        throw;
    }
    checkRealisation_ = false;
    // Asked after saving, so a refusal stops the print but keeps the saved changes. A prescription
    // marked as having no number is not asked about.
    if (ask && IsPrinted() && !Field("czy_bez_numeru").AsBool())
        return TMessageBox::Question("Recepta była już drukowana i zostanie wydrukowana Z TYM SAMYM NUMEREM, co "
                                     "poprzednio.\r\n\r\nKontynuować?");
    return true;
}

void TfRecepta::Print()
{
    if (!SaveBeforePrint(true))
        return;
    TrRecepta::PrintPrescriptions({Field("id_recepty").AsInt()});
    // Read again because IsPrinted, and with it MayEdit, goes by data_wydruku in the loaded row.
    RefreshData();
    onLinesChanged();
}

void TfRecepta::EditLine()
{
    // Pending header changes are dealt with first, because the refresh after the dialog reads the
    // row from the database again.
    SaveChangesQuery();
    const int line = CurrentLineId();
    if (ShowModalEx<TfPrzepisanyLek>(
            {.keys = {line}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit, .param = Param()})) {
        RefreshData();
        onLinesChanged();
    }
}

void TfRecepta::DeleteLine()
{
    if (!TMessageBox::Question("Czy na pewno usunąć lek z recepty?"))
        return;
    // Both ids are taken before anything is deleted, while the rows are still loaded.
    const int line = CurrentLineId();
    const int prescription = Field("id_recepty").AsInt();
    try {
        // One transaction, so the line and the emptied prescription go together or not at all.
        // With two lines the second statement deletes nothing; with one it removes the header as
        // well.
        db::InTransaction([&] {
            db::Execute(R"sql(DELETE FROM recepta_leki WHERE id_wpisu = :0)sql", line);
            // The last line takes its prescription with it.
            db::Execute(R"sql(
                DELETE FROM recepta r WHERE id_recepty = :0
                   AND NOT EXISTS (SELECT FROM recepta_leki l WHERE l.id_recepty = r.id_recepty))sql",
                        prescription);
        });
    } catch (const db::DatabaseError& error) {
        if (!IsCitedByReferral(error))
            throw;
        TMessageBox::Error("Nie można usunąć leku, gdyż jest powiązany ze skierowaniem.");
        return;
    }
    RefreshData();
    onLinesChanged();
}

// Asks for no confirmation and does not raise onLinesChanged, so the caller has to do both the
// asking and the updating of its list. A referral to a line can refuse this delete too, though the
// statement names only recepta.
bool TfRecepta::DeletePrescription()
{
    const int prescription = Field("id_recepty").AsInt();
    try {
        db::InTransaction([&] { db::Execute(R"sql(DELETE FROM recepta WHERE id_recepty = :0)sql", prescription); });
    } catch (const db::DatabaseError& error) {
        // Any other refusal is shown as it is, and the prescription stays.
        if (!IsCitedByReferral(error))
            throw;
        TMessageBox::Error("Nie można usunąć recepty, gdyż zawiera lek powiązany ze skierowaniem.");
        return false;
    }
    RefreshData();
    return true;
}
