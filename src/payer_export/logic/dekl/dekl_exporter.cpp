/*
 * Writes the report of primary care declarations as an XML message, in a common base and two
 * message versions derived from it. CheckExportParams comes first: it sets the month, finds the
 * report with its next version and opens the root element, and the selection, the file name and
 * the tail build on that state. SelectUnits picks the declarations, WriteUnit writes each one and
 * returns its errors as text, and WriteMessageTail closes the root. The versions differ by
 * overriding the report lookup, the conditions, the order and single elements.
 */
#include "payer_export/logic/dekl/dekl_exporter.h"

#include "core/app_context.h"
#include "core/identifiers.h"
#include "core/text/tokens.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/values/clock.h"

namespace {

constexpr TextSetting DeadlineDay{"ORGANIZACJA.POZ_TERMIN", "X", "0"};

/// The contract numbers that a list belongs to.
QString ContractsOfList(const char* list)
{
    return ReadSetting(QString("ORGANIZACJA.POZ_UMOWA_NR_") + list);
}

/// Of a pupil and of the other declarations: "3A", "3B" and "3C" are the payer's 3, 4 and 5.
QString Category(const QString& code)
{
    return DecodeValue(code, "3A,3,3B,4,3C,5");
}

// Used in two opposite ways: the base accepts only these categories for a school list, and
// WriteAdditionalData refuses them for the other lists.
const QStringList kSchoolCategories = {"2", "3", "4", "5", "11", "12"};

// Pads a single digit, so "3" becomes "03"; "12" and an empty text pass unchanged.
QString TwoDigits(const QString& number)
{
    return number.size() == 1 ? u'0' + number : number;
}

// The text in `after` stands between the closing bracket and the line break; callers pass "" to
// leave out the space.
QString InvalidValue(const QString& description, const QString& value, const char* after = " ")
{
    return "Nieprawidłowa wartość " + description + " (Wartość: \"" + value + "\")" + after + kCrLf;
}

// A school list changes the shape of a declaration: it has no address, gains the school element
// and leaves the category in the additional data empty.
bool IsSchoolList(const RowRef& row)
{
    return row["typ_dekl"] == u"S";
}

} // namespace

TEksportDEKL_base::TEksportDEKL_base(int exportId, const ExportFormat& format) : TRN_Eksporty(format, exportId) {}

const std::vector<TEksportDEKL_base::DeclarationList>& TEksportDEKL_base::Lists()
{
    // The code does double duty: it is the value of typ_dekl in the database and the suffix of the
    // settings' names, as in ORGANIZACJA.POZ_UMOWA_NR_L. The letters go into the file name and the
    // number into the root element of 4;1.4, so changing an entry changes both output and
    // configuration.
    static const std::vector<DeclarationList> lists = {
        {"L", "Lekarze", "L", "1"},           {"P", "Pielęgniarki", "PS", "2"}, {"O", "Położne", "O", "3"},
        {"S", "Medycyna szkolna", "MS", "4"}, {"C", "KAOS-Cukrzyca", "C", "5"}, {"H", "KAOS-HIV", "H", "6"},
    };
    return lists;
}

bool TEksportDEKL_base::CanExport(const ExportProgress& progress)
{
    if (!Filters().GetValue("NR_UMOWY").AsString().isEmpty())
        return true;
    if (progress)
        progress(ProgressKind::Information, "Nie wybrano numeru umowy.", 0);
    return false;
}

QString TEksportDEKL_base::OnContractChosen(const TDictItem& contract)
{
    return contract.code;
}

// An index outside 0 to 4 gives an empty code. Callers convert the filter with toInt, which makes
// 0 of an empty or non-numeric text, so an unset filter means "C".
QString TEksportDEKL_base::GetScopeCode(int index) const
{
    static const char* const codes[] = {"C", "P", "N", "W", "CA"};
    return index >= 0 && index < 5 ? codes[index] : "";
}

// Returns 0 when the deadline does not stand in the way, otherwise the configured day, which
// CheckExportParams quotes in its refusal. A setting of 0, or one that toInt cannot read, switches
// the deadline off.
int TEksportDEKL_base::GetDeadlineDay(int year, int month)
{
    const int day = DeadlineDay().toInt();
    if (day == 0)
        return 0;
    // A day that the month does not have has always passed.
    const QDate date(year, month, day);
    if (date.isValid() && Now() <= QDateTime(date, QTime(0, 0)))
        return 0;
    return day;
}

