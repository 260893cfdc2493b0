/*
 * Imports the sheets of a workbook, either straight into the database or into an open dataset. The
 * base class walks the rows: Import selects the sheet, ReadRow parses one row into the column
 * descriptions, and the derived class's ImportRow takes the values from there through Value or
 * AssignColumns. These values belong to the current row only. Each derived class supplies its
 * sheet name, header row, first data row and columns. Import does not compare the headings, so
 * VerifyStructure has to be called beforehand if they matter. CreateImporter picks the class for a
 * kind of import.
 */
#include "commercial/logic/workbook_import/workbook_import.h"

#include "core/identifiers.h"
#include "data/db.h"
#include "payer_import/logic/spreadsheet_rows.h"
#include "platform/dataset/dataset.h"
#include "platform/files/sheet_rows.h"
#include "platform/files/workbook.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

#include <QRegularExpression>

namespace komimport {

namespace {

QString Stamp()
{
    return FormatDateTime(Now(), "dd-mm-yyyy hh:nn:ss");
}

// Turns a cell such as "'A1'; 'B2'," into the codes A1 and B2. One comma at each end is dropped,
// but a doubled comma inside leaves an empty code in the list.
Variant ParseList(QString text)
{
    text.remove('\'').replace(';', ',');
    if (text.startsWith(','))
        text.remove(0, 1);
    if (text.endsWith(','))
        text.chop(1);
    QStringList codes;
    for (const QString& code : text.split(','))
        codes << code.trimmed();
    return codes;
}

} // namespace

// An unassigned result stands for a blank cell and for an invalid one alike. In a required column
// either ends the import; in an optional one a wrong value passes as if the cell were blank.
Variant ParseValue(ValueType type, const QString& cell)
{
    const QString text = cell.trimmed();
    if (text.isEmpty())
        return {};
    switch (type) {
    case ValueType::Text: return text;
    case ValueType::Integer: {
        bool ok = false;
        const int value = text.toInt(&ok);
        // -1 counts as no value, here and for decimal numbers.
        return ok && value != -1 ? Variant(value) : Variant();
    }
    case ValueType::Number: {
        const std::optional<Decimal> value = Decimal::Parse(QStringView(text));
        return value && *value != -1 ? Variant(*value) : Variant();
    }
    // Only a capital T or N is recognised; "t" or "Tak" gives no value.
    case ValueType::YesNo: return text == "T" ? Variant(true) : text == "N" ? Variant(false) : Variant();
    case ValueType::Date: {
        const std::optional<QDate> date = TPF_Komunikacja_ImportXLS::TryParseDate(text);
        return date ? Variant(*date) : Variant();
    }
    // The length has to be tested as well, because "AB" also sorts between "A" and "G".
    case ValueType::VatLetter: return text.size() == 1 && text >= "A" && text <= "G" ? Variant(text) : Variant();
    // Stays text, so leading zeros are kept.
    case ValueType::Pesel: return IsValidPesel(text, ZeroPesel::Accepted) ? Variant(text) : Variant();
    case ValueType::List: return ParseList(text);
    }
    return {};
}

TKomImportXLS::TKomImportXLS(Workbook& workbook, ImportLog log, TKomImpStructures structures)
    : workbook_(workbook), log_(std::move(log)), structures_(std::move(structures))
{
}

void TKomImportXLS::Log(const QString& text) const
{
    if (log_.line)
        log_.line(text);
}

// Writes one verdict to the log and stops at the first heading that differs. Letter case is
// ignored, and the selected sheet stays selected.
bool TKomImportXLS::VerifyStructure()
{
    Log({});
    const bool selected = workbook_.SelectSheet(structures_.sheet);
    const auto verdict = [&]() -> QString {
        if (!selected)
            return Format("błędna struktura pliku (nie znaleziono arkusza \"%s\")", structures_.sheet);
        for (const TKomImpStruct& column : structures_.columns) {
            // A heading that cannot be read at all is not counted as a difference; only one with
            // another text is.
            const std::optional<QString> header = SheetRow(workbook_, structures_.headerRow).Read(column.column);
            if (header && header->toUpper() != column.caption.trimmed().toUpper())
                return Format("błędna struktura pliku (kolumna %d: oczekiwano: %s napotkano: %s)", column.column,
                              column.caption, *header);
        }
        return "OK";
    }();
    Log("Weryfikacja struktury pliku: " + verdict);
    // A sheet that was not found may have a cause that the workbook can name, so its explanation
    // is added to the log.
    if (!selected)
        if (const std::optional<QString> why = workbook_.UncalculatedFormula())
            Log(*why);
    return verdict == "OK";
}

// An unknown field gives the same unassigned value as a blank cell, so a misspelt name raises
// nothing. Has tells the two apart.
Variant TKomImportXLS::Value(const QString& field) const
{
    for (const TKomImpStruct& column : structures_.columns)
        if (column.field == field)
            return column.value;
    return {};
}

// Looks at the layout and not at the row: it is true even when the cell is blank.
bool TKomImportXLS::Has(const QString& field) const
{
    return std::any_of(structures_.columns.begin(), structures_.columns.end(),
                       [&](const TKomImpStruct& column) { return column.field == field; });
}

// The caller puts the dataset into edit or append mode first and posts afterwards. Unassigned
// values are written too, so a blank optional cell replaces what the field held.
void TKomImportXLS::AssignColumns(Dataset& target) const
{
    for (const TKomImpStruct& column : structures_.columns) {
        ::Field* field = target.FindField(column.field);
        // A dataset may do without the field of an optional column, but not without that of a
        // required one.
        if (!field) {
            if (column.required)
                throw Error("Nie odnaleziono wymaganego pola w zbiorze danych");
            continue;
        }
        *field = column.value;
    }
}

// False means that the data end here, and Import then stops reading but keeps the rows before it.
// An unreadable cell raises instead, which undoes the import.
bool TKomImportXLS::ReadRow(const SheetRow& row)
{
    // Cleared before reading, so that an error halfway does not leave values of two rows side by
    // side.
    for (TKomImpStruct& column : structures_.columns)
        column.value = {};
    std::optional<QString> firstMissing;
    bool empty = true;
    for (TKomImpStruct& column : structures_.columns) {
        const std::optional<QString> text = row.Read(column.column);
        if (!text)
            throw Error(
                Format("Błąd podczas odczytu kolumny \"%s\" w %d wierszu pliku XLS", column.caption, row.Number()) +
                "\n" + *row.Unreadable({column.column}));
        // Judged by the cell's text and not by the parsed value: "abc" in a number column parses
        // to nothing, yet the row is not empty.
        empty = empty && text->isEmpty();
        column.value = ParseValue(column.type, *text);
        // The first missing caption is only noted, because the remaining cells must still be read
        // to know whether the whole row is empty.
        if (column.required && column.value.IsUnassigned() && !firstMissing)
            firstMissing = column.caption;
    }
    if (!firstMissing)
        return true;
    // A row that holds anything at all is no end of the data but a mistake: the user must see where it stopped.
    if (!empty)
        Log(Format("Wiersz %d: brak poprawnej wartości w kolumnie \"%s\"; import zakończono na tym wierszu.",
                   row.Number(), *firstMissing));
    return false;
}

// Returns true after a normal end and also after a cancelled one; false means an inactive dataset,
// which is not logged, or an error. Only an error restores the dataset, so after a cancellation it
// keeps the rows added so far.
bool TKomImportXLS::Import(Dataset* target)
{
    // A cancellation of an earlier run must not stop this one.
    cancelled_ = false;
    if (target && !target->Active())
        return false;
    // At most one of these is filled. A dataset is undone from its snapshot, and a direct import
    // by its own transaction. If the caller already has a transaction open, neither is set, and
    // undoing the work is left to the caller.
    std::optional<Dataset::Snapshot> savepoint;
    std::optional<db::Transaction> own;
    if (target) {
        target->DisableControls();
        savepoint = target->TakeSnapshot();
    } else if (!db::IsTransactionOpen()) {
        own.emplace();
    }
    const auto status = [&](const QString& text) {
        if (log_.status)
            log_.status(text);
    };
    // Runs on each way out after this point; without it the dataset's controls would stay
    // disabled.
    const auto end = [&] {
        status({});
        if (target)
            target->EnableControls();
    };

    int processed = 0;
    int imported = 0;
    try {
        if (!workbook_.SelectSheet(structures_.sheet))
            throw Error(Format("Błędna struktura pliku (nie znaleziono arkusza \"%s\")", structures_.sheet));
        SheetRows{structures_.firstDataRow}.ForEach(workbook_, [&](const SheetRow& row) {
            if (cancelled_)
                return false;
            static const char kSpinner[] = {'-', '\\', '|', '/'};
            // The row number picks the spinner's character: row 5 gives index 1, row 6 index 2,
            // and row 8 starts again at 0.
            status(QString("Trwa przetwarzanie pliku XML ") + kSpinner[row.Number() % 4]);
            if (!ReadRow(row))
                return false;
            ++processed;
            // A row that ImportRow turns down is counted as wrong and the import goes on. What it
            // has already written is not taken back. With ten rows read and eight accepted, the
            // log says 10, 8 and 2; the row that ended the reading is in none of these.
            if (ImportRow(row.Number(), target))
                ++imported;
            return true;
        });
        // Cancelling ends the loop just as the end of the data does, so the flag has to be checked
        // before the commit.
        if (!cancelled_) {
            if (own)
                own->Commit();
            Log(Format("Przetworzono wierszy: %d, w tym poprawnie: %d, błędnie: %d", processed, imported,
                       processed - imported));
            end();
            return true;
        }
    } catch (const std::exception& error) {
        Log(ErrorText(error));
        if (savepoint)
            target->Restore(*savepoint);
        // Dropping the transaction without a commit rolls it back.
        own.reset();
        Log(Format("[%s] Import przerwany", Stamp()));
        end();
        return false;
    }
    // What a cancelled import wrote straight into the database is not kept half-done.
    own.reset();
    Log(Format("[%s] Import przerwany przez użytkownika", Stamp()));
    end();
    return true;
}

namespace {

TKomImpStruct Column(int column, const QString& caption, const QString& field, ValueType type, bool required)
{
    return {.caption = caption, .column = column, .field = field, .type = type, .required = required};
}

constexpr bool kRequired = true;
constexpr bool kOptional = false;

/// The dataset that the import of `what` fills; it writes nothing straight into the database.
Dataset& Filled(Dataset* target, const char* what)
{
    // Raised from within ImportRow, so it appears only once a first valid row has been read, and
    // Import then logs it as an ordinary error.
    if (!target)
        throw Error(QString("Import %1 nie obsługuje trybu bezpośredniego zapisu do bazy danych").arg(what));
    return *target;
}

// Adds service ranges with the units that provide them, directly in the database. All columns are
// required, so a row without units ends the import.
class TKomImportXLS_ZakrUslug : public TKomImportXLS {
public:
    TKomImportXLS_ZakrUslug(Workbook& workbook, ImportLog log)
        : TKomImportXLS(workbook, std::move(log),
                        {"Zakresy usług",
                         4,
                         5,
                         {Column(2, "Kod zakresu", "kod", ValueType::Text, kRequired),
                          Column(3, "Nazwa zakresu", "nazwa", ValueType::Text, kRequired),
                          Column(4, "*Miejsce realizacji", "jos", ValueType::List, kRequired)}})
    {
    }

