/*
 * Lists a patient's diagnostic and laboratory results and opens the editors that add and change
 * them. A new result starts on the tab: the user may pick an issued referral, its id goes to the
 * editor as a key, InitNewRecord copies what was ordered, and AfterApply realises the referral
 * once the row is inserted. The kinds differ in how the test is named: the diagnostic side stores
 * a dictionary id and shows a free-text name under the code 0, while the laboratory side stores
 * only text.
 */
#include "office/forms/records/results/test_results.h"

#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "office/forms/records/results/referral_chooser.h"
#include "office/logic/medical_records.h"
#include "office/logic/referral.h"
#include "office/logic/result_notifications.h"
#include "office/prints/records/result_prints.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

// The codes are used both to look for a referral and to notify the doctor; GetAttachmentKind in
// the editors returns the same strings, so a change has to be made in both places.
constexpr auto kDiagnostic = "BDXXX";
constexpr auto kLaboratory = "BLXXX";

/// The referral that a new result answers: unassigned when the user gave up, null or 0 for none.
template <class Chooser>
Variant ChooseReferral(int patient, const char* kind)
{
    // Without an issued referral of this kind the chooser isn't opened, and the 0 lets the caller
    // go on, while an unassigned result makes it stop.
    if (!TSkierowanie::PatientHasReferral(patient, kind, ReferralStatus::kIssued))
        return 0;
    return ChooseRecord<Chooser>({patient});
}

// Folds "none" into one form: a null from the chooser and the 0 for no referral both become an
// empty key, while 15 stays 15. The editors then need only HasValue.
Variant ReferralKey(const Variant& chosen)
{
    return chosen.HasValue() && chosen.AsInt() != 0 ? chosen : Variant{};
}

/// The referral is realised by its first result, which its doctor is told of.
void RealiseReferral(const Variant& referral, int result, const char* kind)
{
    if (!referral.HasValue())
        return;
    TSkierowanie::SetStatus(referral.AsInt(), ReferralStatus::kRealised);
    TPowiadomienieWyniku::NotifyReferringDoctor(result, kind);
}

Grid ResultGrid(Action& open)
{
    return Grid{{"data_wykonania", 12, "Data wykonania"}, {"nazwa", 48, "Nazwa"}}
        .Proportional()
        .Tint(Qt::red, IsNotified)
        .WhenEmpty("Pacjent nie ma wyników.")
        .OnActivate(open);
}

} // namespace

void TfDaneMedBadaniaDiag::Build()
{
    SetCaption("Badania diagnostyczne");
    // The name comes from the dictionary if the result has a test there, else from its own nazwa.
    // Where no notification is joined, both sides of the OR are null, and COALESCE turns that into
    // false.
    BuildResults(R"sql(
        SELECT w.id_wyniku, w.data_wykonania, w.opis, CAST(COALESCE(b.nazwa, w.nazwa) AS varchar(459)) AS nazwa,
               COALESCE(p.id_uzytk = get_dbap_user() OR NOT p.czy_przeczytany_przez_innych, false)
                   AS czy_powiadomienie
          FROM wyniki_badania_diag w
          LEFT JOIN badania_diag b ON b.id_badania = w.id_badania
          LEFT JOIN wyniki_powiadomienia p ON p.id_wyniku = w.id_wyniku AND p.idk_jos = :idkjos
         WHERE w.id_pac = :idpac AND NOT w.czy_usuniety
         ORDER BY w.data_wykonania DESC, upper(COALESCE(b.nazwa, w.nazwa)))sql",
                 ResultGrid(ActShow));
    ActNew.caption = "Nowy wynik badania diagnostycznego";
    ActShow.caption = "Dane wyniku badania diagnostycznego";
    ActDelete.caption = "Usuń wynik badania diagnostycznego";
    actOtworzZalacznik.caption = "Otwórz załącznik wyniku badania diagnostycznego";
    actZapiszZalacznik.caption = "Zapisz załącznik wyniku badania diagnostycznego";
    datamgrMain.onDeleteData = [this] {
        TWynikBadaniaDiag::Delete(Field("id_wyniku").AsInt());
        RefreshData();
    };
}

void TfDaneMedBadaniaDiag::ActNewExecute()
{
    TfDaneMedListaBase::ActNewExecute();
    Variant referral;
    Variant test;
    if (TSkierowanie::PatientHasReferral(GetPatientId(), kDiagnostic, ReferralStatus::kIssued))
        referral = ChooseRecord<TfWyborSkierowaniaBadanieDiag>({GetPatientId()});
    else
        referral = Variant{0};
    // Three outcomes part here: unassigned cancels, null (a result without a referral) asks for
    // the test, and 0 (there was no referral to choose) opens the editor with no test set.
    if (referral.IsUnassigned())
        return;
    // "Bez skierowania" picks the test first.
    if (referral.IsNull()) {
        const auto item = Slu().ChooseItem("QOLT&BADANIE_DIAG");
        if (!item)
            return;
        test = item->code;
    }
    // The keys go by position: an empty result id, the patient, the referral, the test.
    // InitNewRecord reads the last as key 3, so a key added before it would shift it.
    Relocate(ShowModalForm<TfWynikBadaniaDiag>({Variant{}, GetPatientId(), ReferralKey(referral), test}, Op::New,
                                               Op::Refresh | Op::New | Op::Edit, {}),
             "id_wyniku");
}

