/*
 * Checks the rows of an imported sheet and adds their patients and declarations to the database in
 * bulk. A row passes through ValidatePatient, which completes it and looks for its patient, and
 * InsertPatient, which gives a new patient an id and buffers the values; ValidateDeclaration and
 * InsertDeclaration do the same for its declaration. The shared state holds dictionary answers,
 * ids known so far and the values not yet sent. Prepare must run before patients are validated and
 * PrepareDeclarations once their ids are known, because the later lookups read just the maps these
 * two fill. Buffered values reach the database through Write, and destroying the batch does not
 * send them.
 */
#include "payer_import/logic/spreadsheet_rows.h"

#include "core/app_context.h"
#include "core/identifiers.h"
#include "data/settings/installation.h"
#include "patients/logic/identity.h"
#include "patients/logic/patient_records.h"
#include "platform/postgres/db.h"
#include "platform/values/variant.h"

#include <set>

namespace TPF_Komunikacja_ImportXLS {

namespace {

/// The countries whose citizens' numbers are those of a citizen of the union.
const QStringList kUnionCountries{"AUSTRIA",         "BELGIA",    "BUŁGARIA",   "CYPR",     "CZECHY",    "DANIA",
                                  "ESTONIA",         "FINLANDIA", "FRANCJA",    "GRECJA",   "HISZPANIA", "HOLANDIA",
                                  "IRLANDIA",        "LITWA",     "LUKSEMBURG", "MALTA",    "NIEMCY",    "PORTUGALIA",
                                  "RUMUNIA",         "SŁOWENIA",  "SZWECJA",    "SŁOWACJA", "WĘGRY",     "WŁOCHY",
                                  "WIELKA BRYTANIA", "ŁOTWA",     "SZWAJCARIA", "NORWEGIA"};

// A negative id stands for "not found" or "not given" and becomes NULL. Zero is kept as a value,
// so a class of 0 is stored as 0 while -1 is stored as NULL.
Variant OrNull(int id)
{
    return id < 0 ? Variant::Null() : Variant(id);
}

// An empty cell is stored as NULL and not as an empty string.
Variant OrNull(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

// A date that was not given is stored as NULL.
Variant OrNull(const std::optional<QDate>& date)
{
    return date ? Variant(*date) : Variant::Null();
}

} // namespace

// Everything that outlives one row: the answers already read, the ids handed out and the columns
// waiting for Write. The maps also take in patients and declarations that are buffered but not yet
// in the database, so a query alone cannot tell whether a record exists.
struct SheetBatch::Impl {
    /// The patients by PESEL, those of the database and those written by this run.
    std::map<QString, int> patients;
    /// The patients added by this run without a PESEL, by surname, first name and birth date.
    std::map<QString, int> unnamedPatients;
    /// The active declarations by patient and type.
    std::map<std::pair<int, QString>, int> declarations;
    /// The patients that this run added: their declarations are only those of `declarations`.
    std::set<int> added;

    // Dictionaries, read once a run.
    std::map<QString, QString> countries, voivodeships;
    // The commune codes by voivodeship code, tab and upper-case commune. An empty list is kept as
    // well, so an unknown commune is not asked for twice.
    std::map<QString, QStringList> communes;
    struct Place {
        QString code, commune, name;
    };
    // At most two places for a key. One is a unique match, two mean that the name is ambiguous,
    // and an empty list means that nothing was found.
    std::map<QString, std::vector<Place>> places;
    // At most two ids for a key, which is enough to tell a unique doctor from an ambiguous one.
    std::map<QString, std::vector<int>> doctorsByLicence, doctorsByPesel;
    // The school's id by REGON, or -1 for a REGON that the dictionary lacks.
    std::map<QString, int> schools;

    // Ids already drawn from the sequences and not yet used, the next one at the back.
    std::vector<int> patientIds, declarationIds;
    // Both settings stay unset until the first insert needs them and are then kept for the rest of
    // the run.
    std::optional<QString> installation;
    std::optional<bool> numbered;

    /// The patients' columns, each a list of the batch's values.
    std::vector<Variant::List> patientRows = std::vector<Variant::List>(27);
    // One list for each entry of `values` in InsertDeclaration, in the same order as the
    // parameters :0 to :21 of the statement in Write. A new column has to be added in all three
    // places at the same position.
    std::vector<Variant::List> declarationRows = std::vector<Variant::List>(22);

    // Takes the next id from the pool and refills the pool with 1000 sequence values in one query
    // when it is empty. A thousand new patients therefore cost one round trip. Ids left in the
    // pool at the end are not given back and leave gaps in the sequence.
    int NextId(std::vector<int>& pool, const char* sequence)
    {
        if (pool.empty()) {
            pool = db::Column<int>(R"sql(SELECT nextval(CAST(:0 AS regclass)) FROM generate_series(1, 1000))sql",
                                   QString(sequence));
            // Ids are taken from the back, so the list is reversed to hand them out in the order
            // in which the sequence gave them.
            std::reverse(pool.begin(), pool.end());
        }
        const int id = pool.back();
        pool.pop_back();
        return id;
    }