    bool ImportRow(int row, Dataset*) override
    {
        const Variant code = Value("kod");
        // A known code is left as it is: the sheet adds ranges but does not update them.
        if (db::Exists(R"sql(SELECT 1 FROM kom_zakresy_uslug WHERE kod = :0)sql", code)) {
            Log(Format("Zakres usług o kodzie %s zdefiniowany w wierszu: %d już istnieje", code, row));
            return false;
        }
        // The new key comes back from the insert because the units below are tied to it.
        const int range = db::Scalar<int>(R"sql(
            INSERT INTO kom_zakresy_uslug (id_zakresu, kod, nazwa, czy_aktualny)
            VALUES (nextval('komercja_seq'), :0, :1, true) RETURNING id_zakresu)sql",
                                          code, Value("nazwa"));
        if (!range) {
            Log(Format("Nie udało się dodać zakresu usług zdefiniowanego w wierszu: %d", row));
            return false;
        }
        // Unit codes missing from jos are passed over. With "A;B" and only A known, one unit is
        // tied and nothing is logged; the message appears when none match, and the range is still
        // counted as imported.
        if (db::Execute(R"sql(
                INSERT INTO kom_zakres_uslug_komorki (id_zakresu, idk_jos)
                SELECT :0, idk_jos FROM jos WHERE idk_jos = ANY(:1))sql",
                        range, Value("jos")) == 0)
            Log(Format("Błędnie zdefiniowane miejsce realizacji dla zakresu usług zdefiniowanego w wierszu: %d", row));
        return true;
    }
};

