/*
 * Takes one school workbook from its header to stored patients and declarations.
 * ImportSchoolWorkbook selects the sheet and hands it to a SheetImport, whose Run checks the
 * header and the school once and then leads each row through CheckPupil, FindPatient and, by the
 * kind of document, Apply or Leave. A Pupil is filled along that path: later steps rely on the ids
 * and codes that earlier ones put there. The log is the shared state that steers the run, since an
 * error logged at any step ends the loop after that row, while a warning lets it go on. Writes go
 * through savepoints inside the caller's transaction, and the counts gathered so far are returned
 * whatever the outcome.
 */
#include "declarations/logic/school_import.h"

#include "core/identifiers.h"
#include "core/log.h"
#include "core/text/characters.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "declarations/logic/declarations.h"
#include "patients/logic/identity.h"
#include "patients/logic/patient_records.h"
#include "platform/files/sheet_rows.h"
#include "platform/files/workbook.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

#include <QRegularExpression>

namespace TPF_Dekl_FunDod {

namespace {

/// The status of a declaration withdrawn because the pupil has left the school.
constexpr auto kLeftSchool = "3";
/// What a pupil's row holds: from the surname to the fluoride prophylaxis.
const std::vector<int> kPupilColumns{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
/// The school's header, by row and column: the format's marker, name, REGON, school type, indicator, school year,
/// the kind of document, and the first pupil's number.
constexpr std::pair<int, int> kHeaderCells[] = {{2, 2}, {3, 4}, {5, 4},  {7, 4},
                                                {8, 4}, {9, 4}, {12, 4}, {kFirstPupilRow, 2}};
// Compared as text, so the leading zero counts: "02" is found and "2" is not. ResolveLocality also
// uses the two digits as the prefix of the municipality code.
const QStringList kVoivodeships{"02", "04", "06", "08", "10", "12", "14", "16",
                                "18", "20", "22", "24", "26", "28", "30", "32"};

// Pairs the spelling in the sheet with the code stored in typ_podopiecz.
struct PupilType {
    const char* cell;
    const char* code;
};
// The cell is upper-cased before the lookup, so the spellings here have to be in capitals. Two
// spellings may share a code, as "SI1" and "SI.1" both give "11".
constexpr PupilType kPupilTypes[] = {{"SI1", "11"},    {"SI.1", "11"},   {"SI2", "12"},    {"SI.2", "12"},
                                     {"SII", "2"},     {"SIIIA", "3A"},  {"SIIIB", "3B"},  {"SIIIC", "3C"},
                                     {"SI3A", "13A"},  {"SI3B", "13B"},  {"SI3C", "13C"}};

// Gives an empty string for a spelling not in the table, which CheckPupil refuses.
QString Decoded(const QString& cell)
{
    for (const PupilType& type : kPupilTypes)
        if (cell == type.cell)
            return type.code;
    return {};
}

// A sign is accepted, so callers that need a non-negative value test the range themselves. Empty
// text and values beyond 64 bits are not numbers.
bool IsNumber(const QString& text)
{
    bool number = false;
    text.toLongLong(&number);
    return number;
}

/// Year, month, day joined by "-" or "."; or day, month, year joined by "." or "-".
QDate ParsePupilDate(const QString& text)
{
    // The formats are tried in turn and the first valid date wins: "7.3.2015" fails both
    // year-first formats and is read by "d.M.yyyy" as 7 March 2015. Text that fits none gives an
    // invalid date, which the caller has to test.
    for (const char* format : {"yyyy-M-d", "yyyy.M.d", "d.M.yyyy", "d-M-yyyy"})
        if (const QDate date = QDate::fromString(text, format); date.isValid())
            return date;
    return {};
}

// The header's values as read by Run; id and highest stay 0 until CheckSchool has looked the
// school up, and the checks of the pupils depend on both.
struct School {
    QString name, regon, type, indicator, document;
    int year = 0;
    int id = 0;
    int highest = 0;
};

// One row on its way through the import: the cells first, then what is derived from them or looked
// up in the database.
struct Pupil {
    QString surname, names, symbol, typeCell, type, pesel, carerLicence, carerPesel, foreigner, sex, town,
        municipality, postalCode, voivodeship, street, house, flat, fluoride, peselStatus, localityCode, territory;
    // -1 stands for a cell that is not a number, because 0 is a valid class.
    int klass = -1;
    QDate born;
    // 0 while the pupil has no patient record; set by FindPatient or, after a successful insert,
    // by InsertPatient.
    int patient = 0;
    // The id_lekarza of the carer; 0 means that none was found, and the row is refused.
    int carer = 0;

    QString Who() const { return surname + " " + names + " (pesel " + pesel + ")"; }
    // Splits on spaces and skips the empty parts, so "Anna  Maria Ewa" with a double space gives
    // "Anna" here and "Maria" as the second name. A third name survives only in the full names.
    QString FirstName() const { return names.section(' ', 0, 0, QString::SectionSkipEmpty); }
    QString SecondName() const { return names.section(' ', 1, 1, QString::SectionSkipEmpty); }
};

// Serves a single run, as the counts and the school are kept in members. The workbook, options and
// log are held by reference and must outlive the object.
class SheetImport {
public:
    SheetImport(Workbook& book, const QString& path, const SchoolImportOptions& options, TLog& log)
        : book_(book), path_(path), options_(options), log_(log)
    {
    }

    SchoolImportCounts Run();

private:
    QString Cell(int row, int column) const { return SheetRow(book_, row).Text(column); }
    // Restarts the log's position and announces how many rows will follow; Run then steps the log
    // once for each finished row. The callback is optional.
    void Progress(int rows)
    {
        log_.SetPosition(0);
        if (options_.progress)
            options_.progress(rows);
    }
    bool CheckSchool();
    bool CheckPupil(Pupil& pupil, const SheetRow& row);
    void ResolveLocality(Pupil& pupil);
    void FindPatient(Pupil& pupil);
    // What a pass may do to records that exist and to those that do not. Run chooses it separately
    // for patients and declarations.
    struct Reach {
        bool updateFound;
        bool addMissing;
    };
    void Apply(Pupil& pupil, Reach patients, Reach declarations);
    void Leave(Pupil& pupil);
    bool InsertPatient(Pupil& pupil);
    /// Gives whether a change was found; writes it unless `trial`.
    bool UpdatePatient(const Pupil& pupil, bool trial, bool& failed);
    bool InsertDeclaration(const Pupil& pupil);
    bool UpdateDeclaration(const Pupil& pupil, int declaration, bool trial, bool& failed);
    /// A database error fails the write alone: logged with the pupil, and the run then rolls back.
    bool Write(const Pupil& pupil, const std::function<bool()>& write);
    std::vector<std::pair<QString, Variant>> PatientValues(const Pupil& pupil) const;
    std::vector<std::pair<QString, Variant>> DeclarationValues(const Pupil& pupil) const;

    Workbook& book_;
    QString path_;
    const SchoolImportOptions& options_;
    TLog& log_;
    School school_;
    SchoolImportCounts counts_;
};

// Each early return gives the counts as they stand, so a caller learns of a refusal from the log
// and not from the result.
SchoolImportCounts SheetImport::Run()
{
    // A header cell that cannot be read would pass for an empty one and be refused for a reason that is not its own.
    for (const auto& [row, column] : kHeaderCells)
        if (const std::optional<QString> unreadable = SheetRow(book_, row).Unreadable({column})) {
            log_.Error(*unreadable);
            Progress(0);
            return counts_;
        }
    // The marker has to match exactly, colon included, before any other cell is trusted to mean
    // what its position says.
    if (Cell(2, 2) != "Nagłówek:") {
        log_.Error("Plik  ma niewłaściwy format.");
        Progress(0);
        return counts_;
    }
    if (Cell(kFirstPupilRow, 2).isEmpty()) {
        log_.Error("Brak danych do importu.");
        Progress(0);
        return counts_;
    }
    // The hyphens are taken out of the REGON because both its validation and the lookup in
    // ms_szkola use the result. The document letter is upper-cased to match the keys of
    // kDocuments.
    school_ = {.name = Cell(3, 4),
               .regon = Cell(5, 4).remove('-'),
               .type = Cell(7, 4),
               .indicator = Cell(8, 4),
               .document = Cell(12, 4).toUpper()};
    const QString year = Cell(9, 4);
    // Text that is not a number becomes year 0, which CheckSchool refuses through its lower bound
    // of 1990.
    school_.year = IsNumber(year) ? year.toInt() : 0;
    if (!CheckSchool())
        return counts_;
    static const QHash<QString, QString> kDocuments{{"Z", "Zapisanie"}, {"W", "Wypisanie"}, {"A", "Aktualizacja"}};
    if (!kDocuments.contains(school_.document)) {
        log_.Error("Nieznany typ dokumentu: " + school_.document);
        return counts_;
    }
    log_.Info("Typ dokumentu: " + kDocuments.value(school_.document));

    // The pupils end at the first row without a surname.
    const SheetRows pupils{kFirstPupilRow, {3}};
    // Counted ahead of the walk, since the progress display and the "n of count" status need the
    // total before the first pupil.
    const int count = pupils.Count(book_);
    log_.Info(Format("Liczba wpisów: %d", count));
    Progress(count);
    // Measured in sheet rows, not pupils: 17 + 484 = 501 is the first sum above 500, so the advice
    // appears from 484 pupils on, when the last one stands in row 500. It is information only and
    // the import goes on.
    if (kFirstPupilRow + count > 500)
        log_.Info("W przypadku wystąpienia błędów importu z powodu dużej liczby nowych i aktualizowanych wpisów należy "
                  "podzielić plik na kilka części po 500 wpisów. ");
    // The callback answers false to stop: on a user's abort, on a refused row or on an error in
    // the log. The abort is tested between rows, so a row already begun is carried through.
    pupils.ForEach(book_, [&](const SheetRow& row) {
        if (log_.Aborted())
            return false;
        // Turns the sheet row into the pupil's ordinal: row 17 is pupil 1 and row 20 is pupil 4.
        // The 16 has to follow kFirstPupilRow if that changes.
        if (options_.status)
            options_.status(Format("Import z pliku %s, Deklaracja %d z %d", path_, row.Number() - 16, count));
        Pupil pupil;
        if (!CheckPupil(pupil, row))
            return false;
        FindPatient(pupil);
        // An enrolment updates what it finds only when asked to; an update adds what it misses only when asked to.
        if (school_.document == "Z")
            Apply(pupil, {options_.completePatients, true}, {options_.completeDeclarations, true});
        else if (school_.document == "A")
            Apply(pupil, {true, options_.completePatients}, {true, options_.completeDeclarations});
        else
            Leave(pupil);
        // Apply and Leave return nothing, so their failures are noticed here through the log. The
        // row's counts may already have been raised by then.
        if (log_.HasErrors())
            return false;
        log_.Step();
        return true;
    });
    return counts_;
}

// Tests the form of the header's values before asking the database, then fills in the school's id
// and highest class. It logs its own reason for each refusal, so Run adds none.
bool SheetImport::CheckSchool()
{
    if (const RegonCheck regon = ValidateRegon(school_.regon); !regon.IsValid()) {
        log_.Error(regon.message + ". Należy podać prawidłowy 9 lub 14-cyfrowy numer REGON i ponowić import.");
        return false;
    }
    // The sign is tested as well because "-1234" has five characters and counts as a number.
    if (school_.type.size() != 5 || !IsNumber(school_.type) || school_.type.toLongLong() < 0) {
        log_.Error("Należy podać prawidłowy 5-cyfrowy typ szkoły.");
        log_.Info("Typy szkół są podane w wykazie szkół i placówek oświatowych ogłaszanym przez ministra właściwego do "
                  "spraw oświaty.");
        return false;
    }
    if (school_.year < 1990) {
        log_.Error("Należy podać prawidłowy rok szkolny.");
        return false;
    }
    // A result of 0 is read as "no such school", so 0 cannot serve as a real id_szkoly.
    school_.id = db::Scalar<int>(R"sql(SELECT id_szkoly FROM ms_szkola WHERE regon = :0)sql", school_.regon);
    if (school_.id == 0) {
        log_.Error(Format("Szkoła \"%s\" (regon %s) nie jest zarejestrowana w słowniku szkół lub nie ma przypisanego "
                          "typu \"%s\"",
                          school_.name, school_.regon, school_.type));
        return false;
    }
    // The school must hold this type as a current assignment (st_aktual 'A'). Taking the whole row
    // keeps a missing assignment apart from one whose maks_klasa is 0.
    const auto highest = db::FirstRow(R"sql(
        SELECT maks_klasa FROM ms_szk_tszkoly WHERE id_szkoly = :0 AND kod_typu_szkoly = :1 AND st_aktual = 'A')sql",
                                      school_.id, school_.type);
    if (!highest) {
        log_.Error(Format("Szkoła \"%s\" (regon %s) nie ma przypisanego typu szkoły \"%s\"", school_.name,
                          school_.regon, school_.type));
        return false;
    }
    school_.highest = (*highest)[0].AsInt();
    return true;
}

// Copies the cells first, so that the messages can name the pupil, then stops at the first error.
// It needs school_.id and school_.highest from CheckSchool, and fills the birth date, type, carer
// and locality that the writes use later.
bool SheetImport::CheckPupil(Pupil& pupil, const SheetRow& row)
{
    if (const std::optional<QString> unreadable = row.Unreadable(kPupilColumns)) {
        log_.Error(*unreadable);
        return false;
    }
    pupil.surname = row.Text(3);
    pupil.names = row.Text(4);
    const QString klass = row.Text(5);
    pupil.klass = IsNumber(klass) ? klass.toInt() : -1;
    pupil.symbol = row.Text(6);
    pupil.typeCell = row.Text(7).toUpper();
    const QString born = row.Text(8);
    pupil.pesel = row.Text(9);
    pupil.carerLicence = row.Text(10);
    pupil.carerPesel = row.Text(11);
    pupil.foreigner = row.Text(12).toUpper();
    pupil.sex = row.Text(13).toUpper();
    pupil.town = row.Text(14);
    pupil.municipality = row.Text(15);
    pupil.postalCode = row.Text(16);
    pupil.voivodeship = row.Text(17);
    pupil.street = row.Text(18);
    pupil.house = row.Text(19);
    pupil.flat = row.Text(20);
    // Only "T" means yes. An empty cell or other text counts as "0" and is not refused.
    pupil.fluoride = row.Text(21) == "T" ? "1" : "0";

    // The zero PESEL is let through for pupils without a number; from here on they need a birth
    // date of their own and are matched by name.
    if (!IsValidPesel(pupil.pesel, ZeroPesel::Accepted)) {
        log_.Error("Niewłaściwy PESEL podopiecznego " + pupil.Who());
        return false;
    }
    const bool zero = pupil.pesel == kZeroPesel;
    pupil.born = ParsePupilDate(born);
    // The zero PESEL carries no birth date, so the cell must supply one. With a real number the
    // cell may be empty and the date comes from the PESEL. A filled cell has to agree with it, and
    // text that cannot be parsed is refused by the same comparison, because an invalid date
    // differs from the one in the number.
    if (zero) {
        if (!pupil.born.isValid()) {
            log_.Error("Niewłaściwa data urodzenia.");
            return false;
        }
    } else {
        const QDate fromPesel = PeselBirthDate(pupil.pesel);
        if (born.isEmpty())
            pupil.born = fromPesel;
        else if (pupil.born != fromPesel) {
            log_.Error("PESEL podopiecznego " + pupil.Who() + " niezgodny z datą urodzenia.");
            return false;
        }
    }
    pupil.peselStatus = zero ? "B" : "N";
    // Both ends are inclusive: with a highest class of 8, classes 0 to 8 pass, while 9 and the -1
    // of a non-numeric cell are refused.
    if (pupil.klass < 0 || pupil.klass > school_.highest) {
        log_.Error(Format("Niewłaściwa klasa (podana %d, w szkole najwyższa klasa to %d) podopiecznego %s", pupil.klass,
                          school_.highest, pupil.Who()));
        log_.Info("Proszę o sprawdzenie czy klasa nie jest większa niż maksymalna klasa zdefiniowana w typie szkoły.");
        return false;
    }
    if (pupil.symbol.size() > 4) {
        log_.Error("Niewłaściwy symbol klasy podopiecznego " + pupil.Who());
        return false;
    }
    // The decoded code, not the cell's spelling, is what the school's assignments are searched for
    // and what the declaration stores.
    pupil.type = Decoded(pupil.typeCell);
    if (pupil.type.isEmpty()) {
        log_.Error(Format("Nieprawidłowy typ \"%s\" podopiecznego %s", pupil.typeCell, pupil.Who()));
        log_.Info("Prawidłowe typy podopiecznego to: SI1,SI2,SII,SIIIA,SIIIB,SIIIC");
        return false;
    }
    if (!db::Exists(R"sql(SELECT 1 FROM ms_szk_tpodop WHERE id_szkoly = :0 AND typ_podop = :1 AND st_aktual = 'A')sql",
                    school_.id, pupil.type)) {
        log_.Error(Format("Szkoła \"%s\" (regon %s) nie ma przypisanego typu podopiecznego \"%s\"", school_.name,
                          school_.regon, pupil.type));
        log_.Info(Format("Problem z przypisaniem typu \"%s\" podopiecznemu %s", pupil.type, pupil.Who()));
        return false;
    }
    // An empty cell matches no one: staff without a licence number keep it empty, and would all match.
    db::Statement carer(R"frag(SELECT id_lekarza FROM lekarz WHERE false)frag");
    // The query starts from "WHERE false", so each OR can only add matches, and with both cells
    // empty it finds nobody. Every appended fragment numbers its own parameters from :0.
    if (!pupil.carerLicence.isEmpty())
        carer.Append(R"frag( OR nr_prawa_zawodu = :0)frag", pupil.carerLicence);
    if (!pupil.carerPesel.isEmpty())
        carer.Append(R"frag( OR pesel = :0)frag", pupil.carerPesel);
    // Either number is enough for a match. If the two belong to different people, the lowest
    // id_lekarza is taken, which keeps the choice the same from run to run.
    pupil.carer = db::Scalar<int>(carer.Append(R"frag( ORDER BY id_lekarza LIMIT 1)frag"));
    if (pupil.carer == 0) {
        log_.Error("Nie znaleziono opiekuna podopiecznego: " + pupil.Who());
        return false;
    }
    if (pupil.foreigner != "T" && pupil.foreigner != "N") {
        log_.Error(Format("Niewłaściwy kod kolumny cudzoziemiec \"%s\" podopiecznego %s", pupil.foreigner, pupil.Who()));
        return false;
    }
    if (pupil.sex != "K" && pupil.sex != "M") {
        log_.Error(Format("Niewłaściwy kod płci \"%s\" podopiecznego %s", pupil.sex, pupil.Who()));
        return false;
    }
    // Reports through the log alone, hence the test that follows: an ambiguous municipality or a
    // wrong voivodeship refuses the pupil, while an unknown locality is a warning and lets him
    // pass.
    ResolveLocality(pupil);
    return !log_.HasErrors();
}

// Replaces the typed town and municipality with the names from the register and fills in both
// codes. When nothing matches, the typed text is kept and the codes stay empty, which
// PatientValues turns into nulls.
void SheetImport::ResolveLocality(Pupil& pupil)
{
    if (pupil.town.isEmpty() && pupil.municipality.isEmpty())
        return;
    // A municipality given as a code already names its voivodeship: "1465011" yields "14". The
    // test for a positive value keeps "0000000" from yielding "00", which is not in the list and
    // would refuse the pupil.
    if (pupil.voivodeship.isEmpty() && IsNumber(pupil.municipality) && pupil.municipality.toLongLong() > 0)
        pupil.voivodeship = pupil.municipality.left(2);
    if (!pupil.voivodeship.isEmpty() && !kVoivodeships.contains(pupil.voivodeship)) {
        log_.Error(Format("Niewłaściwe województwo \"%s\" podopiecznego %s", pupil.voivodeship, pupil.Who()));
        return;
    }
    // Spaces and hyphens are dropped and the hyphen put back, so "00 950" and "00950" both become
    // "00-950". A malformed code only brings a warning and stays as typed.
    if (!pupil.postalCode.isEmpty()) {
        const QString digits = QString(pupil.postalCode).remove(QRegularExpression("[ -]"));
        if (digits.size() != 5 || !IsNumber(digits))
            log_.Warning(Format("Niewłaściwy kod pocztowy \"%s\" u podopiecznego %s", pupil.postalCode, pupil.Who()));
        else
            pupil.postalCode = digits.left(2) + "-" + digits.mid(2);
    }
    const QString town = pupil.town.toUpper();
    const QString municipality = pupil.municipality.toUpper();
    // Kept apart from the SELECT because the same conditions are appended to two queries: the
    // search itself and, if that is ambiguous, the count of municipalities.
    db::Statement conditions;
    // A town given by name needs the municipality to narrow it down. A town given by its code is
    // searched by that code, and the municipality's text is then ignored, so it may be anything.
    if (!IsNumber(town)) {
        conditions.Append(R"frag( AND UPPER(m.nazwa) = :0)frag", town);
        // The register's name is compared without its part in brackets: a value such as "Lipno
        // (gmina wiejska)" is cut at the bracket, trimmed and matched as "LIPNO". A number may be
        // either the municipality's code or a locality's.
        if (!IsNumber(municipality))
            conditions.Append(R"frag( AND TRIM(UPPER(split_part(t.x_nazwa, '(', 1))) = :0)frag", municipality);
        else
            conditions.Append(R"frag( AND (m.kod_gminy = :0 OR m.kod_miejsc = :0))frag", municipality);
    } else {
        conditions.Append(R"frag( AND m.kod_miejsc = :0)frag", town);
    }
    if (!pupil.voivodeship.isEmpty())
        conditions.Append(R"frag( AND m.kod_gminy LIKE :0 || '%')frag", pupil.voivodeship);
    db::Statement query(R"frag(
        SELECT m.kod_gminy, m.kod_miejsc, SPLIT_PART(t.x_nazwa, '(', 1), m.nazwa
          FROM teryt t, miejscowosc m WHERE m.kod_gminy = t.kod)frag");
    // Two rows are enough to tell a single match from an ambiguous one.
    const db::Result found = db::Run(query.Append(conditions).Append(R"frag( LIMIT 2)frag"));
    if (found.IsEmpty()) {
        log_.Warning(Format("Nie znaleziono miejscowości \"%s\" w gminie \"%s\" (kod woj. %s) z danych podopiecznego %s",
                            town, municipality, pupil.voivodeship, pupil.Who()));
        return;
    }
    // The first row is taken even when there are two; the code below then decides whether that
    // choice may stand. The local town and municipality still hold the sheet's text for the
    // queries and messages.
    pupil.territory = found[0][0].AsString();
    pupil.localityCode = found[0][1].AsString();
    pupil.municipality = found[0][2].AsString().trimmed();
    pupil.town = found[0][3].AsString();
    if (found.RowCount() < 2)
        return;
    // With a municipality name, several localities inside one municipality are accepted and the
    // first one's code stays. Only a second municipality is an error, since the pupil's territory
    // would then be a guess.
    if (!IsNumber(municipality)) {
        // The municipalities of the rows found by the query itself, whatever the voivodeship.
        db::Statement municipalities(R"frag(
            SELECT count(DISTINCT m.kod_gminy) FROM teryt t, miejscowosc m WHERE m.kod_gminy = t.kod)frag");
        if (db::Scalar<int>(municipalities.Append(conditions)) <= 1)
            return;
        log_.Error(Format("Znaleziono więcej niż jedną gminę \"%s\" z miejscowością \"%s\" z danych podopiecznego %s",
                          municipality, town, pupil.Who()));
        log_.Info("Nie można dodać deklaracji bez jednoznacznie określonej gminy");
    } else {
        log_.Warning(Format("Znaleziono więcej niż jedną miejscowość \"%s\" w gminie \"%s\" z danych podopiecznego %s",
                            town, municipality, pupil.Who()));
        // The municipality was given by number, so its code and name are kept and just the
        // doubtful locality code is dropped. The pupil is still imported.
        pupil.localityCode.clear();
    }
    log_.Info("Proszę w miejsce nazwy miasta wpisać kod miejscowości, aby jednoznacznie wybrać miejsce zameldowania "
              "podopiecznego,");
    log_.Info("lub wprowadzić kod nieznany 0000000.");
    log_.Info("W nazwie gminy można wtedy wpisać dowolny tekst, przykładowo nazwę miascowości oraz nazwę gminy.");
}

// Many people can share the zero PESEL, so for it the surname and the full given names have to
// match too, regardless of case. A real PESEL is searched alone, so a changed surname still finds
// the patient and can be updated.
void SheetImport::FindPatient(Pupil& pupil)
{
    const std::vector<int> found =
        pupil.pesel != kZeroPesel
            ? db::Column<int>(R"sql(SELECT id_pac FROM pacjent WHERE pesel = :0 LIMIT 2)sql", pupil.pesel)
            : db::Column<int>(R"sql(
                  SELECT id_pac FROM pacjent WHERE UPPER(nazwisko) = :0 AND UPPER(imiona) = :1 AND pesel = :2 LIMIT 2)sql",
                              pupil.surname.toUpper(), pupil.names.toUpper(), pupil.pesel);
    if (found.size() > 1)
        log_.Error("Znaleziono więcej niż jednego podopiecznego " + pupil.Who());
    // 0 covers both "none" and "several"; the second case is told apart by the error just logged.
    pupil.patient = found.size() == 1 ? found.front() : 0;
}

// The savepoint lets a failed statement be undone by itself; without it PostgreSQL would refuse
// further statements in the caller's transaction. False also comes back when the callback itself
// reports failure, and nothing is logged here in that case.
bool SheetImport::Write(const Pupil& pupil, const std::function<bool()>& write)
{
    bool written = false;
    try {
        db::UnderSavepoint([&] { written = write(); });
    } catch (const db::DatabaseError& error) {
        log_.Error(Format("Błąd zapisu danych podopiecznego %s: %s", pupil.Who(), error.Message()));
        return false;
    }
    return written;
}

// The one list of patient columns for both inserting and updating, so a column added here takes
// part in both. Names are brought to a uniform capitalisation, while u_nazwisko keeps the surname
// in capitals.
std::vector<std::pair<QString, Variant>> SheetImport::PatientValues(const Pupil& pupil) const
{
    const Variant locality = pupil.localityCode.isEmpty() ? Variant::Null() : Variant(pupil.localityCode);
    const Variant territory = pupil.territory.isEmpty() ? Variant::Null() : Variant(pupil.territory);
    std::vector<std::pair<QString, Variant>> values{
        {"u_nazwisko", pupil.surname.toUpper()},
        {"nazwisko", CapitalizeName(pupil.surname, Particles::Capitalized)},
        {"imiona", CapitalizeName(pupil.names)},
        {"imie_1", CapitalizeName(pupil.FirstName())},
        {"imie_2", CapitalizeName(pupil.SecondName())},
        {"plec", pupil.sex},
        {"data_ur", pupil.born},
        {"pesel", pupil.pesel},
        {"asz_kod_poczt", pupil.postalCode},
        {"asz_miasto", CapitalizeName(pupil.town)},
        {"asz_kod_miejsc", locality},
        {"asz_kod_teryt", territory},
        {"asz_ulica", CapitalizeName(pupil.street)},
        {"asz_nr_domu", pupil.house},
        {"asz_nr_lokalu", pupil.flat},
    };
    // Repeats the seven address columns under their names without "asz_", so "asz_miasto" also
    // sets "miasto" and the list grows from 15 to 22 entries. The inner loop walks a copy, because
    // push_back may move the elements of the vector being read.
    if (options_.residenceAsRegistered)
        for (const char* column : {"kod_poczt", "miasto", "kod_miejsc", "kod_teryt", "ulica", "nr_domu", "nr_lokalu"})
            for (const auto& [name, value] : std::vector(values))
                if (name == QString("asz_") + column)
                    values.push_back({column, value});
    return values;
}

// Sets pupil.patient only once the row is in, because Apply reads it straight afterwards to attach
// the declaration.
bool SheetImport::InsertPatient(Pupil& pupil)
{
    const bool written = Write(pupil, [&] {
        const int id = db::NextId("pacjent_seq");
        const auto values = PatientValues(pupil);
        // The columns and the values are built separately and have to keep the same order: these
        // seven, then those of PatientValues, then id_dodatkowy if it is numbered automatically.
        QStringList columns{"id_pac", "kod_kasa_ch", "nn", "rowver", "data_od", "czy_zyje", "status_nr_pesel"};
        for (const auto& value : values)
            columns << value.first;
        // Asked once and remembered, so that the column and its value are either both present or
        // both absent.
        const bool numbered = TPF_Pacjent_FunDod::IsAdditionalIdAutonumbered();
        if (numbered)
            columns << "id_dodatkowy";
        db::Statement insert("INSERT INTO pacjent (" + columns.join(", ") + ") VALUES (");
        insert.Append(R"frag(:0, :1, '0', 1, localtimestamp, '1', :2)frag", id, GetDepartmentCode(), pupil.peselStatus);
        // A municipality that was not resolved is stored as '0000000' instead of null. The suffix
        // test covers both asz_kod_teryt and kod_teryt.
        for (const auto& [column, value] : values)
            insert.Append(column.endsWith("kod_teryt") ? ", COALESCE(:0, '0000000')" : ", :0", value);
        if (numbered)
            insert.Append(", :0", TPF_Pacjent_FunDod::GetFirstFreeAdditionalId(TPF_Pacjent_FunDod::Counter::Advance));
        if (db::Execute(insert.Append(")")) != 1)
            return false;
        pupil.patient = id;
        return true;
    });
    if (!written)
        log_.Error("Wystąpił problem przy dodaniu pacjenta " + pupil.Who());
    return written;
}

// Compares the stored row with what PatientValues would write and saves only the differences.
// `failed` is raised when the record is missing or the write does not succeed; finding no change
// leaves it alone.
bool SheetImport::UpdatePatient(const Pupil& pupil, bool trial, bool& failed)
{
    const auto stored = db::FirstRow(R"sql(SELECT * FROM pacjent WHERE id_pac = :0)sql", pupil.patient);
    if (!stored) {
        log_.Error("Nie znaleziono pacjenta do aktualizacji " + pupil.Who());
        failed = true;
        return false;
    }
    std::vector<std::pair<QString, Variant>> changes;
    for (const auto& [column, value] : PatientValues(pupil)) {
        const QString now = value.AsString();
        // An empty cell in the sheet leaves the stored value as it is. Case is ignored, so
        // "KOWALSKI" against "Kowalski" is no change.
        if (!now.isEmpty() && (*stored)[column].AsString().toUpper() != now.toUpper()) {
            log_.Info(Format("Zaktualizowane pole %s podopiecznego %s", column, pupil.Who()));
            changes.push_back({column, value});
        }
    }
    // The differences have been logged by now, so a trial reports the same fields as a real run
    // and stops just short of the write.
    if (changes.empty() || trial)
        return !changes.empty();
    failed = !Write(pupil, [&] {
        db::Statement update("UPDATE pacjent SET ");
        // The column names are literals from PatientValues and are joined into the text; the
        // values come from the sheet and are bound, each as :0 of its own fragment.
        for (std::size_t i = 0; i < changes.size(); ++i)
            update.Append((i ? ", " : "") + changes[i].first + " = :0", changes[i].second);
        return db::Execute(update.Append(R"frag( WHERE id_pac = :0)frag", pupil.patient)) == 1;
    });
    return !failed;
}

// The columns that UpdateDeclaration compares. The signing date is among them, so a declaration
// that differs only in d_podpisania counts as changed.
std::vector<std::pair<QString, Variant>> SheetImport::DeclarationValues(const Pupil& pupil) const
{
    return {
        {"idk_jos_zloz", options_.facility},  {"podtyp_dekl", "U"},
        {"id_pers", pupil.carer},             {"nazwisko", pupil.surname},
        {"imie", pupil.names},                {"pesel", pupil.pesel},
        {"plec", pupil.sex},                  {"d_urodz", pupil.born},
        {"kod_platnika", GetDepartmentCode()}, {"d_podpisania", options_.signedOn},
        {"rok_szkolny", school_.year},        {"ms_id_szkoly", school_.id},
        {"ms_klasa", pupil.klass},            {"ms_klasa_symbol", pupil.symbol},
        {"ms_typ_szkoly", school_.type},      {"ms_czy_prof_fluor", pupil.fluoride},
        {"typ_podopiecz", pupil.type},        {"status_nr_pesel", pupil.peselStatus},
    };
}

// The arguments follow the column list, with the literals and nextval standing between them; a new
// column needs its place in all three. The type 'S' is the one by which Apply and Leave look
// declarations up.
bool SheetImport::InsertDeclaration(const Pupil& pupil)
{
    return Write(pupil, [&] {
        return db::Execute(R"sql(
            INSERT INTO poz_deklaracja(nr_inst_rum, lid_dekl, typ_dekl, podtyp_dekl, id_pers, st_deklar, id_pac_podop,
                   nazwisko, imie, pesel, plec, d_urodz, kod_platnika, tytul_prawa, nr_kol_wyb, d_podpisania,
                   idk_jos_zloz, rok_szkolny, ms_id_szkoly, ms_klasa, ms_klasa_symbol, ms_typ_szkoly, ms_czy_prof_fluor,
                   typ_podopiecz, status_nr_pesel, wskaznik)
            VALUES (:0, nextval('dekl_seq'), 'S', 'U', :1, '0', :2, :3, :4, :5, :6, :7, :8, 'A', '1', :9, :10, :11, :12,
                    :13, :14, :15, :16, :17, :18, :19))sql",
                           options_.installation, pupil.carer, pupil.patient, pupil.surname, pupil.names, pupil.pesel,
                           pupil.sex, pupil.born, GetDepartmentCode(), options_.signedOn, options_.facility,
                           school_.year, school_.id, pupil.klass, pupil.symbol, school_.type, pupil.fluoride,
                           pupil.type, pupil.peselStatus, school_.indicator) == 1;
    });
}