    // Runs a place query once for a key and answers from the cache afterwards. The key has to tell
    // apart the query as well as its values, since two statements share this map: one caller joins
    // its parts with one tab, the other with two.
    std::vector<Place> FindPlaces(const QString& key, const QString& sql, const Variant& name, const Variant& upper,
                                  const Variant& filter)
    {
        const auto found = places.find(key);
        if (found != places.end())
            return found->second;
        std::vector<Place> result;
        for (const db::Row& row : db::Rows(sql, name, upper, filter))
            result.push_back({row["kod_miejsc"].AsString(), row["kod_gminy"].AsString(), row["nazwa"].AsString()});
        places.emplace(key, result);
        return result;
    }
};

SheetBatch::SheetBatch() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr can destroy Impl only where its full definition is known.
SheetBatch::~SheetBatch() = default;

// Looks up the PESEL numbers of the patients and guardians of the given rows with one query.
// ValidatePatient and FindDeclarationReferences read just the map, so a number that was not passed
// through here counts as unknown unless this run inserted its patient.
void SheetBatch::Prepare(const std::vector<TDaneXLS*>& rows)
{
    Variant::List pesels;
    // Numbers that are already known are left out. Numbers the database did not have are not
    // remembered and are asked for again if a later batch brings them.
    for (const TDaneXLS* row : rows)
        for (const QString* pesel : {&row->Pesel, &row->PeselOpiekuna})
            if (!pesel->isEmpty() && !TValidators::IsZeroPesel(*pesel) && !impl_->patients.contains(*pesel))
                pesels.push_back(*pesel);
    if (pesels.empty())
        return;
    // When several patients share a PESEL, DISTINCT ON with this ordering picks the one with the
    // lowest id.
    for (const db::Row& row : db::Rows(R"sql(
            SELECT DISTINCT ON (pesel) pesel, id_pac FROM pacjent WHERE pesel = ANY(:0::text[]) ORDER BY pesel, id_pac)sql",
                                       Variant(std::move(pesels))))
        impl_->patients.emplace(row["pesel"].AsString(), row["id_pac"].AsInt());
}

// Rejects the row with a message, or fills the gaps the insert relies on: birth date, sex, PESEL
// status and branch. It ends in ResolvePatientAddress, which needs the birth date to be set by
// then.
bool SheetBatch::ValidatePatient(TDaneXLS& row, QString& message)
{
    if (row.Nazwisko.isEmpty()) {
        message = "Brak nazwiska pacjenta";
        return false;
    }
    if (row.Imie.isEmpty()) {
        message = "Brak imienia pacjenta";
        return false;
    }
    if (!TValidators::IsZeroPesel(row.Pesel)) {
        const std::optional<TPF_Pacjent_FunDod::PeselData> pesel = TPF_Pacjent_FunDod::ParsePesel(row.Pesel);
        if (!pesel) {
            message = "Niepoprawny nr PESEL pacjenta";
            return false;
        }
        // The PESEL supplies a birth date that the sheet leaves out. A date that is given must
        // agree with it, otherwise the row is rejected.
        if (!row.DataUrodzenia) {
            row.DataUrodzenia = pesel->birthDate;
        } else if (*row.DataUrodzenia != pesel->birthDate) {
            message = "Niezgodność daty urodzenia z numerem PESEL pacjenta";
            return false;
        }
        // The sex follows the same rule as the birth date: taken from the PESEL when empty,
        // compared with it when given.
        if (row.Plec.isEmpty()) {
            row.Plec = pesel->sex;
        } else if (row.Plec != pesel->sex) {
            message = "Niezgodność płci z numerem PESEL pacjenta";
            return false;
        }
        row.StatusNrPesel = pesel->status;
    }
    // Without a PESEL and without a given sex, the first name decides: one ending in "a" gives
    // "K", others give "M". "Anna" gives "K" and "Piotr" gives "M"; "Kuba" ends in "a" but is a
    // man's name, hence the exception.
    if (row.Plec.isEmpty())
        row.Plec = row.Imie.endsWith(u'a', Qt::CaseInsensitive) && row.Imie.toUpper() != u"KUBA" ? "K" : "M";
    // Reached with no date when the patient has a zero PESEL and the sheet gives none. The search
    // by name in ResolvePatientAddress dereferences the date, so this check has to come before it.
    if (!row.DataUrodzenia) {
        message = "Brak daty urodzenia pacjenta";
        return false;
    }
    if (row.OddzialNFZ.isEmpty()) {
        message = "Brak oddziału NFZ pacjenta";
        return false;
    }
    // The text must be a whole number that is not negative. "7" stays as written, "17" becomes
    // "00", and "7a" or "-1" rejects the row.
    bool number = false;
    const int branch = row.OddzialNFZ.toInt(&number);
    if (!number || branch < 0) {
        message = "Błędny oddział NFZ pacjenta";
        return false;
    }
    if (branch > 16)
        row.OddzialNFZ = "00";
    return ResolvePatientAddress(row, message);
}

// Settles the status of a foreigner, the patient's id and the codes of the address. Only a patient
// who cannot be told apart by name and birth date rejects the row; an unknown voivodeship, commune
// or locality just leaves codes empty or the text as given.
bool SheetBatch::ResolvePatientAddress(TDaneXLS& row, QString& message)
{
    Impl& d = *impl_;
    if (!row.Kraj.isEmpty() && row.Kraj != u"POLSKA") {
        // For a country other than "POLSKA" this replaces the status that ValidatePatient took
        // from the PESEL.
        row.StatusNrPesel = PeselStatus::kForeigner;
        auto found = d.countries.find(row.Kraj);
        // The name is compared with upper(nazwa) as it stands in the row, so it matches only when
        // written in capitals. The answer is kept by name, and a country costs one query in a run.
        if (found == d.countries.end())
            found = d.countries
                        .emplace(row.Kraj, db::Scalar<Variant>(R"sql(
                            SELECT kod_kraju FROM rum_sl_kraje WHERE upper(nazwa) = :0 AND status_akt = 'A'
                             ORDER BY kod_kraju LIMIT 1)sql",
                                                               row.Kraj)
                                               .AsString())
                        .first;
        row.KodKraju = found->second;
        if (kUnionCountries.contains(row.Kraj))
            row.StatusNrPesel = PeselStatus::kEuCitizen;
        // The country code is kept for status "U" alone. InsertDeclaration later writes it as the
        // country of a new union document.
        if (row.StatusNrPesel != u"U")
            row.KodKraju.clear();
    }

