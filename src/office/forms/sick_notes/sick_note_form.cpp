/*
 * Runs the dialog for one sick note, with what both editions of the paper form share; subclasses
 * add their own fields and checks. GetZwolnienieFormClass picks the subclass, Build binds the
 * query and the change rules, and InitNewRecord fills a new note. Changing the insured person, the
 * diagnosis or the period fires handlers that fill dependent fields, unless quiet_ is set. A plain
 * save skips the paper form's checks; Print sets printing_ to turn them on, then stores, prints
 * and marks the note.
 */
#include "office/forms/sick_notes/sick_note_form.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "office/forms/sick_notes/sick_note_rules.h"
#include "office/logic/diagnoses.h"
#include "office/logic/sick_notes.h"
#include "office/prints/sick_notes/sick_note_printouts.h"
#include "patients/logic/identity.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"

using namespace ui;

namespace {

/// The insured person's fields, as the query and the change of the person read them.
const QStringList kInsuredFields{"data_ur", "imie_1",    "kod_kasa_ch", "kod_poczt",   "miasto", "nazwisko",
                                 "nip",     "nr_domu",   "nr_dowosob",  "nr_lokalu",   "nr_paszport",
                                 "pesel",   "ubezpieczony_w", "ulica"};

/// Of the insured person (p), the doctor (l) and the person cared for (o). Written nowhere.
constexpr auto kNoteQuery = R"sql(
    SELECT z.*, p.data_ur, p.imie_1, p.kod_kasa_ch, p.kod_poczt, p.miasto, p.nazwisko, p.nip, p.nr_domu, p.nr_dowosob,
           p.nr_lokalu, p.nr_paszport, p.pesel, p.ubezpieczony_w, p.ulica,
           l.nazwisko AS nazwisko_lekarza, l.nr_prawa_zawodu, split_part(l.imie, ' ', 1) AS imie_lekarza,
           o.data_ur AS data_ur_podop, o.opiekun_kod_pokrewienstwa AS kod_pokrewienstwa,
           (SELECT nip FROM instytucja WHERE id_inst = -1) AS nip_inst
      FROM zwol_lekar z
      LEFT JOIN pacjent p ON p.id_pac = z.id_pac
      LEFT JOIN lekarz l ON l.kod_uz_dbap = z.uzy_wyst
      LEFT JOIN pacjent o ON o.id_pac = z.id_pac_podop
     WHERE z.id_zwol_lekar = :id)sql";

template <class Form>
std::unique_ptr<TfZwolnienieBase> Make()
{
    return std::make_unique<Form>();
}

} // namespace

TfZwolnienieBase::Factory TfZwolnienieBase::GetZwolnienieFormClass(QString edition)
{
    // An empty edition falls back to the configured one here, whereas PrintoutClass returns null
    // for it. Callers must test the result, as an edition such as "3" gives a null pointer.
    if (edition.isEmpty())
        edition = QString::number(TZwolnienie::GetFormVersion());
    if (edition == u"1")
        return Make<TfGabinetZwolnienieV1>;
    if (edition == u"2")
        return Make<TfGabinetZwolnienieV2>;
    return nullptr;
}

std::unique_ptr<TqrRapBaseClear> TfZwolnienieBase::PrintoutClass(const QString& edition, bool forEmployer, int note)
{
    if (edition == u"1")
        return std::make_unique<TrZwolnienieV1>(forEmployer, note);
    if (edition == u"2")
        return std::make_unique<TrZwolnienieV2>(forEmployer, note);
    return nullptr;
}

