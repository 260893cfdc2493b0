/*
 * Shows, checks and stores one declaration of a patient on one list, as a tab that shares the
 * patient's dataset through patient_. The field handlers set up in Build keep dependent fields and
 * dictionaries in step, and the layout's conditions are lambdas that read the current row. Recheck
 * looks for an earlier declaration on the same list and leaves the result in existing_, which
 * drives the notice, the preview button and the replacement on saving. CheckRules tests the row
 * against the patient, PrepareRow numbers a new row and copies the patient's data into it, and
 * Write withdraws the replaced declaration before storing the new one. CheckRules and PrepareRow
 * dereference patient_ without a test, so it must be set by then.
 */
#include "declarations/forms/dialog/declaration_tab.h"

#include "core/dates.h"
#include "core/text/tokens.h"
#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "data/settings/staff_defaults.h"
#include "declarations/logic/declarations.h"
#include "dictionaries/controls/dict_combo_box.h"
#include "dictionaries/controls/dict_edit.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/check_box.h"
#include "patients/logic/identity.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace ui;
using namespace TPF_Dekl_FunDod;

namespace {

// The two places that tie a declaration to a school year: the year field is shown for them, and
// CheckRules then demands a year even on lists other than "S".
bool IsSchoolPlace(const Variant& place)
{
    return place == "U" || place == "S";
}

/// Only these categories have an indicator.
bool TakesIndicator(const Variant& category)
{
    return QStringList{"12", "13A", "13B", "13C"}.contains(category.AsString());
}

} // namespace

void TfDeklaracjaTab::Build()
{
    SetCaption("Deklaracja");
    // rok_szkolny_1 is computed by the query and is no column of the table. It holds the second
    // half of a school year, so 2023 gives 2024, and stays null when no year is set.
    Query(R"sql(
        SELECT d.*, CASE WHEN d.rok_szkolny > 0 THEN d.rok_szkolny + 1 END AS rok_szkolny_1
          FROM poz_deklaracja d WHERE nr_inst_rum = :nr_inst_rum AND lid_dekl = :lid_dekl)sql")
        .Table("poz_deklaracja")
        .Link("nr_inst_rum", Key{0})
        .Link("lid_dekl", Key{1});
    // Written inside the dialog's transaction: a reread there would forget the row if that transaction failed later.
    datamgrMain.refreshAfterAccept = false;
    // The query computes the second year only on reading, so an edit has to repeat the same rule
    // here: 2023 shows "2023 / 2024", and zero or an empty year clears the second part.
    Field("rok_szkolny").onChange = [this] {
        const int year = Field("rok_szkolny").AsInt();
        Field("rok_szkolny_1") = year > 0 ? Variant(year + 1) : Variant::Null();
    };
    // The picked staff member's own defaults give the facility, however the staff member was picked.
    Field("id_pers").onChange = [this] {
        // A stored declaration keeps its facility when its staff member changes; only a new one
        // takes the default. Staff without a default facility leave the present value alone.
        if (!IsInserting() || !IsFacilityValidated() || Field("id_pers").IsBlank())
            return;
        if (const QString facility = TPF_SysAdmin_FunDod::LoadStaffDefaults(Field("id_pers").AsInt()).Jos;
            !facility.isEmpty())
            Field("idk_jos_zloz") = facility;
    };
    // A row read from the database has not passed through the product lookup's OnChange, so the
    // wyroznik dictionary gets its product here. The pointer is tested because this handler is set
    // before the layout exists.
    dsetMain.afterOpen = [this] {
        ReadVerification();
        if (wyroznik_)
            wyroznik_->SetParams({Field("kod_prod").AsString()});
    };
    Field("id_pac_zglasz").onChange = [this] { SubmitterChanged(); };
    for (const char* field : {"ms_id_szkoly", "ms_typ_szkoly"})
        Field(field).onChange = [this] { ChainDictionaries(); };
    // Moving from category "13A" to one outside the four in TakesIndicator drops the indicator.
    // Its combo box is disabled by the same test, so the user could not remove a leftover value.
    Field("typ_podopiecz").onChange = [this] {
        if (!TakesIndicator(Field("typ_podopiecz")))
            Field("wskaznik").Clear();
        ChainDictionaries();
    };
    SetContent(Scroll{Layout()});
}

