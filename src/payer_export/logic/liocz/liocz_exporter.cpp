/*
 * Turns each waiting queue of a reporting month into the XML elements of the payer's message,
 * together with the problems found in its data. TakeFilters must settle year, month and letter
 * first, since the reads, the root element and the choice of parts depend on them.
 * CheckExportParams opens the root that WriteMessageTail closes, and WritePrologue loads the
 * removal codes before persons are written. For each queue WriteUnit records the marks and hands
 * over to WriteListaOczek, which takes its rows from the batch reads by name. Problems gather as
 * text in the errors strings passed down, and UnitErrors puts the queue's details above them.
 */
#include "payer_export/logic/liocz/liocz_exporter.h"

#include "core/app_context.h"
#include "data/db.h"
#include "platform/values/clock.h"

namespace {

/// The statistics of a category: its code and the columns of its waiting count, estimated and real waits.
struct Category {
    const char* code;
    const char* waiting;
    const char* estimated;
    const char* real;
};

// The codes go out as kod-kateg and must agree with those CategoryCode gives for single persons.
constexpr Category kCategories[] = {
    {"1", "lb_oczek_sta", "sz_sr_czas_ocz_sta", "rz_sr_czas_ocz_sta"},
    {"2", "lb_oczek_pil", "sz_sr_czas_ocz_pil", "rz_sr_czas_ocz_pil"},
};

// An empty column becomes "0", because the element tables require lb-oczekuj and rzecz-czas-oczek.
QString Count(const RowRef& row, const char* column)
{
    const QString value = row[column];
    return value.isEmpty() ? QString("0") : value;
}

// Categories other than S and P give an empty code, which leaves the required kateg of a termin
// without a value.
QString CategoryCode(const QString& category)
{
    return category == u"S" ? QString("1") : category == u"P" ? QString("2") : QString();
}

} // namespace

TEksportLIOCZ_base::TEksportLIOCZ_base(int exportId, const ExportFormat& format) : TRN_Eksporty(format, exportId) {}

// WriteListaOczek compares this letter to skip a part: "S" skips the persons, "W" skips the
// statistics, and the empty letter skips neither.
QString TEksportLIOCZ_base::TypDanychKod(int index)
{
    return index == 0 ? QString("S") : index == 1 ? QString("W") : QString();
}

QHash<QString, QString> TEksportLIOCZ_base::RemovalCodes()
{
    QHash<QString, QString> codes;
    // The rows come in no set order; if a kod occurs twice, the row read last wins, since insert
    // replaces the value.
    for (const db::Row& row :
         db::Rows(R"sql(SELECT kod, dane_dod1 FROM wart_kodowa WHERE slownik = :0)sql", "PLP_POWOD_DEZAKT"))
        codes.insert(row[0].AsString(), row[1].AsString());
    // Reason "-1" is made by the "wpisy" read for entries moved to another queue. A code the
    // dictionary gives for it takes precedence, and "4" is only the fallback.
    if (!codes.contains("-1"))
        codes.insert("-1", "4");
    return codes;
}

void TEksportLIOCZ_base::TakeFilters()
{
    TRN_Eksporty::TakeFilters();
    // The year comes from the application's work year, not from a filter, so changing it moves the
    // whole reporting period.
    year_ = AppCtxGeneral().GetWorkYear();
    month_ = month.toInt();
    // Text that is not a number converts to 0 and so selects the statistics, the same as the
    // filter's fallback.
    letter_ = TypDanychKod(GetFilters().GetValue("TYP_DANYCH").AsString().toInt());
}

QString TEksportLIOCZ_base::CheckExportParams()
{
    QString errors;
    // Pads to two digits: "3" becomes "03", "11" stays as it is. An empty month stays empty
    // instead of turning into "00".
    const QString monthText = month.isEmpty() || month_ >= 10 ? month : u'0' + QString::number(month_);
    Tags().Start(Element("spraw-l-oczek"), {QString::number(year_), monthText}, errors);
    return errors;
}

void TEksportLIOCZ_base::WriteMessageTail()
{
    Tags().End(Element("spraw-l-oczek"));
}

// RemovalCode looks only in this map, so it gives empty codes until this has run. One load serves
// all queues of the run.
QString TEksportLIOCZ_base::WritePrologue()
{
    // The payer's removal codes as they stand when the run has queues to write.
    reasons_ = RemovalCodes();
    return {};
}

// Gives an invalid RowRef when the queue has no statistics dated to the month's last day; callers
// test IsValid before relying on it.
RowRef TEksportLIOCZ_base::Statistics(int unit) const
{
    const std::vector<int>& rows = RowsOf("statystyki", unit);
    return rows.empty() ? RowRef() : RowRef(Batch("statystyki"), rows.front());
}

QString TEksportLIOCZ_base::CellId(int unit) const
{
    const QString cell = UnitRow(unit)["kod_kom_ext"];
    return cell.isEmpty() ? QString("000") : cell;
}