    // A real PESEL identifies the patient through the map from Prepare. When it is not there, the
    // id stays as it was, and an id below 1 makes InsertPatient add the patient.
    if (!TValidators::IsZeroPesel(row.Pesel)) {
        const auto found = d.patients.find(row.Pesel);
        if (found != d.patients.end())
            row.IdPac = found->second;
    } else {
        // Must be built exactly as in InsertPatient, or a patient added earlier in the run would
        // not be recognised and would be added again.
        const QString key =
            row.Nazwisko.toUpper() + "\t" + row.Imie.toUpper() + "\t" + row.DataUrodzenia->toString(Qt::ISODate);
        // Patients added by this run are looked for first, because they may still be waiting in
        // the buffer where the query below cannot see them.
        if (const auto added = d.unnamedPatients.find(key); added != d.unnamedPatients.end()) {
            row.IdPac = added->second;
        } else {
            // LIMIT 2 is enough here: one hit identifies the patient, two make the choice
            // impossible, and further ones would change nothing.
            const std::vector<int> found =
                db::Column<int>(R"sql(
                SELECT id_pac FROM pacjent WHERE u_nazwisko = :0 AND upper(imie_1) = :1 AND data_ur = :2 LIMIT 2)sql",
                                row.Nazwisko.toUpper(), row.Imie.toUpper(), *row.DataUrodzenia);
            if (found.size() > 1) {
                message = "Nie można jednoznacznie zidentyfikować pacjenta";
                return false;
            }
            if (found.size() == 1)
                row.IdPac = found.front();
        }
    }

    if (!row.Wojewodztwo.isEmpty()) {
        const QString name = row.Wojewodztwo.toUpper();
        auto found = d.voivodeships.find(name);
        if (found == d.voivodeships.end()) {
            const std::vector<QString> codes = db::Column<QString>(
                R"sql(SELECT kod FROM teryt WHERE rodzaj = 'W' AND upper(nazwa) = :0 LIMIT 2)sql", name);
            // A name that fits no voivodeship or more than one is remembered as an empty code,
            // which the searches below treat as "voivodeship unknown".
            found = d.voivodeships.emplace(name, codes.size() == 1 ? codes.front() : QString()).first;
        }
        row.KodWojewodztwa = found->second;
    }

    const QString given = row.Miejscowosc;
    const QString givenUpper = given.toUpper();
    // A LIKE pattern for codes that begin with the voivodeship's: "12" gives "12%". With no code
    // it is just "%", which lets codes of the whole country through.
    const Variant voivodeship = row.KodWojewodztwa + "%";
    if (!row.Gmina.isEmpty()) {
        const QString commune = row.Gmina.toUpper();
        const QString key = row.KodWojewodztwa + "\t" + commune;
        auto found = d.communes.find(key);
        if (found == d.communes.end()) {
            bool number = false;
            // The commune cell may hold a code or a name. A positive whole number such as "1261"
            // is compared with the code exactly, while other text is matched with the name.
            const bool code = commune.trimmed().toLongLong(&number) > 0 && number;
            const auto communes = [&](const QString& name) {
                return db::Column<QString>(R"sql(
                    SELECT kod FROM teryt
                     WHERE rodzaj IN ('G', 'M') AND kod LIKE :1 AND CASE WHEN :2 THEN kod = :0 ELSE upper(nazwa) LIKE :0 END
                     ORDER BY kod)sql",
                                           name, voivodeship, code);
            };
            std::vector<QString> codes = communes(code ? commune.trimmed() : commune);
            // A second try for towns whose dictionary name carries a suffix: "KONIN" then also
            // finds a name such as "KONIN (MIASTO)".
            if (codes.empty())
                codes = communes(commune + "%(MIASTO)");
            found = d.communes.emplace(key, QStringList(codes.begin(), codes.end())).first;
        }
        // Searches one commune for the locality, by its code or by its name. The spelling of the
        // sheet is part of the key because the code is compared with the text as given.
        const auto localities = [&](const QString& communeCode) {
            return d.FindPlaces(communeCode + "\t" + given, R"sql(
                SELECT kod_miejsc, kod_gminy, nazwa FROM miejscowosc
                 WHERE (kod_miejsc = :0 OR upper(nazwa) = :1) AND kod_gminy = :2 AND status_akt = 'A'
                 ORDER BY kod_miejsc LIMIT 2)sql",
                                given, givenUpper, communeCode);
        };
        const QStringList& codes = found->second;
        // Several communes can bear the same name, and the locality then decides between them.
        // With codes A and B and a locality that exists only in B, the first pass sets A, and the
        // second replaces it with B and sets the locality's code and name.
        for (qsizetype index = 0; index < codes.size(); ++index) {
            if (index == 0) {
                // The first commune is the provisional answer. It stands when it is the only one,
                // and also when none of the later ones has the locality.
                row.KodTeryt = codes[0];
                if (given.isEmpty())
                    continue;
                const std::vector<Impl::Place> places = localities(codes[0]);
                if (places.size() == 1) {
                    row.KodMiejsc = places[0].code;
                    row.Miejscowosc = places[0].name;
                }
                continue;
            }
            // Two or more communes and no locality to choose by: the commune stays open.
            if (given.isEmpty()) {
                row.KodTeryt.clear();
                break;
            }
            const std::vector<Impl::Place> places = localities(codes[index]);
            if (places.empty())
                continue;
            // An earlier commune already has this locality, so the commune cannot be decided and
            // its code is cleared. The locality's code and name from the earlier match remain.
            if (!row.KodMiejsc.isEmpty()) {
                row.KodTeryt.clear();
                break;
            }
            if (places.size() > 1) {
                row.KodTeryt.clear();
                row.KodMiejsc.clear();
                row.Miejscowosc = given;
                break;
            }
            row.KodTeryt = codes[index];
            row.KodMiejsc = places[0].code;
            row.Miejscowosc = places[0].name;
        }
    } else if (!given.isEmpty()) {
        // Within the voivodeship, when it is known.
        const std::vector<Impl::Place> places = d.FindPlaces(row.KodWojewodztwa + "\t\t" + given, R"sql(
            SELECT kod_miejsc, kod_gminy, nazwa FROM miejscowosc
             WHERE (kod_miejsc = :0 OR upper(nazwa) = :1) AND status_akt = 'A' AND (:2 = '%' OR kod_gminy LIKE :2)
             ORDER BY kod_miejsc LIMIT 2)sql",
                                                             given, givenUpper, voivodeship);
        // Without a commune in the sheet, a unique locality supplies the commune's code too. With
        // no hit or two hits the text is kept and the codes stay as they were.
        if (places.size() == 1) {
            row.KodMiejsc = places[0].code;
            row.KodTeryt = places[0].commune;
            row.Miejscowosc = places[0].name;
        }
    }
    return true;
}

