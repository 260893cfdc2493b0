/*
 * Records rehabilitation procedures as performed, and lists and edits the recorded results. The
 * tab first settles where a new entry comes from: an issued referral, procedures picked from the
 * dictionary, or an empty form. It passes that on as keys to the collective editor, which fills up
 * to five in-memory slots from them, validates the slots that count as performed and inserts one
 * result for each in a single transaction. A referral used this way is then marked as realised. A
 * result that already exists is opened in a separate editor bound to its database row.
 */
#include "office/forms/medical_data/rehabilitation.h"

#include "core/rights.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "office/forms/medical_data/referral_choosers.h"
#include "office/forms/standard_texts/pickers.h"
#include "office/logic/medical_records.h"
#include "office/logic/referral.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

constexpr auto kRehabilitationReferral = "RHXXX";

// The columns of a slot's in-memory dataset. Build derives their types from these names, so a new
// name starting with "data_" becomes a date and any other unlisted one a string.
const char* const kSlotFields[] = {"id_zabiegu", "nazwa",         "data_od", "data_do", "liczba_powt_lub_czas",
                                   "parametry",  "okolica_ciala", "opis",    "wykonano"};

/// F2 in a description, as its button does.
bool PickOnF2(QKeyEvent& key, MemoEdit* memo)
{
    if (key.key() != Qt::Key_F2 || !memo)
        return false;
    TPF_Gabinet_FunDod::PickStandardTextIntoMemo("ROZNE", *memo);
    return true;
}

} // namespace

// One procedure's panel: its one-row or empty dataset, the source its controls bind to and its
// description box. data must stay declared before source, because members are initialised in that
// order and source takes the address of data.
struct TfWynikZabieguRehabZbiorczy::Slot {
    explicit Slot(int number) : data("slot" + QString::number(number)) {}

    Dataset data;
    DataSource source{&data};
    MemoEdit* memo = nullptr;
};

// Defined here, not in the header, because destroying the vector of unique_ptr needs the complete
// Slot, which the header only declares.
TfWynikZabieguRehabZbiorczy::TfWynikZabieguRehabZbiorczy() = default;
TfWynikZabieguRehabZbiorczy::~TfWynikZabieguRehabZbiorczy() = default;

bool TfWynikZabieguRehabZbiorczy::IsFilled(int slot) const
{
    return !slots_[size_t(slot)]->data.IsEmpty();
}

/// A row without the tick counts as performed.
bool TfWynikZabieguRehabZbiorczy::IsPerformed(int slot) const
{
    // The tick can be changed only when there is a referral, and Fill sets it to true. Without a
    // referral, then, a filled slot counts as performed. With one, unticking it leaves the
    // procedure out of both validation and saving.
    const Dataset& data = slots_[size_t(slot)]->data;
    return IsFilled(slot) && (data["wykonano"].IsNull() || data["wykonano"].AsBool());
}

void TfWynikZabieguRehabZbiorczy::Build()
{
    SetCaption("Wykonane zabiegi rehabilitacyjne");
    // The form has no single record of its own, so its main query returns no rows. What the user
    // edits lives in the slots, and HoldsChanges and Save work on those.
    Query(R"sql(SELECT CAST(NULL AS integer) AS id WHERE false)sql");
    for (int slot = 0; slot < kSlots; ++slot) {
        // Each slot is allocated separately, so its address holds while the vector grows; the
        // panel's callbacks keep references to it.
        slots_.push_back(std::make_unique<Slot>(slot + 1));
        Dataset& data = slots_.back()->data;
        for (const char* field : kSlotFields)
            data.AddField(field, QLatin1StringView(field) == "id_zabiegu"                          ? FieldType::Integer
                                 : QLatin1StringView(field) == "wykonano"                          ? FieldType::Boolean
                                 : QLatin1StringView(field).startsWith(QLatin1StringView("data_")) ? FieldType::Date
                                                                                                   : FieldType::String);
        data.Reopen();
    }
    // Replaces the usual saving of the main dataset. All the inserts and the referral's status go
    // through together or not at all.
    datamgrMain.onApplyData = [this] { datamgrMain.Atomically([this] { Save(); }); };
    Elements panels;
    // A separate loop after the first, because SlotPanel refers to a slot that must already exist.
    for (int slot = 0; slot < kSlots; ++slot)
        panels.push_back(SlotPanel(slot));
    SetContent(Scroll(Column(panels)));
    SetPreferredSize(900, 700);
}

