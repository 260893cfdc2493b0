#include "office/forms/sick_notes/sick_note_form.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "office/forms/sick_notes/sick_note_rules.h"
#include "office/logic/diagnoses.h"
#include "office/logic/sick_notes.h"
#include "office/prints/sick_notes/sick_note_printouts.h"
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

    datamgrMain.onOpenData = [this] {
        LoadCarers();
        datamgrMain.DoOpenData();
        UpdateContinuousDays();
    };
    datamgrMain.onDeleteData = [this] { DeleteNote(); };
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
    quiet_ = true;
    const int patient = GetPatientId();
    const auto visit = db::FirstRow(R"sql(SELECT CAST(dt_od AS date) FROM opieka WHERE id_opi = :0)sql", GetVisitId());
    const auto doctor = db::FirstRow(R"sql(
        SELECT nazwisko, nr_prawa_zawodu, split_part(imie, ' ', 1) FROM lekarz WHERE kod_uz_dbap = :0)sql",
                                     AppCtxGeneral().GetUserId());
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
    const bool wasQuiet = std::exchange(quiet_, true);
    Field(field) = value;
    quiet_ = wasQuiet;
}

bool TfZwolnienieBase::IsCareNote() const
{
    return !Field("id_pac").IsNull() && Field("id_pac").AsInt() != GetPatientId();
}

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
    continuousDays_ = SickNote::ContinuousDays(GetPatientId(), Field("powod_kod_chor").AsString(),
                                               Field("data_pocz").AsDate(), days, Field("id_zwol_lekar").Value());
}

void TfZwolnienieBase::Validate()
{
    if (printing_)
        ValidateEdition();
}

void TfZwolnienieBase::Correct()
{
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
    if (Edition() == 1)
        Require("nr_dok_pac", "Brak NIPu lub numeru dokumentu tożsamości pacjenta.");
    else
        Refuse(Field("pesel") == SickNote::kZeroPesel && Field("nr_dok_pac").IsBlank(), "nr_dok_pac",
               "Brak numeru NIP pacjenta.");
    Require("data_ur", "Brak daty urodzenia pacjenta.");
    const auto care = [this] {
        if (IsCareNote()) {
            Require("kod_pokrewienstwa", "Brak kodu pokrewieństwa.");
            Require("data_ur_podop", "Brak daty urodzenia podopiecznego.");
        }
    };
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
    if (const auto other = SickNote::FindCollision(GetPatientId(), GetVisitId(), Field("powod_kod_chor").AsString(),
                                                   start, end, Field("id_zwol_lekar").Value()))
        Refuse(true, "data_pocz",
               Format("Zwolnienie koliduje z innym zwolnieniem na okres %s - %s.", FormatDate(other->start),
                      FormatDate(other->end)));
}

void TfZwolnienieBase::ValidateHospitalDays()
{
    if (Field("l_dni_w_szpitalu").IsNull())
        return;
    Refuse(Field("l_dni_w_szpitalu").AsInt() <= 0, "l_dni_w_szpitalu",
           "Liczba dni pobytu w szpitalu musi być dodatnia.");
    Refuse(Field("l_dni_w_szpitalu").AsInt() > Field("l_dni_zwol").AsInt(), "l_dni_w_szpitalu",
           "Liczba dni pobytu w szpitalu nie może przekraczać liczby dni zwolnienia.");
}

void TfZwolnienieBase::Print(bool forEmployer)
{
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
        if (const std::unique_ptr<TqrRapBaseClear> printout =
                PrintoutClass(QString::number(Edition()), forEmployer, note)) {
            printout->Print();
            TZwolnienie::MarkPrinted(note);
            printed = true;
        }
    }
    if (stored || printed)
        RefreshData();
}

void TfZwolnienieBase::DeleteNote()
{
    try {
        db::UnderSavepoint([this] { datamgrMain.DoDeleteData(); });
    } catch (const db::DatabaseError&) {
        TMessageBox::Error("Nie można usunąć zwolnienia.");
        throw Abort();
    }
}

// --- The first edition