// Gives a new patient an id and puts the values in the buffer; the row in the database appears
// with the next Write. A patient found by the validation is left untouched and reported through
// `existed`.
bool SheetBatch::InsertPatient(TDaneXLS& row, bool& existed)
{
    Impl& d = *impl_;
    if (row.IdPac >= 1) {
        existed = true;
        return true;
    }
    row.IdPac = d.NextId(d.patientIds, "pacjent_seq");
    if (row.IdPac < 0)
        return false;
    // The setting is read once, at the first patient added. When numbering is off, the additional
    // id is NULL.
    if (!d.numbered)
        d.numbered = TPF_Pacjent_FunDod::IsAdditionalIdAutonumbered();
    const Variant additional =
        *d.numbered ? Variant(TPF_Pacjent_FunDod::GetFirstFreeAdditionalId(TPF_Pacjent_FunDod::Counter::Advance))
                    : Variant::Null();
    // The order is that of the parameters :0 to :22 in Write, and the two must be changed
    // together.
    const Variant values[] = {row.IdPac,
                              row.Nazwisko,
                              row.Nazwisko.toUpper(),
                              row.Imie,
                              row.Pesel,
                              OrNull(row.DataUrodzenia),
                              OrNull(row.NrKartyUbezp),
                              OrNull(row.Plec),
                              OrNull(row.StatusNrPesel),
                              OrNull(row.OddzialNFZ),
                              OrNull(row.KodTeryt),
                              OrNull(row.KodPocztowy),
                              OrNull(row.KodMiejsc),
                              OrNull(row.Miejscowosc),
                              OrNull(row.Ulica),
                              OrNull(row.NrDomu),
                              OrNull(row.NrLokalu),
                              OrNull(row.Telefon),
                              OrNull(row.PeselOpiekuna),
                              OrNull(row.Uprawnienie),
                              OrNull(row.NrPaszportu),
                              additional,
                              OrNull(row.Uwagi)};
    // Each column gets exactly one value for a patient, NULL included. The lists must stay equally
    // long, because position n in all of them belongs to the same patient.
    for (size_t column = 0; column < std::size(values); ++column)
        d.patientRows[column].push_back(values[column]);
    // The new patient is made known at once, so that a later row validated after this call finds
    // the id instead of adding the person again. PrepareDeclarations also skips him, since he can
    // have no older declarations.
    d.added.insert(row.IdPac);
    if (TValidators::IsZeroPesel(row.Pesel))
        d.unnamedPatients.emplace(row.Nazwisko.toUpper() + "\t" + row.Imie.toUpper() + "\t" +
                                      row.DataUrodzenia->toString(Qt::ISODate),
                                  row.IdPac);
    else
        d.patients.emplace(row.Pesel, row.IdPac);
    existed = false;
    return true;
}