// Builds the controls of one slot, with conditions evaluated against that slot. With a referral
// the procedures are given, so choosing and removing are hidden and the tick appears instead. The
// tick depends on the slot being filled, not performed; otherwise an unticked procedure could
// never be ticked again.
Element TfWynikZabieguRehabZbiorczy::SlotPanel(int slot)
{
    Slot& own = *slots_[size_t(slot)];
    const Condition usable = [this, slot] { return IsPerformed(slot); };
    const Condition filled = [this, slot] { return IsFilled(slot); };
    Action& choose =
        AddAction("...", [this, slot] { ChooseProcedures(slot); }).Hint("Wybierz zabieg...").VisibleWhen([this] {
            return !HasReferral();
        });
    Action& remove = AddAction("Usuń zabieg", [this, slot] { slots_[size_t(slot)]->data.EmptyDataset(); })
                         .Icon("edit-delete")
                         .VisibleWhen([this] { return !HasReferral(); })
                         .EnabledWhen(filled);
    // own.memo is still null at this point. The callback holds the slot by reference and reads the
    // pointer on use, after the Memo below has stored itself there.
    Action& texts =
        AddAction("Szablony tekstów", [&own] { TPF_Gabinet_FunDod::PickStandardTextIntoMemo("ROZNE", *own.memo); })
            .Icon("document-edit")
            .EnabledWhen(usable);
    return Group{
        "Zabieg " + QString::number(slot + 1),
        Form{
            {"Data od:",
             Row{Date{"data_od"}.EnabledWhen(usable), "Data do:", Date{"data_do"}.EnabledWhen(usable),
                 Check{"wykonano", "Wykonano"}.VisibleWhen([this] { return HasReferral(); }).EnabledWhen(filled),
                 Spacer(), Button(choose), Button(remove).IconOnly()}},
            {"Nazwa:", FieldText{"nazwa"}.Bold()},
            {"Liczba powt. /\nczas zabiegu:", Text{"liczba_powt_lub_czas"}.MaxLength(10).EnabledWhen(usable),
             "Parametry:", Text{"parametry"}.MaxLength(50).EnabledWhen(usable)},
            {"Okolica ciała:", Suggest{"okolica_ciala", "OKOLICA_CIALA"}.EnabledWhen(usable)},
            {"Opis:", Row{Memo{"opis"}.Height(2).As(own.memo).EnabledWhen(usable).OnKey(
                              [&own](QKeyEvent& key) { return PickOnF2(key, own.memo); }),
                          Button(texts).IconOnly()}},
        }}
        .Source(own.source);
}

// Replaces whatever the slot held, so it keeps at most one row. The dates and the description are
// left empty for the user; Validate insists on the dates. Marking the data as modified makes a
// form that was merely prefilled count as having changes to save.
void TfWynikZabieguRehabZbiorczy::Fill(int slot, const db::Row& procedure)
{
    Dataset& data = slots_[size_t(slot)]->data;
    data.EmptyDataset();
    data.AppendRow({{"id_zabiegu", procedure["id_zabiegu"]},
                    {"nazwa", procedure["nazwa"]},
                    {"liczba_powt_lub_czas", procedure["liczba_powt_lub_czas"]},
                    {"okolica_ciala", procedure["okolica_ciala"]},
                    {"parametry", procedure["parametry"]},
                    {"wykonano", true}});
    data.SetModified(true);
}

