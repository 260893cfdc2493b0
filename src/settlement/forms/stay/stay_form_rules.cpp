// What a change of one value of the stay does to the others.
#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/shared_settings.h"
#include "dictionaries/controls/dict_binding.h"
#include "dictionaries/controls/dict_edit.h"
#include "forms/controls/check_box.h"
#include "platform/values/clock.h"
#include "platform/values/timestamp.h"
#include "registers/logic/books.h"
#include "settlement/forms/stay/stay_form.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/payer_codes.h"
#include "settlement/logic/stays/stay_writes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace {

/// From this day admissions of mode "4" are no longer given, and those of modes "5" and "7" are.
const QDateTime kAdmissionRuleDate{QDate(2010, 11, 1), QTime(0, 0)};

} // namespace

// The edition chosen on the form goes before the system-wide setting, which serves only while
// nothing is chosen.
QString TfRozlHospitalizacja::Classification()
{
    const QString chosen = Input("edycja_icd9").AsString();
    return chosen.isEmpty() ? TPF_SysAdmin_FunDod::GetProcedureClassification() : chosen;
}

/// The ward is picked among the cells of the stay's year and months.
void TfRozlHospitalizacja::SetCellPickerPeriod()
{
    if (!cellPicker_)
        return;
    const QDate from = Field("dt_od").AsDate(), to = Field("dt_do").AsDate();
    // The year comes from the admission, then from the discharge, then from the work year. With
    // only a discharge on 2024-02-10 the picker gets "2024", an empty first month and "2".
    const int year = from.isValid() ? from.year() : to.isValid() ? to.year() : AppCtxGeneral().GetWorkYear();
    cellPicker_->SetParams({QString::number(year), from.isValid() ? QString::number(from.month()) : QString(),
                            to.isValid() ? QString::number(to.month()) : QString()});
}

// Decides whether one admission mode may be picked for the reference date. For 2010-10-15 mode "4"
// is offered and "5" and "7" are not; for 2011-01-10 it is the other way round. Other modes do not
// depend on the date.
bool TfRozlHospitalizacja::AdmissionItemOffered(const QString& mode)
{
    const bool later = ReferenceDate() > kAdmissionRuleDate;
    if (mode == u"4")
        return !later;
    if (mode == u"5" || mode == u"7")
        return later;
    return true;
}

void TfRozlHospitalizacja::AdmissionDateChanged()
{
    if (quiet_)
        return;
    SetCellPickerPeriod();
    // A stored stay already has its book year, so the year is replaced only while editing and
    // after a yes. A new stay takes it without a question. Without an admission date, both use the
    // current year.
    if (!IsNewStay() && dsetMain.Editing()) {
        if (TMessageBox::Question("Czy chcesz uzupełnić rok księgi głównej na podstawie daty przyjęcia?",
                                  "Hospitalizacja"))
            Field("ks_glo_rok") = Field("dt_od").IsBlank() ? Today().year() : Field("dt_od").AsDate().year();
    } else if (IsNewStay())
        Field("ks_glo_rok") = Field("dt_od").IsBlank() ? Today().year() : Field("dt_od").AsDate().year();
    // The day count, the admission mode and the offered modes depend on the admission date too, so
    // the rules of the discharge date finish the work.
    DischargeDateChanged();
}

/// The number of days, the stored admission mode and the modes that the date allows.
void TfRozlHospitalizacja::DischargeDateChanged()
{
    if (quiet_)
        return;
    // The writes below must not start the rules of the fields they touch; the old value of quiet_
    // comes back on every way out.
    const QScopedValueRollback still(quiet_, true);
    SetCellPickerPeriod();
    if (!Field("dt_od").IsBlank() && !Field("dt_do").IsBlank()) {
        // Both end days count: the 10th to the 12th gives 2 + 1 = 3, and a stay within one day
        // gives 1. Reversed dates give zero or less, and the count already in the field is then
        // kept.
        const qint64 days = Field("dt_od").AsDate().daysTo(Field("dt_do").AsDate()) + 1;
        if (days > 0)
            Field("liczba_dni") = int(days);
    }
    // The mapping depends on the date as well as on the chosen code, so a new date needs a new
    // mapping even when the choice stays the same.
    Field("tryb_przyj_skier") =
        TRNFun::UnmapAdmissionModeForDate(Field("tryb_przyj_skier_k").AsString(), ReferenceDate().date());
    // A stay without an end has no discharge mode. The remembered mode is emptied with the field,
    // otherwise the next choice would be compared with a mode that is gone.
    if (Field("dt_do").IsBlank()) {
        Field("tryb_wypisu").Clear();
        dischargeMode_.clear();
    }
    OfferAdmissionModes();
}

