/*
 * Edits the definition of one queue. Build() loads it by key and connects the handlers: choosing a
 * cell fills in the codes and possibly the name, and changing the kind drops a procedure code that
 * no longer applies. Validate() refuses a second active queue for the same cell and procedure.
 * IsRemovable() decides between two ways of removal, deleting the record with the button or
 * marking it as deleted through its state. After a change is stored, NoteChange() updates the
 * assessment date and the version.
 */
#include "scheduling/forms/queues/queue_dialog.h"

#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "scheduling/forms/queues/shared_rules.h"
#include "scheduling/logic/queues/codes.h"
#include "scheduling/logic/queues/queues.h"

using namespace ui;
using namespace TPF_Kolejki_FunDod;

namespace {

// Asked both when a queue is marked as deleted and when its record is deleted.
constexpr auto kStillWaiting = "Kolejka zawiera przynajmniej jednego oczekującego.\r\nCzy na pewno usunąć?";

// Runs after the record has been written. Inserting and deleting pass through untouched, so only a
// change to an existing queue raises its version.
void NoteChange(RowUpdate& update)
{
    if (update.kind != UpdateKind::Modify)
        return;
    const int queueId = update["id_kolejki"].AsInt();
    // The date is that of the latest statistic of the queue, and is null when it has none.
    AdvanceAssessmentDate(
        queueId, db::Scalar<QDate>(R"sql(SELECT max(dt_oceny) FROM kolejka_stat WHERE id_kolejki = :0)sql", queueId));
    BumpQueueVersion(queueId);
}

} // namespace

void TfKol_DaneKolejki::Build()
{
    SetCaption("Definicja kolejki oczekujących");
    Query(R"sql(
        SELECT id_kolejki, czy_usuniete, rodzaj_kolejki, nazwa, kod_tech_komor_new, kod_komorki, kod_kom_ext, kod_kol_proc,
               czy_eksport, eksp_nr_wersji, data_eksportu_ost
          FROM kolejka WHERE id_kolejki = :id)sql")
        .Link("id", Key{0})
        .Id("id_kolejki", "kol_seq")
        .UpdateByKey("id_kolejki");
    // Calculated from the code in the same row, so the name shown beside the code is never stored.
    dsetMain.AddCalculated("nazwa_kod_komorki", FieldType::String, [](const DataRow& row) {
        return Slu().GetItemName("QOLT&KOD_RESORT8_SPEC_2", row["kod_komorki"].AsString());
    });
    dsetMain.provider.afterUpdateRecord = NoteChange;
    Field("rodzaj_kolejki").onChange = [this] { KindChanged(); };
    Field("kod_tech_komor_new").onChange = [this] { CellChanged(); };
    // The button and the state input use opposite conditions, so exactly one of the two is
    // available at a time.
    ActDelete.EnabledWhen([this] { return IsRemovable(); });

    SetPreferredSize(720, 0);
    SetContent(Layout());
    SetButtons(Row{ActDelete, Column{StandardButtons()}.Stretch()});
}

// The export box is worded as a negative, so its values are reversed: ticked stores N in
// czy_eksport, unticked stores T.
Element TfKol_DaneKolejki::Layout()
{
    // Once the queue has an export version, its kind, cell and procedure can no longer be changed,
    // while its name and the other codes can.
    const auto unreported = [this] { return Field("eksp_nr_wersji").IsNull(); };
    return Column{
        Form{
            {"Czy usunięta:",
             Combo{"czy_usuniete", queue_dict::kStates}.Required().EnabledWhen([this] { return !IsRemovable(); })},
            {"Rodzaj kolejki:",
             Combo{"rodzaj_kolejki", queue_dict::kKinds}.Shows(fsKodNazwa).Required().EnabledWhen(unreported)},
            {"Centralny kod komórki:", Lookup{"kod_tech_komor_new", queue_dict::kCells}
                                           .Params(WorkYearText())
                                           .Required()
                                           .EnabledWhen(unreported)},
            {"Nazwa kolejki:", Text{"nazwa"}.Required()},
            {"Kod resortowy cz. VIII:",
             Row{Text{"kod_komorki"}.Digits().Width(6).Required(), FieldText{"nazwa_kod_komorki"}.Stretch()}},
            {"Kod resortowy cz. VII:", Text{"kod_kom_ext"}.Digits().Width(6).Required()},
        },
        Fields{{"Kod procedury lub świadczenia wysokospecjalistycznego:",
                Lookup{"kod_kol_proc", queue_dict::kProcedures}.Required().EnabledWhen(unreported)}}
            .VisibleWhen([this] { return IsForProcedure(); }),
        Check{"czy_eksport", "Nie eksportuj do OW NFZ"}.Values("N", "T"),
    };
}

void TfKol_DaneKolejki::InitNewRecord()
{
    // With T for czy_eksport the box against exporting starts unticked.
    dsetMain.Set({{"czy_usuniete", QueueState::kActive}, {"rodzaj_kolejki", QueueKind::kCell}, {"czy_eksport", "T"}});
    AfterStart();
}

