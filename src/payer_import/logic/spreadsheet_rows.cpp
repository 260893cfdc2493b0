#include "payer_import/logic/spreadsheet_rows.h"

#include "core/app_context.h"
#include "core/identifiers.h"
#include "data/settings/installation.h"
#include "patients/logic/identity.h"
#include "patients/logic/patient_records.h"
#include "platform/files/sheet_rows.h"
#include "platform/files/workbook.h"
#include "platform/postgres/db.h"
#include "platform/values/clock.h"
#include "platform/values/error.h"
#include "platform/values/variant.h"

#include <QDir>
#include <QFileInfo>

#include <set>

namespace TPF_Komunikacja_ImportXLS {

std::optional<QDate> TryParseDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() != 8 && trimmed.size() != 10)
        return std::nullopt;
    QString parts[3];
    int separators = 0;
    for (const QChar c : trimmed) {
        if (c == '-' || c == '.' || c == '/')
            ++separators;
        else if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
        else if (separators < 3)
            parts[separators] += c;
    }
    if (separators != 2)
        return std::nullopt;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const bool dayFirst = numbers[2] > 31;
    int year = dayFirst ? numbers[2] : numbers[0];
    const int day = dayFirst ? numbers[0] : numbers[2];
    year += year <= 10 ? 2000 : year < 100 ? 1900 : 0;
    const QDate date(year, numbers[1], day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

namespace {

/// The countries whose citizens' numbers are those of a citizen of the union.
const QStringList kUnionCountries{"AUSTRIA",         "BELGIA",    "BUŁGARIA",   "CYPR",     "CZECHY",    "DANIA",
                                  "ESTONIA",         "FINLANDIA", "FRANCJA",    "GRECJA",   "HISZPANIA", "HOLANDIA",
                                  "IRLANDIA",        "LITWA",     "LUKSEMBURG", "MALTA",    "NIEMCY",    "PORTUGALIA",
                                  "RUMUNIA",         "SŁOWENIA",  "SZWECJA",    "SŁOWACJA", "WĘGRY",     "WŁOCHY",
                                  "WIELKA BRYTANIA", "ŁOTWA",     "SZWAJCARIA", "NORWEGIA"};

QString Translated(const QString& code, std::initializer_list<std::pair<const char*, const char*>> table)
{
    for (const auto& [from, to] : table)
        if (code == QLatin1StringView(from))
            return QString::fromUtf8(to);
    return {};
}

Variant OrNull(int id)
{
    return id < 0 ? Variant::Null() : Variant(id);
}

Variant OrNull(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

Variant OrNull(const std::optional<QDate>& date)
{
    return date ? Variant(*date) : Variant::Null();
}

} // namespace

bool NormaliseRow(TDaneXLS& row, bool withDeclaration)
{
    row.Kraj = row.Kraj.toUpper();
    if (row.OddzialNFZ.size() == 1)
        row.OddzialNFZ = "0" + row.OddzialNFZ;
    for (QString* pesel : {&row.Pesel, &row.PeselLekarza, &row.PeselOpiekuna})
        if (pesel->isEmpty())
            *pesel = kZeroPesel;

    row.TytulPrawa = !TValidators::IsZeroPesel(row.PeselOpiekuna)           ? "C"
                     : row.Uprawnienie == u"20" || row.Uprawnienie == u"21" ? "D"
                                                                            : "A";
    row.Uprawnienie = Translated(
        row.Uprawnienie,
        {{"12", "47IB"}, {"13", "47IW"}, {"14", "42MON"}, {"16", "42MSWIA"}, {"17", "42MS"}, {"18", "47OR"}});
    if (row.Plec != u"K" && row.Plec != u"M")
        row.Plec.clear();
    if (row.TypOperacji != u"1" || !withDeclaration) {
        row.NrPrawaZawodu.clear();
        row.PeselLekarza.clear();
        row.TypPodopiecznego.clear();
        row.PodtypDeklaracji.clear();
    }

    static const std::pair<const char*, std::pair<const char*, int>> kTypes[] = {
        {"1", {"L", 11}}, {"2", {"S", 0}}, {"3", {"P", 18}}, {"4", {"O", 19}}};
    row.RodzajPersonelu = 0;
    for (const auto& [code, type] : kTypes)
        if (row.TypDeklaracji == QLatin1StringView(code)) {
            row.TypDeklaracji = type.first;
            row.RodzajPersonelu = type.second;
            break;
        }
    if (row.WersjaFormatu == 2) {
        static const std::pair<const char*, int> kWork[] = {{"2", 11}, {"3", 19}, {"4", 18}, {"5", 0}};
        for (const auto& [code, kind] : kWork)
            if (row.CharakterPracy == QLatin1StringView(code))
                row.RodzajPersonelu = kind;
    }

    row.NrPrawaPoprawny = ValidateLicenceNumber(row.NrPrawaZawodu, row.RodzajPersonelu).isEmpty();
    if (!TPF_Pacjent_FunDod::ParsePesel(row.PeselLekarza))
        row.PeselLekarza = kZeroPesel;
    if (!TPF_Pacjent_FunDod::ParsePesel(row.PeselOpiekuna) && !TValidators::IsZeroPesel(row.PeselOpiekuna))
        row.PeselOpiekunaPoprawny = false;

    if (row.PodtypDeklaracji == u"1") {
        row.PodtypDeklaracji = "S";
        row.RokSzkolny = Today().year();
    } else {
        row.PodtypDeklaracji = "N";
        row.RokSzkolny = -1;
    }
    if (row.Dps == u"1")
        row.TypPodopiecznego = "DPS";

    qsizetype split = row.Nazwisko.indexOf('-');
    if (split < 0)
        split = row.Nazwisko.indexOf(' ');
    row.NazwiskoCz1 = split < 0 ? row.Nazwisko : row.Nazwisko.left(split);
    row.NazwiskoCz2 = split < 0 ? QString() : row.Nazwisko.mid(split + 1);

    row.NiePodstawaPlatnosci = row.NiePodstawaPlatnosci == u"0" ? "0" : "1";
    if (row.Zsw == u"1")
        row.PodtypDeklaracji = "W";
    row.ProfFluor = row.ProfFluor == u"1" ? "1" : "0";

    if (row.WersjaFormatu != 2)
        return true;
    if (row.TypDeklaracji == u"S") {
        row.RokSzkolny = Today().year();
        row.PodtypDeklaracji = "U";
        row.TypPodopiecznego = Translated(
            row.RodzajDeklaracji, {{"15", "11"}, {"16", "12"}, {"7", "2"}, {"8", "3A"}, {"9", "3B"}, {"10", "3C"}});
    } else {
        row.ProfFluor.clear();
        row.TypPodopiecznego = Translated(row.TypPodopiecznego, {{"1", "DPS"},
                                                                 {"2", "DPS"},
                                                                 {"3", "DPJ"},
                                                                 {"4", "DSS"},
                                                                 {"5", "OSW"},
                                                                 {"6", "MON"},
                                                                 {"7", "MS"},
                                                                 {"8", "MSWIA"},
                                                                 {"9", "PPO"}});
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// The batch

struct SheetBatch::Impl {
    /// The patients by PESEL, those of the database and those written by this run.
    std::map<QString, int> patients;
    /// The patients added by this run without a PESEL, by surname, first name and birth date.
    std::map<QString, int> unnamedPatients;
    /// The active declarations by patient and type.
    std::map<std::pair<int, QString>, int> declarations;

    // Dictionaries, read once a run.
    std::map<QString, QString> countries, voivodeships;
    std::map<QString, QStringList> communes;
    struct Place {
        QString code, commune, name;
    };
    std::map<QString, std::vector<Place>> places;
    std::map<QString, std::vector<int>> doctorsByLicence, doctorsByPesel;
    std::map<QString, int> schools;

    std::vector<int> patientIds, declarationIds;
    std::optional<QString> installation;
    std::optional<bool> numbered;

    /// The patients' columns, each a list of the batch's values.
    std::vector<Variant::List> patientRows = std::vector<Variant::List>(27);
    std::vector<Variant::List> declarationRows = std::vector<Variant::List>(24);

    int NextId(std::vector<int>& pool, const char* sequence)
    {
        if (pool.empty()) {
            pool = db::Column<int>(R"sql(SELECT nextval(CAST(:0 AS regclass)) FROM generate_series(1, 1000))sql",
                                   QString(sequence));
            std::reverse(pool.begin(), pool.end());
        }
        const int id = pool.back();
        pool.pop_back();
        return id;
    }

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
SheetBatch::~SheetBatch() = default;

void SheetBatch::Prepare(const std::vector<TDaneXLS*>& rows)
{
    Variant::List pesels;
    for (const TDaneXLS* row : rows)
        for (const QString* pesel : {&row->Pesel, &row->PeselOpiekuna})
            if (!pesel->isEmpty() && !TValidators::IsZeroPesel(*pesel) && !impl_->patients.contains(*pesel))
                pesels.push_back(*pesel);
    if (pesels.empty())
        return;
    for (const db::Row& row : db::Rows(R"sql(
            SELECT DISTINCT ON (pesel) pesel, id_pac FROM pacjent WHERE pesel = ANY(:0::text[]) ORDER BY pesel, id_pac)sql",
                                       Variant(std::move(pesels))))
        impl_->patients.emplace(row["pesel"].AsString(), row["id_pac"].AsInt());
}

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
        if (!row.DataUrodzenia) {
            row.DataUrodzenia = pesel->birthDate;
        } else if (*row.DataUrodzenia != pesel->birthDate) {
            message = "Niezgodność daty urodzenia z numerem PESEL pacjenta";
            return false;
        }
        if (row.Plec.isEmpty()) {
            row.Plec = pesel->sex;
        } else if (row.Plec != pesel->sex) {
            message = "Niezgodność płci z numerem PESEL pacjenta";
            return false;
        }
        row.StatusNrPesel = pesel->status;
    }
    if (row.Plec.isEmpty())
        row.Plec = row.Imie.endsWith(u'a', Qt::CaseInsensitive) && row.Imie.toUpper() != u"KUBA" ? "K" : "M";
    if (!row.DataUrodzenia) {
        message = "Brak daty urodzenia pacjenta";
        return false;
    }
    if (row.OddzialNFZ.isEmpty()) {
        message = "Brak oddziału NFZ pacjenta";
        return false;
    }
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

bool SheetBatch::ResolvePatientAddress(TDaneXLS& row, QString& message)
{
    Impl& d = *impl_;
    if (!row.Kraj.isEmpty() && row.Kraj != u"POLSKA") {
        row.StatusNrPesel = PeselStatus::kForeigner;
        auto found = d.countries.find(row.Kraj);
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
        if (row.StatusNrPesel != u"U")
            row.KodKraju.clear();
    }

    if (!TValidators::IsZeroPesel(row.Pesel)) {
        const auto found = d.patients.find(row.Pesel);
        if (found != d.patients.end())
            row.IdPac = found->second;
    } else {
        const QString key =
            row.Nazwisko.toUpper() + "\t" + row.Imie.toUpper() + "\t" + row.DataUrodzenia->toString(Qt::ISODate);
        if (const auto added = d.unnamedPatients.find(key); added != d.unnamedPatients.end()) {
            row.IdPac = added->second;
        } else {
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
            found = d.voivodeships.emplace(name, codes.size() == 1 ? codes.front() : QString()).first;
        }
        row.KodWojewodztwa = found->second;
    }

    const QString given = row.Miejscowosc;
    const QString givenUpper = given.toUpper();
    const Variant voivodeship = row.KodWojewodztwa + "%";
    if (!row.Gmina.isEmpty()) {
        const QString commune = row.Gmina.toUpper();
        const QString key = row.KodWojewodztwa + "\t" + commune;
        auto found = d.communes.find(key);
        if (found == d.communes.end()) {
            bool number = false;
            const bool code = commune.trimmed().toLongLong(&number) > 0 && number;
            const auto communes = [&](const QString& name) {
                return db::Column<QString>(R"sql(
                    SELECT kod FROM teryt
                     WHERE rodzaj IN ('G', 'M') AND kod LIKE :1 AND CASE WHEN :2 THEN kod = :0 ELSE upper(nazwa) LIKE :0 END
                     ORDER BY kod)sql",
                                           name, voivodeship, code);
            };
            std::vector<QString> codes = communes(code ? commune.trimmed() : commune);
            if (codes.empty())
                codes = communes(commune + "%(MIASTO)");
            found = d.communes.emplace(key, QStringList(codes.begin(), codes.end())).first;
        }
        const auto localities = [&](const QString& communeCode) {
            return d.FindPlaces(communeCode + "\t" + given, R"sql(
                SELECT kod_miejsc, kod_gminy, nazwa FROM miejscowosc
                 WHERE (kod_miejsc = :0 OR upper(nazwa) = :1) AND kod_gminy = :2 AND status_akt = 'A'
                 ORDER BY kod_miejsc LIMIT 2)sql",
                                given, givenUpper, communeCode);
        };
        const QStringList& codes = found->second;
        for (qsizetype index = 0; index < codes.size(); ++index) {
            if (index == 0) {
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
            if (given.isEmpty()) {
                row.KodTeryt.clear();
                break;
            }
            const std::vector<Impl::Place> places = localities(codes[index]);
            if (places.empty())
                continue;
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
        if (places.size() == 1) {
            row.KodMiejsc = places[0].code;
            row.KodTeryt = places[0].commune;
            row.Miejscowosc = places[0].name;
        }
    }
    return true;
}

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
    if (!d.numbered)
        d.numbered = TPF_Pacjent_FunDod::IsAdditionalIdAutonumbered();
    const Variant additional =
        *d.numbered ? Variant(TPF_Pacjent_FunDod::GetFirstFreeAdditionalId(TPF_Pacjent_FunDod::Counter::Advance))
                    : Variant::Null();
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
    for (size_t column = 0; column < std::size(values); ++column)
        d.patientRows[column].push_back(values[column]);
    if (TValidators::IsZeroPesel(row.Pesel))
        d.unnamedPatients.emplace(row.Nazwisko.toUpper() + "\t" + row.Imie.toUpper() + "\t" +
                                      row.DataUrodzenia->toString(Qt::ISODate),
                                  row.IdPac);
    else
        d.patients.emplace(row.Pesel, row.IdPac);
    existed = false;
    return true;
}

void SheetBatch::PrepareDeclarations(const std::vector<TDaneXLS*>& rows)
{
    Variant::List patients;
    std::set<int> asked;
    for (const TDaneXLS* row : rows)
        if (row->IdPac > 0 && asked.insert(row->IdPac).second)
            patients.push_back(row->IdPac);
    if (patients.empty())
        return;
    for (const db::Row& row : db::Rows(R"sql(
            SELECT id_pac_podop, typ_dekl, max(lid_dekl) AS lid_dekl FROM poz_deklaracja
             WHERE id_pac_podop = ANY(:0::integer[]) AND st_deklar = '0'
             GROUP BY id_pac_podop, typ_dekl)sql",
                                       Variant(std::move(patients))))
        impl_->declarations.emplace(std::pair(row["id_pac_podop"].AsInt(), row["typ_dekl"].AsString()),
                                    row["lid_dekl"].AsInt());
}

bool SheetBatch::ValidateDeclaration(TDaneXLS& row, QString& message)
{
    if (row.TypDeklaracji.isEmpty()) {
        message = "Brak typu deklaracji";
        return false;
    }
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

bool SheetBatch::FindDeclarationReferences(TDaneXLS& row, QString& message)
{
    Impl& d = *impl_;
    const QString ambiguous = "Nie można jednoznacznie zidentyfikować lekarza (pielęgniarki/położnej) w bazie";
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
    if (row.IdLekarza < 0 && row.DataPodpisania && *row.DataPodpisania >= QDate(2004, 1, 1)) {
        row.BrakLekarza = true;
        message = "Brak lekarza (pielęgniarki/położnej) w bazie dla deklaracji podpisanej po 1.1.2004";
        return false;
    }
    if (!row.PeselOpiekuna.isEmpty() && !TValidators::IsZeroPesel(row.PeselOpiekuna)) {
        const auto found = d.patients.find(row.PeselOpiekuna);
        if (found == d.patients.end()) {
            message = "Opiekuna o podanym nr PESEL brak w bazie";
            return false;
        }
        row.IdOpiekuna = found->second;
    }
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
    if (row.IdPac <= 0)
        return true;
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

bool SheetBatch::InsertDeclaration(TDaneXLS row, bool& existed)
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
    if (row.IdUbezp < 0 && !row.NrUmowyInd.isEmpty())
        row.IdUbezp = db::Scalar<int>(R"sql(
            INSERT INTO inne_ubezp (id_ubezp, id_pac, umowa_nr, organ_wyd_nazwa, dt_od, dt_do, uzy_mod, data_mod)
            VALUES (nextval('sysdbsequence'), :0, :1, NULL, sysdatetime(), sysdatetime(), :2, sysdatetime())
            RETURNING id_ubezp)sql",
                                      row.IdPac, row.NrUmowyInd, user);
    if (!d.installation)
        d.installation = GetInstallationNumber();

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
                              user,
                              OrNull(row.IdUbezp),
                              OrNull(row.IdDokUe),
                              row.NiePodstawaPlatnosci,
                              OrNull(row.StatusNrPesel)};
    d.declarations.emplace(std::pair(row.IdPac, row.TypDeklaracji), declaration);
    if (row.TypDeklaracji == u"S") {
        // A school's declaration names its school, and is one of few: it is written at once.
        db::Statement insert(R"sql(
            INSERT INTO poz_deklaracja (nr_inst_rum, lid_dekl, id_pac_podop, pesel, nazwisko, nazwisko_cz2, imie,
                                        d_urodz, kod_platnika, d_podpisania, typ_dekl, id_pers, id_pac_zglasz,
                                        podtyp_dekl, typ_podopiecz, plec, st_deklar, tytul_prawa, nr_kol_wyb,
                                        rok_szkolny, m_wprow, uzy_wprow, m_mod, uzy_mod, nr_wersji, st_exp, id_ubezp,
                                        id_dok_ue, kapitacja, status_nr_pesel, ms_id_szkoly, ms_typ_szkoly, ms_klasa,
                                        ms_czy_prof_fluor)
            VALUES (:0, :1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14, :15, '0', :16, '1', :17,
                    sysdatetime(), :18, sysdatetime(), :18, 1, 'A', :19, :20, :21, :22, :23, :24, :25, :26))sql");
        for (const Variant& value : values)
            insert.params.Add(value);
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

void SheetBatch::Write()
{
    Impl& d = *impl_;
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
        for (size_t column = 0; column < 23; ++column)
            insert.params.Add(Variant(std::exchange(d.patientRows[column], {})));
        insert.params.Add(AppCtxGeneral().GetUserId());
        db::Run(insert);
    }
    if (!d.declarationRows[0].empty()) {
        db::Statement insert(R"sql(
            INSERT INTO poz_deklaracja (nr_inst_rum, lid_dekl, id_pac_podop, pesel, nazwisko, nazwisko_cz2, imie,
                                        d_urodz, kod_platnika, d_podpisania, typ_dekl, id_pers, id_pac_zglasz,
                                        podtyp_dekl, typ_podopiecz, plec, st_deklar, tytul_prawa, nr_kol_wyb,
                                        rok_szkolny, m_wprow, uzy_wprow, m_mod, uzy_mod, nr_wersji, st_exp, id_ubezp,
                                        id_dok_ue, kapitacja, status_nr_pesel)
            SELECT inst, lid, pac, pesel, nazwisko, nazwisko2, imie, urodz, platnik, podpis, typ, pers, zglasz,
                   podtyp, podopiecz, plec, '0', tytul, '1', rok, sysdatetime(), uzy, sysdatetime(), uzy, 1, 'A',
                   ubezp, dok, kapitacja, status
              FROM unnest(:0::text[], :1::integer[], :2::integer[], :3::text[], :4::text[], :5::text[], :6::text[],
                          :7::date[], :8::text[], :9::date[], :10::text[], :11::integer[], :12::integer[],
                          :13::text[], :14::text[], :15::text[], :16::text[], :17::integer[], :18::integer[],
                          :19::integer[], :20::integer[], :21::text[], :22::text[])
                   AS d(inst, lid, pac, pesel, nazwisko, nazwisko2, imie, urodz, platnik, podpis, typ, pers, zglasz,
                        podtyp, podopiecz, plec, tytul, rok, uzy, ubezp, dok, kapitacja, status))sql");
        for (size_t column = 0; column < 23; ++column)
            insert.params.Add(Variant(std::exchange(d.declarationRows[column], {})));
        db::Run(insert);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The sheet

const std::vector<SheetColumn>& SheetLayout()
{
    static const std::vector<SheetColumn> layout{
        {4, {"PESEL"}},
        {5, {"Nazwisko"}},
        {6, {"Imię"}},
        {7, {"Data urodzenia"}},
        {8, {"Oddział NFZ pacjenta"}},
        {9, {"Typ operacji"}},
        {10, {"Data operacji"}},
        {11, {"Kod pocztowy"}},
        {12, {"Miejscowość"}},
        {13, {"Ulica"}},
        {14, {"Nr domu"}},
        {15, {"Nr lokalu"}},
        {16, {"Gmina"}},
        {17, {"Powiat"}},
        {18, {"Województwo"}},
        {19, {"Nr prawa wyk. zaw. lek."}},
        {20, {"Typ deklaracji"}},
        {21, {"PESEL opiekuna"}},
        {22, {"PESEL lekarza"}},
        {26, {"Uwagi"}},
        {29, {"Student w miejscu nauki"}},
        {31, {"DPS"}},
        {33, {"Uprawnienie"}},
        {34, {"Nr Karty Ubez. Zdrow.", "Nr Karty Ubezp. Zdrow."}},
        {36, {"Płeć"}},
        {37, {"Nr paszportu"}},
        {38, {"Kraj"}},
        {45, {"Nr telefonu"}},
        {46, {"Rodzaj deklaracji"}},
        {49, {"Rodzaj szkoły"}},
        {50, {"REGON szkoły"}},
        {51, {"Prof. fluor."}},
        {52, {"Typ podopiecznego"}},
        {53, {"Nr umowy ind."}},
        {54, {"Nr poświadczenia"}},
        {55, {"ZSW"}},
        {56, {"Nie jest podstawą płatności"}},
        {57, {"Charakter pracy os. pers"}},
    };
    return layout;
}

namespace {

constexpr int kHeaderRow = 6;
constexpr int kFirstRow = 7;
constexpr int kRowsPerBatch = 1000;

SheetFormat CheckStructure(const Workbook& workbook, const QString& file)
{
    SheetFormat format;
    for (const SheetColumn& column : SheetLayout()) {
        const std::optional<QString> cell = workbook.CellText(kHeaderRow, column.column);
        if (!cell)
            continue;
        const QString found = cell->trimmed();
        const bool matches = std::any_of(column.headers.begin(), column.headers.end(), [&](const QString& header) {
            return header.compare(found, Qt::CaseInsensitive) == 0;
        });
        if (matches)
            continue;
        if (column.column == 29 || column.column == 31) {
            format.version = 2;
            continue;
        }
        if (format.version == 1 && column.column >= 49)
            continue;
        format.refusal = QString("%1 - Błędna struktura pliku\r\nKolumna %2: oczekiwano: %3 napotkano: %4")
                             .arg(file)
                             .arg(column.column)
                             .arg(column.headers.front(), found);
        return format;
    }
    return format;
}

/// A PESEL as the sheet holds it: a number that lost its leading zero gets it back.
QString PaddedPesel(const QString& text)
{
    return text.isEmpty() ? text : text.rightJustified(11, u'0');
}

TDaneXLS ReadRow(const SheetRow& cells, int format)
{
    TDaneXLS row;
    row.WersjaFormatu = format;
    const auto text = [&](int column, QString& field) {
        if (const std::optional<QString> cell = cells.Read(column))
            field = *cell;
    };
    const auto date = [&](int column, std::optional<QDate>& field) {
        if (const std::optional<QString> cell = cells.Read(column))
            field = TryParseDate(*cell);
    };
    text(4, row.Pesel);
    row.Pesel = PaddedPesel(row.Pesel);
    text(5, row.Nazwisko);
    text(6, row.Imie);
    date(7, row.DataUrodzenia);
    text(8, row.OddzialNFZ);
    text(9, row.TypOperacji);
    date(10, row.DataPodpisania);
    text(11, row.KodPocztowy);
    text(12, row.Miejscowosc);
    text(13, row.Ulica);
    text(14, row.NrDomu);
    text(15, row.NrLokalu);
    text(16, row.Gmina);
    text(18, row.Wojewodztwo);
    text(19, row.NrPrawaZawodu);
    text(20, row.TypDeklaracji);
    text(21, row.PeselOpiekuna);
    row.PeselOpiekuna = PaddedPesel(row.PeselOpiekuna);
    text(22, row.PeselLekarza);
    row.PeselLekarza = PaddedPesel(row.PeselLekarza);
    text(26, row.Uwagi);
    if (format == 1) {
        text(29, row.PodtypDeklaracji);
        text(31, row.Dps);
    } else {
        row.PodtypDeklaracji = "0";
        row.Dps = "0";
    }
    text(33, row.Uprawnienie);
    text(34, row.NrKartyUbezp);
    text(36, row.Plec);
    text(37, row.NrPaszportu);
    text(38, row.Kraj);
    text(45, row.Telefon);
    if (format == 2) {
        text(46, row.RodzajDeklaracji);
        text(49, row.RodzajSzkoly);
        text(50, row.RegonSzkoly);
        text(51, row.ProfFluor);
        text(52, row.TypPodopiecznego);
        text(53, row.NrUmowyInd);
        text(54, row.NrPoswiadczenia);
        text(55, row.Zsw);
        text(56, row.NiePodstawaPlatnosci);
        text(57, row.CharakterPracy);
    }
    return row;
}

QString Stamp()
{
    return Now().toString("dd-MM-yyyy hh:mm:ss");
}

struct Counts {
    int rows = 0, patientsAdded = 0, patientsRejected = 0, patientsExisting = 0, declarationsAdded = 0,
        declarationsRejected = 0, declarationsExisting = 0;
};

struct NumberedRow {
    int number;
    TDaneXLS row;
};

/// Imports one batch of rows in its own transaction; false on a database-access failure, which ends the run.
bool ImportBatch(std::vector<NumberedRow>& rows, SheetBatch& batch, const RunOptions& options, Counts& counts)
{
    if (rows.empty())
        return true;
    // The lines of each row, given in the order of the rows once the batch has been read.
    std::vector<QStringList> lines(rows.size());
    const auto error = [&](size_t index, const QString& text) {
        lines[index] << QString("[Błąd]  Wiersz: %1 - %2").arg(rows[index].number).arg(text);
    };
    const auto information = [&](size_t index, const QString& text) {
        lines[index] << QString("[Informacja] Wiersz: %1 - %2").arg(rows[index].number).arg(text);
    };
    const auto flush = [&] {
        for (const QStringList& row : lines)
            for (const QString& line : row)
                options.line(line);
    };
    const QString databaseError = "Błąd podczas dostępu do bazy danych ";
    const bool written = db::InTransaction([&] {
        std::vector<TDaneXLS*> all;
        for (NumberedRow& row : rows) {
            NormaliseRow(row.row, !options.onlyPatients);
            all.push_back(&row.row);
        }
        batch.Prepare(all);
        std::vector<TDaneXLS*> patients;
        std::vector<size_t> accepted;
        for (size_t index = 0; index < rows.size(); ++index) {
            TDaneXLS& row = rows[index].row;
            ++counts.rows;
            QString message;
            if (!batch.ValidatePatient(row, message)) {
                ++counts.patientsRejected;
                error(index, message);
                continue;
            }
            bool existed = false;
            if (!batch.InsertPatient(row, existed)) {
                error(index, databaseError);
                return false;
            }
            ++(existed ? counts.patientsExisting : counts.patientsAdded);
            patients.push_back(&row);
            accepted.push_back(index);
        }
        if (options.onlyPatients) {
            batch.Write();
            return true;
        }
        batch.PrepareDeclarations(patients);
        for (const size_t index : accepted) {
            TDaneXLS& row = rows[index].row;
            QString message;
            if (!batch.ValidateDeclaration(row, message)) {
                ++counts.declarationsRejected;
                if (row.BrakLekarza) {
                    if (!row.NrPrawaPoprawny)
                        information(index, "Brak lub niepoprawny nr prawa wykonywania zawodu");
                    if (TValidators::IsZeroPesel(row.PeselLekarza))
                        information(index, "Brak lub niepoprawny nr PESEL lekarza (pielęgniarki lub położnej)");
                }
                error(index, message);
                continue;
            }
            bool existed = false;
            if (!batch.InsertDeclaration(row, existed)) {
                error(index, databaseError);
                return false;
            }
            if (existed) {
                ++counts.declarationsExisting;
                continue;
            }
            ++counts.declarationsAdded;
            if (!row.DataPodpisania)
                information(index, "Brak daty podpisania deklaracji");
            if (row.OddzialNFZ == u"00")
                information(index, "Nieznany kod płatnika");
            if (!row.NrPrawaPoprawny)
                information(index, "Brak lub niepoprawny nr prawa wykonywania zawodu");
            if (TValidators::IsZeroPesel(row.PeselLekarza))
                information(index, "Brak lub niepoprawny nr PESEL lekarza (pielęgniarki lub położnej)");
        }
        batch.Write();
        return true;
    });
    flush();
    rows.clear();
    return written;
}

} // namespace

bool ImportFile(const QString& file, SheetBatch& batch, const RunOptions& options)
{
    std::unique_ptr<Workbook> workbook;
    try {
        workbook = std::make_unique<Workbook>(file);
        const QStringList sheets = workbook->SheetNames();
        if (sheets.isEmpty() || !workbook->SelectSheet(sheets.front()))
            throw Error("Skoroszyt nie ma arkusza.");
    } catch (const Error& error) {
        options.line("Nie można otworzyć pliku: " + file + " - " + error.Message());
        return false;
    }
    const SheetFormat format = CheckStructure(*workbook, file);
    options.line({});
    if (!format.refusal.isEmpty()) {
        options.line(format.refusal);
        return true;
    }
    options.line("Sprawdzenie poprawności struktury pliku: " + file + " - OK");

    options.line({});
    options.line("Import danych z pliku: " + file);
    options.line("Początek importu: " + Stamp());
    Counts counts;
    std::vector<NumberedRow> rows;
    bool cancelled = false;
    bool failed = false;
    try {
        SheetRows{.first = kFirstRow, .keys = {4, 5, 6}, .last = 65535}.ForEach(*workbook, [&](const SheetRow& cells) {
            if (options.cancelled()) {
                cancelled = true;
                return false;
            }
            rows.push_back({cells.Number(), ReadRow(cells, format.version)});
            if (static_cast<int>(rows.size()) >= kRowsPerBatch && !ImportBatch(rows, batch, options, counts)) {
                failed = true;
                return false;
            }
            return true;
        });
        if (!failed && !ImportBatch(rows, batch, options, counts))
            failed = true;
    } catch (const std::exception&) {
        options.line("Import przerwany: " + Stamp());
        throw;
    }
    if (failed) {
        options.line("Import przerwany: " + Stamp());
        return false;
    }
    if (cancelled) {
        options.line("Import przerwany przez użytkownika: " + Stamp());
        return false;
    }
    options.line("Koniec importu: " + Stamp());
    options.line(QString("Przetworzono wierszy: %1").arg(counts.rows));
    options.line(QString("Pacjenci - dopisani: %1, odrzuceni: %2, istniejący w bazie Tavrel: %3")
                     .arg(counts.patientsAdded)
                     .arg(counts.patientsRejected)
                     .arg(counts.patientsExisting));
    if (!options.onlyPatients)
        options.line(QString("Deklaracje - dopisane: %1, odrzucone: %2, istniejące w bazie Tavrel: %3")
                         .arg(counts.declarationsAdded)
                         .arg(counts.declarationsRejected)
                         .arg(counts.declarationsExisting));
    options.line({});
    return true;
}

QStringList FilesOfRun(const QString& chosen, bool otherFiles)
{
    QStringList files{chosen};
    if (!otherFiles)
        return files;
    const QFileInfo info(chosen);
    for (const QFileInfo& other : QDir(info.absolutePath()).entryInfoList({"*.xls", "*.XLS"}, QDir::Files, QDir::Name))
        if (other.fileName().compare(info.fileName(), Qt::CaseInsensitive) != 0 &&
            !files.contains(other.absoluteFilePath(), Qt::CaseInsensitive))
            files << other.absoluteFilePath();
    return files;
}

bool ImportFiles(const QStringList& files, const RunOptions& options)
{
    SheetBatch batch;
    for (const QString& file : files)
        if (!ImportFile(file, batch, options))
            return false;
    return true;
}

} // namespace TPF_Komunikacja_ImportXLS