void TfRozlHospitalizacja::OfferAdmissionModes()
{
    // The nine buttons stand for modes "2" to "10" in order, so index 2 is mode "4", index 3 is
    // "5" and index 5 is "7". Changing the order of the buttons would disable the wrong ones.
    if (admissionModes_)
        for (int index = 0; index < 9; ++index)
            admissionModes_->Button(index).setEnabled(AdmissionItemOffered(QString::number(index + 2)));
}

// Maps the user's choice by the reference date, as DischargeDateChanged does when the date moves;
// both must use the same mapping.
void TfRozlHospitalizacja::AdmissionModeChosen()
{
    if (quiet_)
        return;
    Field("tryb_przyj_skier") =
        TRNFun::UnmapAdmissionModeForDate(Field("tryb_przyj_skier_k").AsString(), ReferenceDate().date());
}

void TfRozlHospitalizacja::HospitalisationModeChanged()
{
    // In this mode the stay ends at the moment it begins, so the start is copied over whatever end
    // was entered.
    if (!quiet_ && Field("tryb_hosp") == "3" && dsetMain.Editing())
        Field("dt_do") = Field("dt_od").Value();
}

/// Leaving death behind takes its diagnoses with it, when the user agrees.
void TfRozlHospitalizacja::DischargeModeChosen()
{
    if (quiet_)
        return;
    // The field already holds the new choice at this point; only dischargeMode_ still knows the
    // previous one.
    const QString before = dischargeMode_;
    dischargeMode_ = Field("tryb_wypisu").AsString();
    // The question is needed only when the mode moves away from death and at least one of the two
    // diagnoses is filled in. In other cases the new mode is simply remembered.
    if (dischargeMode_ == Stays::kDeath || before != Stays::kDeath ||
        (Field("przycz_zgonu_gl").IsBlank() && Field("rozpoznanie_sekc").IsBlank()))
        return;
    if (!TMessageBox::Question("Zmiana trybu wypisu spowoduje usunięcie danych zgonu.\r\n\r\nKontynuować?", {},
                               Message::Icon::Warning)) {
        // Putting the old mode back must not count as another choice by the user.
        const QScopedValueRollback still(quiet_, true);
        Field("tryb_wypisu") = before;
        dischargeMode_ = before;
        return;
    }
    Field("przycz_zgonu_gl").Clear();
    Field("rozpoznanie_sekc").Clear();
}

/// The ward's main book, and with automatic numbering the book's next number.
void TfRozlHospitalizacja::CellChanged()
{
    if (quiet_)
        return;
    const QString cell = Field("idk_jos").AsString();
    // A ward without a book, or no ward at all, empties both the book and its number. ValidateStay
    // later refuses a stay whose ward leads to no book.
    const QString book = cell.isEmpty() ? QString() : TKsiega::GetBookOfUnit(TKsiega::kMain, cell);
    Field("idk_ks_glo") = book;
    Field("nr_ksiegi") = book.isEmpty() ? QString() : TKsiega::GetBookNumber(book);
    if (!autoNumberMainBook_)
        return;
    // A stored stay whose ward leads to the book it was saved with keeps the number in the field;
    // a new stay, or one that moves to another book, gets a fresh proposal.
    if (book != Field("idk_ks_glo").OldValue().AsString() || IsNewStay()) {
        // No book or no usable next number gives 0 or less, and the field is then emptied rather
        // than left with a number from another book.
        const int next = book.isEmpty() ? 0 : TKsiega::GetNextNumber(book, Field("ks_glo_rok").AsInt());
        if (next > 0)
            Field("ks_glo_nr") = next;
        else
            Field("ks_glo_nr").Clear();
    }
}