// Restricts the selection to the lists whose setting names this contract. If L and P are set to
// the contract and O to another, the codes are L and P. With no codes left, also for an empty
// contract, ANY over an empty array is true for no row and nothing is selected.
db::Statement TEksportDEKL_base::BuildListCondition(const QString& contract) const
{
    QStringList codes, names;
    if (!contract.isEmpty()) {
        for (const DeclarationList& list : Lists()) {
            const QString assigned = ContractsOfList(list.code).trimmed();
            // One active list without a contract stops the export, even when other lists do match
            // the contract.
            if (assigned.isEmpty()) {
                if (ReadSetting(QString("ORGANIZACJA.POZ_LA_") + list.code) == u"1")
                    throw Error(QString("W systemie jest wybrana obsługa listy aktywnej \"%1\", ale nie jest wybrana "
                                        "umowa.\r\nUmowę należy ustawić w zakładce \"Ewidencja danych\" w "
                                        "konfiguratorze.")
                                    .arg(list.name));
            } else if (assigned == contract) {
                codes << list.code;
                names << list.name;
            }
        }
        // When no list is assigned to the contract, the lists chosen in the filter take over,
        // provided a report exists for that contract and month. A filter of "L,P" gives the codes
        // L and P.
        const QString chosen = Filters().GetValue("LIST_DEKL").AsString().trimmed();
        if (codes.isEmpty() && !chosen.isEmpty() &&
            db::Exists(
                R"sql(SELECT 1 FROM poz_sprawozdania WHERE umowa_nr = :0 AND umowa_rok = :1 AND miesiac = :2)sql",
                contract, year, monthNumber_)) {
            codes = chosen.split(u',', Qt::SkipEmptyParts);
            names = {chosen};
        }
        Report(ProgressKind::Information, "Eksportowane listy aktywne: " + names.join(", "));
    }
    return db::Statement(R"frag( AND d.typ_dekl = ANY(:0::text[]))frag", codes);
}

// Returns an empty text when the export may go on. A missing report is an error only where
// MissingReportFails says so; otherwise noReport_ carries the fact on to SelectUnits, which then
// discards the run.
QString TEksportDEKL_base::CheckExportParams()
{
    // The month must be set before ReadReport, whose query uses it. The list is emptied because
    // ReadReport of 3;1.2 appends to it, and a second run would otherwise mark the earlier reports
    // again.
    monthNumber_ = Filters().GetValue("MIESIAC").AsString().toInt();
    reports_.clear();
    noReport_ = !ReadReport();
    if (noReport_)
        return MissingReportFails() ? "Brak sprawozdań do eksportu." : QString();
    if (const int day = GetDeadlineDay(year.toInt(), monthNumber_); day != 0)
        return "[Informacja] Sprawozdania dla umowy " + contractNumber + " za miesiąc " + month +
               " nie można wyeksportować, ponieważ po " + QString::number(day) + " dniu miesiąca" +
               " w NFZ jest wymagany nagłówek z miesiącem następnym." +
               " Aby zmienić to ustawienie, należy w konfiguracji zmienić parametr" +
               " \"Dzień miesiąca, po którym sprawozdania deklaracji należy wysyłać za następny miesiąc\"" +
               " na odpowiedni dzień miesiąca lub przypisać mu wartość zerową.";
    QString errors;
    // The root element is opened last, after the refusals above have had their chance to return.
    WriteReportStart(errors);
    return errors;
}

// Takes the report with the lowest id when several fit. The version is the stored one plus one, so
// a stored 2 is sent as 3; nothing is written to the table here.
bool TEksportDEKL_base::ReadReport()
{
    const db::Result report = db::Rows(R"sql(
        SELECT lid_sprawozdania, kat_spraw, nr_wersji + 1 AS nr_wersji FROM poz_sprawozdania
         WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2 AND rodzaj_spraw = 'D'
         ORDER BY lid_sprawozdania LIMIT 1)sql",
                                       year, contractNumber, monthNumber_);
    if (report.RowCount() == 0)
        return false;
    reports_ = {report.Value(0, 0).AsInt()};
    category_ = report.Value(0, 1).AsString();
    reportVersion_ = report.Value(0, 2).AsString();
    return true;
}

