/*
 * Edits a patient together with his declarations, one tab for each list, and saves them in one
 * transaction. The main data set is the patient's row, and each tab holds a declaration and joins
 * the dialog's editing. The keys are installation, declaration and patient: given a declaration,
 * Build finds its patient and AddTabs makes a single tab; otherwise each list in use gets one.
 * Validate checks the patient and the dated tabs and settles syncDate_, Correct completes the
 * patient's row, and Save writes everything. A tab without a date is left out of the save.
 */
#include "declarations/forms/dialog/declaration_dialog.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/identifiers.h"
#include "core/message_box.h"
#include "core/text/tokens.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "declarations/activities.h"
#include "declarations/forms/dialog/declaration_tab.h"
#include "declarations/logic/declaration_settings.h"
#include "declarations/logic/declarations.h"
#include "declarations/logic/locality.h"
#include "dictionaries/controls/words.h"
#include "patients/forms/withdrawal_date.h"
#include "patients/logic/identity.h"
#include "patients/logic/patient_records.h"
#include "platform/postgres/sql_text.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace ui;
using namespace TPF_Dekl_FunDod;

namespace {

/// The lists in the order of the tabs.
constexpr const char* kLists[] = {"L", "P", "O", "S", "C", "H"};

// With the prefix "asz_" these give the columns of the registered address. The list serves both to
// clear an unknown address and to copy the residence over, and the comparison that yields
// ten_sam_adres in Build covers the same eight columns, so the two have to change together.
constexpr const char* kAddressColumns[] = {"kod_miejsc", "miasto",  "kod_teryt", "kod_poczt",
                                           "ulica",      "nr_domu", "nr_lokalu", "telefon"};

} // namespace