// Adds services to existing ranges, directly in the database, with their units and, for a
// composite service, its components.
class TKomImportXLS_Uslugi : public TKomImportXLS {
public:
    TKomImportXLS_Uslugi(Workbook& workbook, ImportLog log)
        : TKomImportXLS(workbook, std::move(log),
                        {"Katalog usług",
                         4,
                         5,
                         {Column(2, "Kod zakresu", "kod_zakresu", ValueType::Text, kRequired),
                          Column(3, "Kod usługi", "kod", ValueType::Text, kRequired),
                          Column(4, "Nazwa usługi", "nazwa", ValueType::Text, kRequired),
                          Column(5, "Nazwa na paragonie", "nazwa_paragon", ValueType::Text, kOptional),
                          Column(6, "*Miejsce realizacji", "jos", ValueType::List, kOptional),
                          Column(7, "**Subusługi", "kompleksowa", ValueType::List, kOptional)}})
    {
    }

    bool ImportRow(int row, Dataset*) override
    {
        // Having any component codes is what makes the service composite, in the insert below as
        // well as in the last step.
        const Variant components = Value("kompleksowa");
        // Selecting from the range makes one statement do both checks: an unknown range or a
        // service code already in use yields no row, hence no key, and both lead to the same
        // message.
        const int service = db::Scalar<int>(R"sql(
            INSERT INTO kom_uslugi (id_uslugi, id_zakresu, kod, nazwa, nazwa_paragon, czy_kompleksowa)
            SELECT nextval('komercja_seq'), z.id_zakresu, :1, :2, :3, :4
              FROM kom_zakresy_uslug z
             WHERE z.kod = :0 AND NOT EXISTS (SELECT 1 FROM kom_uslugi WHERE kod = :1)
            RETURNING id_uslugi)sql",
                                            Value("kod_zakresu"), Value("kod"), Value("nazwa"), Value("nazwa_paragon"),
                                            !components.IsUnassigned());
        if (!service) {
            Log(Format("Nie udało się dodać usługi zdefiniowanej w wierszu: %d", row));
            return false;
        }
        // A blank cell takes over all units of the range. Given codes only narrow that set, so a
        // unit that the range lacks is left out without a message.
        if (const Variant units = Value("jos"); units.IsUnassigned())
            db::Execute(R"sql(
                INSERT INTO kom_usluga_komorki (id_uslugi, idk_jos)
                SELECT u.id_uslugi, k.idk_jos FROM kom_uslugi u JOIN kom_zakres_uslug_komorki k USING (id_zakresu)
                 WHERE u.id_uslugi = :0)sql",
                        service);
        else
            db::Execute(R"sql(
                INSERT INTO kom_usluga_komorki (id_uslugi, idk_jos)
                SELECT u.id_uslugi, k.idk_jos FROM kom_uslugi u JOIN kom_zakres_uslug_komorki k USING (id_zakresu)
                 WHERE u.id_uslugi = :0 AND k.idk_jos = ANY(:1))sql",
                        service, units);
        // Components are looked up among the services already stored, so in one sheet they must
        // stand above the composite service that uses them.
        if (!components.IsUnassigned() && db::Execute(R"sql(
                INSERT INTO kom_usluga_skladniki (id_uslugi, id_uslugi_skl)
                SELECT :0, id_uslugi FROM kom_uslugi WHERE kod = ANY(:1))sql",
                                                      service, components) == 0) {
            Log(Format("Błędnie zdefiniowane subusługi dla usługi kompleksowej w wierszu: %d", row));
            return false;
        }
        return true;
    }
};