void TfZwolnienieBase::Build()
{
    SetCaption("Zwolnienie lekarskie");
    Query(kNoteQuery).Table("zwol_lekar").Link("id", Key{0}).Id("id_zwol_lekar", "sysdbsequence");
    autoSaveChanges = false;
    if (Param() == 1)
        SetOperations(Op::Refresh);

    // The carers go into the choice before the row opens, so that its id_pac can find an item; the
    // continuous days come last because they read the opened row.
    datamgrMain.onOpenData = [this] {
        LoadCarers();
        datamgrMain.DoOpenData();
        UpdateContinuousDays();
    };
    datamgrMain.onDeleteData = [this] { DeleteNote(); };
    // Both calculated fields go through this one function, so the number and its kind code come
    // from the same choice of document.
    const auto document = [this](const DataRow& row) {
        return SickNote::InsuredDocument(Edition(), row["pesel"].AsString(), row["nip"].AsString(),
                                         row["nr_dowosob"].AsString(), row["nr_paszport"].AsString());
    };
    dsetMain.AddCalculated("nr_dok_pac", FieldType::String, [document](const DataRow& row) {
        return Variant(document(row).number);
    });
    dsetMain.AddCalculated("rodzaj_dok_pac", FieldType::String, [document](const DataRow& row) {
        return Variant(document(row).kind);
    });

    // Without the quiet_ test, copying a note would reload the insured person from pacjent over
    // the values just copied.
    Field("id_pac").onChange = [this] {
        if (!quiet_)
            LoadInsured();
    };
    Field("powod_kod_chor").onChange = [this] {
        if (!quiet_)
            DiagnosisChanged();
    };
    for (const char* field : {"data_pocz", "data_konc", "l_dni_zwol"})
        Field(field).onChange = [this, field] {
            if (!quiet_)
                PeriodChanged(field);
        };

    // The patient is always the first item, so the choice opens up only once LoadCarers has added
    // at least one more.
    const Form top{
        {"Rozpoznanie:", Lookup{"powod_kod_chor", "QOLT&KOD_CHOR^ICD10"}.CodeWidth(8)},
        {"Opieka dla:", Choice{"id_pac"}.As(insured_).EnabledWhen([this] { return insured_->ItemCount() >= 2; }),
         "Liczba dni ciągłych:",
         Label{[this] { return continuousDays_ ? QString::number(*continuousDays_) : QString(); }}.Bold()},
        {Check{"status", "Do wypisania"}.Values(SickNote::kToWriteOut, SickNote::kWrittenOut)},
    };
    SetContent(Column{Group{"Zwolnienie", top}, EditionFields(), Legend()});
    if (Param() == 1)
        SetButtons(Row{Spacer(), Button("Wyjście", ModalResult::Cancel)});
}

Element TfZwolnienieBase::Shown(const QString& caption, const QString& field) const
{
    return Row{caption, FieldText{field}.Bold()};
}

Element TfZwolnienieBase::Legend() const
{
    // These codes have to match the kinds InsuredDocument returns: a passport is 2 in the second
    // edition but 3 in the first.
    const bool second = Edition() == 2;
    const QString insurer = second ? "1 - ZUS, 2 - KRUS, 3 - inny w Polsce, 4 - w innym kraju"
                                   : "1 - ZUS, 2 - KRUS, 3 - inny";
    const QString document = second ? "1 - NIP, 2 - paszport" : "1 - NIP, 2 - dowód osobisty, 3 - paszport";
    return Group{"Objaśnienia kodów",
                 Label(Markup("Ubezpieczony w: %1<br>Inny numer: %2<br>Wskazania lekarskie: 1 - chory powinien "
                              "leżeć, 2 - chory może chodzić<br>Kody niezdolności do pracy: A, B, C, D, E<br>Kod "
                              "pokrewieństwa: 1 - dziecko, 2 - małżonek, rodzice, teściowie, dziadkowie, wnuki, "
                              "rodzeństwo, 3 - inne osoby",
                              insurer, document))
                     .Wrapped()
                     .Muted()};
}

// Offers the patient, under an empty caption, then the carers from the patient's record. The last
// UNION branch adds the person this note already insures, so an old note keeps its item after the
// carers have changed; a new note has no id and gets nothing from it.
void TfZwolnienieBase::LoadCarers()
{
    ListItems items{{"", QString::number(GetPatientId())}};
    for (const db::Row& person : db::Rows(R"sql(
            SELECT c.id_pac, concat_ws(' ', c.nazwisko, c.imiona) FROM pacjent c
             WHERE c.id_pac IN (SELECT id_opiekuna FROM pacjent WHERE id_pac = :0
                                UNION SELECT id_opiekuna2 FROM pacjent WHERE id_pac = :0
                                UNION SELECT id_pac FROM zwol_lekar
                                       WHERE id_zwol_lekar = CAST(:1 AS integer) AND id_pac_podop = :0)
             ORDER BY upper(c.nazwisko), upper(c.imiona))sql",
                                          GetPatientId(), GetSickNoteId()))
        items.push_back({person[1].AsString(), person[0].AsString()});
    insured_->SetItems(items);
}