// The row's own type wins; key 2 stands in while the row has no type yet, as with a new record
// before its defaults are set.
QString TfDeklaracjaTab::List() const
{
    return !Field("typ_dekl").IsBlank() ? Field("typ_dekl").AsString() : GetKeyValue(2).AsString();
}

// Gives 0 when no patient dataset is attached, which Recheck takes as nothing to look up.
int TfDeklaracjaTab::PatientId() const
{
    return patient_ ? (*patient_)["id_pac"].AsInt() : 0;
}

Element TfDeklaracjaTab::Layout()
{
    // Read once, while the layout is built, to serve as a fixed parameter of the staff and
    // category dictionaries. The conditions below call List() afresh each time instead.
    const QString list = GetKeyValue(2).HasValue() ? GetKeyValue(2).AsString() : QString();
    const auto school = [this] { return List() == "S"; };
    const auto schoolYear = [this] { return List() == "S" || IsSchoolPlace(Field("podtyp_dekl")); };
    // Lists "H" and "C" go without staff. CheckRules makes the same exception, so the two
    // conditions must change together, or a hidden field would become required.
    const auto staffed = [this] { return List() != "H" && List() != "C"; };
    // New rows start with st_exp "A". Once a stored row has any other value, the fields that use
    // this condition are locked.
    const auto exported = [this]() -> bool { return !IsInserting() && Field("st_exp").AsString() != "A"; };
    const bool facilities = IsFacilityValidated();
    const Element submitter = Form{{"Imię i nazwisko:", Row{Lookup{"id_pac_zglasz", "QOLT&PACJENCI_PESEL"}.Stretch().ReadOnlyWhen(exported),
                                                         Button{"Dane", [this] { ShowSubmitter(); }}.EnabledWhen([this] {
                                                             return !Field("id_pac_zglasz").IsBlank();
                                                         })}}};
    // The sign of existing_ picks the text: above zero an active declaration, below zero a
    // withdrawn one, zero no notice. The label reads markup, as the bold tag shows, so the
    // dictionary name is escaped first.
    const Element notice = Label{[this]() -> QString {
        if (!IsInserting() || existing_ == 0)
            return QString();
        const QString name = EscapeMarkup(Slu().GetItemName("QOLT&POZ_TYP_DEKL", List()));
        if (existing_ > 0)
            return "<B>Pacjent ma aktywną deklarację na listę " + name + "</B>";
        return "Pacjent miał wcześniej deklarację na listę " + name + " i została ona wycofana";
    }};
    const Element preview = Button{"Podgląd", [this] { ShowActive(); }}.VisibleWhen([this] {
        return IsInserting() && existing_ > 0;
    });

    // An exported declaration that has no staff member can still be given one; after that the
    // lookup is locked like the other exported fields.
    const Element staff = Lookup{"id_pers", "QOLT&PERSONEL_POZ"}.Params(list).VisibleWhen(staffed).ReadOnlyWhen(
        [=, this]() -> bool { return exported() && !Field("id_pers").IsBlank(); });
    const Element year =
        Row{Number{"rok_szkolny"}.Max(9999).Width(6).ReadOnlyWhen(exported), " / ", FieldText{"rok_szkolny_1"}}
            .VisibleWhen(schoolYear);
    // A facility already stored in the row stays visible even when the installation does not
    // validate facilities, so that the value is not hidden from the user.
    const Element facility = Lookup{"idk_jos_zloz", "QOLT&JOS"}.VisibleWhen(
        [=, this]() -> bool { return facilities || !Field("idk_jos_zloz").IsBlank(); });
    // Export does not lock everything here: the place of submission and the facility have no
    // read-only condition and can still be changed afterwards.
    const Element data = Form{
        {"Data zgłoszenia:", Date{"d_podpisania"}.ReadOnlyWhen(exported), "Który raz w tym roku:",
         Text{"nr_kol_wyb"}.Digits().MaxLength(2).Width(4).ReadOnlyWhen(exported)},
        {"Personel:", staff},
        {"Kategoria podopiecznego:",
         Combo{"typ_podopiecz", "QOLT&POZ_TPODOP_TDEK"}.AllowEmpty().Params(list).As(category_).ReadOnlyWhen(exported),
         "Miejsce złożenia:", Combo{"podtyp_dekl", "QOLT&POZ_PODTYP_DEKL"}},
        {"Rok szkolny/akad.:", year},
        {"", Check{"kapitacja", "Czy deklaracja jest podstawą płatności"}.EnabledWhen([=] { return !exported(); })},
        {"Placówka:", facility},
    };
    const Element schoolData = Form{
        {"Szkoła:", Lookup{"ms_id_szkoly", "QOLT&MS_SZKOLY_REGON"}.As(school_)},
        {"Typ szkoły:", Combo{"ms_typ_szkoly", "QOLT&MS_TYP_SZKOLY"}.AllowEmpty().As(schoolType_)},
        {"Klasa:", Number{"ms_klasa"}.Max(9).Width(4), "Symbol klasy:", Text{"ms_klasa_symbol"}.UpperCase().MaxLength(4).Width(6)},
        {"Profilaktyka fluorkowa:", Radio{"ms_czy_prof_fluor", {{"Tak", "1"}, {"Nie", "0"}}}},
    };
    // The wyroznik choices depend on the product, so each change of product hands the new code to
    // that combo box. The handler in Build does the same for a loaded row.
    const Element products = Form{
        {"Produkt:", Lookup{"kod_prod", "QOLT&PS_PROD_KONTR"}.ReadOnlyWhen(exported).OnChange([this] {
             if (wyroznik_)
                 wyroznik_->SetParams({Field("kod_prod").AsString()});
         })},
        {"Produkt jednostkowy:", Lookup{"prod_jedn", "QOLT&PS_PROD_JEDN"}.ReadOnlyWhen(exported)},
        {"Wyróżnik:", Combo{"wyroznik", "QOLT&PS_PROD_WYROZNIK"}.AllowEmpty().As(wyroznik_).ReadOnlyWhen(exported)},
    };
    // Read from the patient's dataset and not from the declaration, whose own copy of the status
    // is written only in PrepareRow. The document fields thus follow the patient while the dialog
    // is being edited.
    const auto peselStatus = [this] { return patient_ ? (*patient_)["status_nr_pesel"].AsString() : QString(); };
    // At most one of the two document lookups shows: the EU document for an EU citizen, the other
    // insurance for a foreigner. For any other status the whole row is hidden, and PrepareRow
    // clears whichever document does not fit.
    const Element document = Form{
        {"Dokument:", Row{Lookup{"id_dok_ue", "QOLT&DOKUMENT_UE"}.As(euDocument_).VisibleWhen([=] {
                              return peselStatus() == PeselStatus::kEuCitizen;
                          }),
                          Lookup{"id_ubezp", "QOLT&INNE_UBEZP"}.As(otherDocument_).VisibleWhen([=] {
                              return peselStatus() == PeselStatus::kForeigner;
                          })}
                          .VisibleWhen([=] {
                              return peselStatus() == PeselStatus::kEuCitizen || peselStatus() == PeselStatus::kForeigner;
                          })},
        {"Podtyp szkoły/wskaźnik:",
         Combo{"wskaznik", "QOLT&DEKL_WSK"}.AllowEmpty().EnabledWhen([this] { return TakesIndicator(Field("typ_podopiecz")); })},
    };
    // The check box that reveals this part is bound further down, in the Status group, so the
    // pointer is tested before it is used.
    const Element changes = Form{
        {"Data wprowadzenia:", FieldText{"m_wprow"}, "Wprowadzone przez:", Combo{"uzy_wprow", "QOLT&UZYTK"}.ReadOnly()},
        {"Data modyfikacji:", FieldText{"m_mod"}, "Ostatnia zmiana:", Combo{"uzy_mod", "QOLT&UZYTK"}.ReadOnly()},
    }.VisibleWhen([this] { return showChanges_ && showChanges_->isChecked(); });
    const Element status = Form{
        {"Status deklaracji:", Combo{"st_deklar", "QOLT&POZ_ST_DEKL"}.ReadOnly(), "Data wycofania:",
         Date{"d_wycof"}.ReadOnly()},
        {"Status eksportu:", Combo{"st_exp", "QOLT&SL_ST_EXP"}.ReadOnly(), "ID deklaracji:", FieldText{"lid_dekl"}},
    };
    const Element verification = Label{[this] { return verification_; }};
    return Column{Row{notice, preview, Spacer{}}, Group{"Zgłaszający", submitter}, Group{"Dane deklaracji", Column{data, document}}, Group{"Produkt", products}, Group{"Szkoła", schoolData}.VisibleWhen(school),
                  Group{"Błąd", verification}.VisibleWhen([this] { return !verification_.isEmpty(); }),
                  Group{"Status", Column{status, Check{"Pokaż zmiany"}.As(showChanges_), changes}}
                      .VisibleWhen([this] { return !IsInserting(); })};
}