// Writes prices and VAT rates into rows the dataset already has; it never appends any. All three
// columns are read as plain text, so the price is not checked as a number on the way.
class TKomImportXLS_Cennik : public TKomImportXLS {
public:
    TKomImportXLS_Cennik(Workbook& workbook, ImportLog log)
        : TKomImportXLS(workbook, std::move(log),
                        {"Cennik",
                         4,
                         5,
                         {Column(2, "Kod usługi", "kod", ValueType::Text, kRequired),
                          Column(3, "Cena", "cena", ValueType::Text, kRequired),
                          Column(4, "PTU", "stawka_ptu", ValueType::Text, kRequired)}})
    {
    }

    bool ImportRow(int, Dataset* target) override
    {
        Dataset& list = Filled(target, "cenników");
        // A code that is not on the list counts as a wrong row, without a line in the log.
        if (!list.Locate("kod", Value("kod"), LetterCase::Ignore))
            return false;
        list.Edit();
        // The code is among the columns written, so the row takes over the letter case used in the
        // sheet.
        AssignColumns(list);
        list.Post();
        return true;
    }
};

// Appends a package's services to the dataset, taking each one's id and name from the catalogue.
// The layout is a parameter, so that a derived class can read other columns with the same
// ImportRow.
class TKomImportXLS_UmowaUslugi : public TKomImportXLS {
public:
    TKomImportXLS_UmowaUslugi(Workbook& workbook, ImportLog log, TKomImpStructures structures)
        : TKomImportXLS(workbook, std::move(log), std::move(structures))
    {
        // The catalogue is read once, on construction, so services added later are not found.
        // Codes are upper-cased here and again in ImportRow; the two must stay alike for the
        // lookup to ignore letter case.
        for (const db::Row& service : db::Rows(R"sql(SELECT id_uslugi, upper(kod) AS kod, nazwa FROM kom_uslugi)sql"))
            services_[service["kod"].AsString()] = {service["id_uslugi"].AsInt(), service["nazwa"].AsString()};
    }