void TfZwolnienieBase::InitNewRecord()
{
    const auto first = ExtraValue(0).AsHandle<TfZwolnienieBase*>();
    if (first && first != this && first->Edition() == Edition() && first->HasRow()) {
        CopyFrom(*first);
        return;
    }
    // The handlers stay silent here, so their work is done by hand: nr_stat_choroby takes the
    // first three characters of the code, as J06 from J06.9, and LoadInsured runs once, after
    // id_pac is in place.
    quiet_ = true;
    const int patient = GetPatientId();
    const auto visit = db::FirstRow(R"sql(SELECT CAST(dt_od AS date) FROM opieka WHERE id_opi = :0)sql", GetVisitId());
    const auto doctor = db::FirstRow(R"sql(
        SELECT nazwisko, nr_prawa_zawodu, split_part(imie, ' ', 1) FROM lekarz WHERE kod_uz_dbap = :0)sql",
                                     AppCtxGeneral().GetUserId());
    // A missing visit or doctor row leaves its fields empty. The doctor's fields are filled here
    // because the joins of the query find nothing for a row not yet stored.
    dsetMain.Set({{"id_opi", GetVisitId()},
                  {"id_pac", patient},
                  {"status", SickNote::kToWriteOut},
                  {"uzy_wyst", AppCtxGeneral().GetUserId()},
                  {"wersja_form", QString::number(Edition())},
                  {"dt_wyst", visit ? (*visit)[0] : Variant()},
                  {"nazwisko_lekarza", doctor ? (*doctor)[0] : Variant()},
                  {"nr_prawa_zawodu", doctor ? (*doctor)[1] : Variant()},
                  {"imie_lekarza", doctor ? (*doctor)[2] : Variant()}});
    const QString code = TPF_Gabinet_FunDod::GetDiagnosisCode(GetVisitId().AsInt());
    Field("powod_kod_chor") = code;
    Field("nr_stat_choroby") = code.left(3);
    LoadInsured();
    EditionDefaults();
    quiet_ = false;
}

void TfZwolnienieBase::CopyFrom(TfZwolnienieBase& other)
{
    static const QStringList kNotCopied{"id_zwol_lekar", "id_miejsca_pracy", "nip_platnika", "data_wydruku"};
    quiet_ = true;
    // The leading :: reaches the type Field, which the member function of that name hides.
    // Calculated fields are skipped because they derive from the copied ones, and fields the other
    // record lacks are passed over.
    for (::Field* field : dsetMain.Fields())
        if (field->Kind() != FieldKind::Calculated && !kNotCopied.contains(field->Name()) &&
            other.dsetMain.FindField(field->Name()))
            field->SetValue(other.Field(field->Name()).Value());
    Field("id_opi") = GetVisitId();
    AfterCopy();
    quiet_ = false;
}

void TfZwolnienieBase::SetQuietly(const QString& field, const Variant& value)
{
    // Restores the earlier state rather than false, so a call made while quiet_ is already set
    // doesn't switch the handlers back on for its caller.
    const bool wasQuiet = std::exchange(quiet_, true);
    Field(field) = value;
    quiet_ = wasQuiet;
}

bool TfZwolnienieBase::IsCareNote() const
{
    return !Field("id_pac").IsNull() && Field("id_pac").AsInt() != GetPatientId();
}