// The kod_kol_proc comes before kod_proc, the same preference as in the query that selects the
// queues.
QString TEksportLIOCZ_base::ProcedureCode(int unit) const
{
    const QString procedure = UnitRow(unit)["kod_kol_proc"];
    return procedure.isEmpty() ? UnitRow(unit)["kod_proc"] : procedure;
}

// The fallback 1 matches coalesce(akt_nr_wersji, 1) in the queue's mark, so the version stored as
// sent equals the one written. Change both together.
QString TEksportLIOCZ_base::DataVersion(int unit) const
{
    const QString version = UnitRow(unit)["akt_nr_wersji"];
    return version.isEmpty() ? QString("1") : version;
}

QString TEksportLIOCZ_base::UnitErrors(int unit, const QString& errors) const
{
    const RowRef queue = UnitRow(unit);
    return "Id. tech. kolejki: " + queue["id_kolejki"] + " Nazwa kolejki: " + queue["nazwa"] + kCrLf + CellLabel() +
           CellId(unit) + " Kod procedury medycznej lub świadczenia wysokospecjalizowanego: " + ProcedureCode(unit) +
           kCrLf + kCrLf + errors + kCrLf;
}

void TEksportLIOCZ_base::WithinListaOczek(int unit, const QString& scope, const QString& assessed, QString& errors,
                                          const std::function<void()>& children) const
{
    const RowRef queue = UnitRow(unit);
    Within("lista-oczek",
           {{"zakres-danych", scope},
            {"id-kom-org", CellId(unit)},
            {"kod-res-7", CellId(unit)},
            {"nfz:id-tech-kom-org", queue["kod_tech_komor_new"]},
            {"kod-proc", ProcedureCode(unit)},
            {"data-oceny", assessed},
            {"wersja", DataVersion(unit)},
            {"usun", queue["czy_usuniete"]}},
           errors, children);
}

QString TEksportLIOCZ_base::WriteUnit(int unit)
{
    const RowRef queue = UnitRow(unit);
    const RowRef statistics = Statistics(unit);
    // The day passed here is the mark's dzien column and ends up in data_eksportu_ost.
    Mark("kolejka", queue.Int("id_kolejki"), {Today().toString(Qt::ISODate)});
    if (statistics.IsValid() && statistics["dt_oceny"] == MonthEnd().toString(Qt::ISODate))
        Mark("kolejka_stat", statistics.Int("id_stat"));
    // Covers the queue's entries whose status differs from the last reported one, not just the
    // persons listed, and also when only statistics are written.
    for (const int row : RowsOf("wszystkie_wpisy", unit))
        Mark("plan_przyjecie", Batch("wszystkie_wpisy").Int(row, "id_plan_przyj"));
    return WriteListaOczek(unit);
}

QString TEksportLIOCZ_base::WriteListaOczek(int unit)
{
    const RowRef statistics = Statistics(unit);
    // Today stands in when the month has no statistics. Otherwise the assessment day dt_dok_oceny
    // is used, or the modification day dt_modyf if that is empty.
    QString assessed = Today().toString(Qt::ISODate);
    if (statistics.IsValid())
        assessed =
            AttributeText(statistics["dt_dok_oceny"].isEmpty() ? statistics["dt_modyf"] : statistics["dt_dok_oceny"],
                          ValueKind::Date);
    QString errors;
    // Each part opens a lista-oczek of its own, so an empty letter gives two for the same queue.
    if (letter_ != u"W")
        WriteStatistics(unit, assessed, errors);
    if (letter_ != u"S")
        WritePersons(unit, assessed, errors);
    return errors;
}

void TEksportLIOCZ_base::WriteStatistics(int unit, const QString& assessed, QString& errors)
{
    const RowRef queue = UnitRow(unit);
    const RowRef statistics = Statistics(unit);
    WithinListaOczek(unit, StatisticsScope(), assessed, errors, [&] {
        Within("stat-listy-oczek", {}, errors, [&] {
            for (const Category& category : kCategories) {
                // A queue being deleted is reported with nothing waiting.
                if (!statistics.IsValid() && queue["czy_usuniete"] != u"T") {
                    // Leaving the loop at the first category keeps the message from appearing once
                    // per category.
                    errors += "Brak statystyk dla miesiąca sprawozdawczego." + kCrLf;
                    break;
                }
                Within("podzbior-ocz",
                       {{"kod-kateg", category.code},
                        {"lb-oczekuj", Count(statistics, category.waiting)},
                        {"szac-czas-oczek", EstimatedWait(Count(statistics, category.estimated))},
                        {"nfz:lb-oczekuj-od", "0"},
                        {"rzecz-czas-oczek", Count(statistics, category.real)}},
                       errors);
            }
        });
    });
}