void TfDeklaracja::Build()
{
    SetCaption("Deklaracja POZ");
    // A value of zero or less means that no declaration was given, and the tabs will then be for
    // new ones.
    declaration_ = GetKeyValue(1).AsInt();
    if (declaration_ > 0) {
        const auto row = db::FirstRow(R"sql(
            SELECT id_pac_podop, st_deklar, st_exp, nr_inst_rum FROM poz_deklaracja WHERE lid_dekl = :0)sql",
                                      declaration_);
        if (!row)
            throw Error("Nie znaleziono deklaracji.");
        installation_ = (*row)["nr_inst_rum"].AsString();
        active_ = (*row)["st_deklar"] == DeclarationStatus::kActive;
        exported_ = (*row)["st_exp"] != "A";
        // OpenDeclaration passes no patient. Key 2 is filled from the declaration because the
        // pacjent query below is linked to it.
        SetKeyValue(2, (*row)["id_pac_podop"]);
    }
    // The frozen address is taken column by column, with the patient's present value wherever the
    // frozen one is null; the telephones come from the patient in any case. The two parts of the
    // surname are joined again, so "Lis" and "Maj" show as "Lis-Maj", and a null second part
    // leaves "Lis" without a hyphen.
    if (declaration_ > 0 && !active_) {
        // A declaration that is no longer active shows the patient as declared, and the addresses frozen with it.
        Query(R"sql(
            SELECT d.id_pac_podop AS id_pac, d.kod_platnika AS kod_kasa_ch, d.pesel, d.status_nr_pesel, d.plec,
                   d.d_urodz AS data_ur, d.nazwisko_rodowe AS nazw_pan,
                   (d.nazwisko || coalesce('-' || d.nazwisko_cz2, ''))::varchar(81) AS nazwisko,
                   concat_ws(' ', d.imie, d.imie_2)::varchar(61) AS imiona, d.imie AS imie_1, d.imie_2,
                   coalesce(z.adr_kod_miejsc, p.kod_miejsc) AS kod_miejsc, coalesce(z.adr_miejsc, p.miasto) AS miasto,
                   coalesce(z.adr_kod_gminy, p.kod_teryt) AS kod_teryt, coalesce(z.adr_kod_poczt, p.kod_poczt) AS kod_poczt,
                   coalesce(z.adr_ulica, p.ulica) AS ulica, coalesce(z.adr_nr_domu, p.nr_domu) AS nr_domu,
                   coalesce(z.adr_nr_lokalu, p.nr_lokalu) AS nr_lokalu, p.telefon,
                   coalesce(z.asz_kod_miejsc, p.asz_kod_miejsc) AS asz_kod_miejsc,
                   coalesce(z.asz_miejsc, p.asz_miasto) AS asz_miasto,
                   coalesce(z.asz_kod_gminy, p.asz_kod_teryt) AS asz_kod_teryt,
                   coalesce(z.asz_kod_poczt, p.asz_kod_poczt) AS asz_kod_poczt,
                   coalesce(z.asz_ulica, p.asz_ulica) AS asz_ulica, coalesce(z.asz_nr_domu, p.asz_nr_domu) AS asz_nr_domu,
                   coalesce(z.asz_nr_lokalu, p.asz_nr_lokalu) AS asz_nr_lokalu, p.asz_telefon,
                   false AS ten_sam_adres, false AS brak_adresu
              FROM poz_deklaracja d JOIN pacjent p ON p.id_pac = d.id_pac_podop
              LEFT JOIN poz_dekl_zamr z ON z.lid_dekl = d.lid_dekl
             WHERE d.lid_dekl = :lid_dekl)sql")
            .Link("lid_dekl", Key{1});
    } else {
        // IS NOT DISTINCT FROM counts two nulls as equal, so two addresses that both lack a flat
        // number can still be the same. With a plain = the result would be null. The code
        // '0000000' is what the box "Brak danych" writes for an unknown address.
        Query(R"sql(
            SELECT *, (asz_kod_miejsc, asz_miasto, asz_kod_teryt, asz_kod_poczt, asz_ulica, asz_nr_domu, asz_nr_lokalu,
                       asz_telefon)
                      IS NOT DISTINCT FROM (kod_miejsc, miasto, kod_teryt, kod_poczt, ulica, nr_domu, nr_lokalu, telefon)
                      AS ten_sam_adres,
                   kod_teryt = '0000000' AS brak_adresu
              FROM pacjent WHERE id_pac = :id)sql")
            .Table("pacjent")
            .Link("id", Key{2});
    }
    // This takes the place of the data manager's own write, so Save has to call DoApplyData itself
    // to get the patient's row written.
    datamgrMain.onApplyData = [this] { datamgrMain.Atomically([this] { Save(); }); };
    // A patient that another desk changed meanwhile is refused with what was typed here kept, as a tab's row is.
    conflictKeepsTyping = true;
    Field("pesel").onChange = [this] { PeselChanged(); };
    Field("status_nr_pesel").onChange = [this] { PeselStatusChanged(); };
    for (const QString prefix : {"", "asz_"}) {
        // The prefix is captured by value because the handler runs after the loop variable is
        // gone.
        Field(prefix + "kod_poczt").onChange = [this, prefix] { PostalCodeChanged(prefix); };
        Field(prefix + "kod_miejsc").onChange = [this, prefix] { LocalityChanged(prefix); };
    }
    SetContent(Column{
        PatientPart(),
        Row{Group{"Adres zamieszkania", Address("")}.Stretch(),
            Group{"Adres zameldowania (do korespondencji)",
                  Column{Check{"ten_sam_adres", "Taki sam jak adres zamieszkania"}, Address("asz_")}}
                .Stretch()},
        Group{"Listy aktywne", FormTabs{lists_}.Titled([this](int index) {
                  return Slu().GetItemName("QOLT&POZ_TYP_DEKL", lists_.KeyOf(index).AsString());
              }).OnChange([this](int index) { TabShown(index); })},
    });
}

Element TfDeklaracja::PatientPart()
{
    // Birth date and sex are open for typing when a new patient has the zero number. With a real
    // PESEL, PeselChanged derives them from the number, and for a registered patient they stay as
    // they are.
    const auto fixedPerson = [this] { return !IsInserting() || !TValidators::IsZeroPesel(Field("pesel").AsString()); };
    return Group{
        "Pacjent",
        Form{
            {"PESEL:", Text{"pesel"}.Digits().MaxLength(11).ReadOnlyWhen([this] { return !IsInserting(); }),
             "Status PESEL:", Combo{"status_nr_pesel", "QOLT&ST_NR_PESEL"}},
            {"Data ur.:", Date{"data_ur"}.ReadOnlyWhen(fixedPerson).OnExit([this] { LookForNamesake(); }),
             "Płeć:", Combo{"plec", "QOLT&PLEC"}.ReadOnlyWhen(fixedPerson)},
            {"Nazwisko:", Text{"nazwisko"}.OnExit([this] { LookForNamesake(); }), "Nazwisko rodowe:", Text{"nazw_pan"}},
            {"Imię:", Text{"imie_1"}.OnExit([this] { LookForNamesake(); }), "Drugie imię:", Text{"imie_2"}},
        }
            .ByColumns()};
}