    static TKomImpStructures Template()
    {
        return {"Usługi w pakiecie",
                5,
                6,
                {Column(2, "Kod Usługi", "kod", ValueType::Text, kRequired),
                 Column(3, "Cena usługi", "cena", ValueType::Number, kRequired),
                 Column(4, "PTU", "stawka_ptu", ValueType::VatLetter, kRequired),
                 Column(5, "%", "oplata_pac_pr", ValueType::Number, kRequired),
                 Column(6, "Kwota", "oplata_pac_zl", ValueType::Number, kOptional),
                 Column(7, "Wartość", "limit_wartosc", ValueType::Integer, kOptional),
                 Column(8, "Okres", "limit_okres", ValueType::Text, kOptional),
                 Column(9, "Skierowanie", "czy_wymaga_skier", ValueType::YesNo, kRequired)}};
    }

    bool ImportRow(int row, Dataset* target) override
    {
        Dataset& package = Filled(target, "usług pakietu");
        const QString code = Value("kod").AsString().toUpper();
        const auto service = services_.find(code);
        // Looked up before the append, so an unknown code leaves no unfinished row in the dataset.
        if (service == services_.end()) {
            Log(Format("Nie udało się dodać odnaleźć usługi o kodzie \"%s\" zdefiniowanej w wierszu: %d", Value("kod"),
                       row));
            return false;
        }
        package.Append();
        AssignColumns(package);
        // AssignColumns has just written the period as it stands in the sheet, and this replaces
        // it with its code: "Miesiąc" becomes "M". A blank or differently spelt period becomes
        // null. The layout of the additional services has no such column and skips this.
        if (Has("limit_okres"))
            if (::Field* period = package.FindField("limit_okres")) {
                static const std::map<QString, QString> kPeriods = {
                    {"Kwartał", "K"}, {"Miesiąc", "M"}, {"Półrocze", "P"}, {"Rok", "R"}};
                const auto coded = kPeriods.find(Value("limit_okres").AsString());
                *period = coded != kPeriods.end() ? Variant(coded->second) : Variant::Null();
            }
        package["id_uslugi"] = service->second.id;
        package["nazwa"] = service->second.name;
        package.Post();
        return true;
    }

private:
    struct TDaneUslugi {
        int id;
        QString name;
    };
    std::map<QString, TDaneUslugi> services_;
};

/// The discounts of a package's additional services, from the same sheet.
class TKomImportXLS_UmowaUslugiDod : public TKomImportXLS_UmowaUslugi {
public:
    // Columns 5 to 7 go to discount fields here, not to the patient's charge and limits. Columns
    // 3, 4, 8 and 9 are not listed, so their headings are not verified and blanks in them do not
    // end the import.
    TKomImportXLS_UmowaUslugiDod(Workbook& workbook, ImportLog log)
        : TKomImportXLS_UmowaUslugi(workbook, std::move(log),
                                    {"Usługi w pakiecie",
                                     5,
                                     6,
                                     {Column(2, "Kod Usługi", "kod", ValueType::Text, kRequired),
                                      Column(5, "%", "rabat_pr", ValueType::Number, kRequired),
                                      Column(6, "Kwota", "rabat_zl", ValueType::Number, kOptional),
                                      Column(7, "Wartość", "rabat", ValueType::Integer, kOptional)}})
    {
    }
};