// Loads the active declarations of the rows' patients in one query. It needs the ids set by
// ValidatePatient or InsertPatient; rows without an id are passed over.
void SheetBatch::PrepareDeclarations(const std::vector<TDaneXLS*>& rows)
{
    Variant::List patients;
    std::set<int> asked;
    // The insert into `asked` succeeds once for an id, so a patient with several rows is asked for
    // once.
    for (const TDaneXLS* row : rows)
        if (row->IdPac > 0 && !impl_->added.contains(row->IdPac) && asked.insert(row->IdPac).second)
            patients.push_back(row->IdPac);
    if (patients.empty())
        return;
    // With several active declarations of one type, the one with the highest number represents
    // them.
    for (const db::Row& row : db::Rows(R"sql(
            SELECT id_pac_podop, typ_dekl, max(lid_dekl) AS lid_dekl FROM poz_deklaracja
             WHERE id_pac_podop = ANY(:0::integer[]) AND st_deklar = '0'
             GROUP BY id_pac_podop, typ_dekl)sql",
                                       Variant(std::move(patients))))
        impl_->declarations.emplace(std::pair(row["id_pac_podop"].AsInt(), row["typ_dekl"].AsString()),
                                    row["lid_dekl"].AsInt());
}

// Decides whether a declaration can be imported and fills in the ids it refers to. The checks
// after FindDeclarationReferences concern schools and use the school id found there, so that call
// cannot move below them.
bool SheetBatch::ValidateDeclaration(TDaneXLS& row, QString& message)
{
    // The test for emptiness has to come first: an empty string is contained in any string, and
    // the check of the letter below would let it pass.
    if (row.TypDeklaracji.isEmpty()) {
        message = "Brak typu deklaracji";
        return false;
    }
    // Only the first letter counts here, so a longer type that begins with one of the four passes
    // too. The school checks further down apply to the type "S" exactly.
    if (!QString("LOPS").contains(row.TypDeklaracji.left(1))) {
        message = QString("Deklaracje typu %1 nie są importowane").arg(row.TypDeklaracji);
        return false;
    }
    if (row.TypOperacji != u"1") {
        message = "Nie są importowane dane deklaracji o statusie innycm niż 'Aktywna'";
        return false;
    }
    if (!row.PeselOpiekunaPoprawny) {
        message = "Niepoprawny nr PESEL opiekuna";
        return false;
    }
    if (!FindDeclarationReferences(row, message))
        return false;
    if (row.TypDeklaracji != u"S")
        return true;

    if (row.RegonSzkoly.isEmpty()) {
        message = "Brak numeru REGON szkoły";
        return false;
    }
    if (row.IdSzkoly <= 0) {
        message = "Szkoły o takim numerze REGON brak w słowniku";
        return false;
    }
    if (row.RodzajSzkoly.isEmpty()) {
        message = "Brak typu szkoły";
        return false;
    }
    if (row.ProfFluor != u"1" && row.ProfFluor != u"0") {
        message = "Błędna informacja o profilaktyce fluorkowej";
        return false;
    }
    if (row.TypPodopiecznego.isEmpty()) {
        message = "Brak infromacji o typie podopiecznego";
        return false;
    }
    const std::optional<db::Row> type =
        db::FirstRow(R"sql(SELECT maks_klasa FROM ms_szk_tszkoly WHERE id_szkoly = :0 AND kod_typu_szkoly = :1)sql",
                     row.IdSzkoly, row.RodzajSzkoly);
    if (!type) {
        message = "Brak powiązania szkoły z podanym typem szkoły";
        return false;
    }
    // A negative class means that none was given and is not checked. With a maximum of 8, class 8
    // passes, 9 is rejected, and -1 passes and is stored as NULL.
    if (row.Klasa >= 0 && row.Klasa > (*type)["maks_klasa"].AsInt()) {
        message = "Błędny numer klasy";
        return false;
    }
    if (!db::Exists(R"sql(SELECT 1 FROM ms_szk_tpodop WHERE id_szkoly = :0 AND typ_podop = :1)sql", row.IdSzkoly,
                    row.TypPodopiecznego)) {
        message = "Brak infromacji o typie podopiecznego";
        return false;
    }
    return true;
}