void TEksportLIOCZ_base::WritePersons(int unit, const QString& assessed, QString& errors)
{
    // For year 2024 and month 3 this is "2024-03", the form compared with the start of data_dezakt
    // below.
    const QString reportingMonth = QString("%1-%2").arg(year_).arg(month_, 2, 10, QChar(u'0'));
    const RowSet& entries = Batch("wpisy");
    const RowSet& history = Batch("historia");
    WithinListaOczek(unit, "S", assessed, errors, [&] {
        Within("lista-osob", {}, errors, [&] {
            for (const int row : RowsOf("wpisy", unit)) {
                const RowRef entry(entries, row);
                const QString category = CategoryCode(entry["kat_medyczna"]);
                // One person's problems are collected apart from the queue's, so that they can be
                // added under a line naming the patient. Both strings are filled inside the nested
                // writer and read after it returns.
                QString person;
                QString description;
                Within("oczekujacy", {{"nr-na-liscie", entry["kol_nr_poz"]}, {"rozpoznanie", entry["kod_ch"]}}, person,
                       [&] {
                           description = WriteDanePac(entry, person);
                           Within("termin",
                                  {{"mom-zapisu", AttributeText(entry["data_modyf"], ValueKind::Moment)},
                                   {"operator", entry["operator"]},
                                   {"data-plan", AttributeText(entry["data_na"], ValueKind::Date)},
                                   {"doklad-plan", "D"},
                                   {"kateg", category}},
                                  person);
                           for (const int earlier : history.Of(entry.Int("id_plan_przyj"))) {
                               const RowRef change(history, earlier);
                               // History is keyed by the entry alone and read for the whole batch.
                               // An entry that moved between two queues of a batch has rows from
                               // both, and only this queue's earlier dates belong here.
                               if (change["id_kolejki"] != entry["id_kolejki"])
                                   continue;
                               Within("termin",
                                      {{"mom-zapisu", AttributeText(change["m_modyf"], ValueKind::Moment)},
                                       {"operator", change["operator"]},
                                       {"data-plan", AttributeText(change["data_na"], ValueKind::Date)},
                                       {"doklad-plan", "D"},
                                       {"kateg", category},
                                       {"przycz-zmiany", change["powod_zmiany"]}},
                                      person);
                           }
                           // The read also brings entries struck off after the month, which still
                           // waited at its end: for "2024-03", a removal on 2024-04-01 writes no
                           // skreslenie. A moved entry passes with reason -1 and the day of its
                           // move.
                           if (entry["powod_dezakt"].toInt() != 0 && entry["data_dezakt"].left(7) == reportingMonth)
                               Within("skreslenie",
                                      {{"data-skresl", AttributeText(entry["data_dezakt"], ValueKind::Date)},
                                       {"kod-skresl", RemovalCode(entry["powod_dezakt"])}},
                                      person);
                       });
                if (!person.isEmpty())
                    errors += "Pacjent: " + description + kCrLf + person + kCrLf;
            }
        });
    });
}

// The identifier's type and source follow status_nr_pesel; statuses not handled below keep "P"
// with the PESEL. Eleven zeros count as no PESEL and leave the required id-osoby empty.
QString TEksportLIOCZ_base::WriteDanePac(const RowRef& entry, QString& errors)
{
    const QString status = entry["status_nr_pesel"];
    QString kind = "P";
    QString id = entry["pesel"] == u"00000000000" ? QString() : entry["pesel"];
    if (status == u"U") {
        kind = "R";
        id = entry["nr_pac_ue"];
    } else if (status == u"C") {
        kind = "T";
        id = entry["nr_paszport"];
    } else if (status == u"B" || status == u"D") {
        kind = "NN";
        // A person of this kind is identified by the key of the waiting-list entry.
        id = entry["id_plan_przyj"];
    }
    // "12 3" and "12/3" are house 12, flat 3.
    QString house = entry["nr_domu"];
    QString flat;
    // The space is tried before the slash and the first hit ends the search, so "12 3/4" gives
    // house "12" and flat "3/4".
    for (const QChar separator : {u' ', u'/'}) {
        if (const qsizetype at = house.indexOf(separator); at >= 0) {
            flat = house.mid(at + 1);
            house = house.left(at);
            break;
        }
    }
    // A code of 999 or more means an address in Poland; a smaller, empty or non-numeric one takes
    // the country found for the code in teryt.
    const QString country = entry["asz_kod_teryt"].toInt() >= 999 ? QString("PL") : entry["kraj"];
    Within("ident-pacj", {{"typ-id", kind}, {"id-osoby", id}}, errors);
    Within("dane-osob", {{"imie", entry["imiona"]}, {"nazwisko", entry["nazwisko"]}}, errors);
    Within("adres",
           {{"kod-pocztowy", entry["kod_poczt"]},
            {"panstwo", country},
            {"miejscowosc", entry["miasto"]},
            {"ulica", entry["ulica"]},
            {"nr-domu", house},
            {"nr-lok", flat}},
           errors);
    if (!entry["telefon"].isEmpty())
        Within("kontakt", {{"nr-tel", entry["telefon"]}}, errors);
    return entry["imiona"] + " " + entry["nazwisko"] + " PESEL:" + entry["pesel"];
}

// Besides its format, this version differs through two overrides: StatisticsScope gives "S", and
// EstimatedWait passes the wait for years up to 2009 and returns an empty text from 2010 on.
TEksportLIOCZ_3_1_2::TEksportLIOCZ_3_1_2(int exportId, const ExportFormat& format)
    : TEksportLIOCZ_base(exportId, format)
{
}