Element TfGabinetZwolnienieV1::EditionFields()
{
    Field("id_miejsca_pracy").onChange = [this] {
        if (!quiet_)
            WorkplaceChanged();
    };
    const QString workplaces = IsInserting() || !GetSickNoteId().HasValue() ? "QOLT&MIEJSCE_PRACY^PAC"
                                                                         : "QOLT&MIEJSCE_PRACY^ZWOL";
    const QString parameter = !GetSickNoteId().HasValue() ? QString::number(GetPatientId()) : GetSickNoteId().AsString();
    const Form insured{
        {Shown("01. PESEL ubezpieczonego", "pesel"), Shown("02. Imię pierwsze ubezpieczonego", "imie_1")},
        {Shown("03. Nazwisko ubezpieczonego", "nazwisko"), Shown("Ubezpieczony w:", "ubezpieczony_w")},
        {Shown("Inny numer", "rodzaj_dok_pac"), Shown("06. NIP lub seria i numer dokumentu ubezpieczonego", "nr_dok_pac")},
        {Shown("07. Data urodzenia ubezpieczonego", "data_ur")},
        {Shown("24. Kod pocztowy", "kod_poczt"), Shown("25. Miejscowość", "miasto")},
        {Shown("26. Ulica", "ulica"), Row{Shown("27.  Numer domu", "nr_domu"), Shown("28.  Numer lokalu", "nr_lokalu")}},
    };
    const Form note{
        {"08. Niezdolność do pracy od", Date{"data_pocz"}, "09. Niezdolność do pracy do", Date{"data_konc"}},
        {"10. Liczba dni", Number{"l_dni_zwol"}.Range(0, 999).Width(5), "11. Dni w szpitalu",
         Number{"l_dni_w_szpitalu"}.Range(0, 999).Width(5)},
        {"12. Wskazania lekarskie", Combo{"czy_moze_chodzic", "QOLT&ZWOL_ZALECENIA"}.Width(18), "13. Kod niezdolności",
         CheckCombo{"kod_niezd_do_pracy", "QOLT&KOD_NIEZDOLNOSCI"}},
        {"14. Numer\nstatystyczny\nchoroby", Text{"nr_stat_choroby"}.MaxLength(3).Width(5),
         "15. Kod pokrewieństwa", FieldText{"kod_pokrewienstwa"}.Bold()},
        {"16. Data urodzenia\nosoby pozostającej\npod opieką", FieldText{"data_ur_podop"}.Bold()},
    };
    const Form doctor{
        {Shown("17. Imię pierwsze lekarza", "imie_lekarza"), Shown("18. Nazwisko lekarza", "nazwisko_lekarza")},
        {Shown("19. Identyfikator lekarza", "nr_prawa_zawodu"), "20. Data wystawienia dokumentu", Date{"dt_wyst"}},
        {Shown("21. NIP Zakładu Opieki Zdrowotnej", "nip_inst"), Shown("22. NIP płatnika", "nip_platnika")},
        {"23. Nazwa skrócona / nazwisko i imię płatnika",
         Combo{"id_miejsca_pracy", workplaces}.AllowEmpty().Params(parameter).As(workplace_)},
    };
    return Column{Group{"Ubezpieczony", insured}, Group{"Niezdolność do pracy", note}, Group{"Lekarz i płatnik", doctor}};
}

void TfGabinetZwolnienieV1::EditionDefaults()
{
    Field("nip_inst") = db::Scalar(R"sql(SELECT nip FROM instytucja WHERE id_inst = -1)sql");
    ChooseMainWorkplace();
}

void TfGabinetZwolnienieV1::InsuredChanged()
{
    if (!workplace_)
        return;
    workplace_->SetDictId("QOLT&MIEJSCE_PRACY^PAC");
    workplace_->SetDictPar1(Field("id_pac").AsString());
    if (!Field("id_miejsca_pracy").IsNull() &&
        !db::Exists(R"sql(SELECT FROM pac_miejsca_pracy WHERE id_pac = :0 AND id_miejsca_pracy = :1 AND czy_aktualne)sql",
                    Field("id_pac").AsInt(), Field("id_miejsca_pracy").AsInt())) {
        Field("id_miejsca_pracy").Clear();
        Field("nip_platnika").Clear();
    }
    ChooseMainWorkplace();
}

void TfGabinetZwolnienieV1::AfterCopy()
{
    if (workplace_)
        workplace_->SetDictPar1(Field("id_pac").AsString());
}

void TfGabinetZwolnienieV1::ChooseMainWorkplace()
{
    const Variant main = db::Scalar(R"sql(
        SELECT id_miejsca_pracy FROM pac_miejsca_pracy WHERE id_pac = :0 AND czy_aktualne AND czy_glowne LIMIT 1)sql",
                                    Field("id_pac").AsInt());
    if (main.HasValue() && Field("id_miejsca_pracy") != main) {
        SetQuietly("id_miejsca_pracy", main);
        WorkplaceChanged();
    }
}

void TfGabinetZwolnienieV1::WorkplaceChanged()
{
    SetQuietly("nip_platnika", db::Scalar<QString>(R"sql(SELECT nip FROM miejsca_pracy WHERE id_miejsca_pracy = :0)sql",
                                                   Field("id_miejsca_pracy").Value()));
}

void TfGabinetZwolnienieV1::ValidateEdition()
{
    ValidateInsured(true);
    Require("imie_lekarza", "Brak imienia lekarza.");
    Require("nazwisko_lekarza", "Brak nazwiska lekarza.");
    Require("nr_prawa_zawodu", "Brak identyfikatora lekarza.");
    Require("nip_inst", "Brak numeru NIP Zakładu Opieki Zdrowotnej.");
    ValidateNote();
    Require("l_dni_zwol", "Brak liczby dni zwolnienia.");
    Refuse(Field("l_dni_zwol").AsInt() <= 0, "l_dni_zwol", "Liczba dni zwolnienia musi być dodatnia.");
    ValidateHospitalDays();
    Require("czy_moze_chodzic", "Brak wskazań lekarskich.");
    Require("nr_stat_choroby", "Brak numeru statystycznego choroby.");
    Require("dt_wyst", "Brak daty wystawienia zwolnienia.");
    Require("id_miejsca_pracy", "Brak nazwy płatnika.");
    Refuse(Field("nip_platnika").IsBlank(), "id_miejsca_pracy", "Brak numeru NIP płatnika.");
}