// The defaults agree with the rules in CheckRules: list "S" gets place "U", which counts as a
// school place, while the other lists get "N" and so need no school year. Recheck runs last, when
// the list is already in the row.
void TfDeklaracjaTab::InitNewRecord()
{
    const QString list = GetKeyValue(2).AsString();
    dsetMain.Set({{"typ_dekl", list},
                  {"st_deklar", DeclarationStatus::kActive},
                  {"ms_czy_prof_fluor", "0"},
                  {"tytul_prawa", "A"},
                  {"podtyp_dekl", list == "S" ? "U" : "N"},
                  {"nr_inst_rum", OwnInstallation()},
                  {"kod_platnika", GetDepartmentCode()},
                  {"kapitacja", ReadSetting("ORGANIZACJA.POZ_KAPITACJA_" + list, "X", "1")},
                  {"nr_kol_wyb", "1"},
                  {"st_exp", "A"}});
    // A school year is named by its first calendar year and changes over in August: March 2024
    // gives 2023, August 2024 gives 2024.
    if (list == "S")
        Field("rok_szkolny") = Today().month() < 8 ? Today().year() - 1 : Today().year();
    // The setting is kept per list. Missing or non-numeric text converts to 0, and then no staff
    // member is preset.
    if (const int staff = ReadSetting("ORGANIZACJA.DOM\\POZ_PERSONEL_" + list).toInt(); staff > 0)
        Field("id_pers") = staff;
    Recheck();
}