// Works like UpdatePatient but compares empty values as well, so an emptied class symbol clears
// the stored one.
bool SheetImport::UpdateDeclaration(const Pupil& pupil, int declaration, bool trial, bool& failed)
{
    const auto stored = db::FirstRow(R"sql(SELECT * FROM poz_deklaracja WHERE nr_inst_rum = :0 AND lid_dekl = :1)sql",
                                     options_.installation, declaration);
    if (!stored) {
        log_.Error("Nie znaleziono deklaracji pacjenta " + pupil.Who());
        failed = true;
        return false;
    }
    std::vector<std::pair<QString, Variant>> changes;
    for (const auto& [column, value] : DeclarationValues(pupil))
        if ((*stored)[column].AsString().toUpper() != value.AsString().toUpper()) {
            log_.Info(Format("Zaktualizowane pole %s deklaracji podopiecznego %s", column, pupil.Who()));
            changes.push_back({column, value});
        }
    if (changes.empty() || trial)
        return !changes.empty();
    failed = !Write(pupil, [&] {
        int target = declaration;
        // The old declaration is closed as of withdrawnOn and a new version created, and the
        // changes then go to the new number. All of it runs under one savepoint, so a database
        // error in the last step also undoes the closing. Without the option the changes are made
        // in place.
        if (options_.withdrawAndAdd) {
            if (!ChangeDeclarationStatus(declaration, options_.withdrawnOn, DeclarationStatus::kReplaced))
                return false;
            target = CreateDeclarationVersion(declaration, {.signedOn = options_.signedOn});
            if (target == 0)
                return false;
        }
        db::Statement update("UPDATE poz_deklaracja SET ");
        for (std::size_t i = 0; i < changes.size(); ++i)
            update.Append((i ? ", " : "") + changes[i].first + " = :0", changes[i].second);
        return db::Execute(update.Append(R"frag( WHERE nr_inst_rum = :0 AND lid_dekl = :1)frag",
                                         options_.installation, target)) == 1;
    });
    return !failed;
}