// Fills in the ids of the doctor, the guardian, an existing declaration, the school and the
// insurance document. A doctor or guardian who cannot be settled rejects the row; an unknown
// school is left as -1 for the caller to judge.
bool SheetBatch::FindDeclarationReferences(TDaneXLS& row, QString& message)
{
    Impl& d = *impl_;
    const QString ambiguous = "Nie można jednoznacznie zidentyfikować lekarza (pielęgniarki/położnej) w bazie";
    // Returns up to two ids for a licence number or a PESEL, each kind with its own cache. Empty
    // answers are cached too, so the same doctor in hundreds of rows costs one query.
    const auto doctors = [](std::map<QString, std::vector<int>>& cache, bool byLicence, const QString& key) {
        auto found = cache.find(key);
        if (found == cache.end())
            found = cache
                        .emplace(key, byLicence ? db::Column<int>(R"sql(
                                                      SELECT id_lekarza FROM lekarz WHERE nr_prawa_zawodu = :0
                                                       ORDER BY id_lekarza LIMIT 2)sql",
                                                                  key)
                                                : db::Column<int>(R"sql(
                                                      SELECT id_lekarza FROM lekarz WHERE pesel = :0
                                                       ORDER BY id_lekarza LIMIT 2)sql",
                                                                  key))
                        .first;
        return found->second;
    };
    if (row.NrPrawaPoprawny) {
        const std::vector<int> found = doctors(d.doctorsByLicence, true, row.NrPrawaZawodu);
        if (found.size() > 1) {
            message = ambiguous;
            return false;
        }
        if (found.size() == 1)
            row.IdLekarza = found.front();
    }
    // The PESEL confirms or replaces the result of the licence number. If both find someone, they
    // must agree; if the PESEL finds nobody, the doctor found by the licence number stays.
    if (!TValidators::IsZeroPesel(row.PeselLekarza) && !row.PeselLekarza.isEmpty()) {
        const std::vector<int> found = doctors(d.doctorsByPesel, false, row.PeselLekarza);
        if (!found.empty() && row.IdLekarza > 0 && found.front() != row.IdLekarza) {
            message = "Niezgodność nr prawa wykonywania zawodu z nr PESEL lekarza (pielęgniarki/położnej) w bazie";
            return false;
        }
        if (found.size() > 1) {
            message = ambiguous;
            return false;
        }
        if (found.size() == 1)
            row.IdLekarza = found.front();
    }
    // A declaration may do without a known doctor if it is undated or signed before 2004: 31
    // December 2003 passes and is stored with NULL, 1 January 2004 is rejected. BrakLekarza marks
    // this rejection apart from the others here.
    if (row.IdLekarza < 0 && row.DataPodpisania && *row.DataPodpisania >= QDate(2004, 1, 1)) {
        row.BrakLekarza = true;
        message = "Brak lekarza (pielęgniarki/położnej) w bazie dla deklaracji podpisanej po 1.1.2004";
        return false;
    }
    // The guardian must already be in the map, either read by Prepare or added by InsertPatient.
    // No query is made for him here.
    if (!row.PeselOpiekuna.isEmpty() && !TValidators::IsZeroPesel(row.PeselOpiekuna)) {
        const auto found = d.patients.find(row.PeselOpiekuna);
        if (found == d.patients.end()) {
            message = "Opiekuna o podanym nr PESEL brak w bazie";
            return false;
        }
        row.IdOpiekuna = found->second;
    }
    // Finds declarations from PrepareDeclarations and those already inserted in this run. A hit
    // makes InsertDeclaration report the declaration as existing and write nothing.
    if (const auto found = d.declarations.find({row.IdPac, row.TypDeklaracji}); found != d.declarations.end())
        row.LidDeklIstniejacej = found->second;
    if (!row.RegonSzkoly.isEmpty()) {
        auto found = d.schools.find(row.RegonSzkoly);
        if (found == d.schools.end())
            found =
                d.schools
                    .emplace(row.RegonSzkoly,
                             db::Scalar<Variant>(R"sql(SELECT id_szkoly FROM ms_szkola WHERE regon = :0 LIMIT 1)sql",
                                                 row.RegonSzkoly)
                                 .Or(-1)
                                 .AsInt())
                    .first;
        row.IdSzkoly = found->second;
    }
    // The contract and the certificate belong to a patient, so without his id there is nothing to
    // look for. The declaration itself is still acceptable.
    if (row.IdPac <= 0)
        return true;
    // The contract number goes first, and the certificate is looked for only when there is none. A
    // result of -1 tells InsertDeclaration to create the record.
    if (!row.NrUmowyInd.isEmpty())
        row.IdUbezp =
            db::Scalar<Variant>(
                R"sql(SELECT id_ubezp FROM inne_ubezp WHERE id_pac = :0 AND umowa_nr = :1 ORDER BY id_ubezp LIMIT 1)sql",
                row.IdPac, row.NrUmowyInd)
                .Or(-1)
                .AsInt();
    else if (!row.NrPoswiadczenia.isEmpty())
        row.IdDokUe = db::Scalar<Variant>(R"sql(
            SELECT du.id_dok_ue FROM dokument_ue du JOIN pac_dok_ue pu ON pu.id_dok_ue = du.id_dok_ue
             WHERE pu.id_pac = :0 AND du.form_nr = :1 AND du.dok_rodzaj = 'P' ORDER BY du.id_dok_ue LIMIT 1)sql",
                                          row.IdPac, row.NrPoswiadczenia)
                          .Or(-1)
                          .AsInt();
    return true;
}