/// A new stay proposes the next number of its book, which the user may overwrite.
void TfRozlHospitalizacja::MainBookChanged()
{
    // lastMainBook_ lets a repeated event for the same book pass without effect, so a number the
    // user has typed over the proposal survives.
    if (quiet_ || !IsNewStay() || Field("idk_ks_glo").AsString() == lastMainBook_)
        return;
    const QString book = Field("idk_ks_glo").AsString();
    const int next = book.isEmpty() ? 0 : TKsiega::GetNextNumber(book, Field("ks_glo_rok").AsInt());
    if (next > 0)
        Field("ks_glo_nr") = next;
    else
        Field("ks_glo_nr").Clear();
    lastMainBook_ = book;
}

void TfRozlHospitalizacja::PerformerChanged()
{
    if (quiet_)
        return;
    // Comes before the test for an empty doctor, because removing the doctor must also clear the
    // kind of identifier.
    ChooseDoctorIdKind(DoctorRole::Performer);
    if (Field("id_lek_prow").IsBlank())
        return;
    // The argument is true only for a new stay whose row is still being inserted, so the loading
    // can tell this case from an edit of a stored stay.
    LoadPerformerDefaults(IsNewStay() && dsetMain.State() == DatasetState::Insert);
}

/// The ordering doctor brings his usual orderer, institution and resort codes.
void TfRozlHospitalizacja::OrdererChanged()
{
    if (quiet_)
        return;
    ChooseDoctorIdKind(DoctorRole::Orderer);
    // The picker has been adjusted by now; the doctor's defaults are offered only while the row is
    // being edited and a doctor is chosen.
    if (!dsetMain.Editing() || Field("id_lekarza_kier").AsInt() == 0)
        return;
    const TParDomPers orderer = TPF_SysAdmin_FunDod::LoadStaffDefaults(Field("id_lekarza_kier").AsInt());
    Offer({{"typ_zlec", orderer.TypZleceniodawcy},
           {"id_inst_kier", orderer.InstZlec},
           {"jos_kier_kod_res7", orderer.KodRes7},
           {"jos_kier_kod_res8", orderer.KodRes8}});
}

void TfRozlHospitalizacja::InstitutionKindChosen()
{
    const QString kind = Input("typ_inst").AsString();
    if (!institutionPicker_ || kind.isEmpty())
        return;
    // The same institution is then shown by the new identifier.
    institutionPicker_->SetDictId(kind);
    // The length limit goes with the kind of identifier, so it has to change together with the
    // dictionary.
    institutionPicker_->setMaxLength(TPF_RozlNfz_FunDod::InstitutionIdLength(kind));
}

void TfRozlHospitalizacja::CouponChanged()
{
    const QString coupon = Field("kupon_rum_nr").AsString();
    // A coupon equal to the stored one is not looked up again. The empty value test also ends the
    // call that clearing a rejected coupon may cause.
    if (quiet_ || coupon.isEmpty() || coupon == Field("kupon_rum_nr").OldValue().AsString())
        return;
    if (!Slu().ItemExists("QOLT&KUPON_PUSTY_PAC", coupon, {{}, {}, GetKeyValue(0).AsString()})) {
        TMessageBox::Error("Nieprawidłowy identyfikator świadczenia.");
        Field("kupon_rum_nr").Clear();
    }
}

void TfRozlHospitalizacja::ServiceVersionChanged()
{
    // A code belongs to its version, so a version changed by the user drops it. The dictionary
    // below is switched even in quiet mode, so that the control also fits a version written by the
    // form.
    if (!quiet_ && dsetMain.Editing())
        Field("kod_swiadcz").Clear();
    if (serviceCode_)
        serviceCode_->SetDictId(GetHealthFunctionDictKey(Field("kod_swiadcz_wersja").AsString()));
}

