// The payer's electronic contract (UMX): the contract, the dictionaries it uses (settlement units, service kinds,
// contracted products, product units, packages, treatment schemes), the provider's cells and the plan by position,
// month and cell. The whole message is one transaction; the contract's previous version goes to the archive when
// the message carries an annex, and the clinic's units follow the cells where the installation asks for it.

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "payer_import/logic/formats/contract_archive.h"
#include "payer_import/logic/import_format_file.h"
#include "platform/values/clock.h"

#include <map>
#include <set>

namespace {

/// What differs between the editions of the message.
struct ContractEdition {
    // Compared as whole strings with the version in the header, so "3.1" and "00.03.00" each need
    // their own entry.
    QStringList versions;
    /// Since 0.3.0: monthly parameters, position groups, settlement periods, blocked units, subcontractors, the
    /// settlement model of 2011; a package and the contract's data write a product still pending.
    bool extended;
};

// The constructors pick an edition by its index here, 0 for the earlier editions and 1 for the
// extended ones, so the order of the two entries matters. The importer keeps a reference to its
// entry.
const ContractEdition kEditions[] = {
    {{"00.01.02", "00.01.05", "00.01.06", "00.01.08", "00.02.01", "00.02.02"}, false},
    {{"00.03.00", "3.1", "3.2", "3.3"}, true},
};

constexpr AttributeKind kText = AttributeKind::Text;
constexpr AttributeKind kInteger = AttributeKind::Integer;
constexpr AttributeKind kDecimal = AttributeKind::Decimal;
constexpr AttributeKind kDate = AttributeKind::Date;

// One list serves the parameters of a product, of a unit and of a unit's month, which lets
// WriteUnit take either of the last two. It has to stay above kNoParameters and kElements, because
// globals of one source file are initialized from top to bottom.
const std::vector<RecordAttribute> kParameters{
    {"data-wykonania"},
    {"plec"},
    {"oblicz-wieku"},
    {"oblicz-wieku-od"},
    {"oblicz-wieku-do"},
    {"wiek-od", kInteger},
    {"wiek-do", kInteger},
    {"tryb-hosp", kInteger},
    {"icd9"},
    {"potwierdz-nfz"},
    {"umiej-wyk"},
    {"typ-szkoly"},
    {"dps"},
    {"miesiac", kInteger},
    {"kod-katalogu"},
};

/// Parameters that no element gave: every text empty.
const RecordElement kNoParameters{"param-kontr", kParameters};

// Describes the elements of both editions; DoElement drops those that the earlier ones do not
// know. The names must match what Route and the writers ask for, including `zgoda_ind` with its
// underscore. The integer, decimal and date kinds correspond to the typed arrays and columns that
// the values are written to.
const std::vector<RecordElement> kElements{
    {"umowa", {{"rodzaj-info"}}},
    {"komorka",
     {{"kod-kom"},
      {"nazwa"},
      {"kod-swd"},
      {"kod-res-7"},
      {"kod-res-8"},
      {"kod-poczt"},
      {"kod-teryt"},
      {"kod-teryt-m"},
      {"miejscowosc"},
      {"ulica"}}},
    {"rodzaj-swiadczenia", {{"kod-rodzaj-swiadcz"}, {"nazwa-rodzaj-swiadcz"}}},
    {"jedn-rozlicz", {{"kod"}, {"nazwa"}, {"status"}, {"kalk-koszt"}}},
    {"prod-kontr",
     {{"kod-prod"},
      {"nazwa"},
      {"kod-jedn-rozlicz"},
      {"tryb-real"},
      {"typ-pozycji-umowy"},
      {"fakt-wykonanie"},
      {"rodzaj-listy"},
      {"typ-szkoly"},
      {"dps"},
      {"typ-spec-rach"},
      {"tryb-hosp", kInteger}}},
    {"prod-jedn", {{"kod-jedn"}, {"nazwa"}, {"schemat-krot"}, {"schemat-mies"}, {"spraw-rsm"}, {"schem-lecz"}}},
    {"param-kontr", kParameters},
    {"param-jedn", kParameters},
    {"param-mies-prod-jedn", kParameters},
    {"pakiet", {{"id-pakietu", kInteger}, {"nazwa"}, {"rodzaj"}, {"kod-prod"}}},
    {"poz-pak",
     {{"kod-jedn"},
      {"waga-baz", kDecimal},
      {"wsp", kDecimal},
      {"waga-efekt", kDecimal},
      {"schemat-krot"},
      {"schemat-mies"},
      {"tryb-real"}}},
    {"schematy-lecz",
     {{"id-schematu"},
      {"symbol"},
      {"nazwa"},
      {"typ"},
      {"zgoda_ind"},
      {"status"},
      {"okres-trwania", kDecimal},
      {"icd10"}}},
    {"dane-umowy",
     {{"kod-umowy"},
      {"kod-pierw-umowy"},
      {"delegatura-rozliczajaca"},
      {"rodzaj-swiadcz"},
      {"data-podpisania", kDate},
      {"data-od", kDate},
      {"data-do", kDate},
      {"kwota-umowy", kDecimal},
      {"kod-kontrah"},
      {"numer-konta"}}},
    {"aneks", {{"kod-aneksu"}, {"data-podpisania", kDate}}},
    {"poz-planu",
     {{"kod-pozycji"},
      {"kod-prod-kontr"},
      {"wyroznik", kInteger},
      {"kod-rejonu"},
      {"okres-rozl"},
      {"okres-spraw"},
      {"schemat-rozl"},
      {"proc-przen", kInteger}}},
    {"komorka-poz-planu", {{"kod-kom"}, {"data-od", kDate}, {"data-do", kDate}, {"kod-res-9"}, {"kod-res-10"}}},
    {"plan-mies", {{"miesiac", kInteger}}},
    {"plan-mies-akt", {{"umowa-liczba", kDecimal}, {"umowa-cena", kDecimal}, {"id-pakietu", kInteger}, {"kod-grupy"}}},
    {"plan-mies-kom-akt", {{"kod-kom"}, {"komorka-liczba", kDecimal}}},
    {"okres", {{"mies-od", kInteger}, {"mies-do", kInteger}}},
    {"blok-prod-jedn", {{"kod-prod"}, {"data-od", kDate}, {"data-do", kDate}}},
    {"param-mies-umowy", {{"miesiac", kInteger}, {"obow-wersje-grup-jgp"}}},
    {"grupa-poz", {{"kod-grupy"}}},
};

/// Elements of 0.3.0 that the earlier editions do not know.
const std::set<QString> kExtendedOnly{"param-mies-prod-jedn", "okres", "blok-prod-jedn", "param-mies-umowy",
                                      "grupa-poz"};

/// Creates the contract's organisational units from its cells; without it the user is asked before the import.
constexpr Switch kAutoOrgUnits{"SYSTEM.NFZIMP\\AKT_STRUKT_ORG"};

/// A record of the element with none of its attributes, for what the message has not named yet.
ElementRecord EmptyRecord(const char* element)
{
    // Compares the characters of the names and not the pointers, so any spelling of the same text
    // finds the entry.
    for (const RecordElement& spec : kElements)
        if (qstrcmp(spec.element, element) == 0)
            return ElementRecord(spec, {}, 0);
    // Reached only by a name that kElements lacks, which is a programming error: a debug build
    // stops here, and a build without assertions goes on with a default record.
    Q_ASSERT_X(false, "EmptyRecord", element);
    return {};
}

// The dictionaries of the contract go by the batch; a code that the message gives twice keeps its last row.
const char* const kProducts = R"sql(
    INSERT INTO ps_sl_prod_kontr (rok, kod_prod, nazwa, tryb_real, poz_rodzaj_listy, poz_typ_szkoly, poz_dps, data_mod,
                                  oper_mod, plec, oblicz_wieku, oblicz_wiek_od, oblicz_wiek_do, wiek_od, wiek_do,
                                  tryb_hosp, kod_jedn_rozlicz, typ_poz_um, r_dok_weryf_real, typ_spec_rach, jm)
    SELECT DISTINCT ON (t.kod_prod) t.rok, t.kod_prod, t.nazwa, t.tryb_real, t.rodzaj_listy, t.typ_szkoly, t.dps,
           t.data_mod, t.oper_mod, t.plec, t.oblicz_wieku, t.oblicz_od, t.oblicz_do, t.wiek_od, t.wiek_do, t.tryb_hosp,
           t.jedn_rozlicz, t.typ_poz, t.fakt, t.typ_spec,
           COALESCE((SELECT j.nazwa FROM ps_sl_jedn_rozlicz j
                      WHERE j.rok = t.rok AND j.kod_jedn_rozlicz = t.jedn_rozlicz), '')
      FROM unnest(:0::integer[], :1::text[], :2::text[], :3::text[], :4::text[], :5::text[], :6::text[],
                  :7::timestamp[], :8::integer[], :9::text[], :10::text[], :11::text[], :12::text[], :13::integer[],
                  :14::integer[], :15::integer[], :16::text[], :17::text[], :18::text[], :19::text[])
           WITH ORDINALITY AS t(rok, kod_prod, nazwa, tryb_real, rodzaj_listy, typ_szkoly, dps, data_mod, oper_mod,
                                plec, oblicz_wieku, oblicz_od, oblicz_do, wiek_od, wiek_do, tryb_hosp, jedn_rozlicz,
                                typ_poz, fakt, typ_spec, n)
     ORDER BY t.kod_prod, t.n DESC
        ON CONFLICT (rok, kod_prod) DO UPDATE
       SET nazwa = EXCLUDED.nazwa, tryb_real = EXCLUDED.tryb_real, poz_rodzaj_listy = EXCLUDED.poz_rodzaj_listy,
           poz_typ_szkoly = EXCLUDED.poz_typ_szkoly, poz_dps = EXCLUDED.poz_dps, data_mod = EXCLUDED.data_mod,
           oper_mod = EXCLUDED.oper_mod, plec = EXCLUDED.plec, oblicz_wieku = EXCLUDED.oblicz_wieku,
           oblicz_wiek_od = EXCLUDED.oblicz_wiek_od, oblicz_wiek_do = EXCLUDED.oblicz_wiek_do,
           wiek_od = EXCLUDED.wiek_od, wiek_do = EXCLUDED.wiek_do, status_akt = 'A', tryb_hosp = EXCLUDED.tryb_hosp,
           kod_jedn_rozlicz = EXCLUDED.kod_jedn_rozlicz, typ_poz_um = EXCLUDED.typ_poz_um,
           r_dok_weryf_real = EXCLUDED.r_dok_weryf_real, typ_spec_rach = EXCLUDED.typ_spec_rach)sql";