void TEksportDEKL_base::WriteReportStart(QString& errors)
{
    // The message uses other letters than the filter: N is written as P, and W as C.
    const QString scope = DecodeValue(GetScopeCode(Filters().GetValue("ZAK_DEKL").AsString().toInt()), "N,P,W,C");
    Tags().Start(Element("spraw-rozlicz-dekl-poz"),
                 {contractNumber, year, TwoDigits(month), category_, reportVersion_, scope}, errors);
}

void TEksportDEKL_base::WriteMessageTail()
{
    // Without a report WriteReportStart was not called, so there is no root element to close.
    if (!noReport_)
        Tags().End(Element("spraw-rozlicz-dekl-poz"));
}

// Scope P takes export states A and E, N takes W as well, and W leaves out declarations that are
// in state P with st_deklar other than '0'. C and CA add no condition on the state. The condition
// on the lists is added whatever the scope.
db::Statement TEksportDEKL_base::SelectionConditions() const
{
    db::Statement conditions;
    const QString scope = GetScopeCode(Filters().GetValue("ZAK_DEKL").AsString().toInt());
    if (scope == u"P")
        conditions.Append(R"frag( AND d.st_exp IN ('A', 'E'))frag");
    else if (scope == u"N")
        conditions.Append(R"frag( AND d.st_exp IN ('A', 'E', 'W'))frag");
    else if (scope == u"W")
        conditions.Append(R"frag( AND NOT (d.st_deklar <> '0' AND d.st_exp = 'P'))frag");
    conditions.Append(BuildListCondition(contractNumber));
    return conditions;
}

const char* TEksportDEKL_base::SelectionOrder() const
{
    return " ORDER BY d.nr_inst_rum, d.typ_dekl, d.lid_dekl";
}

std::optional<db::Statement> TEksportDEKL_base::SelectUnits(const ExportParameters&)
{
    if (noReport_) {
        Discard("Brak sprawozdań do eksportu.");
        return std::nullopt;
    }
    // Every report behind the message is marked with the same new version; 3;1.2 can have more
    // than one.
    for (const int report : reports_)
        MarkRun("sprawozdanie", report, {reportVersion_});
    // The staff member's numbers as the lists of 4;1.4 group by them; the moment marks the declarations sent.
    db::Statement selection(R"frag(
        SELECT d.lid_dekl, d.typ_dekl, d.id_pers,
               CASE WHEN d.typ_dekl IN ('H', 'C') THEN NULL
                    WHEN coalesce(l.nr_prawa_zawodu, '') = '' OR coalesce(l.r_personelu, '') NOT IN ('11', '12')
                    THEN l.pesel END AS pers_pesel,
               CASE WHEN d.typ_dekl IN ('H', 'C') THEN NULL ELSE l.nr_prawa_zawodu END AS pers_npwz,
               localtimestamp::text AS chwila
          FROM poz_deklaracja d LEFT JOIN lekarz l ON l.id_lekarza = d.id_pers
         WHERE true)frag");
    // The statement ends in "WHERE true" so that each appended fragment can begin with AND. The
    // order must come after all conditions.
    selection.Append(SelectionConditions());
    selection.text += SelectionOrder();
    return selection;
}

db::Params TEksportDEKL_base::ReadParameters() const
{
    return {{"rok", year}, {"miesiac", monthNumber_}};
}

void TEksportDEKL_base::ReportSelection(int count)
{
    TRN_Eksporty::ReportSelection(count);
    // With no report SelectUnits has already discarded the run with its own reason, so the hint
    // about unassigned lists would mislead.
    if (noReport_ || count > 0)
        return;
    Report(ProgressKind::Information,
           "Brak deklaracji do eksportu. Proszę sprawdzić, czy typy deklaracji zostały przypisane do prawidłwoych "
           "umów (Zarządzanie/Konfiguracja/Konfigurator/4. Ewidencja danych). ");
    Discard("Brak deklaracji do eksportu. Proszę sprawdzić, czy typy deklaracji zostały przypisane do prawidłwoych "
            "umów.");
}