void TfKol_DaneKolejki::AfterStart()
{
    // A new queue starts at the cell, because choosing it fills in several of the other inputs.
    if (IsInserting())
        Focus("kod_tech_komor_new");
}

bool TfKol_DaneKolejki::IsForProcedure() const
{
    return Field("rodzaj_kolejki") == QueueKind::kProcedure;
}

/// Such a queue is deleted, not marked.
bool TfKol_DaneKolejki::IsRemovable() const
{
    // Only a queue that was never exported and is active qualifies. The old value matters when a
    // queue stored as deleted has just been switched to active: it stays unremovable, so the state
    // input remains enabled and the switch can be undone.
    return Field("eksp_nr_wersji").IsNull() && Field("data_eksportu_ost").IsNull() &&
           Field("czy_usuniete") == QueueState::kActive && Field("czy_usuniete").OldValue() != QueueState::kDeleted;
}

void TfKol_DaneKolejki::KindChanged()
{
    // The procedure input is hidden for this kind, so a code left in it would be saved unseen and
    // would also mislead HasTwin().
    if (!IsForProcedure())
        Field("kod_kol_proc").Clear();
}

void TfKol_DaneKolejki::CellChanged()
{
    const QString cell = Field("kod_tech_komor_new").AsString();
    // A cell without known codes empties both fields, so the codes of the previous cell do not
    // remain.
    const std::optional<ResortCodes> codes = GetResortCodesOfCell(cell);
    Field("kod_komorki") = codes ? codes->partVIII : Variant::Null();
    Field("kod_kom_ext") = codes ? codes->partVII : Variant::Null();
    // A name already present survives a change of cell as long as the new cell has codes.
    // Otherwise the cell's dictionary name replaces it.
    if (!codes || Field("nazwa").IsBlank())
        Field("nazwa") = Slu().GetItemName(queue_dict::kCells, cell, {WorkYearText()});
}

// IS NOT DISTINCT FROM treats two nulls as equal, so two queues of one cell without a procedure
// are twins; with a plain = they would never be found. Deleted queues do not count, and the last
// condition keeps the queue from matching itself.
bool TfKol_DaneKolejki::HasTwin() const
{
    return db::Exists(R"sql(
        SELECT 1 FROM kolejka
         WHERE czy_usuniete = 'N' AND kod_tech_komor_new = :0 AND kod_kol_proc IS NOT DISTINCT FROM :1 AND id_kolejki <> :2)sql",
                      Field("kod_tech_komor_new"), Field("kod_kol_proc"), Field("id_kolejki").AsInt());
}

void TfKol_DaneKolejki::Validate()
{
    // The type needs the leading :: because inside the class the plain name means the method
    // Field().
    const ::Field& state = Field("czy_usuniete");
    Require("czy_usuniete", "Brak statusu aktualności.");
    Require("rodzaj_kolejki", "Brak wybranego rodzaju kolejki.");
    Require("nazwa", "Brak nazwy kolejki.");
    Require("kod_tech_komor_new", "Brak centralnego kodu komórki organizacyjnej.");
    // A queue marked as deleted can be saved without these codes. Part VII is demanded only of a
    // new queue, so an existing one that lacks it can still be edited.
    if (state == QueueState::kActive) {
        Require("kod_komorki", "Brak cz. VIII kodu resortowego.");
        if (IsInserting())
            Require("kod_kom_ext", "Brak cz. VII kodu resortowego.");
    }
    if (IsForProcedure())
        Require("kod_kol_proc", "Brak kodu procedury lub świadczenia.");
    Refuse(HasTwin(), "kod_tech_komor_new",
           "Dla wybranej komórki organizacyjnej i procedury medycznej kolejka już istnieje.");
    // Asked only on the step from active to deleted, not at later savings of a queue already
    // deleted. The database is queried only if that step is being made.
    AskIf(state.OldValue() == QueueState::kActive && state == QueueState::kDeleted &&
              QueueHasActiveEntries(Field("id_kolejki").AsInt()),
          kStillWaiting);
}

void TfKol_DaneKolejki::AfterAccept()
{
    // Dictionary items read from this table before the change would otherwise still show the old
    // name or state.
    Slu().InvalidateTable("kolejka");
}

// The user gets one question, not two: the warning about waiting patients takes the place of the
// usual confirmation.
void TfKol_DaneKolejki::ConfirmDelete()
{
    if (QueueHasActiveEntries(Field("id_kolejki").AsInt()))
        AskIf(true, kStillWaiting);
    else
        TfABFDSetsDlg::ConfirmDelete();
}

void TfKol_DaneKolejki::ActDeleteExecute()
{
    DeleteQueueAsUser(Field("id_kolejki").AsInt(), [this] { ConfirmDelete(); });
    // The id is still readable here because the dialog's own dataset keeps its row, and it becomes
    // the result of the closed dialog.
    resultValue = Field("id_kolejki");
    Close(ModalResult::Ok);
}