// On a care note the patient becomes the person cared for, with birth date and kinship code from
// the patient's record; otherwise these three fields are emptied, so nothing stays from an earlier
// choice. InsuredChanged runs last, with the new values in place and the handlers still silent.
void TfZwolnienieBase::LoadInsured()
{
    const bool wasQuiet = std::exchange(quiet_, true);
    const int patient = GetPatientId();
    const auto cared = db::FirstRow(R"sql(SELECT data_ur, opiekun_kod_pokrewienstwa FROM pacjent WHERE id_pac = :0)sql",
                                    patient);
    if (IsCareNote()) {
        Field("id_pac_podop") = patient;
        Field("data_ur_podop") = cared ? (*cared)[0] : Variant();
        Field("kod_pokrewienstwa") = cared ? (*cared)[1] : Variant();
    } else {
        for (const char* field : {"id_pac_podop", "data_ur_podop", "kod_pokrewienstwa"})
            Field(field).Clear();
    }
    // Columns are matched to kInsuredFields by position alone, so both lists must keep the same
    // order and length. When no person is found, these fields are cleared.
    const auto insured = db::FirstRow(R"sql(
        SELECT data_ur, imie_1, kod_kasa_ch, kod_poczt, miasto, nazwisko, nip, nr_domu, nr_dowosob, nr_lokalu,
               nr_paszport, pesel, ubezpieczony_w, ulica
          FROM pacjent WHERE id_pac = :0)sql",
                                      Field("id_pac").AsInt());
    for (int column = 0; column < kInsuredFields.size(); ++column)
        Field(kInsuredFields[column]) = insured ? (*insured)[column] : Variant();
    InsuredChanged();
    quiet_ = wasQuiet;
}

void TfZwolnienieBase::DiagnosisChanged()
{
    SetQuietly("nr_stat_choroby", Field("powod_kod_chor").AsString().left(3));
    UpdateContinuousDays();
}

// Any field but the two dates counts as the days. With a start of 1 March, entering 5 days sets
// the end to 5 March. The parts are written back quietly, because a normal write would call this
// method again.
void TfZwolnienieBase::PeriodChanged(const QString& field)
{
    const SickNote::PeriodPart part = field == u"data_pocz"   ? SickNote::PeriodPart::Start
                                      : field == u"data_konc" ? SickNote::PeriodPart::End
                                                              : SickNote::PeriodPart::Days;
    const std::optional<int> days =
        Field("l_dni_zwol").IsNull() ? std::nullopt : std::optional(Field("l_dni_zwol").AsInt());
    const SickNote::Period period =
        SickNote::CompletePeriod({Field("data_pocz").AsDate(), Field("data_konc").AsDate(), days}, part);
    SetQuietly("data_pocz", period.start);
    SetQuietly("data_konc", period.end);
    SetQuietly("l_dni_zwol", period.days ? Variant(*period.days) : Variant());
    UpdateContinuousDays();
}

void TfZwolnienieBase::UpdateContinuousDays()
{
    const std::optional<int> days =
        Field("l_dni_zwol").IsNull() ? std::nullopt : std::optional(Field("l_dni_zwol").AsInt());
    // The note's own id goes along so that its stored row isn't counted among the earlier ones.
    continuousDays_ = SickNote::ContinuousDays(GetPatientId(), Field("powod_kod_chor").AsString(),
                                               Field("data_pocz").AsDate(), days, Field("id_zwol_lekar").Value());
}

void TfZwolnienieBase::Validate()
{
    // Ordinary saving accepts an incomplete note; the edition's checks apply only while Print is
    // storing it.
    if (printing_)
        ValidateEdition();
}

void TfZwolnienieBase::Correct()
{
    // Brings the stored flag in line with the chosen insured person, and drops the person cared
    // for from the patient's own note.
    Field("czy_opieka") = IsCareNote() ? "1" : "0";
    if (!IsCareNote())
        Field("id_pac_podop").Clear();
}

/// The care-note checks ask who is insured, not the stored czy_opieka, which the save sets only later.
void TfZwolnienieBase::ValidateInsured(bool withCare)
{
    Require("pesel", "Brak numeru PESEL.");
    Require("nazwisko", "Brak nazwiska.");
    Require("imie_1", "Brak pierwszego imienia.");
    Require("ubezpieczony_w", "Brak informacji o ubezpieczeniu pacjenta.");
    // The first edition needs a document number for everybody, the second only when the PESEL
    // equals kZeroPesel.
    if (Edition() == 1)
        Require("nr_dok_pac", "Brak NIPu lub numeru dokumentu tożsamości pacjenta.");
    else
        Refuse(Field("pesel") == kZeroPesel && Field("nr_dok_pac").IsBlank(), "nr_dok_pac",
               "Brak numeru NIP pacjenta.");
    Require("data_ur", "Brak daty urodzenia pacjenta.");
    const auto care = [this] {
        if (IsCareNote()) {
            Require("kod_pokrewienstwa", "Brak kodu pokrewieństwa.");
            Require("data_ur_podop", "Brak daty urodzenia podopiecznego.");
        }
    };
    // The care checks run once in either case; withCare only puts them before or after the address
    // checks.
    if (withCare)
        care();
    Require("kod_poczt", "Brak kodu pocztowego pacjenta.");
    Require("miasto", "Brak miejscowości pacjenta.");
    Require("nr_domu", "Brak numeru domu pacjenta.");
    if (!withCare)
        care();
}