// With a referral the repetitions, body area and parameters are those ordered on it, in the
// referral's order. Without one they come from the procedure dictionary as starting values. A form
// opened with neither begins with empty slots.
void TfWynikZabieguRehabZbiorczy::InitNewRecord()
{
    db::Result procedures;
    if (HasReferral()) {
        procedures = db::Rows(R"sql(
            SELECT r.id_zabiegu, z.nazwa, r.liczba_powt_lub_czas, r.okolica_ciala, r.parametry
              FROM skier_zabiegi_rehab r JOIN zabiegi_rehab z ON z.id_zabiegu = r.id_zabiegu
             WHERE r.id_skier = :0 ORDER BY r.numer LIMIT 5)sql",
                              GetKeyValue(1));
    } else {
        // Keys 2 to 6 may hold procedure codes. They are joined into one parameter and split again
        // in SQL, where WITH ORDINALITY keeps the order of choice; the inner join drops a code
        // that matches no procedure.
        QStringList chosen;
        for (int key = 2; key < 2 + kSlots; ++key)
            if (GetKeyValue(key).HasValue())
                chosen << GetKeyValue(key).AsString();
        procedures = db::Rows(R"sql(
            SELECT z.id_zabiegu, z.nazwa, z.liczba_powt_lub_czas, z.okolica_ciala, z.parametry
              FROM unnest(string_to_array(:0, ',')) WITH ORDINALITY c (id, place)
              JOIN zabiegi_rehab z ON z.id_zabiegu = try_to_int(c.id)
             ORDER BY c.place)sql",
                              chosen.join(u','));
    }
    int slot = 0;
    for (const db::Row& procedure : procedures)
        if (slot < kSlots)
            Fill(slot++, procedure);
}

// The dictionary allows several procedures to be picked at once. The first goes into the slot
// whose button was pressed, the others into empty slots further on, and those that no longer fit
// are dropped.
void TfWynikZabieguRehabZbiorczy::ChooseProcedures(int slot)
{
    Dataset& own = slots_[size_t(slot)]->data;
    QStringList codes = Slu().ChooseItemsToList("QOLT&ZABIEG_REHAB", own["id_zabiegu"].AsString());
    // A procedure already held by a slot is not entered again. If nothing new remains, the slots
    // stay as they are.
    for (int other = 0; other < kSlots; ++other)
        if (IsFilled(other))
            codes.removeAll(slots_[size_t(other)]->data["id_zabiegu"].AsString());
    if (codes.isEmpty())
        return;
    const db::Result procedures = db::Rows(R"sql(
        SELECT z.id_zabiegu, z.nazwa, z.liczba_powt_lub_czas, z.okolica_ciala, z.parametry
          FROM unnest(string_to_array(:0, ',')) WITH ORDINALITY c (id, place)
          JOIN zabiegi_rehab z ON z.id_zabiegu = try_to_int(c.id)
         ORDER BY c.place)sql",
                                           codes.join(u','));
    // next == 0 marks the first procedure; afterwards it is the place where the search for an
    // empty slot continues. With slot 0 filled and three codes chosen in slot 2, the first goes to
    // slot 2, the second to slot 1, and the third passes 1 and 2 and goes to slot 3.
    int next = 0;
    for (const db::Row& procedure : procedures) {
        if (next == 0) {
            Fill(slot, procedure);
            ++next;
            continue;
        }
        while (next < kSlots && IsFilled(next))
            ++next;
        if (next >= kSlots)
            break;
        Fill(next, procedure);
    }
    SlaveAutoEdit();
}

// Only performed slots are checked, so an unticked procedure may lack dates. Both dates are tested
// for null before they are compared, and equal dates are accepted. At least one slot must be
// performed, even when a referral is being realised.
void TfWynikZabieguRehabZbiorczy::Validate()
{
    bool any = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!IsPerformed(slot))
            continue;
        any = true;
        Dataset& data = slots_[size_t(slot)]->data;
        data.CheckBrowseMode();
        Refuse(data["data_od"].IsNull(), data["data_od"], "Brak daty rozpoczęcia zabiegu.");
        Refuse(data["data_do"].IsNull(), data["data_do"], "Brak daty zakończenia zabiegu.");
        Refuse(data["data_od"].AsDate() > data["data_do"].AsDate(), data["data_do"],
               "Data zakończenia zabiegu nie może być wcześniejsza niż data rozpoczęcia.");
    }
    Refuse(!any, "Brak wybranych zabiegów.");
}