void TEksportDEKL_base::ReportTally(const UnitTally& tally)
{
    // Besides keeping silent about an empty selection, this guarantees that UnitRow(0) below has a
    // row to read.
    if (tally.selected == 0)
        return;
    if (tally.dropped > 0)
        Report(ProgressKind::Information, "Liczba deklaracji zawierających błędy: " + QString::number(tally.dropped));
    // A mere check must not delete anything. The statement finds its declarations by state W and
    // by m_exp equal to the selection's moment, so both must have been stored before this point,
    // or it deletes nothing.
    if (DeletesPayerTexts() && !IsCheckOnly() && tally.kept > 0) {
        // The payer's texts of what is sent again are obsolete; the file stands whether they go or not.
        try {
            db::Execute(R"sql(
                DELETE FROM ps_imp_tekst t USING poz_deklaracja d
                 WHERE t.r_obiektu = 'D' AND t.id_obiektu = d.lid_dekl AND d.st_exp = 'W'
                   AND d.m_exp = :0::timestamp)sql",
                        UnitRow(0)["chwila"]);
        } catch (const std::exception& error) {
            Report(ProgressKind::Error,
                   "Nie udało się usunąć komunikatów płatnika dla wysłanych deklaracji: " + ErrorText(error));
        }
    }
    TRN_Eksporty::ReportTally(tally);
}

// Supplies the parts of the file name that depend on declarations; a name not known here gives an
// empty text.
QString TEksportDEKL_base::FileNameField(const QString& name) const
{
    if (name == u"branch")
        return TwoDigits(RecipientBranch());
    if (name == u"month2")
        return TwoDigits(month);
    if (name == u"list")
        return ListPart();
    return {};
}

// Names the lists that the contract covers: the letters of the list if there is one, "PO" if there
// are more. With L and P the part goes from empty to "L" to "PO" and stays there; with no list it
// remains empty.
QString TEksportDEKL_base::ListPart() const
{
    QString part;
    for (const DeclarationList& list : Lists())
        if (IsInCommaList(contractNumber, ContractsOfList(list.code)))
            part = part.isEmpty() ? list.fileLetters : "PO";
    return part;
}

// A declaration can be selected and yet have no row in the batch when it is deleted in between.
// The exception ends in WriteUnit, which decides whether it costs one unit or the whole run.
RowRef TEksportDEKL_base::Declaration(int unit) const
{
    const std::vector<int>& rows = RowsOf("deklaracje", unit);
    if (rows.empty())
        throw Error(QString("Deklaracja %1 została usunięta w trakcie eksportu.").arg(UnitKey(unit)));
    return RowRef(Batch("deklaracje"), rows.front());
}

// Errors in the data are collected and returned, so one pass reports all of them. An exception
// stops the run if the format needs the report whole; otherwise it becomes the error of this unit,
// replacing what was collected before it.
QString TEksportDEKL_base::WriteUnit(int unit)
{
    QString errors;
    try {
        WriteDeclaration(Declaration(unit), errors);
    } catch (const std::exception& error) {
        // A whole report without one of its declarations is not sent at all.
        if (Format().whole)
            throw Error("Wystąpił błąd wewnętrzny przy eksporcie deklaracji (komunikat: " + ErrorText(error) + ")");
        return "Wystąpił błąd wewnętrzny przy eksporcie deklaracji: " + QString::number(UnitKey(unit)) +
               " (komunikat: " + ErrorText(error) + ")" + kCrLf;
    }
    return errors;
}

// Adds the patient and the declaration's id, on a line of their own, so that the user can find the
// record. The rows are looked up directly because Declaration would throw for a deleted one, whose
// errors must still be reported.
QString TEksportDEKL_base::UnitErrors(int unit, const QString& errors) const
{
    const std::vector<int>& rows = RowsOf("deklaracje", unit);
    if (rows.empty())
        return errors;
    const RowRef row(Batch("deklaracje"), rows.front());
    QString text = errors;
    if (!text.endsWith(kCrLf))
        text += kCrLf;
    return text + "Pacjent: " + row["nazwisko"] + " " + row["imie"] + " Nr instytucji RUM: " + row["nr_inst_rum"] +
           " Identyfikator deklaracji: " + row["lid_dekl"];
}

// A PESEL of eleven zeros counts as none, so callers need to test only for an empty text.
QString TEksportDEKL_base::Pesel(const RowRef& row, const char* column)
{
    const QString pesel = row[column];
    return pesel == u"00000000000" ? QString() : pesel;
}