Element TfDeklaracja::Address(const QString& prefix)
{
    // The empty prefix means the residence, which this condition does not lock. The other address
    // is locked while the box is ticked, since Correct will overwrite it with the residence.
    const auto same = [this, prefix] { return !prefix.isEmpty() && Field("ten_sam_adres").AsBool(); };
    Element none = prefix.isEmpty() ? Element(Check{"brak_adresu", "Brak danych"}.OnChange([this] {
        if (!Field("brak_adresu").AsBool())
            return;
        // Clearing comes before the zero code is set, because kod_teryt is itself among the
        // cleared columns. The focus then goes to the locality, which ValidatePatient demands even
        // for an unknown address.
        for (const char* column : kAddressColumns)
            Field(column).Clear();
        Field("kod_teryt") = "0000000";
        Focus("kod_miejsc");
    }))
                                    : Element();
    return Column{none,
                  Form{
                      {"Ulica i numer:", Row{Text{prefix + "ulica"}.ReadOnlyWhen(same).Stretch(),
                                             Text{prefix + "nr_domu"}.ReadOnlyWhen(same).Width(6), "/",
                                             Text{prefix + "nr_lokalu"}.ReadOnlyWhen(same).Width(5)}},
                      {"Kod poczt.:", Text{prefix + "kod_poczt"}.Only("0123456789-").MaxLength(6).ReadOnlyWhen(same)},
                      {"Miejscowość:", Lookup{prefix + "kod_miejsc", "QOLT&MIEJSC"}.ReadOnlyWhen(same)},
                      {"Gmina:", Lookup{prefix + "kod_teryt", "QOLT&TERYT"}.ReadOnlyWhen(same)},
                      {"Tel.:", Text{prefix + "telefon"}.ReadOnlyWhen(same)},
                  }};
}

bool TfDeklaracja::IsViewOnly() const
{
    // For a new declaration declaration_ is not positive, so only the parameter decides, whatever
    // active_ and exported_ hold.
    return Param() == kViewOnly || (declaration_ > 0 && (exported_ || !active_));
}

void TfDeklaracja::InitNewRecord()
{
    // With ten_sam_adres set from the start, the registered address is filled from the residence
    // on saving unless the user unticks the box.
    dsetMain.Set({{"status_nr_pesel", PeselStatus::kGiven},
                  {"ten_sam_adres", true},
                  {"kod_miejsc", declaration_settings::DefaultLocality()}});
}

void TfDeklaracja::IntActInitiateExecute()
{
    // Before the patient row opens, so that making them does not post it.
    AddTabs();
}

void TfDeklaracja::AfterStart()
{
    // AddTabs ran before the patient's row was open, so this is the first point at which the tabs
    // can be checked against his data.
    for (TfDeklaracjaTab* tab : Tabs())
        tab->Recheck();
    // The caller may have allowed Op::Edit for an exported or inactive declaration; its state is
    // known here, and the operations are cut down to match.
    if (IsViewOnly())
        SetOperations(Op::Refresh);
    else
        ShowDifferences();
}

void TfDeklaracja::AddTabs()
{
    // An existing declaration gets one tab, for its own list. The patient is attached and the
    // editing joined before OpenData, so that the tab's row opens with both in place.
    if (declaration_ > 0) {
        const QString list =
            db::Scalar<QString>(R"sql(SELECT typ_dekl FROM poz_deklaracja WHERE lid_dekl = :0)sql", declaration_);
        auto& tab = ShowInTab<TfDeklaracjaTab>(
            lists_, {.keys = {installation_, declaration_, list}, .start = Op::Refresh, .allow = GetOperations()}, -1,
            list);
        tab.SetPatient(dsetMain);
        JoinEditing(tab);
        tab.OpenData();
        return;
    }
    for (const char* list : kLists) {
        // A list is left out when its setting is "0", and a missing setting counts as "1". With
        // POZ_LA_S at "0", for example, the tabs are L, P, O, C and H.
        if (ReadSetting(QString("ORGANIZACJA.POZ_LA_") + list, "X", "1") == "0")
            continue;
        auto& tab = ShowInTab<TfDeklaracjaTab>(
            lists_, {.keys = {OwnInstallation(), {}, list}, .start = Op::New, .allow = Op::New | Op::Edit}, -1, list);
        tab.SetPatient(dsetMain);
        JoinEditing(tab);
    }
    if (lists_.IsEmpty())
        TMessageBox::Warning("W konfiguracji systemu nie wybrano obsługiwanych list aktywnych. Nie będzie można dodać "
                             "deklaracji.");
}