/// Who submits the declaration for the patient becomes the patient's guardian.
void TfDeklaracjaTab::SubmitterChanged()
{
    // The guardian is written into the patient's dataset, so without an open one there is nothing
    // to update.
    if (!patient_ || !patient_->Active())
        return;
    Dataset& patient = *patient_;
    // These names are both fields of the patient and column aliases in the query below. A name
    // added here must be added to the SELECT too, since the copying loop reads it from the result.
    static const char* kGuardian[] = {"opiekun_nii",       "opiekun_pesel",      "opiekun_adr_ulica",
                                      "opiekun_adr_nr_domu", "opiekun_adr_nr_lokalu", "opiekun_adr_kpoczt",
                                      "opiekun_adr_miejsc", "opiekun_telefon",    "opiekun_telefon2"};
    const Variant who = Field("id_pac_zglasz").Value();
    if (who.IsNull() || !who.HasValue()) {
        for (const char* field : kGuardian)
            patient[field].Clear();
        return;
    }
    // The patient's present guardian keeps the details already recorded. This is also the case
    // when Recheck proposes the guardian as submitter, so that step does not overwrite anything.
    if (patient["id_opiekuna"] == who)
        return;
    const auto person = db::FirstRow(R"sql(
        SELECT (nazwisko || ' ' || imiona)::varchar(142) AS opiekun_nii, pesel AS opiekun_pesel,
               ulica AS opiekun_adr_ulica, nr_domu AS opiekun_adr_nr_domu, nr_lokalu AS opiekun_adr_nr_lokalu,
               kod_poczt AS opiekun_adr_kpoczt, miasto AS opiekun_adr_miejsc, telefon AS opiekun_telefon,
               telefon2 AS opiekun_telefon2, kod_miejsc, miasto, kod_teryt, kod_poczt, ulica, nr_domu, nr_lokalu, telefon,
               asz_kod_miejsc, asz_miasto, asz_kod_teryt, asz_kod_poczt, asz_ulica, asz_nr_domu, asz_nr_lokalu,
               asz_telefon, telefon2
          FROM pacjent WHERE id_pac = :0)sql",
                                     who);
    // If the chosen person is not found, the patient stays as it was, guardian included.
    if (!person)
        return;
    for (const char* field : kGuardian)
        patient[field] = (*person)[field];
    patient["id_opiekuna"] = who;
    // A child without an address of its own lives with the person who submits for it.
    const bool homeless = patient["ulica"].IsBlank() && patient["miasto"].IsBlank() && patient["asz_ulica"].IsBlank() &&
                          patient["asz_miasto"].IsBlank();
    // One filled street or town, in either the main or the asz_ address, is enough to stop the
    // copying. Otherwise both sets are taken from the submitter together, so the two are never
    // mixed from different people.
    if (homeless)
        for (const char* field : {"kod_miejsc", "miasto", "kod_teryt", "kod_poczt", "ulica", "nr_domu", "nr_lokalu",
                                  "telefon", "asz_kod_miejsc", "asz_miasto", "asz_kod_teryt", "asz_kod_poczt",
                                  "asz_ulica", "asz_nr_domu", "asz_nr_lokalu", "asz_telefon", "telefon2"})
            patient[field] = (*person)[field];
}