// The order of the calls is the order of the elements in the message. The school element and the
// additional data belong after the end of pacjent-dekl, not inside it.
void TEksportDEKL_base::WriteDeclaration(const RowRef& row, QString& errors)
{
    // The result is kept because dekl-poz is closed at the end only if Start returned true.
    const bool started = Tags().Start(Element("dekl-poz"), row, errors);
    WriteStaff(row, errors);
    Tags().Start(Element("pacjent-dekl"), {}, errors);
    WritePatientId(row, errors);
    if (NeedsPatientStat(row))
        Tags().Write(Element("pacjent-stat"), ElementValues{row, {DecodeValue(row["plec"], "M,1,K,2,9")}}, errors);
    WritePersonalData(row, errors);
    if (!IsSchoolList(row))
        WriteAddress(row, errors);
    Tags().End(Element("pacjent-dekl"));
    if (IsSchoolList(row))
        WriteSchoolMedicine(row, errors);
    WriteAdditionalData(row, errors);
    if (started)
        Tags().End(Element("dekl-poz"));
}

// Roles 11 and 12 are identified by licence number, kind 1, all others by PESEL, kind 2. A
// declaration without a staff id gets no element at all.
void TEksportDEKL_base::WriteStaff(const RowRef& row, QString& errors)
{
    if (row["id_pers"].isEmpty())
        return;
    // The name "B" "B" gets zeros in the length of the number, seven or eleven, and so raises no
    // error about a missing one. The PESEL zeros are set directly, since Pesel would turn them
    // into an empty text.
    const bool unnamed = row["lek_imie"] == u"B" && row["lek_nazwisko"] == u"B";
    QString kind, value;
    if (row["lek_r_personelu"] == u"11" || row["lek_r_personelu"] == u"12") {
        kind = "1";
        value = unnamed ? "0000000" : row["lek_nr_prawa_zawodu"];
        if (value.isEmpty())
            errors += "Brak numeru prawa wykonywania zawodu personelu" + kCrLf;
    } else {
        kind = "2";
        value = unnamed ? "00000000000" : Pesel(row, "lek_pesel");
        if (value.isEmpty())
            errors += "Brak numeru PESEL personelu" + kCrLf;
    }
    Tags().Write(Element("personel-dekl"), {kind, value}, errors);
}

// Writes exactly one identification, the first that applies: newborn, ue_form_nr, PESEL, then
// inne_umowa_nr. A patient with both a form number and a PESEL is therefore sent with the form
// number.
void TEksportDEKL_base::WritePatientId(const RowRef& row, QString& errors)
{
    Tags().Start(Element("id-pacj-dekl"), {}, errors);
    const QString pesel = Pesel(row, "pesel");
    if (row["status_nr_pesel"] == u"D")
        Tags().Write(Element("noworodek"), {}, errors);
    else if (!row["ue_form_nr"].isEmpty())
        Tags().Write(Element("posw-druku-e"), {row["ue_form_nr"]}, errors);
    else if (!pesel.isEmpty())
        Tags().Write(Element("pesel"), {pesel}, errors);
    else if (!row["inne_umowa_nr"].isEmpty())
        Tags().Write(Element("umowa-ubezp-ind"), {row["inne_umowa_nr"]}, errors);
    else
        errors += ElementWriter::Missing(Element("id-pacj-dekl"), "");
    Tags().End(Element("id-pacj-dekl"));
}

// Follows the choice in WritePatientId: a form number displaces the PESEL there, so the patient's
// data are needed even when a PESEL exists.
bool TEksportDEKL_base::NeedsPatientStat(const RowRef& row) const
{
    return Pesel(row, "pesel").isEmpty() || !row["ue_form_nr"].isEmpty();
}

void TEksportDEKL_base::WritePersonalData(const RowRef& row, QString& errors)
{
    Tags().Write(Element("dane-osob"), row, errors);
}

// An empty result means that the address can be used. The columns must come in the order postal
// code, town, street, house, flat, territory; street and flat are not checked. A postal code of
// "-" counts as empty and passes, while a territory code of six characters is refused with its
// length.
QString TEksportDEKL_base::CheckAddress(const RowRef& row, const char* const columns[6]) const
{
    const ElementSpec& address = Element("adres");
    QString refusals;
    const QString code = row[columns[0]] == u"-" ? QString() : row[columns[0]];
    if (!code.isEmpty() && !IsValidPostalCode(code))
        refusals += "Zły format kodu pocztowego (" + code + "), obowiązuje 99-999" + kCrLf;
    if (row[columns[1]].trimmed().size() < 2)
        refusals += ElementWriter::Missing(address, "miejscowosc");
    if (row[columns[3]].isEmpty())
        refusals += ElementWriter::Missing(address, "nr-domu");
    if (const QString territory = row[columns[5]].trimmed(); territory.size() < 7)
        refusals += "Niepoprawny kod terytorialny: \"" + territory +
                    "\" (długość: " + QString::number(territory.size()) + " znaków)" + kCrLf;
    return refusals;
}