void TfDeklaracja::TabShown(int index)
{
    // Each of the other tabs is offered to the shown one in tab order, so that a submitter entered
    // on one list can be carried over to the next.
    TfDeklaracjaTab* shown = lists_.As<TfDeklaracjaTab>(index);
    if (!shown)
        return;
    for (const TfDeklaracjaTab* tab : Tabs())
        if (tab != shown)
            shown->TakeSubmitter(*tab);
}

std::vector<TfDeklaracjaTab*> TfDeklaracja::Tabs() const
{
    std::vector<TfDeklaracjaTab*> tabs;
    for (int index = 0; index < lists_.Count(); ++index)
        tabs.push_back(lists_.As<TfDeklaracjaTab>(index));
    return tabs;
}

void TfDeklaracja::PeselChanged()
{
    // For a registered patient the number can't be changed here, so nothing is derived from it.
    if (!IsInserting())
        return;
    const QString pesel = Field("pesel").AsString();
    // The zero number is handled before the lookup because many patients can share it, and the
    // lookup would pick an arbitrary one of them. The status is emptied so that the user has to
    // choose why there is no number.
    if (TValidators::IsZeroPesel(pesel)) {
        dsetMain.Set({{"status_nr_pesel", Variant::Null()}, {"kod_miejsc", declaration_settings::DefaultLocality()}});
        Post([this] { Focus("status_nr_pesel"); });
        return;
    }
    if (const int found = db::Scalar<int>(R"sql(SELECT id_pac FROM pacjent WHERE pesel = :0)sql", pesel); found > 0) {
        // The switch cancels and reloads the row whose field is reporting its change right now, so
        // it is posted to run after this handler has returned.
        Post([this, found] { SwitchToPatient(found); });
        return;
    }
    // A number that fails the check derives nothing and stays as typed until ValidatePatient
    // refuses it.
    if (TValidators::IsValidPesel(pesel))
        dsetMain.Set({{"status_nr_pesel", PeselStatus::kGiven},
                      {"data_ur", TValidators::BirthDateFromPesel(pesel)},
                      {"plec", TValidators::SexFromPesel(pesel)},
                      {"ten_sam_adres", true}});
}

/// Spares typing the eleven zeros of a person who has no number, and deleting them.
void TfDeklaracja::PeselStatusChanged()
{
    if (!IsInserting())
        return;
    const QString status = Field("status_nr_pesel").AsString();
    const QString pesel = Field("pesel").AsString();
    // Choosing kNewborn with an empty PESEL fills in the zeros. Going back to kGiven empties the
    // zeros, or a number that is not 11 characters long, but keeps a full one.
    if (!TValidators::IsZeroPesel(pesel) && (status == PeselStatus::kNone || status == PeselStatus::kNewborn))
        Field("pesel") = kZeroPesel;
    else if (status == PeselStatus::kGiven && (TValidators::IsZeroPesel(pesel) || pesel.size() != 11))
        Field("pesel").Clear();
}

/// The typed PESEL is a registered patient's: the dialog edits that patient instead of a new one.
void TfDeklaracja::SwitchToPatient(int patient)
{
    // Not the form's cancel, which would close a dialog opened for a new declaration.
    dsetMain.Cancel();
    // The key has to be set before the refresh, because the patient query is linked to it.
    // EditData then puts the found row into editing, so that saving changes this patient and adds
    // no second one.
    SetKeyValue(2, patient);
    datamgrMain.RefreshData(TDSetsMgr::Position::Reset);
    datamgrMain.EditData();
    for (TfDeklaracjaTab* tab : Tabs()) {
        // A tab that already holds a new row keeps what was typed in it. Every tab is checked
        // again, since its earlier result was for another patient.
        if (!tab->IsNew())
            tab->datamgrMain.NewData();
        tab->Recheck();
    }
    Focus("nazwisko");
}