/// A chosen school offers its own school types and pupil types; the schools offered run the chosen ones.
void TfDeklaracjaTab::ChainDictionaries()
{
    // Field handlers can run before the layout has bound these three controls.
    if (!school_ || !schoolType_ || !category_)
        return;
    const QString school = Field("ms_id_szkoly").AsString();
    // Without a school the general dictionaries apply, with the categories limited to this list.
    // With one, both dictionaries switch to those keyed by the school's id.
    if (school.isEmpty()) {
        schoolType_->SetDictionary("QOLT&MS_TYP_SZKOLY", {});
        category_->SetDictionary("QOLT&POZ_TPODOP_TDEK", {List()});
    } else {
        schoolType_->SetDictionary("QOLT&MS_SZK_TSZKOLY", {school});
        category_->SetDictionary("QOLT&MS_SZK_TPODOP", {school});
    }
    // The dependency also runs the other way: the chosen type and category narrow the schools on
    // offer. Fields left blank are passed as empty text.
    school_->SetParams({Field("ms_typ_szkoly").AsString(), Field("typ_podopiecz").AsString()});
}

// existing_ must be a real declaration id here. The button is visible only while it is above zero,
// which keeps the -1 of a withdrawn declaration from being passed on.
void TfDeklaracjaTab::ShowActive()
{
    Flow().CallActivity(1713, CreateActivityInput({{"poz_deklaracja/lid_dekl", existing_},
                                                   {"poz_deklaracja/nr_inst_rum", OwnInstallation()}}));
}

void TfDeklaracjaTab::ShowSubmitter()
{
    Flow().CallActivity(1203, CreateActivityInput({{"pacjent/id_pac", Field("id_pac_zglasz").Value()}}));
}

// The result holds for the patient and list of the moment, so this has to run again after either
// changes; otherwise the notice and Replaced would speak of the former patient.
void TfDeklaracjaTab::Recheck()
{
    const std::optional<DeclarationOnList> found = PatientId() > 0 ? FindDeclarationOfType(PatientId(), List())
                                                                   : std::nullopt;
    // One number carries three cases: an active declaration 512 gives 512, a withdrawn one gives
    // -1, and none gives 0. Replaced and the notice rely on this coding.
    existing_ = !found ? 0 : found->isActive ? found->id : -1;
    // A new declaration is submitted by the patient's guardian, unless someone else has been chosen.
    if (IsInserting() && patient_ && patient_->Active() && !(*patient_)["id_opiekuna"].IsBlank() &&
        Field("id_pac_zglasz").IsBlank())
        Field("id_pac_zglasz") = (*patient_)["id_opiekuna"].Value();
    // The document lookups are limited to this patient's documents, so they need the new id
    // whenever the patient changes.
    if (euDocument_)
        euDocument_->SetParams({QString::number(PatientId())});
    if (otherDocument_)
        otherDocument_->SetParams({QString::number(PatientId())});
    ReadVerification();
}