// Runs inside the transaction opened by onApplyData. Each performed slot becomes its own row under
// a new id, and the form's result is the first of them: slots 1 and 3 saved as 71 and 72 give 71,
// which the tab uses to find its place in the list.
void TfWynikZabieguRehabZbiorczy::Save()
{
    Variant first;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!IsPerformed(slot))
            continue;
        const Dataset& data = slots_[size_t(slot)]->data;
        const int id = db::NextId();
        db::Execute(R"sql(
            INSERT INTO wyniki_rehab (id_wyniku, id_pac, id_skier, id_zabiegu, data_od, data_do, liczba_powt_lub_czas,
                                      parametry, okolica_ciala, opis, id_uzytk_wpis)
            VALUES (:0, :1, CAST(:2 AS integer), :3, :4, :5, :6, :7, :8, :9, get_dbap_user()))sql",
                    id, GetKeyValue(0), GetKeyValue(1), data["id_zabiegu"], data["data_od"], data["data_do"],
                    data["liczba_powt_lub_czas"], data["parametry"], data["okolica_ciala"], data["opis"]);
        if (first.IsUnassigned())
            first = id;
    }
    // The referral becomes realised as a whole, even if some of its procedures were unticked.
    if (HasReferral())
        TSkierowanie::SetStatus(GetKeyValue(1).AsInt(), ReferralStatus::kRealised);
    resultValue = first;
    dsetMain.Cancel();
    // The slots are what HoldsChanges looks at, so without this the form would still report
    // unsaved changes after saving.
    for (auto& slot : slots_)
        slot->data.SetModified(false);
}

void TfWynikZabieguRehabZbiorczy::AfterAccept()
{
    Close(ModalResult::Ok);
}

// --- One result

void TfWynikZabieguRehab::Build()
{
    SetCaption("Wykonany zabieg rehabilitacyjny");
    Query(R"sql(
        SELECT data_do, data_od, id_skier, id_wyniku, id_zabiegu, liczba_powt_lub_czas, okolica_ciala, opis, parametry
          FROM wyniki_rehab WHERE id_wyniku = :id)sql")
        .Link("id", Key{0})
        .Id("id_wyniku", "sysdbsequence");
    // Changing the text needs the Edit operation, so the button is hidden without it and the F2
    // handler below makes the same test.
    Action& texts =
        AddAction("Szablony tekstów", [this] { TPF_Gabinet_FunDod::PickStandardTextIntoMemo("ROZNE", *description_); })
            .Icon("document-edit")
            .VisibleWhen([this] { return Allows(Op::Edit); });
    SetContent(Form{
        {"Data od:", Row{Date{"data_od"}, "Data do:", Date{"data_do"}, Spacer()}},
        {"Zabieg:",
         Lookup{"id_zabiegu", "QOLT&ZABIEG_REHAB"}.ReadOnlyWhen([this] { return !Field("id_skier").IsNull(); })},
        {"Liczba powtórzeń\n/ czas zabiegu:", Text{"liczba_powt_lub_czas"}.MaxLength(10),
         "Parametry:", Text{"parametry"}.MaxLength(50)},
        {"Okolica ciała:", Suggest{"okolica_ciala", "OKOLICA_CIALA"}},
        {"Opis:", Memo{"opis"}.Height(4).As(description_).OnKey([this](QKeyEvent& key) {
             return Allows(Op::Edit) && PickOnF2(key, description_);
         })},
    });
    SetButtons(RecordButtons(Button(texts).IconOnly()));
}

// The dates are required before they are compared. The procedure is checked here too, since a
// result without a referral lets the user change it.
void TfWynikZabieguRehab::Validate()
{
    Require("data_od", "Brak daty rozpoczęcia zabiegu.");
    Require("data_do", "Brak daty zakończenia zabiegu.");
    Refuse(Field("data_od").AsDate() > Field("data_do").AsDate(), "data_do",
           "Data zakończenia zabiegu nie może być wcześniejsza niż data rozpoczęcia.");
    Require("id_zabiegu", "Brak wybranego zabiegu.");
}