/// A person without a PESEL may be registered already: found by name and birth date, and taken on Yes.
void TfDeklaracja::LookForNamesake()
{
    // This runs on leaving the surname, the first name or the birth date, in whatever order they
    // are filled, and does nothing until all three are there.
    if (!IsInserting() || !TValidators::IsZeroPesel(Field("pesel").AsString()) || Field("nazwisko").IsBlank() ||
        Field("imie_1").IsBlank() || Field("data_ur").IsBlank())
        return;
    const int found = db::Scalar<int>(R"sql(
        SELECT id_pac FROM pacjent
         WHERE pesel = '00000000000' AND UPPER(nazwisko) = :0 AND UPPER(imie_1) = :1 AND data_ur = :2)sql",
                                      Field("nazwisko").AsString().trimmed().toUpper(),
                                      Field("imie_1").AsString().trimmed().toUpper(), Field("data_ur"));
    if (found > 0 &&
        TMessageBox::Question("W kartotece już jest wprowadzony pacjent o takich samych danych osobowych i "
                              "zerowym numerze PESEL.\r\nCzy wybrać tego pacjenta ? "))
        Post([this, found] { SwitchToPatient(found); });
}

/// An active declaration carries the patient's identity as it was declared; a difference is shown, and saving the
/// dialog brings the declaration up to date.
void TfDeklaracja::ShowDifferences()
{
    // The front tab is enough, because a dialog opened for an existing declaration has just one.
    TfDeklaracjaTab* tab = Tabs().empty() ? nullptr : Tabs().front();
    if (!tab || !active_ || IsViewOnly() || !tab->HasRow())
        return;
    // The patient's surname is one field and the declaration's is two, so it is cut at the first
    // hyphen: "Lis-Maj" compares as "Lis" and "Maj", and "Lis" as "Lis" and an empty second part.
    const QString surname = Field("nazwisko").AsString();
    const struct {
        const char* label;
        QString declared;
        QString registered;
    } compared[] = {
        {"PESEL", tab->Field("pesel").AsString(), Field("pesel").AsString()},
        {"Status PESEL", tab->Field("status_nr_pesel").AsString(), Field("status_nr_pesel").AsString()},
        {"Płeć", tab->Field("plec").AsString(), Field("plec").AsString()},
        {"Data urodzenia", tab->Field("d_urodz").AsString(), Field("data_ur").AsString()},
        {"Nazwisko", tab->Field("nazwisko").AsString(), surname.section('-', 0, 0)},
        {"Drugi człon nazwiska", tab->Field("nazwisko_cz2").AsString(),
         surname.contains('-') ? surname.section('-', 1) : ""},
        {"Nazwisko rodowe", tab->Field("nazwisko_rodowe").AsString(), Field("nazw_pan").AsString()},
        {"Imię", tab->Field("imie").AsString(), Field("imie_1").AsString()},
        {"Drugie imię", tab->Field("imie_2").AsString(), Field("imie_2").AsString()},
    };
    const auto quoted = [](const QString& value) { return "\"" + (value.isEmpty() ? QString("Brak") : value) + "\""; };
    for (const auto& field : compared) {
        // Differences in case or outer spaces don't count, and a null on one side equals an empty
        // text on the other.
        if (field.declared.trimmed().toUpper() == field.registered.trimmed().toUpper())
            continue;
        TMessageBox::Info("Dane na deklaracji różnią się od danych w kartotece pacjenta.\n\rZatwierdzenie deklaracji "
                          "spowoduje aktualizację tych danych.\r\nZmiany obejmują: \r\n\r\n Zmianie uległo pole " +
                          quoted(field.label) + " z " + quoted(field.declared.trimmed()) + " na " +
                          quoted(field.registered.trimmed()));
        // The first difference found is the one reported, and it is enough to put the declaration
        // into editing; the rest of the list is not looked at.
        tab->datamgrMain.EditData();
        return;
    }
}