// The text is emptied first, so each early return also hides the error group, which shows only
// when there is text. New rows and those still at st_exp "A" have no result to read.
void TfDeklaracjaTab::ReadVerification()
{
    verification_.clear();
    if (IsInserting() || !dsetMain.Active() || Field("st_exp") == "A")
        return;
    // A failed read is shown as text in the tab and goes no further, so the declaration itself can
    // still be opened.
    try {
        // Year sorts before month, so a result for January 2024 comes ahead of one for December
        // 2023. A result without a description of its own takes the name from the problem code
        // table.
        const auto latest = db::FirstRow(R"sql(
            SELECT w.st_weryf, w.kod_problemu, COALESCE(w.opis_problemu, p.nazwa) AS opis_problemu, w.dod_wyjasnienia
              FROM poz_weryf_nagl n, poz_weryf_wyniki w LEFT JOIN poz_kod_problemu p ON p.kod = w.kod_problemu
             WHERE lid_dekl = :0 AND w.lid_pozycji = n.lid_pozycji
             ORDER BY n.rok_weryf DESC, n.miesiac_weryf DESC LIMIT 1)sql",
                                         Field("lid_dekl"));
        // Status "Z" leaves the text empty and the group hidden. Any other status shows the code,
        // description and explanation, escaped because the label reads markup.
        if (!latest)
            verification_ = "Deklaracja nie jest zweryfikowana";
        else if ((*latest)["st_weryf"] != "Z")
            verification_ = EscapeMarkup(JoinGiven({(*latest)["kod_problemu"].AsString(),
                                                    (*latest)["opis_problemu"].AsString(),
                                                    (*latest)["dod_wyjasnienia"].AsString()},
                                                   " - "));
    } catch (const db::DatabaseError& error) {
        verification_ = EscapeMarkup("Błąd przy odczycie statusu weryfikacji: " + error.Message());
    }
}

// Only a new declaration replaces another, and only an active one: the -1 of a withdrawn
// declaration and a stored row both give 0.
int TfDeklaracjaTab::Replaced() const
{
    return IsInserting() && existing_ > 0 ? existing_ : 0;
}