// Each parameter is an array holding one column of the batch, and unnest turns the arrays back
// into rows. PostgreSQL refuses an upsert that touches the same row twice in one statement, so
// DISTINCT ON must leave one row per code: for a unit at ordinals 2 and 5, the descending n keeps
// 5. The year need not be in that key, since one message has one year. An update also sets the
// row's status back to 'A'.
const char* const kUnits = R"sql(
    INSERT INTO ps_sl_prod_jedn (rok, kod_jedn, nazwa, krotnosc_schemat, miesiac_schemat, spraw_rsm, schem_lecz,
                                 data_mod, oper_mod, data_wykonania, plec, oblicz_wieku, oblicz_wieku_od,
                                 oblicz_wieku_do, wiek_od, wiek_do, icd9, potwierdz_nfz, umiej_wyk, poz_typ_szkoly,
                                 poz_dps)
    SELECT DISTINCT ON (t.kod_jedn) t.rok, t.kod_jedn, t.nazwa, t.krot, t.mies, t.rsm, t.schem, t.data_mod,
           t.oper_mod, t.data_wyk, t.plec, t.oblicz, t.oblicz_od, t.oblicz_do, t.wiek_od, t.wiek_do, t.icd9,
           t.potwierdz, t.umiej, t.typ_szkoly, t.dps
      FROM unnest(:0::integer[], :1::text[], :2::text[], :3::text[], :4::text[], :5::text[], :6::text[],
                  :7::timestamp[], :8::integer[], :9::text[], :10::text[], :11::text[], :12::text[], :13::text[],
                  :14::integer[], :15::integer[], :16::text[], :17::text[], :18::text[], :19::text[], :20::text[])
           WITH ORDINALITY AS t(rok, kod_jedn, nazwa, krot, mies, rsm, schem, data_mod, oper_mod, data_wyk, plec,
                                oblicz, oblicz_od, oblicz_do, wiek_od, wiek_do, icd9, potwierdz, umiej, typ_szkoly,
                                dps, n)
     ORDER BY t.kod_jedn, t.n DESC
        ON CONFLICT (rok, kod_jedn) DO UPDATE
       SET nazwa = EXCLUDED.nazwa, krotnosc_schemat = EXCLUDED.krotnosc_schemat,
           miesiac_schemat = EXCLUDED.miesiac_schemat, spraw_rsm = EXCLUDED.spraw_rsm, schem_lecz = EXCLUDED.schem_lecz,
           data_mod = EXCLUDED.data_mod, oper_mod = EXCLUDED.oper_mod, data_wykonania = EXCLUDED.data_wykonania,
           plec = EXCLUDED.plec, oblicz_wieku = EXCLUDED.oblicz_wieku, oblicz_wieku_od = EXCLUDED.oblicz_wieku_od,
           oblicz_wieku_do = EXCLUDED.oblicz_wieku_do, wiek_od = EXCLUDED.wiek_od, wiek_do = EXCLUDED.wiek_do,
           icd9 = EXCLUDED.icd9, potwierdz_nfz = EXCLUDED.potwierdz_nfz, umiej_wyk = EXCLUDED.umiej_wyk,
           poz_typ_szkoly = EXCLUDED.poz_typ_szkoly, poz_dps = EXCLUDED.poz_dps, status_akt = 'A')sql";