void TfDeklaracja::LocalityChanged(const QString& prefix)
{
    // A blank or unknown code finds no row and leaves the commune and the town as they were.
    if (const auto place = db::FirstRow(R"sql(SELECT kod_gminy, nazwa FROM miejscowosc WHERE kod_miejsc = :0)sql",
                                        Field(prefix + "kod_miejsc")))
        dsetMain.Set({{prefix + "kod_teryt", (*place)["kod_gminy"]}, {prefix + "miasto", (*place)["nazwa"]}});
}

void TfDeklaracja::PostalCodeChanged(const QString& prefix)
{
    ::Field& code = Field(prefix + "kod_poczt");
    // Values set while the data manager is correcting the row must not bring up a question in the
    // middle of saving.
    if (datamgrMain.GetCheckPhase() == TDSetsMgr::CheckPhase::Correcting)
        return;
    // The locality is suggested when the code already has its formatted shape and is valid. A call
    // in which SetIfChanged rewrites the text asks nothing itself.
    if (!code.SetIfChanged(FormatPostalCode(code.AsString())) && IsValidPostalCode(code.AsString()))
        SuggestLocalityForPostalCode(dsetMain, prefix,
                                     "Wprowadzony kod pocztowy wskazuje na inną miejscowość niż aktualnie wprowadzona. "
                                     "\r\n Czy uaktualnić nazwę i kod miejscowości ?");
}

QString TfDeklaracja::GetFormTitle()
{
    if (IsInserting())
        return "Nowa deklaracja";
    return Markup("Deklaracja: <B>%1 %2</B> (%3)<IND x=\"880\">%4", Field("nazwisko").AsString(),
                  Field("imie_1").AsString(), Field("plec").AsString(), Field("pesel").AsString());
}

TStructuredData TfDeklaracja::RetrieveAFData(TBryAFDataKind, int)
{
    // A declaration saved in this dialog comes before the one it was opened with. A new
    // declaration has no installation yet and gets the own one.
    const int id = saved_ > 0 ? saved_ : declaration_;
    const QString installation = installation_.isEmpty() ? OwnInstallation() : installation_;
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    selection.Put("poz_deklaracja/lid_dekl", id);
    selection.Put("poz_deklaracja/nr_inst_rum", installation);
    selection.Put("poz_deklaracja/id_pac", Field("id_pac"));
    selection.Put("pacjent/id_pac", Field("id_pac"));
    // The filter is itself a query that returns one pair of id and installation, so an activity
    // that works on a set of declarations can take this one as a set of one. The installation is
    // text and goes through db::Literal to be quoted.
    selection.AddChild(TStructuredData::CreateRecord(
        "summary", {{"filter", Format("SELECT %d, %s", id, db::Literal(Variant(installation)))},
                    {"rows", "DEKL"},
                    {"selected", 0}}));
    return selection;
}

bool TfDeklaracja::IsActivityCallEnabled(int code)
{
    // Withdrawal depends on the declaration being active and does not ask the base class.
    if (code == kBulkWithdrawal)
        return active_;
    return TfABFDSetsDlg::IsActivityCallEnabled(code);
}

TPF_Dekl_FunDod::PatientIdentity TfDeklaracja::Identity() const
{
    // Validate and Save both pass this identity on and Correct takes imiona from it, so the check
    // and the write work with the same trimmed names. A blank second name should leave no trailing
    // space, hence the join with a separator.
    auto identity = PatientIdentity::Of(dsetMain);
    identity.surname = identity.surname.trimmed();
    identity.givenNames =
        JoinWithSeparator(Field("imie_1").AsString().trimmed(), " ", Field("imie_2").AsString().trimmed());
    return identity;
}