// Refuse takes the condition that must not hold, while Require takes a field that must be filled.
// The patient's data are read from patient_, because a new row receives its copy only in
// PrepareRow.
void TfDeklaracjaTab::CheckRules()
{
    Refuse(OwnInstallation().isEmpty(), "W systemie nie ustawiono parametru konfiguracyjnego ID_INSTALACJI");
    Refuse(GetDepartmentCode().isEmpty(), "W systemie nie ustawiono parametru konfiguracyjnego WLASCIWY_ODDZIAL_NFZ");
    const QString list = List();
    const Dataset& patient = *patient_;
    // A zero PESEL is accepted in three cases only: an EU citizen with a document of kind "P", a
    // foreigner with another insurance document, and a newborn, who needs no document.
    if (TValidators::IsZeroPesel(patient["pesel"].AsString())) {
        const QString status = patient["status_nr_pesel"].AsString();
        if (status == PeselStatus::kEuCitizen) {
            Require("id_dok_ue", "Brak dokumentu UE dla pacjenta z Unii Europejskiej bez nadanego numeru PESEL.");
            Refuse(db::Scalar<QString>(R"sql(SELECT dok_rodzaj FROM dokument_ue WHERE id_dok_ue = :0)sql",
                                       Field("id_dok_ue")) != "P",
                   "id_dok_ue", "Wybrany dokument musi być potwierdzeniem formularza typu E.");
        } else if (status == PeselStatus::kForeigner) {
            Require("id_ubezp", "Brak innego dokumentu ubezpieczenia dla pacjenta spoza Unii Europejskiej.");
        } else {
            Refuse(status != PeselStatus::kNewborn, "d_podpisania",
                   "Deklaracje z zerowym numerem PESEL mogą być złożone tylko dla: \r\n\r\n - noworodków \r\n - osób "
                   "mających poświadczenie druku E (koordynacja)\r\n - osób posiadających indywidualne ubezpieczenie");
        }
    }
    if (list != "H" && list != "C")
        Require("id_pers", "Brak personelu.");
    // A blank facility passes only if the chosen staff member has czy_staly_jos filled with
    // something other than "1". With no staff member, as can happen on lists "H" and "C", the
    // facility is required.
    if (IsFacilityValidated() && Field("idk_jos_zloz").IsBlank()) {
        const QString fixed = db::Scalar<QString>(R"sql(SELECT czy_staly_jos FROM lekarz WHERE id_lekarza = :0)sql",
                                                  Field("id_pers"));
        Refuse(Field("id_pers").IsBlank() || fixed.isEmpty() || fixed == "1", "idk_jos_zloz", "Placówka jest wymagana");
    }
    Require("podtyp_dekl", "Miejsce złożenia deklaracji jest wymagane");
    Require("nr_kol_wyb", "Należy podać, który raz w tym roku składana jest deklaracja");
    const QDate signedOn = Field("d_podpisania").AsDate();
    // List "S" has its own, wider limit further down. Here, on 10 March 2024, the last date
    // accepted is 9 April 2024.
    if (list != "S")
        Refuse(signedOn < QDate(1998, 1, 1) || signedOn > Today().addDays(30), "d_podpisania",
               "Data podpisania nie może być datą wcześniejszą od 1998.01.01 lub wybiegać w przyszłość o więcej niż 30 "
               "dni");
    // A new row has no birth date of its own until PrepareRow copies it, so the patient's is used
    // instead. If neither is known, the comparison is skipped.
    const QDate born = !Field("d_urodz").IsBlank() ? Field("d_urodz").AsDate()
                                                   : (patient_ ? (*patient_)["data_ur"].AsDate() : QDate());
    Refuse(born.isValid() && signedOn < born, "d_podpisania", "Data zgłoszenia nie może być wcześniejsza od daty urodzenia");
    Refuse(Field("nr_kol_wyb").AsInt() < 1, "nr_kol_wyb", "Numer kolejny wyboru w roku kalendarzowym jest wymagany");

    const int year = Field("rok_szkolny").AsInt();
    if (list == "S") {
        Require("typ_podopiecz", "Dla deklaracji medycyny szkolnej wymagane jest podanie odpowiedniej kategorii podopiecznego");
        Refuse(!IsSchoolPlace(Field("podtyp_dekl")), "podtyp_dekl",
               "Dla deklaracji medycyny szkolnej miejscem złożenia deklaracji musi być miejsce nauki ucznia lub studenta");
        Refuse(year <= 0, "rok_szkolny", "Rok szkolny/akademicki jest wymagany dla deklaracji medycyny szkolnej");
        Refuse(year > Today().year() || year < 1998, "rok_szkolny", "Rok szkolny/akademicki jest niewłaściwy");
        // The year is the first of the pair: 2023 allows signing dates up to the end of 2024, and
        // a date in 2025 is refused.
        Refuse(signedOn.year() > year + 1, "rok_szkolny", "Rok szkolny/akademicki musi odpowiadać dacie złożenia deklaracji");
        Require("ms_id_szkoly", "Szkoła jest wymagana");
        Require("ms_typ_szkoly", "Typ szkoły jest wymagany");
        Require("ms_czy_prof_fluor", "Należy określić profilaktykę fluorkową");
        Require("ms_klasa", "Klasa jest wymagana");
        // The highest class belongs to the pair of school and school type, so both must be chosen
        // first. A pair with no row, or with no highest class, is refused, as there would be no
        // upper limit to test against.
        const Variant highest = db::Scalar(R"sql(
            SELECT maks_klasa FROM ms_szk_tszkoly WHERE id_szkoly = :0 AND kod_typu_szkoly = :1)sql",
                                           Field("ms_id_szkoly"), Field("ms_typ_szkoly"));
        Refuse(!highest.HasValue() || highest.IsNull(), "ms_klasa",
               "Wybrana szkoła lub typ szkoły nie zawierają informacji o najwyższej klasie");
        const int klass = Field("ms_klasa").AsInt();
        Refuse(klass < 0 || klass > highest.AsInt(), "ms_klasa",
               "Klasa musi zawierać się w zakresie od 0 do " + highest.AsString());
        Refuse(signedOn < QDate(1998, 1, 1) || signedOn > Today().addDays(90), "d_podpisania",
               "Data podpisania nie może być datą wcześniejszą od 1998.01.01 lub wybiegać w przyszłość o więcej niż 90 "
               "dni");
        if (const QDate start = ParseDateAnyFormat(ReadSetting("ORGANIZACJA.WALID\\POZ\\POCZSZKOL")); start.isValid()) {
            // Only the day and month of the setting count; the year comes from the declaration. A
            // setting of 1 September 2010 with school year 2023 gives 1 September 2024 as the last
            // date. A setting that is not a valid date turns this check off.
            const QDate latest(year + 1, start.month(), start.day());
            Refuse(signedOn > latest, "d_podpisania",
                   "Data podpisania nie może być późniejsza niż data rozpoczęcia roku szkolnego/akademickiego (" +
                       FormatDate(start) + ")");
        }
    } else if (IsSchoolPlace(Field("podtyp_dekl"))) {
        Refuse(year <= 0, "rok_szkolny", "Rok szkolny/akademicki jest wymagany dla wybranego miejsca złożenia deklaracji");
        // For the other lists the limit is the end of June in the second year: with 2023, 30 June
        // 2024 passes and 1 July 2024 does not.
        Refuse(signedOn > QDate(year + 1, 6, 30), "d_podpisania",
               Format("Data podpisania nie może być późniejsza niż data zakończenia roku szkolnego/akademickiego "
                      "(30.06.%d)",
                      year + 1));
    }
}