// Settles the patient before the declaration, which needs his id. For an enrolment without the
// complete options, found records are left alone and missing ones added; for an update it is the
// other way round.
void SheetImport::Apply(Pupil& pupil, Reach patients, Reach declarations)
{
    // A write that its import option leaves out counts as done: the trial shows what the import would do.
    bool failed = false;
    if (pupil.patient > 0) {
        if (patients.updateFound && UpdatePatient(pupil, !options_.importPatients, failed))
            ++counts_.patientsChanged;
    } else if (patients.addMissing && (!options_.importPatients || InsertPatient(pupil))) {
        ++counts_.patientsAdded;
    }
    // A patient that could not be stored ends the row here, before a declaration is attached to
    // him.
    if (log_.HasErrors())
        return;
    // Never a declaration without its patient: in a trial the pupil may have none yet.
    const std::optional<DeclarationOnList> found =
        pupil.patient > 0 ? FindDeclarationOfType(pupil.patient, "S") : std::nullopt;
    // An inactive declaration counts as missing, so a new one is added and the old one stays
    // untouched.
    if (found && found->isActive) {
        if (declarations.updateFound && UpdateDeclaration(pupil, found->id, !options_.importDeclarations, failed))
            ++counts_.declarationsChanged;
    } else if (declarations.addMissing &&
               (!options_.importDeclarations || (pupil.patient > 0 && InsertDeclaration(pupil)))) {
        // With patients left out but declarations stored, a new pupil still has patient 0, so
        // nothing is inserted and nothing is counted here.
        ++counts_.declarationsAdded;
    }
    // One flag serves both updates, so a row raises this count at most once.
    if (failed)
        ++counts_.declarationsFailed;
}