void TfDeklaracja::ValidatePatient()
{
    const QString pesel = Field("pesel").AsString();
    const QString status = Field("status_nr_pesel").AsString();
    Require("pesel", "Brak numeru PESEL.");
    Refuse(!TValidators::IsValidPeselOrZero(pesel), "pesel", "Błędny numer PESEL.");
    Require("status_nr_pesel", "Brak statusu numeru PESEL.");
    const bool zero = TValidators::IsZeroPesel(pesel);
    // The allowed statuses depend on the number: "N" goes with a real PESEL, "B" and "D" with the
    // zeros, and "U" and "C" with either. So "N" beside eleven zeros is refused.
    Refuse(!zero && !QStringList{"N", "U", "C"}.contains(status), "status_nr_pesel",
           "Błędny status dla niezerowego numeru PESEL.");
    Refuse(zero && !QStringList{"B", "D", "U", "C"}.contains(status), "status_nr_pesel",
           "Błędny status dla zerowego numeru PESEL.");
    Require("data_ur", "Brak daty urodzenia.");
    const QDate born = Field("data_ur").AsDate();
    Refuse(born > Today(), "data_ur", "Data urodzenia nie może być datą przyszłą.");
    if (status == PeselStatus::kNewborn) {
        // Past six months the newborn status is refused, past 42 days it is questioned. For a
        // child born on 1 March the question comes from 13 April and the refusal from 2 September.
        Refuse(Today() > born.addMonths(6), "status_nr_pesel",
               "Błędny status numeru PESEL dla osoby powyżej 6-ego miesiąca życia.");
        if (Today() > born.addDays(42) &&
            !TMessageBox::Question("Status noworodek nie pownien być wybierany dla dzieci, których wiek przekracza 6 "
                                   "tygodni.\r\nCzy na pewno dodać deklarację?"))
            throw Abort();
    }
    Require("plec", "Brak płci.");
    Require("nazwisko", "Brak nazwiska.");
    Require("imie_1", "Brak imienia.");
    // The limit holds for each part between hyphens, not for the whole: two parts of 40 characters
    // pass, one of 41 does not.
    for (const QString& part : Field("nazwisko").AsString().split('-'))
        Refuse(part.trimmed().size() > 40, "nazwisko", "Części nazwiska nie mogą być dłuższe niż 40 znaków.");
    for (TfDeklaracjaTab* tab : Tabs()) {
        // The residence is required as soon as one dated tab is for a list other than "S". Tabs
        // without a date are not saved and make no demands.
        if (!tab->IsDated() || tab->List() == "S")
            continue;
        if (Field("brak_adresu").AsBool()) {
            Require("kod_miejsc", "Dla nieznanego adresu zamieszkania należy podać przynajmniej miejscowość");
        } else {
            Require("nr_domu", "Numer domu jest wymagany");
            Require("kod_miejsc", "Miejscowość jest wymagana");
            Require("miasto", "Miejscowość jest wymagana");
            Require("kod_teryt", "Gmina jest wymagana");
            Refuse(!Field("kod_poczt").IsBlank() && !IsValidPostalCode(Field("kod_poczt").AsString()), "kod_poczt",
                   "Kod pocztowy jest niewłaściwy");
        }
    }
    Refuse(!Field("asz_kod_poczt").IsBlank() && !IsValidPostalCode(Field("asz_kod_poczt").AsString()), "asz_kod_poczt",
           "Kod pocztowy jest niewłaściwy");
}

void TfDeklaracja::Validate()
{
    ValidatePatient();
    bool dated = false, replaces = false;
    for (TfDeklaracjaTab* tab : Tabs()) {
        // The date is what marks a list as chosen, so the rules of an undated tab are not checked.
        if (!tab->IsDated())
            continue;
        tab->CheckRules();
        dated = true;
        replaces |= tab->Replaced() > 0;
    }
    Refuse(!dated,
           "Wymagane jest wybrane co najmniej jednej listy aktywnej. \r\nAby wybrać listę należy wprowadzić datę "
           "zgłoszenia deklaracji na tę listę.");
    if (replaces && !TMessageBox::Question("Pacjent ma już aktywne deklaracje na wybrane listy.\n\rCzy chcesz dodać "
                                           "nowe deklarację i wycofać stare?"))
        throw Error("Nowe deklaracje nie mogą być dodane przed wycofaniem wcześniej złożonych");

    // A date chosen in an earlier attempt at saving must not reach Save, so it is dropped before
    // the early returns below.
    syncDate_ = {};
    // A patient who is just being added has no earlier declarations to keep in step.
    if (IsInserting())
        return;
    const int patient = Field("id_pac").AsInt();
    const DeclarationImpact impact = CheckDeclarationsAgainstPatient(patient, Identity());
    // The impacts are compared by their order; those below ReplacedForPesel go through without a
    // question.
    if (impact < DeclarationImpact::ReplacedForPesel)
        return;
    // The changed identity and the dated tabs would both withdraw active declarations, so the two
    // are not done in one save.
    if (replaces)
        throw Error(
            "Nie jest możliwa jednoczesna zmiana danych pacjenta oraz wycofanie aktywnych deklaracji.\r\nNależy "
            "najpierw zmienić dane pacjenta, a następnie złożyć aktualne deklaracje w miejsce istniejących");
    const QString question =
        impact == DeclarationImpact::ReplacedForPesel
            ? "Zmiana numeru PESEL na deklaracji spowoduje wycofanie pozostałych aktywnych deklaracji pacjenta z datą "
              "ich podpisania i złożenie na ich miejsce nowych deklaracji.\r\nNie będzie możliwe anulowanie wycofania "
              "deklaracji, czy kontynuować?"
            : "Zmiana danych pacjenta na deklaracji spowoduje wycofanie pozostałych aktywnych deklaracji pacjenta.\r\n"
              "Nie będzie możliwe anulowanie wycofania deklaracji, czy kontynuować?";
    if (!TMessageBox::ConfirmWarning(question))
        throw Abort();
    // In this case the user has to give the withdrawal date, and closing that dialog without one
    // stops the saving. In the other case syncDate_ stays empty.
    if (impact == DeclarationImpact::ReplacedForGood) {
        const std::optional<QDate> date = TfDataWycofDekl::Execute(patient);
        if (!date)
            throw Abort();
        syncDate_ = *date;
    }
}