void TfDaneMedBadaniaDiag::ActShowExecute()
{
    TfDaneMedListaBase::ActShowExecute();
    Relocate(ShowModalKeys<TfWynikBadaniaDiag>({Field("id_wyniku")}, Op::Refresh, EditorAccess()), "id_wyniku");
}

std::unique_ptr<TqrRapBaseClear> TfDaneMedBadaniaDiag::CreateResultReport(int format, int result)
{
    // The leading :: is needed: inside the class the plain name finds this method, which hides the
    // free function with three parameters.
    return ::CreateResultReport(ResultKind::Diagnostic, format, result);
}

void TfDaneMedBadaniaLab::Build()
{
    SetCaption("Badania laboratoryjne");
    BuildResults(R"sql(
        SELECT w.id_wyniku, w.data_wykonania, w.opis, CAST(w.nazwa AS varchar(8192)) AS nazwa,
               COALESCE(p.id_uzytk = get_dbap_user() OR NOT p.czy_przeczytany_przez_innych, false)
                   AS czy_powiadomienie
          FROM wyniki_badania_lab w
          LEFT JOIN wyniki_powiadomienia p ON p.id_wyniku = w.id_wyniku AND p.idk_jos = :idkjos
         WHERE w.id_pac = :idpac AND NOT w.czy_usuniety
         ORDER BY w.data_wykonania DESC, upper(w.nazwa))sql",
                 ResultGrid(ActShow));
    ActNew.caption = "Nowy wynik badania laboratoryjnego";
    ActShow.Hint("Pokaż dane wyniku").caption = "Dane wyniku badania laboratoryjnego";
    ActDelete.caption = "Usuń wynik badania laboratoryjnego";
    actOtworzZalacznik.caption = "Otwórz załącznik wyniku badania laboratoryjnego";
    actZapiszZalacznik.caption = "Zapisz załącznik wyniku badania laboratoryjnego";
    datamgrMain.onDeleteData = [this] {
        TWynikBadaniaLab::Delete(Field("id_wyniku").AsInt());
        RefreshData();
    };
}

void TfDaneMedBadaniaLab::ActNewExecute()
{
    TfDaneMedListaBase::ActNewExecute();
    const Variant referral = ChooseReferral<TfWyborSkierowaniaBadanieLab>(GetPatientId(), kLaboratory);
    if (referral.IsUnassigned())
        return;
    Relocate(ShowModalForm<TfWynikBadaniaLab>({Variant{}, GetPatientId(), ReferralKey(referral)}, Op::New,
                                              Op::Refresh | Op::New | Op::Edit, {}),
             "id_wyniku");
}

void TfDaneMedBadaniaLab::ActShowExecute()
{
    TfDaneMedListaBase::ActShowExecute();
    Relocate(ShowModalKeys<TfWynikBadaniaLab>({Field("id_wyniku")}, Op::Refresh, EditorAccess()), "id_wyniku");
}

std::unique_ptr<TqrRapBaseClear> TfDaneMedBadaniaLab::CreateResultReport(int format, int result)
{
    return ::CreateResultReport(ResultKind::Laboratory, format, result);
}

void TfWynikBadaniaDiag::Build()
{
    SetCaption("Wynik badania diagnostycznego");
    BuildResult(R"sql(
        SELECT data_wykonania, id_pac, id_pracowni, id_skier, id_wyniku, nazwa, opis,
               COALESCE(id_badania, 0) AS id_badania
          FROM wyniki_badania_diag
         WHERE id_wyniku = :idwyniku)sql",
                Form{
                    {"Data wykonania:", Date{"data_wykonania"}.Required()},
                    {"Badanie:", Lookup{"id_badania", "QOLT&BADANIE_DIAG"}.Required().As(test_).EnabledWhen([this] {
                         // A test ordered by a referral can't be swapped for another. The choice
                         // stays open without a referral, when no test is set (null), or when the
                         // result has only a free-text name (0).
                         return Field("id_skier").IsNull() || Field("id_badania").IsNull() ||
                                Field("id_badania").AsInt() == 0;
                     })},
                    {"Pracownia:", Lookup{"id_pracowni", "QOLT&INSTYTUCJA"}.Params("PDG")},
                });
    datamgrMain.onOpenData = [this] {
        datamgrMain.DoOpenData();
        // An old result may name its test in free text only.
        if (HasRow() && Field("id_badania").AsInt() == 0 && test_)
            test_->SetExtraItem("0", "0", Field("nazwa").AsString());
    };
}