void TfDeklaracjaTab::PrepareRow()
{
    const Dataset& patient = *patient_;
    // The number is drawn from the sequence only now, at saving. The keys are set with it because
    // the query finds its row by keys 0 and 1.
    if (IsInserting()) {
        Field("nr_inst_rum") = OwnInstallation();
        Field("lid_dekl") = db::NextId("dekl_seq");
        SetKeyValue(0, Field("nr_inst_rum").Value());
        SetKeyValue(1, Field("lid_dekl").Value());
    }
    // Only the first hyphen splits the surname: "Nowak-Kowalska" gives "Nowak" and "Kowalska", and
    // a third part would stay with the second. Without a hyphen the second field is set to null,
    // which removes a part left from an earlier surname.
    const QString surname = patient["nazwisko"].AsString().trimmed();
    dsetMain.Set({{"id_pac_podop", patient["id_pac"]},
                  {"pesel", patient["pesel"]},
                  {"status_nr_pesel", patient["status_nr_pesel"]},
                  {"plec", patient["plec"]},
                  {"d_urodz", patient["data_ur"]},
                  {"nazwisko", surname.section('-', 0, 0).trimmed()},
                  {"nazwisko_cz2", surname.contains('-') ? Variant(surname.section('-', 1).trimmed()) : Variant::Null()},
                  {"imie", patient["imie_1"].AsString().trimmed()},
                  {"imie_2", patient["imie_2"]},
                  {"nazwisko_rodowe", patient["nazw_pan"]}});
    // Read after the patient's status has been copied in above, so a document chosen under a
    // former status is dropped and not stored.
    const QString status = Field("status_nr_pesel").AsString();
    if (status != PeselStatus::kEuCitizen)
        Field("id_dok_ue").Clear();
    if (status != PeselStatus::kForeigner)
        Field("id_ubezp").Clear();
    if (!Field("id_pac_zglasz").IsBlank())
        Field("tytul_prawa") = "C";
}

// The old declaration is withdrawn with the signing date of the new one, and before the new row is
// accepted. If that fails, the error stops the method and the new row is not written, so the
// patient does not end up with two active declarations on one list.
void TfDeklaracjaTab::Write()
{
    if (const int old = Replaced(); old > 0 && !ChangeDeclarationStatus(old, Field("d_podpisania").AsDate(),
                                                                        DeclarationStatus::kReplaced))
        throw Error("Błąd przy wycofywaniu poprzedniej aktywnej deklaracji");
    datamgrMain.AcceptData();
}
