/*
 * Keeps the list of a patient's spa stays and the dialog that edits one stay. The tab opens the
 * dialog with an empty stay key for a new record, or with the stay's key alone for an existing
 * one, and then relocates to the row the dialog returns. A new stay may start from an issued
 * referral, whose kind of service and type of spa are copied in. Saving the stay also sets the
 * status of its referral, in one atomic step.
 */
#include "office/forms/medical_data/spa_stays.h"

#include "core/rights.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "office/forms/medical_data/referral_choosers.h"
#include "office/forms/standard_texts/pickers.h"
#include "office/logic/medical_records.h"
#include "office/logic/referral.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

constexpr auto kSpaReferral = "SKSAN";

// Builds a row of boxes bound to one field, each storing its own code: ticking "Leczenie
// sanatoryjne" puts N into rodzaj_swiadcz. The group number ties the boxes together, so two sets
// on the same form need different numbers. All boxes may be left unticked, which is why Validate
// has to check both fields for a blank.
Element Choices(const char* field, int group, const std::vector<std::pair<const char*, const char*>>& items)
{
    Elements boxes;
    for (const auto& [code, caption] : items)
        boxes.push_back(Check{field, caption}.Values(code, "").InGroup(group).AllowAllUnchecked());
    boxes.push_back(Spacer());
    return Row(boxes);
}

} // namespace

void TfPobytUzdrowiskowy::Build()
{
    SetCaption("Pobyt uzdrowiskowy");
    Query(R"sql(SELECT * FROM pobyty_uzdr WHERE id_pob_uzdr = :id)sql")
        .Link("id", Key{0})
        .Id("id_pob_uzdr", "sysdbsequence");
    // Saving the stay realises its referral, also one that was marked as no longer current.
    datamgrMain.onApplyData = [this] {
        // The referral's status and the stay are written as one unit, so a failed save does not
        // leave a referral realised without its stay. This runs on every save, edits included; a
        // stay without a referral skips the status.
        datamgrMain.Atomically([this] {
            if (!Field("id_skier").IsNull())
                TSkierowanie::SetStatus(Field("id_skier").AsInt(), ReferralStatus::kRealised);
            datamgrMain.DoApplyData();
        });
    };
    Action& texts =
        AddAction("Szablony tekstów", [this] { TPF_Gabinet_FunDod::PickStandardTextIntoMemo("ROZNE", *description_); })
            .Icon("insert-text")
            .VisibleWhen([this] { return Allows(Op::Edit); });
    SetContent(Form{
        {"Data od:", Row{Date{"data_od"}, "Data do:", Date{"data_do"}, Spacer()}},
        {"Nazwa / miejsce:", Text{"nazwa"}.MaxLength(120)},
        {"Rodzaj świadczenia:", Choices("rodzaj_swiadcz", 1,
                                        {{"S", "Leczenie szpitalne"},
                                         {"N", "Leczenie sanatoryjne"},
                                         {"P", "Leczenie ambulatoryjne"},
                                         {"R", "Rehabilitacja szpitalna"},
                                         {"E", "Rehabilitacja sanatoryjna"}})},
        {"Uzdrowisko:",
         Choices("typ_uzdrowiska", 2, {{"M", "Nadmorskie"}, {"N", "Nizinne"}, {"P", "Podgórskie"}, {"G", "Górskie"}})},
        {"Opis:", Memo{"opis"}.Height(5).As(description_).OnKey([this](QKeyEvent& key) {
             // Returning false leaves the key to the memo's usual handling, so F2 does nothing
             // special when the form may not edit.
             if (key.key() != Qt::Key_F2 || !Allows(Op::Edit))
                 return false;
             TPF_Gabinet_FunDod::PickStandardTextIntoMemo("ROZNE", *description_);
             return true;
         })},
    });
    SetButtons(RecordButtons(Button(texts)));
}

void TfPobytUzdrowiskowy::InitNewRecord()
{
    Field("id_pac") = GetKeyValue(1);
    // Without a referral only the patient is filled in, and the user chooses the kind of service
    // and the type of spa.
    if (!GetKeyValue(2).HasValue())
        return;
    Field("id_skier") = GetKeyValue(2);
    // A referral with no row in skier_uzdr still gets linked; the two choices then stay empty and
    // Validate demands them.
    if (const auto referral = db::FirstRow(R"sql(
            SELECT rodzaj_swiadcz, typ_uzdrowiska FROM skier_uzdr WHERE id_skier = :0)sql",
                                           GetKeyValue(2)))
        dsetMain.Set({{"rodzaj_swiadcz", (*referral)[0]}, {"typ_uzdrowiska", (*referral)[1]}});
}