void TEksportDEKL_base::WriteAddress(const RowRef& row, QString& errors)
{
    static const char* const declared[6] = {"zamr_adr_kod_poczt", "zamr_adr_miejsc",    "zamr_adr_ulica",
                                            "zamr_adr_nr_domu",   "zamr_adr_nr_lokalu", "zamr_adr_kod_gminy"};
    static const char* const patient[6] = {"pac_kod_poczt", "pac_miasto",    "pac_ulica",
                                           "pac_nr_domu",   "pac_nr_lokalu", "pac_kod_teryt"};
    // The patient's own address is the default. The address on the declaration replaces it only if
    // st_deklar is not '0' and the check finds nothing wrong, so refusals shown to the user
    // concern the patient's address.
    const char* const* chosen = patient;
    if (row["st_deklar"] != u"0" && CheckAddress(row, declared).isEmpty())
        chosen = declared;
    const QString code = row[chosen[0]] == u"-" ? QString() : row[chosen[0]];
    Tags().Write(Element("adres"),
                 {code, row[chosen[1]], row[chosen[2]], row[chosen[3]], row[chosen[4]], row[chosen[5]]}, errors,
                 CheckAddress(row, chosen));
}

QString TEksportDEKL_base::SchoolCategory(const RowRef& row) const
{
    return row["typ_podopiecz"];
}

QStringList TEksportDEKL_base::SchoolCategories() const
{
    return kSchoolCategories;
}

// Gathers all faults before writing, so the user sees them together. The category and the set of
// allowed ones come from two methods that 4;1.4 overrides.
void TEksportDEKL_base::WriteSchoolMedicine(const RowRef& row, QString& errors)
{
    const QString category = Category(SchoolCategory(row));
    const QString fluoride = DecodeValue(row["ms_czy_prof_fluor"], "0,N,1,T");
    const QString school = row["ms_typ_szkoly"];
    const ElementSpec& element = Element("nfz:med-szkolna");
    if (fluoride.isEmpty())
        errors += ElementWriter::Missing(element, "prof-fluor");
    if (row["sz_regon"].isEmpty())
        errors += ElementWriter::Missing(element, "regon");
    if (category.isEmpty())
        errors += ElementWriter::Missing(element, "typ-szkoly-plat");
    else if (!SchoolCategories().contains(category))
        errors += InvalidValue(QString::fromUtf8(element.Describe(u"typ-szkoly-plat")), category);
    // Only the success of the conversion matters, not the number. The school type must have five
    // characters and be numeric: "12345" passes, "1234" and "12a45" are refused.
    bool number = false;
    school.toUInt(&number);
    if (school.isEmpty())
        errors += ElementWriter::Missing(element, "rodzaj-szkoly");
    else if (school.size() != 5 || !number)
        errors += InvalidValue(QString::fromUtf8(element.Describe(u"rodzaj-szkoly")), school, "");
    Tags().Write(element, {fluoride, category, row["sz_regon"], school}, errors);
}

void TEksportDEKL_base::WriteAdditionalData(const RowRef& row, QString& errors)
{
    const ElementSpec& element = Element("nfz:dane-dod-dekl");
    QString category;
    // A school list has already sent its category in the school element, so here it stays empty.
    // For other lists "3A" turns into "3", which is a school category and is refused.
    if (!IsSchoolList(row)) {
        const QString code = Category(row["typ_podopiecz"]);
        if (code.size() > 5 || kSchoolCategories.contains(code))
            errors += InvalidValue(QString::fromUtf8(element.Describe(u"typ-podopiecz")), code);
        else
            category = code;
    }
    Tags().Write(element, {category}, errors);
}

// 3;1.2

TEksportDEKL_3_1_2::TEksportDEKL_3_1_2(int exportId, const ExportFormat& format) : TEksportDEKL_base(exportId, format)
{
}