void TfWynikBadaniaDiag::InitNewRecord()
{
    TfWynikBadaniaBase::InitNewRecord();
    const Variant referral = GetReferralKey();
    if (!referral.HasValue()) {
        // Key 3 counts only without a referral; otherwise the order decides. An empty key gives
        // null, which Validate refuses until a test is chosen.
        Field("id_badania") = GetKeyValue(3).AsString().isEmpty() ? Variant::Null() : GetKeyValue(3);
        return;
    }
    // The LEFT JOIN keeps a referral that lists no test: id_inst_do is still filled in, id_badania
    // becomes null and the lookup stays enabled.
    const auto ordered = db::FirstRow(R"sql(
        SELECT s.id_inst_do, b.id_badania FROM skierowanie s LEFT JOIN skier_badania_diag b ON b.id_skier = s.id_skier
         WHERE s.id_skier = :0)sql",
                                      referral);
    if (ordered)
        dsetMain.Set({{"id_skier", referral},
                      {"id_badania", (*ordered)["id_badania"]},
                      {"id_pracowni", (*ordered)["id_inst_do"]}});
}

void TfWynikBadaniaDiag::Validate()
{
    Require("data_wykonania", "Brak daty wykonania badania.");
    // Only null is refused. A result named in free text carries 0 here and passes; Correct turns
    // that 0 into null, so this check has to come before it.
    Refuse(Field("id_badania").IsNull(), "id_badania", "Brak wybranego badania.");
    if (Field("opis").IsBlank())
        ShowDescription();
    Require("opis", "Brak opisu wyniku.");
}

// Keeps one source for the name that the list shows: choosing test 12 for an old result named
// "USG" clears nazwa, while 0 is saved as null and leaves "USG" in place.
void TfWynikBadaniaDiag::Correct()
{
    // The free-text name goes once a test of the dictionary is chosen; the pseudo-code stays what it stood for.
    if (Field("id_badania").AsInt() == 0)
        Field("id_badania").SetIfChanged(Variant::Null());
    else
        Field("nazwa").SetIfChanged(Variant::Null());
}

void TfWynikBadaniaDiag::AfterApply(bool inserted)
{
    // Editing a result later leaves the referral's status alone and sends no second notice.
    if (inserted)
        RealiseReferral(GetReferralKey(), Field("id_wyniku").AsInt(), kDiagnostic);
}

void TfWynikBadaniaLab::Build()
{
    SetCaption("Wynik badania laboratoryjnego");
    BuildResult(R"sql(
        SELECT data_wykonania, id_laboratorium, id_pac, id_skier, id_wyniku, nazwa, opis
          FROM wyniki_badania_lab
         WHERE id_wyniku = :idwyniku)sql",
                Form{
                    {"Data wykonania:", Date{"data_wykonania"}.Required()},
                    {"Nazwa:", Text{"nazwa"}.Required()},
                    {"Laboratorium:", Lookup{"id_laboratorium", "QOLT&INSTYTUCJA"}.Params("LAB")},
                });
}

void TfWynikBadaniaLab::InitNewRecord()
{
    TfWynikBadaniaBase::InitNewRecord();
    const Variant referral = GetReferralKey();
    if (!referral.HasValue())
        return;
    // The ordered tests become one text, sorted without regard to case, such as "Glukoza,
    // Morfologia". A referral with no laboratory tests gives an empty string.
    const auto ordered = db::FirstRow(R"sql(
        SELECT s.id_inst_do,
               array_to_string(ARRAY(SELECT b.nazwa FROM skier_badania_lab sb
                                       JOIN badania_lab b ON b.id_badania = sb.id_badania
                                      WHERE sb.id_skier = s.id_skier ORDER BY upper(b.nazwa)), ', ') AS nazwa
          FROM skierowanie s
         WHERE s.id_skier = :0)sql",
                                      referral);
    if (ordered)
        dsetMain.Set(
            {{"id_skier", referral}, {"id_laboratorium", (*ordered)["id_inst_do"]}, {"nazwa", (*ordered)["nazwa"]}});
}

void TfWynikBadaniaLab::Validate()
{
    Require("data_wykonania", "Brak daty wykonania.");
    Require("nazwa", "Brak nazwy badania.");
    // An attachment makes up for a missing description here, unlike in a diagnostic result. With
    // neither, the description is brought up first, and if it is still blank the user is asked and
    // may go on.
    if (!HasAttachments() && Field("opis").IsBlank())
        ShowDescription();
    AskIf(!HasAttachments() && Field("opis").IsBlank(), "opis", "Brak opisu wyniku lub załącznika.\r\n\r\nKontynuować?");
}

void TfWynikBadaniaLab::AfterApply(bool inserted)
{
    if (inserted)
        RealiseReferral(GetReferralKey(), Field("id_wyniku").AsInt(), kLaboratory);
}