// The month is part of the key here, so a unit keeps one row for each month and only a repeat
// within the same month is dropped.
const char* const kUnitMonths = R"sql(
    INSERT INTO ps_sl_pj_pm (rok, miesiac, kod_jedn, kod_katalogu)
    SELECT DISTINCT ON (t.miesiac, t.kod_jedn) t.rok, t.miesiac, t.kod_jedn, t.kod_katalogu
      FROM unnest(:0::integer[], :1::integer[], :2::text[], :3::text[]) WITH ORDINALITY
           AS t(rok, miesiac, kod_jedn, kod_katalogu, n)
     ORDER BY t.miesiac, t.kod_jedn, t.n DESC
        ON CONFLICT (rok, miesiac, kod_jedn) DO UPDATE SET kod_katalogu = EXCLUDED.kod_katalogu)sql";

/// The packages are written as they come, so their positions always find them.
const char* const kPackagePositions = R"sql(
    INSERT INTO ps_pakiety_pozycje (rok, id_pakietu, kod_jedn, waga_bazowa, wspolczynnik, waga_efekt, krotnosc_schemat,
                                    miesiac_schemat, tryb_real)
    SELECT DISTINCT ON (t.id_pakietu, t.kod_jedn) t.rok, t.id_pakietu, t.kod_jedn, t.waga_baz, t.wsp, t.waga_efekt,
           t.krot, t.mies, t.tryb_real
      FROM unnest(:0::integer[], :1::integer[], :2::text[], :3::numeric[], :4::numeric[], :5::numeric[], :6::text[],
                  :7::text[], :8::text[])
           WITH ORDINALITY AS t(rok, id_pakietu, kod_jedn, waga_baz, wsp, waga_efekt, krot, mies, tryb_real, n)
     ORDER BY t.id_pakietu, t.kod_jedn, t.n DESC
        ON CONFLICT (rok, id_pakietu, kod_jedn) DO UPDATE
       SET waga_bazowa = EXCLUDED.waga_bazowa, wspolczynnik = EXCLUDED.wspolczynnik, waga_efekt = EXCLUDED.waga_efekt,
           krotnosc_schemat = EXCLUDED.krotnosc_schemat, miesiac_schemat = EXCLUDED.miesiac_schemat,
           tryb_real = EXCLUDED.tryb_real)sql";

// There is no conflict clause: WriteContract has deleted the contract's stored plan before these
// rows are written, and WritePlanMonth refuses a position and month that come twice. SELECT *
// matches by place, so the arrays must stand in the order of the column list.
const char* const kPlanRows = R"sql(
    INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, okres_rozl, okres_spraw,
                              schemat_rozl, proc_przen, miesiac, id_pakietu, umowa_liczba, umowa_cena, nr_importu,
                              kod_grupy, rtm_kod_rejonu)
    SELECT * FROM unnest(:0::integer[], :1::text[], :2::text[], :3::text[], :4::integer[], :5::text[], :6::text[],
                         :7::text[], :8::integer[], :9::integer[], :10::integer[], :11::numeric[], :12::numeric[],
                         :13::integer[], :14::text[], :15::text[]))sql";

// As with the plan rows, the old cells are deleted beforehand. The map that EndPosition writes
// from holds one entry per month and cell, so a position adds no cell twice in a month.
const char* const kPlanCells = R"sql(
    INSERT INTO ps_plan_miejsca (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, kod_nfz,
                                 komorka_liczba, dt_od, dt_do, kod_res_9, kod_res_10)
    SELECT * FROM unnest(:0::integer[], :1::text[], :2::text[], :3::text[], :4::integer[], :5::integer[], :6::text[],
                         :7::numeric[], :8::date[], :9::date[], :10::text[], :11::text[]))sql";

/// Which element reports which phase, once for each run of them.
const std::map<QString, QString> kPhases{
    {"komorka", "Import komórek"},
    {"rodzaj-swiadczenia", "Import rodzajów świadczeń"},
    {"jedn-rozlicz", "Import jednostek rozliczeniowych"},
    {"prod-kontr", "Import produktów kontraktowych"},
    {"prod-jedn", "Import produktów jednostkowych"},
    {"pakiet", "Import pakietów"},
    {"dane-umowy", "Import danych umowy"},
};

/// The payer writes 12345; the clinic's registers hold 12-345.
QString PostalCode(const QString& code)
{
    // A code that already has its dash stays as it is, and an empty one stays empty instead of
    // becoming a bare dash.
    if (code.size() < 2 || code.contains(u'-'))
        return code;
    return code.left(2) + "-" + code.mid(2);
}

/// A cell of a plan position in one month, gathered until the position ends.
struct PlanCell {
    // Taken from the position's listed cell when the month is written; a cell that the position
    // did not list has just its quantity.
    Variant from, to, resort9, resort10;
    // Stays null for a listed cell whose month brings no `plan-mies-kom-akt`, which keeps "not
    // given" apart from a quantity of zero.
    Variant quantity = Variant(std::nullopt);
};

/// A cell named by the position (`komorka-poz-planu`), in the order of the message.
struct ListedCell {
    QString code;
    Variant from, to, resort9, resort10;
};

/// What the reading of one message has gathered, begun afresh with each file.
struct ContractReading {
    // Makes the copy of the old tables happen once, at the first element that the edition accepts.
    bool snapshotTaken_ = false;
    // The starting text equals none of the texts in kPhases, so the first element with a phase is
    // reported.
    QString phase_ = "rozpoczęty";
    // Holds when `umowa` is absent or does not say its kind.
    QString infoKind_ = "U";

    // A product waiting for the `param-kontr` that may follow it. It is empty once written, so a
    // product is not written twice.
    std::optional<ElementRecord> product_;
    // Outlives its own writing, because the monthly parameters that follow still need the unit's
    // code and name. That is why a separate flag, and not an optional, tells whether it is still
    // to be written.
    ElementRecord unit_ = EmptyRecord("prod-jedn");
    bool unitPending_ = false;
    // The package that the following `poz-pak` elements belong to, as they do not carry its id
    // themselves.
    ElementRecord package_ = EmptyRecord("pakiet");
    // Package 0 needs to be ensured just once per message, however many plan months name it.
    bool technicalPackage_ = false;
    // Ids of the packages seen so far; a second naming is what makes WritePackage flush the
    // waiting positions.
    std::set<int> packages_;

    // Empty until `dane-umowy` has been read, and used as the test for whether the message has a
    // contract at all.
    QString contract_;
    // Whether the contract's row was there before being written; together with an annex it decides
    // on the archiving.
    bool contractExisted_ = false;
    // A null code means that the message carries no annex.
    Variant annexCode_ = Variant(std::nullopt), annexDate_ = Variant(std::nullopt);
    std::vector<std::pair<Variant, Variant>> monthParameters_;
    std::vector<Variant> groups_;

    // Supplies the position's columns to its months, its cells and its blocked units, and must
    // stay unchanged until EndPosition has written the cells.
    ElementRecord position_ = EmptyRecord("poz-planu");
    // Set by `plan-mies` and used by the plan and cell quantities that come after it.
    Variant month_ = Variant(std::nullopt);
    std::vector<ListedCell> listedCells_;
    // Keyed by month and cell code, so the listed cell and its quantity meet in one entry
    // whichever is read first.
    std::map<std::pair<int, QString>, PlanCell> positionCells_;
    // The position and month pairs that the current contract has already received.
    std::set<QString> planKeys_;