// Looks up each beneficiary and the superior one among the patients. The dataset is required but
// nothing is written to it.
class TKomImportXLS_Beneficjenci : public TKomImportXLS {
public:
    TKomImportXLS_Beneficjenci(Workbook& workbook, ImportLog log)
        : TKomImportXLS(workbook, std::move(log),
                        {"Beneficjenci",
                         4,
                         5,
                         {Column(2, "Nazwa pakietu", "nazwa_pak", ValueType::Text, kRequired),
                          Column(3, "PESEL", "pesel", ValueType::Pesel, kRequired),
                          Column(4, "Imię", "imie", ValueType::Text, kOptional),
                          Column(5, "Nazwisko", "nazwisko", ValueType::Text, kOptional),
                          Column(6, "Data ur.", "data_ur", ValueType::Date, kOptional),
                          Column(7, "*PESEL beneficjenta nadrzędnego", "pesel_nadrz", ValueType::Pesel, kOptional)}})
    {
    }

    // The rows are only checked: what a beneficiary becomes in the package is not decided yet.
    bool ImportRow(int row, Dataset* target) override
    {
        Filled(target, "beneficjentów");
        if (Value("pesel_nadrz").IsUnassigned())
            return false;
        // The superior beneficiary is looked up first, and the second query runs only if that
        // succeeds, so a row logs at most one message. A blank name or birth date does not narrow
        // the search, since each condition also accepts NULL.
        return FindOne(row, db::Statement(R"sql(SELECT id_pac FROM pacjent WHERE pesel = :0 LIMIT 2)sql",
                                          Value("pesel_nadrz"))) &&
               FindOne(row, db::Statement(R"sql(
                   SELECT id_pac FROM pacjent
                    WHERE pesel = :0 AND (upper(imie_1) = upper(:1::text) OR :1::text IS NULL)
                      AND (upper(nazwisko) = upper(:2::text) OR :2::text IS NULL)
                      AND (data_ur = :3::date OR :3::date IS NULL)
                    LIMIT 2)sql",
                                          Value("pesel"), Value("imie"), Value("nazwisko"), Value("data_ur")));
    }

private:
    // Succeeds only for exactly one patient. The queries stop at two rows, which is enough to tell
    // one match from several.
    bool FindOne(int row, const db::Statement& query) const
    {
        const int found = db::Rows(query).RowCount();
        if (found == 0)
            Log(Format("Nie udało się odnaleźć pacjenta zdefiniowanego w wierszu %d", row));
        else if (found > 1)
            Log(Format("Znaleziono więcej niż jednego pacjenta zdefiniowanego w wierszu %d", row));
        return found == 1;
    }
};

} // namespace

// The caller owns the importer. Those for package and additional services query the catalogue
// while being constructed, so the database must be reachable by then.
std::unique_ptr<TKomImportXLS> CreateImporter(Kind kind, Workbook& workbook, ImportLog log)
{
    switch (kind) {
    case Kind::ServiceRanges: return std::make_unique<TKomImportXLS_ZakrUslug>(workbook, std::move(log));
    case Kind::Services: return std::make_unique<TKomImportXLS_Uslugi>(workbook, std::move(log));
    case Kind::PriceList: return std::make_unique<TKomImportXLS_Cennik>(workbook, std::move(log));
    case Kind::PackageServices:
        return std::make_unique<TKomImportXLS_UmowaUslugi>(workbook, std::move(log),
                                                           TKomImportXLS_UmowaUslugi::Template());
    case Kind::AdditionalServices: return std::make_unique<TKomImportXLS_UmowaUslugiDod>(workbook, std::move(log));
    case Kind::Beneficiaries: return std::make_unique<TKomImportXLS_Beneficjenci>(workbook, std::move(log));
    }
    return nullptr;
}

// Takes a plain number, not a Kind: there are four titles for six kinds, so the two must not be
// converted into each other. The titles are in the genitive, to follow a noun, and an unknown
// number gives an empty string.
QString KindTitle(int kind)
{
    switch (kind) {
    case 1: return "zakresów usług";
    case 2: return "usług";
    case 3: return "cennika";
    case 4: return "beneficjentów oraz danych pakietów";
    default: return {};
    }
}

} // namespace komimport