void TfPobytUzdrowiskowy::Validate()
{
    Require("data_od", "Brak daty rozpoczęcia pobytu w sanatorium.");
    Require("data_do", "Brak daty zakończenia pobytu w sanatorium.");
    // Only a start later than the end is refused: a stay from the 10th to the 10th passes, one
    // from the 11th to the 10th does not.
    Refuse(Field("data_od").AsDate() > Field("data_do").AsDate(), "data_do",
           "Data zakończenia pobytu w sanatorium nie może być wcześniejsza niż data rozpoczęcia.");
    Require("nazwa", "Brak nazwy sanatorium lub miejscowości.");
    Refuse(Field("rodzaj_swiadcz").IsBlank(), "rodzaj_swiadcz", "Brak rodzaju świadczenia.");
    Refuse(Field("typ_uzdrowiska").IsBlank(), "typ_uzdrowiska", "Brak typu uzdrowiska.");
}

void TfPobytUzdrowiskowy::AfterAccept()
{
    Close(ModalResult::Ok);
}

void TfDaneMedPobytyUzdr::Build()
{
    SetCaption("Pobyty w sanatorium");
    Query(R"sql(
        SELECT p.*, slu_nazwa('QOLT', 'RODZ_SWIADCZ_UZDR', p.rodzaj_swiadcz) AS rodzaj_nazwa,
               slu_nazwa('QOLT', 'TYP_UZDROWISKA', p.typ_uzdrowiska) AS typ_nazwa
          FROM pobyty_uzdr p
         WHERE p.id_pac = :idpac AND NOT p.czy_usuniety
         ORDER BY p.data_do DESC, p.data_od DESC, upper(p.nazwa))sql")
        .Link("idpac", Key{0});
    // Rows are not edited in the grid; changes go through the dialog, where Validate and the
    // referral's status are handled.
    dsMain.autoEdit = false;
    datamgrMain.onDeleteData = [this] {
        TPobytUzdr::Delete(Field("id_pob_uzdr").AsInt());
        PostRefresh();
    };
    SetContent(RecordList({"Nowy pobyt w sanatorium", "Dane pobytu w sanatorium", "Usuń pobyt w sanatorium"},
                          Grid{{"data_od", 11, "Od"},
                               {"data_do", 11, "Do"},
                               {"nazwa", 30, "Nazwa"},
                               {"rodzaj_nazwa", 24, "Rodzaj świadczenia"},
                               {"typ_nazwa", 14, "Uzdrowisko"}}
                              .WhenEmpty("Pacjent nie ma pobytów w sanatorium.")));
    SetPreferredSize(900, 560);
}

void TfDaneMedPobytyUzdr::ActNewExecute()
{
    SaveChangesQuery(Asking::WithCancel);
    // Null means "no referral" and lets the new stay go on, while an unassigned value after the
    // chooser means that nothing was decided there and stops it. The two must stay distinct. A
    // patient with no issued referral never sees the chooser and keeps the Null.
    Variant referral = Variant::Null();
    if (TSkierowanie::PatientHasReferral(GetPatientId(), kSpaReferral, ReferralStatus::kIssued)) {
        referral = ChooseRecord<TfWyborSkierowaniaSanatorium>({GetPatientId()});
        if (referral.IsUnassigned())
            return;
    }
    // A Null referral is turned into an empty key, so that the dialog's InitNewRecord finds no
    // value in key 2 and skips the copying.
    Relocate(ShowModalForm<TfPobytUzdrowiskowy>({Variant(), GetPatientId(), referral.IsNull() ? Variant() : referral},
                                                Op::New, Op::Refresh | Op::New, {}),
             "id_pob_uzdr");
}

void TfDaneMedPobytyUzdr::ActEditExecute()
{
    SaveChangesQuery(Asking::WithCancel);
    // The stay's key is enough here, since the patient and referral keys are read only when a new
    // record is set up.
    Relocate(ShowModalForm<TfPobytUzdrowiskowy>({Field("id_pob_uzdr")}, Op::Refresh,
                                                EditorOperations(Op::Refresh | Op::Edit), {}),
             "id_pob_uzdr");
}