    // Kept until the end of the message, since a unit's month ranges are worked out from the
    // finished plan.
    std::vector<contract_archive::Cell> newCells_;
};

/// The contract's header names the year it is for.
std::vector<HeaderAttribute> WithYear(std::vector<HeaderAttribute> header)
{
    // Adds the `rok` attribute of `komunikat` to the common header; DoStartDocument parses it, and
    // nearly every row written here carries the result.
    header.push_back({"komunikat", "rok", &MessageHeader::year});
    return header;
}

} // namespace

/// The editions up to 0.2.2.
class TRN_ImportUmowy : public TRN_Importy, private ContractReading {
public:
    TRN_ImportUmowy() : TRN_ImportUmowy(kEditions[0]) {}

protected:
    // Only the reference is kept, so the edition must outlive the importer; the entries of
    // kEditions do, being globals.
    explicit TRN_ImportUmowy(const ContractEdition& edition) : edition_(edition) {}

protected:
    // A check passes by returning nothing and refuses by returning its message. The lambdas hold
    // `this`, so the description must not outlive the importer, and the contract number is read
    // when the log column is evaluated: before `dane-umowy` it is still empty.
    MessageDescription Description() const override
    {
        return {
            .registeringElement = "komunikat",
            .header = WithYear(OlderRootHeader()),
            .checks = {[this](const MessageHeader& header) -> std::optional<QString> {
                           if (!edition_.versions.contains(header.version))
                               return "Zła wersja pliku importu: " + header.version;
                           return std::nullopt;
                       },
                       [](const MessageHeader& header) -> std::optional<QString> {
                           if (GetDepartmentCode() != header.senderId)
                               return "Niewłaściwy kod oddziału NFZ";
                           return std::nullopt;
                       },
                       [](const MessageHeader& header) -> std::optional<QString> {
                           if (GetServiceProviderCode() != header.recipientId)
                               return "Niewłaściwy kod odbiorcy komunikatu";
                           return std::nullopt;
                       }},
            .logColumns = {{"kod_umowy", [this](const MessageHeader&) { return Variant(contract_); }},
                           {"rok", [](const MessageHeader& header) { return Variant(header.year); }}},
            .elements = kElements,
            .duplicateLine = "Umowa była już wczytywana.",
            // The contract's row is written first, and a contract read before ends it as a refused header does.
            .duplicateTest = DuplicateTest::AfterChecks,
            .headerRefusalFails = true,
        };
    }

    void DoStartDocument() override
    {
        // Resets the whole reading at once, so a field added to ContractReading starts afresh with
        // each file without a line here. The importer's own fields are not part of it and are set
        // again below.
        static_cast<ContractReading&>(*this) = {};
        // Read once per file, so the question to the user and the gathering of cells go by the
        // same value.
        autoOrgUnits_ = kAutoOrgUnits();
        if (!autoOrgUnits_ &&
            ShowMessage({.text = "Automatyczne tworzenie komórek organizacyjnych jest wyłączone.\n"
                                 "W celu aktywacji tej funkcji należy przejść do parametrów konfiguracyjnych - "
                                 "NFZIMP\\AKT_STRUKT_ORG.\n"
                                 "Czy chcesz kontynuować import umowy.",
                         .caption = "Import umowy",
                         .icon = Message::Icon::Question,
                         .buttons = {Answer::Yes, Answer::No},
                         .defaultButton = 1}) != Answer::Yes)
            throw ImportDeclined("Import umowy przerwany przez użytkownika.");
        // toInt returns 0 for text that is no number, so the flag and not the value tells a bad
        // year: " 2011 " is accepted after trimming, while an empty year ends the import.
        bool number = false;
        year_ = Header().year.trimmed().toInt(&number);
        if (!number)
            throw Error("Niepoprawny rok umowy: " + Header().year);
        ownProvider_ = GetServiceProviderCode();
        // Taken once, so the dictionary and contract rows of one message carry the same
        // modification time.
        importTime_ = Now();
        operator_ = AppCtxGeneral().GetUserId();
    }

    // Handles what holds for elements in general, in a fixed order: drop what the edition does not
    // know, take the copy, flush a waiting product, report the phase, and then leave the element
    // to Route.
    void DoElement(const ElementRecord& record) override
    {
        const QString element = record.Element();
        // This comes before everything else so that an unknown element has no side effects;
        // `param-mies-prod-jedn`, for one, would otherwise flush the waiting unit.
        if (!edition_.extended && kExtendedOnly.contains(element))
            return;
        // The copy has to precede the first write. Waiting for `dane-umowy` would be too late, as
        // WritePackage already deletes stored package positions while the dictionaries are being
        // read.
        if (!snapshotTaken_) {
            snapshotTaken_ = true;
            contract_archive::Snapshot(year_);
        }
        // A new contract's data first write the product that no parameters followed.
        if (element == u"dane-umowy" && edition_.extended)
            FlushProduct();
        // An element without a phase leaves phase_ alone, so a sequence of `prod-kontr`,
        // `param-kontr`, `prod-kontr` reports products once. Returning to an earlier phase after
        // another one reports it again.
        if (const auto phase = kPhases.find(element); phase != kPhases.end() && phase->second != phase_) {
            phase_ = phase->second;
            Report(ProgressKind::Information, phase_);
        }
        Route(element, record);
    }

    // Closes the message in an order that matters: waiting records go into the batches, the
    // batches go into the tables, and only then come the steps that read those tables, namely the
    // units' month ranges and the count of changed terms.
    void DoEndDocument() override
    {
        // What no later element flushed is written as those elements would have written it.
        FlushProduct();
        FlushUnit();
        // Must come before FlushBatches, because the cells of the last position have no following
        // `poz-planu` to put them into the batch.
        EndPosition();
        // Writes parameters and groups that no plan month followed; otherwise it finds both lists
        // empty.
        WriteMonthParameters();
        FlushBatches();
        // The annex is stored here and not where it is read, so it reaches the contract's row
        // wherever `aneks` stands in the message.
        if (!contract_.isEmpty() && !annexCode_.IsNull())
            db::Execute(R"sql(
                UPDATE ps_umowy SET aneks_nr = :2, aneks_data_podpisania = :3 WHERE umowa_rok = :0 AND umowa_nr = :1)sql",
                        year_, contract_, annexCode_, annexDate_);
        // The header's sender is the payer's branch, which an institution created for another
        // provider's cell is filed under.
        for (const contract_archive::Cell& cell : newCells_)
            contract_archive::FollowCell(cell, year_, ownProvider_, Header().senderId);
        // The previous version is kept when the message is an annex of a contract that stood before it.
        if (contractExisted_ && !annexCode_.IsNull())
            contract_archive::ArchivePreviousVersion(contract_, year_);
        // Just informs the user: the settlements that were priced under the old terms are not
        // altered here.
        if (!contract_.isEmpty() && CountChangedTerms() > 0)
            Report(ProgressKind::Information, "Nowa wersja umowy spowodowała zmianę warunków wykonania świadczeń.");
    }