// Handles a pupil who has left. A missing patient or active declaration is only a warning, so the
// remaining rows are still processed.
void SheetImport::Leave(Pupil& pupil)
{
    if (pupil.patient == 0) {
        log_.Warning("Nie znaleziono podopiecznego " + pupil.Who());
        ++counts_.declarationsFailed;
        ++counts_.failedWithoutDeclaration;
        return;
    }
    if (!options_.importDeclarations) {
        ++counts_.declarationsWithdrawn;
        return;
    }
    const std::optional<DeclarationOnList> found = FindDeclarationOfType(pupil.patient, "S");
    if (!found || !found->isActive) {
        log_.Warning("Nie znaleziono deklaracji podopiecznego " + pupil.Who());
        return;
    }
    // The withdrawal is dated signedOn; withdrawnOn is used where a declaration is replaced by a
    // new version.
    if (Write(pupil, [&] { return ChangeDeclarationStatus(found->id, options_.signedOn, kLeftSchool); }))
        ++counts_.declarationsWithdrawn;
    else
        log_.Error("Nie powiodło się wycofanie deklaracji podopiecznego: " + pupil.Who());
}

} // namespace

SchoolImportCounts ImportSchoolWorkbook(Workbook& workbook, const QString& path, const SchoolImportOptions& options,
                                        TLog& log)
{
    const QStringList sheets = workbook.SheetNames();
    // The test for an empty list comes first because front() must not be called on one. A failure
    // gives zero counts, the same as a run that changed nothing, so the logged error is what tells
    // them apart.
    if (sheets.isEmpty() || !workbook.SelectSheet(sheets.front())) {
        log.Error("Błąd przy otwieraniu pliku: " + path);
        if (const std::optional<QString> why = workbook.UncalculatedFormula())
            log.Info(*why);
        return {};
    }
    return SheetImport(workbook, path, options, log).Run();
}

} // namespace TPF_Dekl_FunDod