// --- The second edition

Element TfGabinetZwolnienieV2::EditionFields()
{
    const Form insured{
        {Shown("01. PESEL ubezpieczonego", "pesel"), Shown("02. Imię pierwsze ubezpieczonego", "imie_1")},
        {Shown("03. Nazwisko ubezpieczonego", "nazwisko"), Shown("Ubezpieczony w:", "ubezpieczony_w")},
        {Shown("Inny numer", "rodzaj_dok_pac"), Shown("06. NIP lub seria i numer paszportu", "nr_dok_pac")},
        {Shown("07. Data urodzenia ubezpieczonego", "data_ur")},
    };
    const Form address{
        {Shown("08. Kod pocztowy", "kod_poczt"), Shown("09. Miejscowość", "miasto")},
        {Shown("10. Ulica", "ulica"), Row{Shown("11.  Numer domu", "nr_domu"), Shown("12.  Numer lokalu", "nr_lokalu")}},
    };
    const Form note{
        {"13. Niezdolność do pracy od", Date{"data_pocz"}, "14. Niezdolność do pracy do", Date{"data_konc"}},
        {"15. Dni w szpitalu", Number{"l_dni_w_szpitalu"}.Range(0, 999).Width(5), "16. Wskazania lekarskie",
         Combo{"czy_moze_chodzic", "QOLT&ZWOL_ZALECENIA"}.Width(18)},
        {"17. Kod niezdolności", CheckCombo{"kod_niezd_do_pracy", "QOLT&KOD_NIEZDOLNOSCI"},
         "18. Numer\nstatystyczny\nchoroby", Text{"nr_stat_choroby"}.MaxLength(3).Width(5)},
        {"19. Kod pokrewieństwa", FieldText{"kod_pokrewienstwa"}.Bold(),
         "20. Data urodzenia\nosoby pozostającej\npod opieką", FieldText{"data_ur_podop"}.Bold()},
    };
    const Form doctor{
        {"21. NIP płatnika", Choice{"nip_platnika"}.Editable().Only("0123456789-").As(payerNip_)},
        {Shown("22. Identyfikator lekarza", "nr_prawa_zawodu"), "23. Data wystawienia dokumentu", Date{"dt_wyst"}},
    };
    return Column{Group{"Ubezpieczony", insured}, Group{"Adres pobytu w czasie niezdolności do pracy", address},
                  Group{"Niezdolność do pracy", note}, Group{"Płatnik i lekarz", doctor}};
}

void TfGabinetZwolnienieV2::EditionDefaults()
{
    LoadPayerNips();
}

void TfGabinetZwolnienieV2::AfterCopy()
{
    LoadPayerNips();
}

void TfGabinetZwolnienieV2::LoadPayerNips()
{
    if (!payerNip_)
        return;
    ListItems items;
    for (const db::Row& workplace : db::Rows(R"sql(
            SELECT m.nip, m.nazwa FROM pac_miejsca_pracy p JOIN miejsca_pracy m USING (id_miejsca_pracy)
             WHERE p.id_pac = :0 AND p.czy_aktualne AND m.nip <> '' ORDER BY m.nip)sql",
                                             GetPatientId()))
        items.push_back({SickNote::FormatNip(workplace[0].AsString()) + " - " + workplace[1].AsString(),
                         workplace[0].AsString()});
    payerNip_->SetItems(items);
}

void TfGabinetZwolnienieV2::PeriodChanged(const QString& field)
{
    if (field != u"l_dni_zwol") {
        const std::optional<int> days = SickNote::DaysBetween(Field("data_pocz").AsDate(), Field("data_konc").AsDate());
        SetQuietly("l_dni_zwol", days ? Variant(*days) : Variant());
    }
    UpdateContinuousDays();
}

void TfGabinetZwolnienieV2::ValidateEdition()
{
    ValidateInsured(false);
    ValidateNote();
    ValidateHospitalDays();
    Require("czy_moze_chodzic", "Brak wskazań lekarskich.");
    Require("nr_stat_choroby", "Brak numeru statystycznego choroby.");
    const bool withoutPayer = Field("kod_kasa_ch") == "00" || Field("kod_kasa_ch") == "099";
    Refuse(Field("nip_platnika").IsBlank() && !withoutPayer, "nip_platnika", "Brak numeru NIP płatnika.");
    Require("nr_prawa_zawodu", "Brak identyfikatora lekarza.");
    Require("dt_wyst", "Brak daty wystawienia zwolnienia.");
    AskIf(Field("nip_platnika").IsBlank() && withoutPayer, "nip_platnika", "Brak numeru NIP płatnika.\n\nKontynuować?");
}