// The month is limited to 1 to 12 so that an unset filter, read as 0, still gives a valid date.
// Month 3 of 2011 gives "2011-03-01".
QString TEksportDEKL_3_1_2::FirstDay() const
{
    return QDate(year.toInt(), std::clamp(monthNumber_, 1, 12), 1).toString(Qt::ISODate);
}

// Decides by the first day of the month. For 2011-03-01 a declaration with st_deklar '0' counts if
// signed on 1 March but not on 2 March; any other counts if withdrawn on 2 March but not on 1
// March.
db::Statement TEksportDEKL_3_1_2::InForce(const QString& firstDay)
{
    return db::Statement(R"frag(
        AND CASE WHEN d.st_deklar = '0' THEN d.d_podpisania::date <= CAST(:0 AS date)
                 ELSE d.d_wycof::date > CAST(:0 AS date) END)frag",
                         firstDay);
}

// Unlike the base it ignores the scope filter and the export state, so declarations sent earlier
// are selected again.
db::Statement TEksportDEKL_3_1_2::SelectionConditions() const
{
    db::Statement conditions = InForce(FirstDay());
    conditions.Append(BuildListCondition(contractNumber));
    return conditions;
}

const char* TEksportDEKL_3_1_2::SelectionOrder() const
{
    return " ORDER BY d.nr_inst_rum, d.typ_dekl, d.lid_dekl";
}

// One message covers all reports of the contract and month, under the highest version plus one:
// stored versions 2 and 4 give 5. An aggregate without rows would still return one row of nulls;
// HAVING removes it, so the row count shows whether a report exists.
bool TEksportDEKL_3_1_2::ReadReport()
{
    const db::Result report = db::Rows(R"sql(
        SELECT string_agg(lid_sprawozdania::text, ',' ORDER BY lid_sprawozdania), max(nr_wersji) + 1 FROM poz_sprawozdania
         WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2 AND rodzaj_spraw = 'D'
        HAVING count(*) > 0)sql",
                                       year, contractNumber, monthNumber_);
    if (report.RowCount() == 0)
        return false;
    const QString ids = report.Value(0, 0).AsString();
    for (const QString& id : ids.split(u',', Qt::SkipEmptyParts))
        reports_.push_back(id.toInt());
    reportVersion_ = report.Value(0, 1).AsString();
    return true;
}

void TEksportDEKL_3_1_2::WriteReportStart(QString& errors)
{
    Tags().Start(Element("spraw-rozlicz-dekl-poz"), {contractNumber, year, TwoDigits(month), reportVersion_}, errors);
}

// 4;1.4

TEksportDEKL_4_1_4::TEksportDEKL_4_1_4(int exportId, const ExportFormat& format) : TEksportDEKL_3_1_2(exportId, format)
{
}

// Here the list is required instead of the contract, because the conditions, the report and the
// file name all depend on it.
bool TEksportDEKL_4_1_4::CanExport(const ExportProgress& progress)
{
    if (!List().isEmpty())
        return true;
    if (progress)
        progress(ProgressKind::Information, "Należy wybrać typ deklaracji.", 0);
    return false;
}

// The filter is used whole, not split at commas as in BuildListCondition, so it must hold a single
// code.
QString TEksportDEKL_4_1_4::List() const
{
    return Filters().GetValue("LIST_DEKL").AsString();
}

// The list comes straight from the filter. The settings that tie lists to contracts are not read,
// so a list without a contract does not stop this version.
db::Statement TEksportDEKL_4_1_4::SelectionConditions() const
{
    db::Statement conditions(R"frag( AND d.typ_dekl = :0)frag", List());
    conditions.Append(InForce(FirstDay()));
    return conditions;
}

// Keeps the declarations of one staff member next to each other.
const char* TEksportDEKL_4_1_4::SelectionOrder() const
{
    return " ORDER BY d.id_pers, d.lid_dekl";
}

// The report must also belong to the chosen list, since each list has its own version count here.
bool TEksportDEKL_4_1_4::ReadReport()
{
    const db::Result report = db::Rows(R"sql(
        SELECT lid_sprawozdania, nr_wersji + 1 AS nr_wersji FROM poz_sprawozdania
         WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2 AND lista_akt = :3 AND rodzaj_spraw = 'D'
         ORDER BY lid_sprawozdania LIMIT 1)sql",
                                       year, contractNumber, monthNumber_, List());
    if (report.RowCount() == 0)
        return false;
    reports_ = {report.Value(0, 0).AsInt()};
    reportVersion_ = report.Value(0, 1).AsString();
    return true;
}