/// A new code is done where the stay was, and a new row counts its days when the installation says so.
void TfRozlHospitalizacja::ProcedureCodeChanged()
{
    if (quiet_ || procedures_["kod_proc"].IsBlank())
        return;
    const QScopedValueRollback still(quiet_, true);
    // Filled before the name is looked up, because the classification decides which dictionary is
    // asked. Here and below only blank values are filled, so the dates that AddProcedures has set
    // stay.
    if (procedures_["klasyf_proc"].IsBlank())
        procedures_["klasyf_proc"] = Classification();
    if (procedures_["dt_wykon"].IsBlank())
        procedures_["dt_wykon"] = Field("dt_od").IsBlank() ? Variant(Now()) : Field("dt_od").Value();
    if (procedures_["dt_zakoncz"].IsBlank())
        procedures_["dt_zakoncz"] = Field("dt_do").IsBlank() ? Variant(Now()) : Field("dt_do").Value();
    const QString classification = procedures_["klasyf_proc"].AsString();
    const QDate day = procedures_["dt_wykon"].AsDate();
    procedures_["nazwa"] = Slu().GetItemName(GetProcedureDictKey(classification), procedures_["kod_proc"].AsString(),
                                             {"1", day.toString("yyyy-MM-dd"), "1"});
    procedures_["klasyf_proc_edycja"] = Slu().GetItemName("QOLT&EDYCJA_ICD9", classification);
    // quiet_ is still on here; the null field is what lets the call through the guard of
    // ProcedureChanged.
    ProcedureChanged(nullptr);
}

/// A new row with both dates takes its multiplicity: 1, or its whole days plus one.
void TfRozlHospitalizacja::ProcedureChanged(::Field* field)
{
    // A change reported by a field is ignored in quiet mode, while a direct call with null always
    // goes on.
    if (field && quiet_)
        return;
    if (procedureCode_ && !procedures_.IsEmpty()) {
        const QDate day = procedures_["dt_wykon"].IsBlank()
                              ? (Field("dt_do").IsBlank() ? Today() : Field("dt_od").AsDate())
                              : procedures_["dt_wykon"].AsDate();
        procedureCode_->SetDictPar2(day.toString("yyyy-MM-dd"));
    }
    // A stored row, or one that already has a multiplicity, is left alone, so neither a saved nor
    // a typed value is overwritten.
    if (!procedures_.Editing() || procedures_["dt_wykon"].IsBlank() || procedures_["dt_zakoncz"].IsBlank() ||
        !procedures_["id_proc"].IsBlank() || !procedures_["krotnosc"].IsBlank())
        return;
    const QScopedValueRollback still(quiet_, true);
    // Whole days by the wall clock, so that the night on which the clocks change counts as any other.
    const int days =
        Period{procedures_["dt_wykon"].AsDateTime(), procedures_["dt_zakoncz"].AsDateTime()}.Minutes() / (24 * 60);
    procedures_["krotnosc"] = computeMultiplicity_ ? days + 1 : 1;
}

void TfRozlHospitalizacja::ChooseProcedures()
{
    const QString dictionary = GetProcedureDictKey(Classification());
    if (dictionary.isEmpty())
        return;
    // The start of the stay serves as the dictionary day only when both dates are known; otherwise
    // today does.
    const QDate day = !Field("dt_od").IsBlank() && !Field("dt_do").IsBlank() ? Field("dt_od").AsDate() : Today();
    AddProcedures(Slu().ChooseItemArray(dictionary, {}, {"1", day.toString("yyyy-MM-dd"), "1"}));
}

// Adds one posted row for each chosen item. An item with a date starts and ends on that day, which
// gives multiplicity 1; a description such as "3" then replaces it, while a description that is no
// number changes nothing.
void TfRozlHospitalizacja::AddProcedures(const TDictItemArray& items)
{
    const QString classification = Classification();
    procedures_.DisableControls();
    for (const TDictItem& item : items) {
        procedures_.Append();
        {
            // The code's rule runs once the item's own day is in place.
            const QScopedValueRollback still(quiet_, true);
            procedures_["klasyf_proc"] = classification;
            procedures_["kod_proc"] = item.code;
            if (item.date.isValid()) {
                procedures_["dt_wykon"] = item.date.startOfDay();
                procedures_["dt_zakoncz"] = item.date.startOfDay();
            }
        }
        // Called after quiet_ is back to its earlier value, since the rule would return at once in
        // quiet mode. It fills in the name, the missing dates and the multiplicity.
        ProcedureCodeChanged();
        // A chooser that counts gives the multiplicity in the item's description.
        if (bool number = false; item.descr.toInt(&number), number)
            procedures_["krotnosc"] = item.descr.toInt();
        procedures_.Post();
    }
    procedures_.EnableControls();
}