// Adds the declaration to the buffer, or writes it at once when it is a school's. A union document
// or contract that was not found is created on the way, since the declaration stores its id.
bool SheetBatch::InsertDeclaration(TDaneXLS& row, bool& existed)
{
    Impl& d = *impl_;
    if (row.LidDeklIstniejacej >= 1) {
        existed = true;
        return true;
    }
    const int declaration = d.NextId(d.declarationIds, "dekl_seq");
    if (declaration <= 0)
        return false;
    const int user = AppCtxGeneral().GetUserId();
    // The patients of the batch come first: the documents and the declaration name them.
    if ((row.IdDokUe < 0 && !row.NrPoswiadczenia.isEmpty()) || (row.IdUbezp < 0 && !row.NrUmowyInd.isEmpty()) ||
        row.TypDeklaracji == u"S")
        Write();
    if (row.IdDokUe < 0 && !row.NrPoswiadczenia.isEmpty()) {
        row.IdDokUe = db::Scalar<int>(R"sql(
            INSERT INTO dokument_ue (id_dok_ue, dok_rodzaj, form_nr, inst_ue_kraj, data_mod, nr_wersji, uzy_mod)
            VALUES (nextval('sysdbsequence'), 'P', :0, :1, sysdatetime(), 1, :2) RETURNING id_dok_ue)sql",
                                      row.NrPoswiadczenia, OrNull(row.KodKraju), user);
        db::Execute(R"sql(INSERT INTO pac_dok_ue (id_dok_ue, id_pac) VALUES (:0, :1))sql", row.IdDokUe, row.IdPac);
    }
    // The new id is put back into the row because `values` below reads it from there.
    if (row.IdUbezp < 0 && !row.NrUmowyInd.isEmpty())
        row.IdUbezp = db::Scalar<int>(R"sql(
            INSERT INTO inne_ubezp (id_ubezp, id_pac, umowa_nr, organ_wyd_nazwa, dt_od, dt_do, uzy_mod, data_mod)
            VALUES (nextval('sysdbsequence'), :0, :1, NULL, sysdatetime(), sysdatetime(), :2, sysdatetime())
            RETURNING id_ubezp)sql",
                                      row.IdPac, row.NrUmowyInd, user);
    if (!d.installation)
        d.installation = GetInstallationNumber();

    // Shared by both ways of writing: the school's statement takes these as :0 to :21, and the
    // buffer takes them as its 22 columns. Their order must fit both statements.
    const Variant values[] = {*d.installation,
                              declaration,
                              row.IdPac,
                              row.Pesel,
                              row.NazwiskoCz1,
                              OrNull(row.NazwiskoCz2),
                              row.Imie,
                              OrNull(row.DataUrodzenia),
                              OrNull(row.OddzialNFZ),
                              OrNull(row.DataPodpisania),
                              row.TypDeklaracji,
                              OrNull(row.IdLekarza),
                              OrNull(row.IdOpiekuna),
                              OrNull(row.PodtypDeklaracji),
                              OrNull(row.TypPodopiecznego),
                              OrNull(row.Plec),
                              row.TytulPrawa,
                              OrNull(row.RokSzkolny),
                              OrNull(row.IdUbezp),
                              OrNull(row.IdDokUe),
                              row.NiePodstawaPlatnosci,
                              OrNull(row.StatusNrPesel)};
    // Recorded before the row is in the database, so that a later row for the same patient and
    // type, validated after this, finds it and adds no second declaration.
    d.declarations.emplace(std::pair(row.IdPac, row.TypDeklaracji), declaration);
    if (row.TypDeklaracji == u"S") {
        // A school's declaration names its school, and is one of few: it is written at once, and signed by the
        // declarations' own trigger.
        db::Statement insert(R"sql(
            INSERT INTO poz_deklaracja (nr_inst_rum, lid_dekl, id_pac_podop, pesel, nazwisko, nazwisko_cz2, imie,
                                        d_urodz, kod_platnika, d_podpisania, typ_dekl, id_pers, id_pac_zglasz,
                                        podtyp_dekl, typ_podopiecz, plec, st_deklar, tytul_prawa, nr_kol_wyb,
                                        rok_szkolny, nr_wersji, st_exp, id_ubezp, id_dok_ue, kapitacja, status_nr_pesel,
                                        ms_id_szkoly, ms_typ_szkoly, ms_klasa, ms_czy_prof_fluor)
            VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14, :15, '0', :16, '1', :17,
                    1, 'A', :18, :19, :20, :21, :22, :23, :24, :25))sql");
        for (const Variant& value : values)
            insert.params.Add(value);
        // The four school values follow the 22 common ones and become :22 to :25, so they must be
        // added after the loop and in this order.
        insert.params.Add(row.IdSzkoly);
        insert.params.Add(row.RodzajSzkoly);
        insert.params.Add(OrNull(row.Klasa));
        insert.params.Add(row.ProfFluor);
        db::Run(insert);
        existed = false;
        return true;
    }
    for (size_t column = 0; column < std::size(values); ++column)
        d.declarationRows[column].push_back(values[column]);
    existed = false;
    return true;
}