void TfDeklaracja::Correct()
{
    if (IsInserting()) {
        // The id is drawn here because Save reads id_pac before the row is written, and key 2 must
        // name the new patient for later refreshes.
        SetKeyValue(2, db::NextId("pacjent_seq"));
        dsetMain.Set({{"id_pac", GetKeyValue(2)},
                      {"nn", "0"},
                      {"rowver", 1},
                      {"czy_zyje", "1"},
                      {"data_od", Now()},
                      {"kod_kasa_ch", GetDepartmentCode()}});
    }
    dsetMain.Set({{"nazwisko", Field("nazwisko").AsString().trimmed()},
                  {"u_nazwisko", Field("nazwisko").AsString().trimmed().toUpper()},
                  {"imiona", Identity().givenNames}});
    // For example kod_poczt is copied to asz_kod_poczt. SetIfChanged leaves equal values alone, so
    // an address that was already the same is not marked as changed.
    if (Field("ten_sam_adres").AsBool())
        for (const char* column : kAddressColumns)
            Field(QString("asz_") + column).SetIfChanged(Field(column));
}

/// One transaction: the patient, the other declarations kept in step with him, and each dated tab with the
/// withdrawal of the declaration that it replaces.
void TfDeklaracja::Save()
{
    // This is noted before DoApplyData, since the row stops being an inserted one once it is
    // written.
    const bool inserted = IsInserting();
    const int patient = Field("id_pac").AsInt();
    // The typed identity is passed in, because the patient's row itself is written after this
    // step. A failure in any later step undoes this one too.
    if (!inserted)
        SyncDeclarationsWithPatient(patient, Identity(), syncDate_);
    datamgrMain.DoApplyData();
    if (inserted)
        TPF_Pacjent_FunDod::UpdateWardsData(patient);
    // The patient is written before the declarations that refer to him. PrepareRow has to come
    // before Write, and of several saved declarations saved_ keeps the last one's id.
    for (TfDeklaracjaTab* tab : Tabs()) {
        if (!tab->IsDated())
            continue;
        tab->PrepareRow();
        tab->Write();
        saved_ = tab->Field("lid_dekl").AsInt();
    }
}

// Runs on the finished save, so RetrieveAFData already finds the new id in saved_ and the output
// names the saved declaration.
void TfDeklaracja::AfterAccept()
{
    // Names kept from the pacjent table may be out of date after the save and have to be read
    // again.
    Slu().InvalidateTable("pacjent");
    // The lists left without a date were never meant to be saved.
    for (TfDeklaracjaTab* tab : Tabs())
        if (!tab->IsDated() && tab->IsNew())
            tab->datamgrMain.CancelData();
    // The register then stands on the declaration.
    if (HasFlow())
        if (TBryRunningActivity* activity = Flow().ActivityOf(*this))
            activity->output = RetrieveAFData(TBryAFDataKind::StartedActivity, 0);
}