// Returns true when the key has been dealt with here and false when it is left to the editor.
bool TfRozlHospitalizacja::ProcedureCodeKey(QKeyEvent& key)
{
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor)
        return false;
    if (key.text() == u",") {
        editor->insert(".");
        return true;
    }
    // The dot follows the second digit by itself: "8" and then "6" gives "86.", with the cursor
    // placed after the dot.
    if (editor->text().size() == 1 && key.text().size() == 1 && key.text()[0].isDigit()) {
        editor->setText(editor->text() + key.text() + ".");
        editor->setCursorPosition(int(editor->text().size()));
        return true;
    }
    return false;
}

void TfRozlHospitalizacja::FilterProcedures(const QString& yearText, const QString& monthText)
{
    bool isYear = false, isMonth = false;
    const int year = yearText.toInt(&isYear), month = monthText.toInt(&isMonth);
    if (!isYear) {
        procedures_.SetFiltered(false);
        return;
    }
    // Year 2024 with month 2 gives 1 to 29 February; without a readable month the range is the
    // whole year.
    const QDate first = isMonth ? QDate(year, month, 1) : QDate(year, 1, 1);
    const QDate last = isMonth ? first.addMonths(1).addDays(-1) : QDate(year, 12, 31);
    // A row is shown when its dates touch the range, so one from 30 January to 2 February appears
    // under both months. Rows lacking a date stay visible and can be completed. The bounds are
    // captured by value because the filter outlives this call.
    procedures_.SetFilter([first, last](const DataRow& row) {
        const Variant start = row["dt_wykon"], end = row["dt_zakoncz"];
        if (start.IsBlank() || end.IsBlank())
            return true;
        return end.AsDate() >= first && start.AsDate() <= last;
    });
    procedures_.SetFiltered(true);
}

/// A degree chooses its row; an unchosen row has no degree.
void TfRozlHospitalizacja::DysfunctionChanged(::Field& field)
{
    if (quiet_)
        return;
    // Each of the two fields can change the other; quiet mode keeps the second change from
    // starting the rule again.
    const QScopedValueRollback still(quiet_, true);
    if (field.Name() == u"stopien" && !field.IsBlank() && dysfunctions_["czy_wybrany"].AsInt() != 1)
        dysfunctions_["czy_wybrany"] = 1;
    else if (field.Name() == u"czy_wybrany" && field.AsInt() != 1 && dysfunctions_["stopien"].AsInt() > 0)
        dysfunctions_["stopien"].Clear();
}

void TfRozlHospitalizacja::ChooseDoctorIdKind(DoctorRole role)
{
    const bool orderer = role == DoctorRole::Orderer;
    // The two roles hold different keys: the orderer is found by id_lekarza and the performer by
    // kod_uz_dbap. Exchanging them would find another person or nobody.
    const ::Field& doctor = Field(orderer ? "id_lekarza_kier" : "id_lek_prow");
    ::Field& kind = Input(orderer ? "typ_zlecajacego" : "typ_realizujacego");
    if (doctor.IsBlank()) {
        kind.Clear();
        return ShowDoctorBy(role);
    }
    const auto row =
        orderer
            ? db::FirstRow(R"sql(SELECT nr_prawa_zawodu, pesel FROM lekarz WHERE id_lekarza = :0)sql", doctor.AsInt())
            : db::FirstRow(R"sql(SELECT nr_prawa_zawodu, pesel FROM lekarz WHERE kod_uz_dbap = :0)sql", doctor.AsInt());
    // The licence number is preferred, then PESEL, then the plain identifier, which also serves
    // when no row is found.
    kind = row && !(*row)["nr_prawa_zawodu"].IsBlank() ? "NRP" : row && !(*row)["pesel"].IsBlank() ? "PESEL" : "ID";
    ShowDoctorBy(role);
}

void TfRozlHospitalizacja::ShowDoctorBy(DoctorRole role)
{
    const bool orderer = role == DoctorRole::Orderer;
    DictBinding* picker = orderer ? ordererPicker_ : performerPicker_;
    const QString kind = Input(orderer ? "typ_zlecajacego" : "typ_realizujacego").AsString();
    if (!picker || kind.isEmpty())
        return;
    const QString base = orderer ? "QOLT&PERSONEL" : "QOLT&UZYTK^PERS";
    // The plain identifier uses the base dictionary and the other kinds a suffixed one, such as
    // "QOLT&PERSONEL_NRP" for an orderer.
    picker->SetDictId(kind == u"ID" ? base : base + "_" + kind);
}