// Sends the buffered patients and then the buffered declarations, with one statement for each
// kind. Patients go first because declarations refer to their ids. With nothing buffered it does
// nothing, so it may be called at any time, and it must be called once more after the last row.
void SheetBatch::Write()
{
    Impl& d = *impl_;
    // The first column speaks for the rest, since InsertPatient appends to them together.
    if (!d.patientRows[0].empty()) {
        db::Statement insert(R"sql(
            INSERT INTO pacjent (id_pac, nazwisko, u_nazwisko, imiona, imie_1, pesel, data_ur, nr_eur_karty_ub, plec,
                                 status_nr_pesel, kod_kasa_ch, kod_teryt, kod_poczt, kod_miejsc, miasto, ulica,
                                 nr_domu, nr_lokalu, telefon, asz_kod_teryt, asz_kod_poczt, asz_kod_miejsc,
                                 asz_miasto, asz_ulica, asz_nr_domu, asz_nr_lokalu, asz_telefon, opiekun_pesel,
                                 uprawnienia_po, nr_paszport, nn, czy_zyje, data_wpisu, data_akt, uzy_akt,
                                 zrodlo_wpisu, rowver, data_od, uzy_wpis, id_dodatkowy, uwagi)
            SELECT id, nazwisko, u_nazwisko, imie, imie, pesel, data_ur, karta, plec, status, oddzial, teryt, kod,
                   miejsc, miasto, ulica, dom, lokal, telefon, teryt, kod, miejsc, miasto, ulica, dom, lokal, telefon,
                   opiekun, uprawnienia, paszport, '0', '1', sysdate(), sysdate(), :23, 'KS', 1, DATE '1990-01-01',
                   :23, dodatkowy, uwagi
              FROM unnest(:0::integer[], :1::text[], :2::text[], :3::text[], :4::text[], :5::date[], :6::text[],
                          :7::text[], :8::text[], :9::text[], :10::text[], :11::text[], :12::text[], :13::text[],
                          :14::text[], :15::text[], :16::text[], :17::text[], :18::text[], :19::text[], :20::text[],
                          :21::integer[], :22::text[])
                   AS p(id, nazwisko, u_nazwisko, imie, pesel, data_ur, karta, plec, status, oddzial, teryt, kod,
                        miejsc, miasto, ulica, dom, lokal, telefon, opiekun, uprawnienia, paszport, dodatkowy,
                        uwagi))sql");
        // Each column becomes one array parameter, and unnest turns the arrays back into rows by
        // position. The exchange leaves an empty list behind, so the next Write starts afresh and
        // does not send the same patients twice.
        for (size_t column = 0; column < 23; ++column)
            insert.params.Add(Variant(std::exchange(d.patientRows[column], {})));
        // Becomes :23, which the statement uses twice, as the user of the update and of the entry.
        // It has to follow the 23 columns.
        insert.params.Add(AppCtxGeneral().GetUserId());
        db::Run(insert);
    }
    if (!d.declarationRows[0].empty()) {
        // The statement signs the batch's declarations itself, with the session's account looked up once.
        db::Statement insert(R"sql(
            INSERT INTO poz_deklaracja (nr_inst_rum, lid_dekl, id_pac_podop, pesel, nazwisko, nazwisko_cz2, imie,
                                        d_urodz, kod_platnika, d_podpisania, typ_dekl, id_pers, id_pac_zglasz,
                                        podtyp_dekl, typ_podopiecz, plec, st_deklar, tytul_prawa, nr_kol_wyb,
                                        rok_szkolny, m_wprow, uzy_wprow, m_mod, uzy_mod, nr_wersji, st_exp, id_ubezp,
                                        id_dok_ue, kapitacja, status_nr_pesel)
            SELECT inst, lid, pac, pesel, nazwisko, nazwisko2, imie, urodz, platnik, podpis, typ, pers, zglasz,
                   podtyp, podopiecz, plec, '0', tytul, '1', rok, localtimestamp, (SELECT get_dbap_user()),
                   localtimestamp, (SELECT get_dbap_user()), 1, 'A', ubezp, dok, kapitacja, status
              FROM unnest(:0::text[], :1::integer[], :2::integer[], :3::text[], :4::text[], :5::text[], :6::text[],
                          :7::date[], :8::text[], :9::date[], :10::text[], :11::integer[], :12::integer[],
                          :13::text[], :14::text[], :15::text[], :16::text[], :17::integer[], :18::integer[],
                          :19::integer[], :20::text[], :21::text[])
                   AS d(inst, lid, pac, pesel, nazwisko, nazwisko2, imie, urodz, platnik, podpis, typ, pers, zglasz,
                        podtyp, podopiecz, plec, tytul, rok, ubezp, dok, kapitacja, status))sql");
        // The columns are emptied before the statement runs, as with the patients, so rows of a
        // statement that fails are no longer in the buffer for another try.
        for (size_t column = 0; column < d.declarationRows.size(); ++column)
            insert.params.Add(Variant(std::exchange(d.declarationRows[column], {})));
        db::Run(insert);
    }
}

} // namespace TPF_Komunikacja_ImportXLS