private:
    // Sends each element to its writer and keeps the context that later elements depend on: the
    // current product, unit, package, contract, position and month. An element with no branch here
    // is passed over.
    void Route(const QString& element, const ElementRecord& record)
    {
        if (element == u"umowa") {
            // An `umowa` without the attribute leaves the default "U" in place.
            if (!record["rodzaj-info"].IsNull())
                infoKind_ = record.Text("rodzaj-info");
            if (infoKind_ == u"A")
                throw ImportRefused("Wystąpił błąd podczas wczytywania aneksu do umowy. Skontaktuj się z producentem "
                                    "oprogramowania.");
        } else if (element == u"komorka") {
            WriteCell(record);
        } else if (element == u"rodzaj-swiadczenia") {
            // Written at once, one statement per element, so a code that the message repeats
            // simply updates its row and the last naming holds.
            db::Execute(R"sql(
                INSERT INTO ps_zakresy_swiadcz (rok, kod, nazwa) VALUES (:0, :1, :2)
                    ON CONFLICT (rok, kod) DO UPDATE SET nazwa = EXCLUDED.nazwa)sql",
                        year_, record["kod-rodzaj-swiadcz"], record["nazwa-rodzaj-swiadcz"]);
        } else if (element == u"jedn-rozlicz") {
            // Not batched, since kProducts looks up the unit's name in this table for its `jm`
            // column; the rows are therefore there when the batch of products is written.
            db::Execute(R"sql(
                INSERT INTO ps_sl_jedn_rozlicz (rok, kod_jedn_rozlicz, nazwa, status, kalk_koszt, data_mod, oper_mod)
                VALUES (:0, :1, :2, :3, :4, :5, :6)
                    ON CONFLICT (rok, kod_jedn_rozlicz) DO UPDATE
                   SET nazwa = EXCLUDED.nazwa, status = EXCLUDED.status, kalk_koszt = EXCLUDED.kalk_koszt,
                       data_mod = EXCLUDED.data_mod, oper_mod = EXCLUDED.oper_mod)sql",
                        year_, record["kod"], record["nazwa"], record["status"], record["kalk-koszt"], importTime_,
                        operator_);
        } else if (element == u"prod-kontr") {
            // The product before this one had no `param-kontr` if it is still waiting, and is
            // written now with empty parameters before being replaced.
            FlushProduct();
            product_ = record;
        } else if (element == u"prod-jedn") {
            // The first unit also ends the list of products, so a last product without parameters
            // does not wait any longer.
            FlushProduct();
            FlushUnit();
            unit_ = record;
            unitPending_ = true;
        } else if (element == u"param-kontr") {
            // Only the first parameters after a product count: the reset makes a second
            // `param-kontr`, or one with no product before it, have no effect.
            if (product_) {
                WriteProduct(*product_, record);
                product_.reset();
            }
        } else if (element == u"param-jedn") {
            if (unitPending_) {
                WriteUnit(unit_, record);
                // The flag alone is cleared; the record stays for the monthly parameters.
                unitPending_ = false;
            }
        } else if (element == u"param-mies-prod-jedn") {
            // A unit with no `param-jedn` gets its plain row first. The monthly row is added after
            // it and therefore wins in the batch.
            FlushUnit();
            WriteUnitMonth(record);
        } else if (element == u"pakiet") {
            // In the earlier editions a product stays pending across a package, so a `param-kontr`
            // that comes after the package still reaches it.
            if (edition_.extended)
                FlushProduct();
            FlushUnit();
            // Remembered before the positions arrive, as WritePackagePosition takes the id from
            // here.
            package_ = record;
            WritePackage(record);
        } else if (element == u"poz-pak") {
            WritePackagePosition(record);
        } else if (element == u"schematy-lecz") {
            db::Execute(R"sql(
                INSERT INTO ps_schemat_lecz (rok, id_schematu, symbol, nazwa, typ, zgoda_ind, status_akt, okres_trwania,
                                             icd10)
                VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8)
                    ON CONFLICT (rok, id_schematu) DO UPDATE
                   SET symbol = EXCLUDED.symbol, nazwa = EXCLUDED.nazwa, typ = EXCLUDED.typ,
                       zgoda_ind = EXCLUDED.zgoda_ind, status_akt = EXCLUDED.status_akt,
                       okres_trwania = EXCLUDED.okres_trwania, icd10 = EXCLUDED.icd10)sql",
                        year_, record["id-schematu"], record["symbol"], record["nazwa"], record["typ"],
                        record["zgoda_ind"], record["status"], record["okres-trwania"], record["icd10"]);
        } else if (element == u"dane-umowy") {
            // Must run while contract_ still holds the previous number; after WriteContract the
            // waiting cells would be filed under the new contract.
            EndPosition();
            // What was gathered before this element does not belong to the new contract and is
            // dropped unwritten, together with the groups.
            monthParameters_.clear();
            groups_.clear();
            WriteContract(record);
        } else if (element == u"aneks") {
            // Merely remembered until DoEndDocument; when `aneks` comes twice, the last one holds.
            annexCode_ = record["kod-aneksu"];
            annexDate_ = record["data-podpisania"];
        } else if (element == u"poz-planu") {
            // EndPosition reads position_, so the old position's cells are written before the new
            // one takes its place.
            EndPosition();
            position_ = record;
        } else if (element == u"komorka-poz-planu") {
            ListCell(record);
        } else if (element == u"plan-mies") {
            month_ = record["miesiac"];
        } else if (element == u"plan-mies-akt") {
            WritePlanMonth(record);
        } else if (element == u"plan-mies-kom-akt") {
            WritePlanCellQuantity(record);
        } else if (element == u"okres") {
            // Inserted directly under the current contract, whose earlier periods WriteContract
            // has deleted.
            db::Execute(R"sql(
                INSERT INTO ps_umowy_okr_rozl (umowa_rok, umowa_nr, miesiac_od, miesiac_do) VALUES (:0, :1, :2, :3))sql",
                        year_, contract_, record["mies-od"], record["mies-do"]);
        } else if (element == u"blok-prod-jedn") {
            // The product and its distinction come from the current position; the element's own
            // `kod-prod` is the unit being blocked and goes to kod_jedn.
            db::Execute(R"sql(
                INSERT INTO ps_um_plan_blok_prod_jedn (umowa_rok, umowa_nr, kod_prod, wyroznik, kod_jedn, blok_data_od,
                                                       blok_data_do)
                VALUES (:0, :1, :2, :3, :4, :5, :6))sql",
                        year_, contract_, position_["kod-prod-kontr"], position_["wyroznik"], record["kod-prod"],
                        record["data-od"], record["data-do"]);
        } else if (element == u"param-mies-umowy") {
            // Held back and written with the next plan month, or at the end of the message if none
            // follows.
            monthParameters_.emplace_back(record["miesiac"], record["obow-wersje-grup-jgp"]);
        } else if (element == u"grupa-poz") {
            groups_.push_back(record["kod-grupy"]);
        }
    }

    // --- Dictionaries ------------------------------------------------------------------------------------------

    void FlushProduct()
    {
        // Makes the call harmless when nothing waits, so callers need not know whether parameters
        // have already been written.
        if (!product_)
            return;
        // A record without attributes stands in for the missing `param-kontr`, so there is one way
        // of writing a product.
        WriteProduct(*product_, ElementRecord(kNoParameters, {}, 0));
        product_.reset();
    }

    void FlushUnit()
    {
        if (!unitPending_)
            return;
        WriteUnit(unit_, ElementRecord(kNoParameters, {}, 0));
        unitPending_ = false;
    }

    // Queues a product with its parameters. The treatment mode is the product's own where it gives
    // one and otherwise that of the parameters: an empty one on the product and 3 on the
    // parameters store 3.
    void WriteProduct(const ElementRecord& product, const ElementRecord& parameters)
    {
        // The values follow the placeholders :0 to :19 of kProducts, and the width of 20 is
        // repeated in FlushBatches. A new column has to be added to the statement, to this list
        // and to both numbers.
        Rows(kProducts, 20)
            .Add({year_,
                  product["kod-prod"],
                  product["nazwa"],
                  product["tryb-real"],
                  product["rodzaj-listy"],
                  product["typ-szkoly"],
                  product["dps"],
                  importTime_,
                  operator_,
                  parameters["plec"],
                  parameters["oblicz-wieku"],
                  parameters["oblicz-wieku-od"],
                  parameters["oblicz-wieku-do"],
                  parameters["wiek-od"],
                  parameters["wiek-do"],
                  product["tryb-hosp"].IsNull() ? parameters["tryb-hosp"] : product["tryb-hosp"],
                  product["kod-jedn-rozlicz"],
                  product["typ-pozycji-umowy"],
                  product["fakt-wykonanie"],
                  product["typ-spec-rach"]});
    }

    // Queues a unit's row, either with its general parameters, with a month's, or with empty ones.
    // The same unit may be queued several times in a message, as kUnits keeps the last row of a
    // code.
    void WriteUnit(const ElementRecord& unit, const ElementRecord& parameters)
    {
        Rows(kUnits, 21)
            .Add({year_,
                  unit["kod-jedn"],
                  unit["nazwa"],
                  unit["schemat-krot"],
                  unit["schemat-mies"],
                  unit["spraw-rsm"],
                  unit["schem-lecz"],
                  importTime_,
                  operator_,
                  parameters["data-wykonania"],
                  parameters["plec"],
                  parameters["oblicz-wieku"],
                  parameters["oblicz-wieku-od"],
                  parameters["oblicz-wieku-do"],
                  parameters["wiek-od"],
                  parameters["wiek-do"],
                  parameters["icd9"],
                  parameters["potwierdz-nfz"],
                  parameters["umiej-wyk"],
                  parameters["typ-szkoly"],
                  parameters["dps"]});
    }

    /// A month's parameters of the current unit: its parameter columns and its catalogue in that month.
    void WriteUnitMonth(const ElementRecord& parameters)
    {
        // The unit's row is queued again with this month's parameters. After months 1 and 2 the
        // unit therefore holds the parameters of month 2, while the catalogue table has a row for
        // both months.
        WriteUnit(unit_, parameters);
        Rows(kUnitMonths, 4).Add({year_, parameters["miesiac"], unit_["kod-jedn"], parameters["kod-katalogu"]});
    }

    // Writes the package and clears its stored positions in one statement; PostgreSQL carries out
    // the upsert in the WITH part although nothing selects from it. When package 5 comes with
    // positions A and B and later again with C, flushing puts A and B into the table first, the
    // DELETE removes them, and C alone remains.
    void WritePackage(const ElementRecord& package)
    {
        // A package that the message repeats gets the positions of its last naming.
        if (!packages_.insert(package["id-pakietu"].AsInt()).second)
            Rows(kPackagePositions, 9).Flush();
        // The package gets exactly the positions of the message.
        db::Execute(R"sql(
            WITH package AS (
                INSERT INTO ps_pakiety (rok, id_pakietu, nazwa, rodzaj, data_mod, oper_mod, kod_prod)
                VALUES (:0, :1, :2, :3, :4, :5, :6)
                    ON CONFLICT (rok, id_pakietu) DO UPDATE
                   SET nazwa = EXCLUDED.nazwa, rodzaj = EXCLUDED.rodzaj, data_mod = EXCLUDED.data_mod,
                       oper_mod = EXCLUDED.oper_mod, status_akt = 'A', kod_prod = EXCLUDED.kod_prod)
            DELETE FROM ps_pakiety_pozycje WHERE rok = :0 AND id_pakietu = :1)sql",
                    year_, package["id-pakietu"], package["nazwa"], package["rodzaj"], importTime_, operator_,
                    package["kod-prod"]);
    }

    void WritePackagePosition(const ElementRecord& position)
    {
        // Stays in the batch until the package is named again or the message ends, and so lands
        // after the DELETE of its own package.
        Rows(kPackagePositions, 9)
            .Add({year_, package_["id-pakietu"], position["kod-jedn"], position["waga-baz"], position["wsp"],
                  position["waga-efekt"], position["schemat-krot"], position["schemat-mies"], position["tryb-real"]});
    }

    void WriteCell(const ElementRecord& record)
    {
        // The fields are filled by place and are all strings, so a swapped pair would still
        // compile; the order is that of the Cell struct. Its postal code already has the dash, and
        // both the register and the unit get it in that form.
        contract_archive::Cell cell{
            record.Text("kod-kom"),   record.Text("nazwa"),       record.Text("kod-swd"),
            record.Text("kod-res-7"), record.Text("kod-res-8"),   PostalCode(record.Text("kod-poczt")),
            record.Text("kod-teryt"), record.Text("miejscowosc"), record.Text("ulica")};
        // The earlier editions name no provider: every cell is the clinic's own.
        if (!edition_.extended)
            cell.provider.clear();
        // Read before the upsert below, which overwrites the very codes that the comparison needs.
        // The key includes the year, so a cell known only from an earlier year counts as new.
        const std::optional<db::Row> known =
            db::FirstRow(R"sql(SELECT kod_res_8, kod_res_7 FROM komorki_swiadcz WHERE kod_nfz = :0 AND rok = :1)sql",
                         cell.code, year_);
        db::Execute(R"sql(
            INSERT INTO komorki_swiadcz (kod_nfz, nazwa, kod_res_8, kod_res_7, kod_teryt, kod_teryt_m, kod_poczt,
                                         miejscowosc, ulica, status_akt, rok, kod_swd)
            VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8, 'A', :9, :10)
                ON CONFLICT (kod_nfz, rok) DO UPDATE
               SET nazwa = EXCLUDED.nazwa, kod_res_8 = EXCLUDED.kod_res_8, kod_res_7 = EXCLUDED.kod_res_7,
                   kod_teryt = EXCLUDED.kod_teryt, kod_teryt_m = EXCLUDED.kod_teryt_m, kod_poczt = EXCLUDED.kod_poczt,
                   miejscowosc = EXCLUDED.miejscowosc, ulica = EXCLUDED.ulica, status_akt = 'A',
                   kod_swd = EXCLUDED.kod_swd)sql",
                    cell.code, record["nazwa"], record["kod-res-8"], record["kod-res-7"], record["kod-teryt"],
                    edition_.extended ? record["kod-teryt-m"] : Variant(std::nullopt), cell.postalCode,
                    record["miejscowosc"], record["ulica"], year_,
                    edition_.extended ? record["kod-swd"] : Variant(std::nullopt));
        // A new cell, or one whose resort codes changed, gets its unit.
        const bool changed = !known || (*known)["kod_res_8"].AsString() != cell.resort8 ||
                             (*known)["kod_res_7"].AsString() != cell.resort7;
        // With the setting off, the register of cells is still kept up to date, but no unit or
        // institution follows from it.
        if (autoOrgUnits_ && changed)
            newCells_.push_back(cell);
    }

    // --- The contract and its plan -----------------------------------------------------------------------------

    void WriteContract(const ElementRecord& record)
    {
        // Another contract may use the same position codes again. Naming the same contract once
        // more keeps the keys, so a month it repeats is still refused.
        if (contract_ != record.Text("kod-umowy"))
            planKeys_.clear();
        contract_ = record.Text("kod-umowy");
        // The highest generation logged for the same message type, version, sender, recipient and
        // contract; 0 when there is none.
        const int newest =
            db::Scalar<int>(R"sql(
            SELECT COALESCE(max(nr_generacji), 0) FROM ps_importy_log
             WHERE komunikat_typ = :0 AND komunikat_wersja = :1 AND oddzial_nfz = :2 AND kod_swiadcz = :3
               AND kod_umowy = :4)sql",
                            Header().type, Header().version, Header().senderId, Header().recipientId, contract_);
        // With generation 5 in the log, a message of generation 4 is refused, while one of
        // generation 5 passes this test.
        if (newest > Header().generationNo.trimmed().toInt())
            throw ImportRefused("Wczytano już nowszą wersję umowy.");

        // The contract's plan is replaced by the plan of the message.
        if (edition_.extended) {
            // These four tables are filled by the extended edition alone, so a message of an
            // earlier edition leaves their rows as they are.
            db::Execute(R"sql(DELETE FROM ps_um_plan_blok_prod_jedn WHERE umowa_rok = :0 AND umowa_nr = :1)sql", year_,
                        contract_);
            db::Execute(R"sql(DELETE FROM ps_umowy_par_mies WHERE umowa_rok = :0 AND umowa_nr = :1)sql", year_,
                        contract_);
            db::Execute(R"sql(DELETE FROM ps_umowy_grupy_poz WHERE umowa_rok = :0 AND umowa_nr = :1)sql", year_,
                        contract_);
            db::Execute(R"sql(DELETE FROM ps_umowy_okr_rozl WHERE umowa_rok = :0 AND umowa_nr = :1)sql", year_,
                        contract_);
        }
        // The old plan is lost to the live tables from here on; the archive relies on the copy
        // taken at the first element.
        db::Execute(R"sql(DELETE FROM ps_plan_miejsca WHERE umowa_rok = :0 AND umowa_nr = :1)sql", year_, contract_);
        db::Execute(R"sql(DELETE FROM ps_plan_umow WHERE umowa_rok = :0 AND umowa_nr = :1)sql", year_, contract_);

        // The settlement model of 2011 for a new contract from that year on; a contract keeps the model it has.
        const int model = edition_.extended && year_ >= 2011 ? 1 : 0;
        // Inserts or updates the contract and learns which it was: in PostgreSQL a freshly
        // inserted row has xmax 0, while one updated through ON CONFLICT does not. The update
        // leaves out model_rozl, so an existing contract keeps its settlement model, and COALESCE
        // keeps the stored account number when the message gives none.
        const bool inserted =
            db::Scalar<bool>(R"sql(
            INSERT INTO ps_umowy (umowa_rok, umowa_nr, data_podpisania, data_od, data_do, umowa_kwota, data_mod,
                                  oper_mod, kod_pierw_umowy, delegatura_rozliczajaca, rodzaj_swiadcz, kod_kontrah,
                                  nr_konta, model_rozl)
            VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13)
                ON CONFLICT (umowa_rok, umowa_nr) DO UPDATE
               SET data_podpisania = EXCLUDED.data_podpisania, data_od = EXCLUDED.data_od, data_do = EXCLUDED.data_do,
                   umowa_kwota = EXCLUDED.umowa_kwota, data_mod = EXCLUDED.data_mod, oper_mod = EXCLUDED.oper_mod,
                   kod_pierw_umowy = EXCLUDED.kod_pierw_umowy,
                   delegatura_rozliczajaca = EXCLUDED.delegatura_rozliczajaca,
                   rodzaj_swiadcz = EXCLUDED.rodzaj_swiadcz, kod_kontrah = EXCLUDED.kod_kontrah,
                   nr_konta = COALESCE(EXCLUDED.nr_konta, ps_umowy.nr_konta)
            RETURNING xmax = 0)sql",
                             year_, contract_, record["data-podpisania"], record["data-od"], record["data-do"],
                             record["kwota-umowy"], importTime_, operator_, record["kod-pierw-umowy"],
                             record["delegatura-rozliczajaca"], record["rodzaj-swiadcz"], record["kod-kontrah"],
                             edition_.extended ? record["numer-konta"] : Variant(std::nullopt), model);
        contractExisted_ = contractExisted_ || !inserted;
    }

    // Gathers the cells that apply to the whole position; WritePlanMonth then gives them to each
    // month that it writes after them.
    void ListCell(const ElementRecord& record)
    {
        const QString code = record.Text("kod-kom");
        // A cell that the position names twice is one cell of the plan; the first naming holds.
        for (const ListedCell& listed : listedCells_)
            if (listed.code == code)
                return;
        listedCells_.push_back({code, record["data-od"], record["data-do"], record["kod-res-9"], record["kod-res-10"]});
    }

    // Queues the plan row of the current position and month, and prepares an entry for every cell
    // listed so far. Two listed cells over twelve months thus become 24 rows of cells, even where
    // no quantity is given.
    void WritePlanMonth(const ElementRecord& month)
    {
        // The line break keeps the two parts apart: without it, position 1 in month 12 and
        // position 11 in month 2 would both read 112 and the second would be refused.
        const QString key = position_.Text("kod-pozycji") + "\n" + month_.AsString();
        if (!planKeys_.insert(key).second)
            throw ImportRefused("Próba modyfikacji umowy bez aneksu", "Próba modyfikacji umowy bez aneksu.");
        const Variant package = month["id-pakietu"];
        // Plan rows may name package 0 without the message describing it, so a row is provided for
        // it. DO NOTHING leaves one that already exists untouched.
        if (!package.IsNull() && package.AsInt() == 0 && !technicalPackage_) {
            technicalPackage_ = true;
            db::Execute(R"sql(
                INSERT INTO ps_pakiety (rok, id_pakietu, nazwa, rodzaj, data_mod, oper_mod, kod_prod)
                VALUES (:0, 0, 'Pakiet techniczny', NULL, :1, :2, NULL) ON CONFLICT (rok, id_pakietu) DO NOTHING)sql",
                        year_, importTime_, operator_);
        }
        Rows(kPlanRows, 16)
            .Add({year_, contract_, position_["kod-pozycji"], position_["kod-prod-kontr"], position_["wyroznik"],
                  position_["okres-rozl"], position_["okres-spraw"], position_["schemat-rozl"], position_["proc-przen"],
                  month_, package, month["umowa-liczba"], month["umowa-cena"], ImportLogId,
                  edition_.extended ? month["kod-grupy"] : Variant(std::nullopt),
                  edition_.extended ? position_["kod-rejonu"] : Variant(std::nullopt)});
        // try_emplace does not replace an existing entry, so a quantity already recorded for that
        // month and cell is kept.
        for (const ListedCell& listed : listedCells_)
            positionCells_.try_emplace({month_.AsInt(), listed.code},
                                       PlanCell{listed.from, listed.to, listed.resort9, listed.resort10});
        // Takes effect at the first plan month after new parameters or groups; later calls find
        // the lists empty.
        WriteMonthParameters();
    }

    /// The contract's monthly parameters and position groups, read since its data and not yet written.
    void WriteMonthParameters()
    {
        // Without a contract the rows would have no number to go under, so the lists are left as
        // they are.
        if (contract_.isEmpty())
            return;
        for (const auto& [month, version] : monthParameters_)
            db::Execute(R"sql(
                INSERT INTO ps_umowy_par_mies (umowa_rok, umowa_nr, miesiac, wersja_gr_jgp) VALUES (:0, :1, :2, :3))sql",
                        year_, contract_, month, version);
        // Cleared once written, since this runs for every plan month and would otherwise insert
        // the same rows again. The groups are cleared below for the same reason.
        monthParameters_.clear();
        for (const Variant& group : groups_)
            db::Execute(R"sql(INSERT INTO ps_umowy_grupy_poz (umowa_rok, umowa_nr, kod_grupy) VALUES (:0, :1, :2))sql",
                        year_, contract_, group);
        groups_.clear();
    }

    void WritePlanCellQuantity(const ElementRecord& record)
    {
        // The index operator creates the entry when the position has not listed the cell, so its
        // quantity still reaches the plan.
        PlanCell& cell = positionCells_[{month_.AsInt(), record.Text("kod-kom")}];
        cell.quantity = record["komorka-liczba"];
    }

    /// The cells of the position that ends, one row for each month and cell.
    void EndPosition()
    {
        // The map goes by month and then by cell code, and the rows are queued in that order. With
        // no entries, as before the first position, nothing is queued.
        for (const auto& [key, cell] : positionCells_)
            Rows(kPlanCells, 12)
                .Add({year_, contract_, position_["kod-pozycji"], position_["kod-prod-kontr"], position_["wyroznik"],
                      key.first, key.second, cell.quantity, cell.from, cell.to, cell.resort9, cell.resort10});
        positionCells_.clear();
        // The next position lists its own cells; leftovers would be added to each of its months.
        listedCells_.clear();
    }

    /// The batches reach their tables before anything reads them.
    void FlushBatches()
    {
        // Statement and width must be the same pair as where the rows are added. A new batch needs
        // a line here, or its last rows would not be written before the later steps read the
        // tables.
        Rows(kProducts, 20).Flush();
        Rows(kUnits, 21).Flush();
        Rows(kUnitMonths, 4).Flush();
        Rows(kPackagePositions, 9).Flush();
        Rows(kPlanRows, 16).Flush();
        Rows(kPlanCells, 12).Flush();
    }

    /// Positions of the contract whose terms the new plan changed: price, weight or schema.
    int CountChangedTerms() const
    {
        // Compares the settlements that are not deleted with the new active plan. A settlement of
        // 10.00 against a plan price of 10.50 counts, and so does a changed weight. A package
        // position without a schema of its own is judged by the unit's. The joins are inner, so a
        // settlement whose position has left the plan is not counted, and a comparison with null
        // does not count as a change.
        return db::Scalar<int>(R"sql(
            SELECT count(*)
              FROM ps_rozliczenia r
              JOIN ps_plan_umow pu ON pu.umowa_rok = r.umowa_rok AND pu.umowa_nr = r.umowa_nr
                                  AND pu.miesiac = r.miesiac AND pu.kod_pozycji = r.kod_pozycji
                                  AND pu.kod_prod = r.kod_prod AND pu.status_akt = 'A'
              JOIN ps_sl_prod_kontr pk ON pk.rok = r.umowa_rok AND pk.kod_prod = r.kod_prod AND pk.status_akt = 'A'
              JOIN ps_pakiety p ON p.rok = r.umowa_rok AND p.id_pakietu = pu.id_pakietu AND p.status_akt = 'A'
              JOIN ps_pakiety_pozycje pp ON pp.rok = r.umowa_rok AND pp.id_pakietu = p.id_pakietu
                                        AND pp.kod_jedn = r.kod_jedn
              JOIN ps_sl_prod_jedn pj ON pj.rok = r.umowa_rok AND pj.kod_jedn = r.kod_jedn AND pj.status_akt = 'A'
             WHERE r.umowa_rok = :0 AND r.umowa_nr = :1 AND r.miesiac IS NOT NULL AND r.czy_usuniete = '0'
               AND (r.umowa_cena <> pu.umowa_cena OR r.waga_efekt <> pp.waga_efekt
                    OR r.krotnosc_schemat <> COALESCE(pp.krotnosc_schemat, pj.krotnosc_schemat)
                    OR r.miesiac_schemat <> COALESCE(pp.miesiac_schemat, pj.miesiac_schemat)))sql",
                               year_, contract_);
    }

    const ContractEdition& edition_;
    // Whether cells are gathered for FollowCell, as the setting stood when the file was begun.
    bool autoOrgUnits_ = false;
    // Zero until DoStartDocument has parsed the header, and the year of all rows of the message
    // from then on.
    int year_ = 0;
    // Compared with a cell's provider in FollowCell to tell the clinic's own cells from those of
    // others.
    QString ownProvider_;
    Variant importTime_;
    int operator_ = 0;
};

/// The editions since 0.3.0, read by the same rules with what they add.
class TRN_ImportUmowy_0_3_0 : public TRN_ImportUmowy {
public:
    // The whole difference lies in the edition chosen here; the `extended` flag does the rest in
    // the shared code.
    TRN_ImportUmowy_0_3_0() : TRN_ImportUmowy(kEditions[1]) {}
};

// The importer classes are defined in this source file alone, so their factories have to be
// instantiated here for other sources to link against them. A further edition class needs its own
// line.
template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportUmowy>();
template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportUmowy_0_3_0>();