void TfWynikZabieguRehab::AfterAccept()
{
    Close(ModalResult::Ok);
}

// --- The tab

void TfDaneMedRehabilitacje::Build()
{
    SetCaption("Rehabilitacje");
    // The left join keeps a result in the list even when its procedure is not found in the
    // dictionary; its name is then empty.
    Query(R"sql(
        SELECT w.*, z.nazwa
          FROM wyniki_rehab w LEFT JOIN zabiegi_rehab z ON z.id_zabiegu = w.id_zabiegu
         WHERE w.id_pac = :idpac AND NOT w.czy_usuniety
         ORDER BY w.data_do DESC, w.data_od DESC, upper(z.nazwa))sql")
        .Link("idpac", Key{0});
    dsMain.autoEdit = false;
    // Deletion goes through the record's own logic instead of the dataset, whose rows come from a
    // join. The list is then read again.
    datamgrMain.onDeleteData = [this] {
        TWynikRehab::Delete(Field("id_wyniku").AsInt());
        PostRefresh();
    };
    SetContent(
        RecordList({"Nowy zabieg rehabilitacyjny", "Dane zabiegu rehabilitacyjnego", "Usuń zabieg rehabilitacyjny"},
                   Grid{{"data_od", 11, "Od"},
                        {"data_do", 11, "Do"},
                        {"nazwa", 30, "Nazwa"},
                        {"liczba_powt_lub_czas", 12, "Liczba powt. /~czas zabiegu"},
                        {"parametry", 18, "Parametry"},
                        {"okolica_ciala", 18, "Okolica ciała"}}
                       .WhenEmpty("Pacjent nie ma wykonanych zabiegów rehabilitacyjnych.")));
    SetPreferredSize(900, 560);
}

void TfDaneMedRehabilitacje::ActNewExecute()
{
    SaveChangesQuery(Asking::WithCancel);
    // Key 0 is the patient and key 1 the referral, empty until one is chosen. A patient with no
    // issued referral skips the questions and gets the editor with empty slots.
    std::vector<Variant> keys{GetPatientId(), Variant()};
    if (TSkierowanie::PatientHasReferral(GetPatientId(), kRehabilitationReferral, ReferralStatus::kIssued)) {
        const Variant referral = ChooseRecord<TfWyborSkierowaniaRehab>({GetPatientId()});
        // Unassigned and null are different answers. Unassigned means the chooser was left without
        // a choice, so nothing is opened; null means the procedure is to be recorded without a
        // referral.
        if (referral.IsUnassigned())
            return;
        if (referral.IsNull()) {
            const QStringList chosen = Slu().ChooseItemsToList("QOLT&ZABIEG_REHAB");
            if (chosen.isEmpty())
                return;
            // Codes follow from key 2 on and stop at the number of slots: of seven chosen, five
            // are passed on.
            for (const QString& code : chosen.mid(0, TfWynikZabieguRehabZbiorczy::kSlots))
                keys.push_back(code);
        } else
            keys[1] = referral;
    }
    Relocate(ShowModalForm<TfWynikZabieguRehabZbiorczy>(keys, Op::New, Op::Refresh | Op::New, {}), "id_wyniku");
}

void TfDaneMedRehabilitacje::ActEditExecute()
{
    // Pending changes are settled before the editor opens on the same record.
    SaveChangesQuery(Asking::WithCancel);
    Relocate(ShowModalForm<TfWynikZabieguRehab>({Field("id_wyniku")}, Op::Refresh,
                                                EditorOperations(Op::Refresh | Op::Edit), {}),
             "id_wyniku");
}

// Any single modified slot is enough; the empty main dataset has no say.
bool TfWynikZabieguRehabZbiorczy::HoldsChanges()
{
    return std::any_of(slots_.begin(), slots_.end(), [](const auto& slot) { return slot->data.Modified(); });
}