void TfZwolnienieBase::ValidateNote()
{
    Require("powod_kod_chor", "Brak rozpoznania.");
    Require("data_pocz", "Brak daty rozpoczęcia zwolnienia.");
    Require("data_konc", "Brak daty zakończenia zwolnienia.");
    const QDate start = Field("data_pocz").AsDate();
    const QDate end = Field("data_konc").AsDate();
    Refuse(end < start, "data_konc", "Data zakończenia zwolnienia nie może być wcześniejsza niż data rozpoczęcia.");
    // Notes of the same visit are left out of the search, so a copy of the visit's first note
    // doesn't collide with it.
    if (const auto other = SickNote::FindCollision(GetPatientId(), GetVisitId(), Field("powod_kod_chor").AsString(),
                                                   start, end, Field("id_zwol_lekar").Value()))
        Refuse(true, "data_pocz",
               Format("Zwolnienie koliduje z innym zwolnieniem na okres %s - %s.", FormatDate(other->start),
                      FormatDate(other->end)));
}

void TfZwolnienieBase::ValidateHospitalDays()
{
    // An empty value passes. Otherwise a 7-day note takes 1 to 7 hospital days; 0 and 8 are
    // refused.
    if (Field("l_dni_w_szpitalu").IsNull())
        return;
    Refuse(Field("l_dni_w_szpitalu").AsInt() <= 0, "l_dni_w_szpitalu",
           "Liczba dni pobytu w szpitalu musi być dodatnia.");
    Refuse(Field("l_dni_w_szpitalu").AsInt() > Field("l_dni_zwol").AsInt(), "l_dni_w_szpitalu",
           "Liczba dni pobytu w szpitalu nie może przekraczać liczby dni zwolnienia.");
}

void TfZwolnienieBase::Print(bool forEmployer)
{
    // Stays on only while the note is stored or checked, and is cleared on failure too, or later
    // ordinary saves would run the print checks.
    printing_ = true;
    bool stored = false;
    try {
        // An untouched copy of the first note is still to be stored.
        if (IsInserting() && !IsModified())
            dsetMain.SetModified(true);
        if (IsModified()) {
            // Read back once, below, when the print has been marked too.
            const ScopedValue once(datamgrMain.refreshAfterAccept, false);
            datamgrMain.AcceptData();
            stored = true;
        } else {
            ValidateEdition();
        }
    } catch (...) {
        printing_ = false;
        throw;
    }
    printing_ = false;
    bool printed = false;
    if (GetSickNoteId().HasValue()) {
        const int note = GetSickNoteId().AsInt();
        // Marking follows printing, so an exception from Print leaves the note unmarked.
        if (const std::unique_ptr<TqrRapBaseClear> printout =
                PrintoutClass(QString::number(Edition()), forEmployer, note)) {
            printout->Print();
            TZwolnienie::MarkPrinted(note);
            printed = true;
        }
    }
    // Makes up for the refresh held back during the save and reads the print mark with it.
    if (stored || printed)
        RefreshData();
}

void TfZwolnienieBase::DeleteNote()
{
    // The savepoint confines a failed delete, so the surrounding transaction stays usable. Only
    // database errors become the message and Abort; other exceptions pass through.
    try {
        db::UnderSavepoint([this] { datamgrMain.DoDeleteData(); });
    } catch (const db::DatabaseError&) {
        TMessageBox::Error("Nie można usunąć zwolnienia.");
        throw Abort();
    }
}
