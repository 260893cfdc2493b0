/*
 * Imports patients, and on request their declarations, from Excel sheets into the database.
 * ImportFiles walks the files with one shared SheetBatch; ImportFile opens a workbook, settles the
 * format version from the header row and collects the data rows into batches. Each batch is
 * normalised, validated and inserted through the SheetBatch in one transaction, with all its
 * patients handled before the first declaration. Messages reach the caller through options.line,
 * and a false result travels up the same calls to stop the run.
 */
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

namespace TPF_Komunikacja_ImportXLS {

// Accepts three numbers parted by '-', '.' or '/', with eight or ten characters after trimming,
// and the month in the middle. Both 15.03.1985 and 1985-03-15 give the same day. Other text, an
// empty part or an impossible day such as 31.02.2020 gives nullopt.
std::optional<QDate> TryParseDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() != 8 && trimmed.size() != 10)
        return std::nullopt;
    QString parts[3];
    int separators = 0;
    // QChar::isDigit also accepts digits of other scripts, so the code point test keeps to ASCII.
    // Digits after a third separator are dropped because parts has three slots; the separator
    // count then rejects the text.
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
    // A number above 31 cannot be a day, so the 85 in 15.03.85 must be the year. Otherwise the
    // first number is taken as the year.
    const bool dayFirst = numbers[2] > 31;
    int year = dayFirst ? numbers[2] : numbers[0];
    const int day = dayFirst ? numbers[0] : numbers[2];
    // Years 0 to 10 become 2000 to 2010, years 11 to 99 become 1911 to 1999, and longer ones stay
    // as they are: 5 gives 2005 and 85 gives 1985.
    year += year <= 10 ? 2000 : year < 100 ? 1900 : 0;
    const QDate date(year, numbers[1], day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

namespace {

// A code that is not in the table comes back as an empty string, so assigning the result to the
// field it was read from erases unknown codes.
QString Translated(const QString& code, std::initializer_list<std::pair<const char*, const char*>> table)
{
    for (const auto& [from, to] : table)
        if (code == QLatin1StringView(from))
            return QString::fromUtf8(to);
    return {};
}

} // namespace

// Rewrites sheet codes in place, so it must run once per row: a second pass would look up "47IB"
// in the table, find nothing and clear it. It rejects nothing itself; both exits return true, and
// refusing a row is left to the SheetBatch checks.
bool NormaliseRow(TDaneXLS& row, bool withDeclaration)
{
    row.Kraj = row.Kraj.toUpper();
    // Restores a lost leading zero, so "7" becomes "07". A lone "0" becomes "00", the value
    // ImportBatch reports as an unknown payer.
    if (row.OddzialNFZ.size() == 1)
        row.OddzialNFZ = "0" + row.OddzialNFZ;
    for (QString* pesel : {&row.Pesel, &row.PeselLekarza, &row.PeselOpiekuna})
        if (pesel->isEmpty())
            *pesel = kZeroPesel;

    // Needs the zero PESEL filled in above, so that a missing guardian is not taken for a real
    // one. It must also precede the translation of Uprawnienie, whose table lacks "20" and "21"
    // and would erase them.
    row.TytulPrawa = !TValidators::IsZeroPesel(row.PeselOpiekuna)           ? "C"
                     : row.Uprawnienie == u"20" || row.Uprawnienie == u"21" ? "D"
                                                                            : "A";
    row.Uprawnienie = Translated(
        row.Uprawnienie,
        {{"12", "47IB"}, {"13", "47IW"}, {"14", "42MON"}, {"16", "42MSWIA"}, {"17", "42MS"}, {"18", "47OR"}});
    if (row.Plec != u"K" && row.Plec != u"M")
        row.Plec.clear();
    // Declaration fields survive only for operation "1" in a run that imports declarations. The
    // later steps then see empty values and give them defaults, for example "N" for
    // PodtypDeklaracji.
    if (row.TypOperacji != u"1" || !withDeclaration) {
        row.NrPrawaZawodu.clear();
        row.PeselLekarza.clear();
        row.TypPodopiecznego.clear();
        row.PodtypDeklaracji.clear();
    }

    static const std::pair<const char*, std::pair<const char*, int>> kTypes[] = {
        {"1", {"L", 11}}, {"2", {"S", 0}}, {"3", {"P", 18}}, {"4", {"O", 19}}};
    // An unlisted TypDeklaracji keeps its text and leaves the staff kind at 0.
    row.RodzajPersonelu = 0;
    for (const auto& [code, type] : kTypes)
        if (row.TypDeklaracji == QLatin1StringView(code)) {
            row.TypDeklaracji = type.first;
            row.RodzajPersonelu = type.second;
            break;
        }
    if (row.WersjaFormatu == 2) {
        // In format 2 this column overrides the kind derived from the declaration type, but not
        // its letter: type "1" with work code "4" stays "L" while the kind changes from 11 to 18.
        // It has to happen before the licence check, which takes the kind as an argument.
        static const std::pair<const char*, int> kWork[] = {{"2", 11}, {"3", 19}, {"4", 18}, {"5", 0}};
        for (const auto& [code, kind] : kWork)
            if (row.CharakterPracy == QLatin1StringView(code))
                row.RodzajPersonelu = kind;
    }

    // An empty result from the validator counts as a correct number; the flag is kept for the
    // messages in ImportBatch.
    row.NrPrawaPoprawny = ValidateLicenceNumber(row.NrPrawaZawodu, row.RodzajPersonelu).isEmpty();
    // A doctor's PESEL that does not parse is replaced by the zero value, so a missing and a
    // malformed one lead to the same message later. A guardian's bad PESEL is kept and only
    // flagged.
    if (!TPF_Pacjent_FunDod::ParsePesel(row.PeselLekarza))
        row.PeselLekarza = kZeroPesel;
    if (!TPF_Pacjent_FunDod::ParsePesel(row.PeselOpiekuna) && !TValidators::IsZeroPesel(row.PeselOpiekuna))
        row.PeselOpiekunaPoprawny = false;

    // The raw "1" must be tested before the field is overwritten. The school year is the current
    // calendar year for "S" and -1 for "N"; the Zsw and format 2 steps below may still replace the
    // letter.
    if (row.PodtypDeklaracji == u"1") {
        row.PodtypDeklaracji = "S";
        row.RokSzkolny = Today().year();
    } else {
        row.PodtypDeklaracji = "N";
        row.RokSzkolny = -1;
    }
    if (row.Dps == u"1")
        row.TypPodopiecznego = "DPS";

    // A hyphen wins over a space even when the space comes first: "de Nowak-Lis" splits into "de
    // Nowak" and "Lis". Without either, the whole surname is the first part and the second is
    // empty. Nazwisko itself is unchanged.
    qsizetype split = row.Nazwisko.indexOf('-');
    if (split < 0)
        split = row.Nazwisko.indexOf(' ');
    row.NazwiskoCz1 = split < 0 ? row.Nazwisko : row.Nazwisko.left(split);
    row.NazwiskoCz2 = split < 0 ? QString() : row.Nazwisko.mid(split + 1);

    // The two flags default in opposite directions: here everything except "0" becomes "1", an
    // empty cell included, while ProfFluor below becomes "0" unless it is "1".
    row.NiePodstawaPlatnosci = row.NiePodstawaPlatnosci == u"0" ? "0" : "1";
    if (row.Zsw == u"1")
        row.PodtypDeklaracji = "W";
    row.ProfFluor = row.ProfFluor == u"1" ? "1" : "0";

    if (row.WersjaFormatu != 2)
        return true;
    // TypDeklaracji already holds the translated letter here, not the sheet's "2". This branch
    // replaces any "N" or "W" set above with "U" and derives TypPodopiecznego from
    // RodzajDeklaracji, so "8" gives "3A".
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
// The sheet

const std::vector<SheetColumn>& SheetLayout()
{
    // Ascending order matters: CheckStructure decides the version at columns 29 and 31 and relies
    // on it from column 49 on. Where a column lists several headers, any of them is accepted and
    // the first is quoted in a refusal. The column numbers must agree with those in ReadRow.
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

// Compares the header row with SheetLayout, ignoring case and outer spaces. The first mismatch
// that the version rules do not excuse fills refusal, which ImportFile tests; an empty refusal
// means the sheet is accepted.
SheetFormat CheckStructure(const Workbook& workbook, const QString& file)
{
    SheetFormat format;
    for (const SheetColumn& column : SheetLayout()) {
        const std::optional<QString> cell = workbook.CellText(kHeaderRow, column.column);
        // A header cell without a value is not held against the sheet and does not influence the
        // version.
        if (!cell)
            continue;
        const QString found = cell->trimmed();
        const bool matches = std::any_of(column.headers.begin(), column.headers.end(), [&](const QString& header) {
            return header.compare(found, Qt::CaseInsensitive) == 0;
        });
        if (matches)
            continue;
        // A different header in either of these columns marks the sheet as version 2 instead of
        // refusing it.
        if (column.column == 29 || column.column == 31) {
            format.version = 2;
            continue;
        }
        // Version 1 sheets may hold anything from column 49 on, since ReadRow does not read those
        // columns for them.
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
    // "123456789" becomes "00123456789", and longer text is not cut. Empty text stays empty so
    // that NormaliseRow can still recognise a missing number.
    return text.isEmpty() ? text : text.rightJustified(11, u'0');
}

// Copies cells by column number without judging them; NormaliseRow interprets the codes
// afterwards.
TDaneXLS ReadRow(const SheetRow& cells, int format)
{
    TDaneXLS row;
    row.WersjaFormatu = format;
    // A cell without a value leaves the field at its default.
    const auto text = [&](int column, QString& field) {
        if (const std::optional<QString> cell = cells.Read(column))
            field = *cell;
    };
    // A cell that holds no readable date resets the field to nullopt, so it looks the same as a
    // missing date.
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
    // In version 2 these two columns carry other headers, so their contents are not read. The
    // fixed "0" makes NormaliseRow start from subtype "N" and leaves its DPS rule unused.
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

// Totals of one file, added up across its batches. They are printed only after a complete import,
// when rows equals the sum of the three patient counters.
struct Counts {
    int rows = 0, patientsAdded = 0, patientsRejected = 0, patientsExisting = 0, declarationsAdded = 0,
        declarationsRejected = 0, declarationsExisting = 0;
};

// Keeps the sheet's own row number with the data, because messages must name that row and not its
// position in the batch.
struct NumberedRow {
    int number;
    TDaneXLS row;
};

/// Imports one batch of rows in its own transaction; false on a database-access failure, which ends the run.
bool ImportBatch(std::vector<NumberedRow>& rows, SheetBatch& batch, const RunOptions& options, Counts& counts)
{
    // The closing call for a file may find nothing left, for instance after exactly 1000 rows.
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
    // Patients and declarations are checked in two passes, so printing at once would separate the
    // messages of one row. Runs after the transaction call returns, on a false result too, so the
    // line naming the failed row still gets out.
    const auto flush = [&] {
        for (const QStringList& row : lines)
            for (const QString& line : row)
                options.line(line);
    };
    const QString databaseError = "Błąd podczas dostępu do bazy danych ";
    const bool written = db::InTransaction([&] {
        std::vector<TDaneXLS*> all;
        // The pointers collected here refer to elements of rows, so the vector must not grow or
        // shrink until the transaction is over. Each row is normalised before Prepare sees the
        // batch.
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
            // A rejected patient is only reported and left out of accepted, so no declaration is
            // tried for that row and the rest of the batch goes on.
            if (!batch.ValidatePatient(row, message)) {
                ++counts.patientsRejected;
                error(index, message);
                continue;
            }
            bool existed = false;
            // A false result here is a database failure, not a bad row: it abandons the batch
            // without reaching Write.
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
        // Runs once all patients of the batch have passed through InsertPatient, and receives only
        // the accepted ones.
        batch.PrepareDeclarations(patients);
        for (const size_t index : accepted) {
            TDaneXLS& row = rows[index].row;
            QString message;
            if (!batch.ValidateDeclaration(row, message)) {
                ++counts.declarationsRejected;
                // The hints about the doctor's details come before the error line, so the user
                // reads the likely cause together with the refusal.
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
            // A declaration already present is counted and skipped, without the notes on
            // incomplete data below.
            if (existed) {
                ++counts.declarationsExisting;
                continue;
            }
            ++counts.declarationsAdded;
            // From here on the messages are notes only: the declaration has already been counted
            // as added and stays so.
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
    // Empties the caller's vector for the next batch, which also ends the life of the rows the
    // collected pointers refer to.
    rows.clear();
    return written;
}

} // namespace

// False ends the whole run: the file could not be opened, the database failed or the user
// cancelled. A sheet with a wrong structure returns true, so ImportFiles continues with the next
// file.
bool ImportFile(const QString& file, SheetBatch& batch, const RunOptions& options)
{
    std::unique_ptr<Workbook> workbook;
    try {
        workbook = std::make_unique<Workbook>(file);
        const QStringList sheets = workbook->SheetNames();
        // Only the first sheet of the workbook is imported.
        if (sheets.isEmpty() || !workbook->SelectSheet(sheets.front()))
            throw Error("Skoroszyt nie ma arkusza.");
    } catch (const Error& error) {
        options.line("Nie można otworzyć pliku: " + file + " - " + error.Message());
        // The workbook opened and no sheet could be selected.
        if (workbook)
            if (const std::optional<QString> why = workbook->UncalculatedFormula())
                options.line(*why);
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
            // Checked before each row is stored, so a cancelled run adds no further rows to the
            // pending batch.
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
        // Imports the last, incomplete batch. It also runs after a cancellation, so up to 999 rows
        // already read are still imported before the run stops.
        if (!failed && !ImportBatch(rows, batch, options, counts))
            failed = true;
    } catch (const std::exception&) {
        // Closes the log with a time stamp and passes the exception on; the caller has to handle
        // it.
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

// Puts the chosen file first and, when otherFiles is set, adds the other .xls files of its folder
// in name order.
QStringList FilesOfRun(const QString& chosen, bool otherFiles)
{
    QStringList files{chosen};
    if (!otherFiles)
        return files;
    const QFileInfo info(chosen);
    // The chosen path stays as given and may be relative, so it is recognised by file name;
    // comparing it with absolute paths could list it twice. The second test drops paths that
    // differ only in case.
    for (const QFileInfo& other : QDir(info.absolutePath()).entryInfoList({"*.xls", "*.XLS"}, QDir::Files, QDir::Name))
        if (other.fileName().compare(info.fileName(), Qt::CaseInsensitive) != 0 &&
            !files.contains(other.absoluteFilePath(), Qt::CaseInsensitive))
            files << other.absoluteFilePath();
    return files;
}

// Stops at the first file that returns false, leaving later files untouched. The SheetBatch lives
// for the whole run, so whatever state it holds carries over from file to file.
bool ImportFiles(const QStringList& files, const RunOptions& options)
{
    SheetBatch batch;
    for (const QString& file : files)
        if (!ImportFile(file, batch, options))
            return false;
    return true;
}

} // namespace TPF_Komunikacja_ImportXLS