void TEksportDEKL_4_1_4::WriteReportStart(QString& errors)
{
    // The message carries the list's number instead of its code, so S is sent as 4. A code not in
    // the table leaves the number empty.
    QString number;
    for (const DeclarationList& list : Lists())
        if (List() == QLatin1StringView(list.code))
            number = list.number;
    Tags().Start(Element("spraw-rozlicz-dekl-poz"),
                 {InstallationId(), number, reportVersion_, year, TwoDigits(month), contractNumber}, errors);
}

// The code itself goes into the file name, so the school list gives "S" here and not "MS".
QString TEksportDEKL_4_1_4::ListPart() const
{
    return List();
}

// Here the PESEL comes before the form number, the reverse of the base. Without a PESEL only
// states U and C may go on: U uses the form number if there is one, and both fall back on
// inne_umowa_nr. An empty state is turned into a blank and so ends in the error about the missing
// PESEL.
void TEksportDEKL_4_1_4::WritePatientId(const RowRef& row, QString& errors)
{
    Tags().Start(Element("id-pacj-dekl"), {}, errors);
    const QString pesel = Pesel(row, "pesel");
    const QString status = row["status_nr_pesel"].isEmpty() ? " " : row["status_nr_pesel"];
    if (status == u"D") {
        // A newborn is known by a parent's or guardian's document.
        static const std::pair<const char*, const char*> guardians[] = {
            {"opiekun_pesel", "P"}, {"nr_pac_ue", "R"}, {"nr_dowosob", "D"}, {"nr_paszport", "T"}};
        // The order of the table is the order of preference, and the first filled column wins. If
        // none is filled, the kind stays NW and the empty value is reported as a missing id-osoby.
        QString kind = "NW", value;
        for (const auto& [column, type] : guardians)
            if (!row[column].isEmpty()) {
                kind = type;
                value = row[column];
                break;
            }
        const ElementSpec& newborn = Element("noworodek");
        Tags().Write(newborn, {kind, value}, errors,
                     value.isEmpty() ? ElementWriter::Missing(newborn, "id-osoby") : QString());
    } else if (!pesel.isEmpty()) {
        Tags().Write(Element("pesel"), {pesel}, errors);
    } else if (status == u"U" && !row["ue_form_nr"].isEmpty()) {
        Tags().Write(Element("posw-druku-e"), {row["ue_form_nr"]}, errors);
    } else if (status != u"U" && status != u"C") {
        errors += " Brak numeru PESEL pacjenta." + kCrLf;
    } else if (!row["inne_umowa_nr"].isEmpty()) {
        Tags().Write(Element("umowa-ubezp-ind"), {row["inne_umowa_nr"]}, errors);
    } else {
        errors += " Pacjent nie jest ubezpieczony (brak innego dokumentu ubezpieczeniowego)." + kCrLf;
    }
    Tags().End(Element("id-pacj-dekl"));
}

// The form number plays no part, because in this version it is written only when the PESEL is
// missing.
bool TEksportDEKL_4_1_4::NeedsPatientStat(const RowRef& row) const
{
    return Pesel(row, "pesel").isEmpty();
}

namespace {

// Goes by the clock at the time of the export, not by the month of the report.
bool AfterSchoolReform()
{
    return Now() > QDateTime(QDate(2011, 1, 1), QTime(0, 0));
}

} // namespace

QString TEksportDEKL_4_1_4::SchoolCategory(const RowRef& row) const
{
    // Nobody fills the payer's codes of the kinds of pupil yet: the kind itself stands in for an empty one.
    if (AfterSchoolReform() && !row["podop_kod_dod"].isEmpty())
        return row["podop_kod_dod"];
    // The caller still passes this through Category, so a kind of "3A" arrives as "3".
    return row["typ_podopiecz"];
}

// Must fit what SchoolCategory returns, so both switch on the same test. After the switch 11 and
// 12 are refused, while 1 and 6 to 9 become valid.
QStringList TEksportDEKL_4_1_4::SchoolCategories() const
{
    if (AfterSchoolReform())
        return {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    return TEksportDEKL_3_1_2::SchoolCategories();
}
