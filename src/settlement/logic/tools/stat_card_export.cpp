/*
 * Turns a period code into dates, picks a free file name and writes the stays discharged in the
 * period as one XML message. ExportStatCard takes a period such as StatCardPeriodOf makes, reads
 * the stays with their diagnoses and procedures into memory, and only then opens the file and
 * writes one position for each stay. The writer gathers attributes for the element started next,
 * so an AddAttribute has to come before the StartElement, StartDocument or empty call that it
 * belongs to. Output goes to a ".part" file, which is renamed at the end and removed on failure.
 */
#include "settlement/logic/tools/stat_card_export.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "platform/values/clock.h"
#include "platform/xml/xml_writer.h"
#include "settlement/logic/payer_codes.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>

namespace TPF_RozlNfz_FunDod {

namespace {

// Joined with "/start/xml" to make the address of the mz namespace, so a value that ends in a
// slash would give a different namespace.
constexpr TextSetting MinistryHost{"SYSTEM.KARTA_STAT\\HOST_MZ", "X", "http://mz.tavrel.invalid"};
constexpr TextSetting ProducerName{"SYSTEM.KARTA_STAT\\PRODUCENT", "X", "Tavrel"};

/// One row for each stay: a stay that realises several waiting-list entries takes the earliest of them.
constexpr auto kStays = R"sql(
    SELECT h.id_opi, h.kod_jedn_kalk_pzh, h.ks_glo_rok, h.ks_glo_nr, h.tryb_wypisu, h.typ_swiadcz_pzh, o.dt_skier,
           o.id_inst_kier, o.jos_kier_kod_res7, o.dt_od, o.dt_do, o.tryb_przyj_skier, p.plec, p.data_ur, p.kod_kasa_ch,
           p.kod_teryt, k.nr_ksiegi, substr(ik.regon, 1, 9) AS regon_kier, j.kod_resort5, kn.kod_res_7, kn.kod_res_8,
           pp.dt_rozp
      FROM hospitalizacja h
      JOIN opieka o ON o.id_opi = h.id_opi
      JOIN pacjent p ON p.id_pac = o.id_pac
      JOIN ksiega k ON k.idk_ksiegi = h.idk_ks_glo
      JOIN ksiega_w_jos kj ON k.idk_ksiegi = kj.idk_ksiegi AND kj.idk_jos = o.idk_jos
      LEFT JOIN instytucja ik ON ik.id_inst = o.id_inst_kier
      LEFT JOIN jos j ON j.idk_jos = o.idk_jos
      LEFT JOIN jos_kody_nfz kn ON kn.idk_jos = o.idk_jos AND kn.rok = h.ks_glo_rok
                               AND extract(MONTH FROM o.dt_do) BETWEEN kn.miesiac_od AND kn.miesiac_do
      LEFT JOIN (SELECT id_opi_realiz, min(dt_rozp) AS dt_rozp FROM plan_przyjecie GROUP BY id_opi_realiz) pp
             ON pp.id_opi_realiz = h.id_opi
     WHERE o.r_wizyty = 'H' AND o.dt_do >= CAST(:0 AS date) AND o.dt_do < CAST(:1 AS date) + 1
       AND (COALESCE(CAST(:2 AS text), '') = '' OR h.idk_ks_glo = :2) AND kj.karta_stat_eksport = '1' AND o.czy_aktualna
     ORDER BY h.id_opi)sql";

// A blank value gives an empty text, so a caller that has to leave out an element for a missing
// date tests the column itself first.
QString Date(const Variant& value)
{
    return value.IsBlank() ? QString() : value.AsDate().toString("yyyy-MM-dd");
}

// An empty branch and "099" both become "00"; any other code passes unchanged.
QString Payer(const QString& branch)
{
    return branch.isEmpty() || branch == u"099" ? QString("00") : branch;
}

// Filled by position from id_elecz, klasyf_ch, znacz_chor and kod_ch. The fields are all texts, so
// a changed order would compile and silently swap the values.
struct Diagnosis {
    QString kind;
    QString classification;
    QString marker;
    QString code;
};

// Filled by position too, from kod_proc, klasyf_proc and krotnosc. The count stays a text because
// it is only copied into an attribute.
struct Procedure {
    QString code;
    QString classification;
    QString count;
};

} // namespace

// The first character, in either case, chooses the kind of period and the rest is its number. Both
// dates belong to the period.
std::optional<StatCardPeriod> StatCardPeriodOf(int year, const QString& code)
{
    // An empty code has to be turned away before code.at(0) reads its first character.
    if (code.isEmpty() || year < 1 || year > 9999)
        return std::nullopt;
    StatCardPeriod period;
    // toInt gives 0 for a missing or unreadable number, which the lower bounds of A, M and Q then
    // reject. "M3" and "M03" mean the same month.
    period.number = code.mid(1).toInt();
    const int n = period.number;
    switch (code.at(0).toUpper().unicode()) {
    case 'A': {
        if (n < 1 || n > 24)
            return std::nullopt;
        // Two numbers share a month, the odd one being its first half: 3 and 4 both give month 2.
        const QDate month(year, (n + 1) / 2, 1);
        const int days = month.daysInMonth();
        period.type = "P";
        // The halves meet at days / 2, rounded down, so the second takes the odd day. January has
        // 31 days and 31 / 2 = 15: A01 runs from the 1st to the 15th, A02 from the 16th to the
        // 31st.
        period.first = n % 2 ? month : month.addDays(days / 2);
        period.last = n % 2 ? month.addDays(days / 2 - 1) : month.addDays(days - 1);
        return period;
    }
    case 'M':
        if (n < 1 || n > 12)
            return std::nullopt;
        period.type = "M";
        period.first = QDate(year, n, 1);
        // The day before the next month's first, which gives the right end for months of any
        // length and for leap years.
        period.last = period.first.addMonths(1).addDays(-1);
        return period;
    case 'Q':
        if (n < 1 || n > 4)
            return std::nullopt;
        period.type = "K";
        // The quarter's first month: Q3 gives 3 * 3 - 2 = 7, so 1 July to 30 September.
        period.first = QDate(year, 3 * n - 2, 1);
        period.last = period.first.addMonths(3).addDays(-1);
        return period;
    case 'R':
        period.type = "R";
        // Whatever follows the R is ignored, and the year is always reported as number 1.
        period.number = 1;
        period.first = QDate(year, 1, 1);
        period.last = QDate(year, 12, 31);
        return period;
    default: return std::nullopt;
    }
}

// Only the length decides; the characters are not checked, and an empty number gives "9" as well.
QString RegonKind(const QString& regon)
{
    switch (regon.size()) {
    case 9: return "0";
    case 11: return "2";
    case 12: return "1";
    default: return "9";
    }
}

// For provider "12/3", installation "7" and a day in March the name is "12-3_7_M03_STAT.xml", then
// "12-3_7_M03_STAT_1.xml" and so on. The year is not part of it, so the same month of another year
// in the same folder gets a counter.
QString StatCardFileName(const QString& folder, const QDate& reportDate)
{
    static const QRegularExpression forbidden(R"([\\/*"":<>?])");
    const QString base = QString(GetServiceProviderCode()).replace(forbidden, "-") + "_" +
                         QString(GetInstallationNumber()).replace(forbidden, "-") + "_" +
                         QString("M%1").arg(reportDate.month(), 2, 10, QChar('0')) + "_STAT";
    QString name = folder + base + ".xml";
    for (int counter = 1; QFileInfo::exists(name); ++counter)
        name = folder + base + "_" + QString::number(counter) + ".xml";
    return name;
}

int ExportStatCard(const StatCardRequest& request, const StatCardProgress& progress)
{
    const StatCardPeriod& period = request.period;
    // The query compares dt_do with the day after period.last, so a discharge at any hour of the
    // last day still counts. An empty or null book selects all books.
    const db::Result stays = db::Rows(kStays, period.first, period.last, Variant(request.book));
    // The diagnoses and procedures of all the stays, each read by one statement.
    std::vector<int> ids;
    for (const db::Row& stay : stays)
        ids.push_back(stay["id_opi"].AsInt());
    // Keyed by id_opi, so that the loop over the stays can pick out each stay's rows without a
    // query of its own.
    std::map<int, std::vector<Diagnosis>> diagnoses;
    for (const db::Row& row : db::Rows(R"sql(
            SELECT id_opi, id_elecz, klasyf_ch, znacz_chor, kod_ch FROM chor_rozp
             WHERE id_opi = ANY(CAST(:0 AS integer[])) ORDER BY id_opi)sql",
                                       Variant(ids)))
        diagnoses[row["id_opi"].AsInt()].push_back({row["id_elecz"].AsString(), row["klasyf_ch"].AsString(),
                                                    row["znacz_chor"].AsString(), row["kod_ch"].AsString()});
    std::map<int, std::vector<Procedure>> procedures;
    for (const db::Row& row : db::Rows(R"sql(
            SELECT id_opi, kod_proc, klasyf_proc, krotnosc FROM procedury
             WHERE id_opi = ANY(CAST(:0 AS integer[])) ORDER BY id_opi, id_proc)sql",
                                       Variant(ids)))
        procedures[row["id_opi"].AsInt()].push_back(
            {row["kod_proc"].AsString(), row["klasyf_proc"].AsString(), row["krotnosc"].AsString()});
    const QString ownTeryt =
        db::Scalar<QString>(R"sql(SELECT COALESCE(kod_teryt, '') FROM instytucja WHERE id_inst = -1)sql");
    // A sequence number is not given back, so an export that is stopped or fails later leaves a
    // gap in the document numbers.
    const int document = db::Scalar<int>(R"sql(SELECT nextval('plik_seq'))sql");

    // Built from the final name, so both lie in the same folder and the last step is a plain
    // rename.
    const QString temporary = request.fileName + ".part";
    // Always throws, so the code after a call to it runs only when there was no failure. It serves
    // the opening, the final closing and the renaming; an exception while the content is written
    // goes through the catch block below instead.
    const auto fail = [&](const QString& message) {
        QFile::remove(temporary);
        throw StatCardFileError(message);
    };
    TSAXXMLWriter xml;
    try {
        xml.Open(temporary);
    } catch (const std::exception& error) {
        fail(ErrorText(error));
    }
    // Takes up the attributes added just before it, as StartElement does.
    const auto empty = [&](const QString& name) {
        xml.StartElement(name);
        xml.EndElement(name);
    };
    try {
        const QString today = Today().toString("yyyy-MM-dd");
        // The namespace has to be waiting before StartDocument, because it belongs on the root
        // element whose own name already uses the mz prefix.
        xml.AddAttribute("xmlns:mz", MinistryHost() + "/start/xml");
        xml.AddAttribute("typ", "SZP11");
        xml.AddAttribute("wersja", "1.03");
        xml.StartDocument("mz:komunikat");
        xml.AddAttribute("nazwa", ProducerName());
        xml.AddAttribute("wersja", AppCtxGeneral().GetAppVersion(3));
        xml.AddAttribute("nr", AppCtxGeneral().GetAppVersion(4));
        empty("mz:producent");
        xml.AddAttribute("id", "D" + QString::number(document));
        xml.AddAttribute("nr", "1");
        xml.AddAttribute("zakres", "C");
        xml.AddAttribute("tryb", "Z");
        xml.AddAttribute("data", today);
        xml.StartElement("mz:dokument");
        // The sender and the receiver have the same structure and differ only in the element's
        // name and the number.
        for (const auto& [party, regon] :
             {std::pair{"mz:nadawca", request.senderRegon}, {"mz:odbiorca", request.receiverRegon}}) {
            xml.StartElement(party);
            xml.AddAttribute("typ", RegonKind(regon));
            xml.AddAttribute("symbol", regon);
            empty("mz:podmiot");
            xml.EndElement(party);
        }
        xml.AddAttribute("korekta", "S");
        xml.AddAttribute("data", today);
        xml.StartElement("mz:sprawozdanie");
        xml.AddAttribute("typ", period.type);
        // Padded to four digits, so the year 987 is written as "0987".
        xml.AddAttribute("rok", QString("%1").arg(request.year, 4, 10, QChar('0')));
        xml.AddAttribute("nr", QString::number(period.number));
        xml.AddAttribute("data-od", period.first.toString("yyyy-MM-dd"));
        xml.AddAttribute("data-do", period.last.toString("yyyy-MM-dd"));
        empty("mz:okres");
        // Only the first nine characters go here, while mz:podmiot above carries the sender's
        // number in full.
        xml.AddAttribute("regon", request.senderRegon.left(9));
        xml.AddAttributeIfSet("teryt", ownTeryt);
        empty("mz:komorka-org");
        xml.EndElement("mz:sprawozdanie");

        int written = 0;
        for (const db::Row& stay : stays) {
            const int id = stay["id_opi"].AsInt();
            // A stay without diagnoses gets an empty list here. The reference stays valid because
            // adding to a std::map does not move its other elements.
            const std::vector<Diagnosis>& ofStay = diagnoses[id];
            // The first ICD10 diagnosis of this kind and marker, or an empty text when the stay
            // has none.
            const auto code = [&](const QString& kind, const QString& marker) {
                for (const Diagnosis& diagnosis : ofStay)
                    if (diagnosis.kind == kind && diagnosis.classification == u"ICD10" && diagnosis.marker == marker)
                        return diagnosis.code;
                return QString();
            };
            xml.AddAttribute("id", "P" + QString::number(id));
            xml.AddAttribute("tryb", "D");
            xml.StartElement("mz:pozycja");
            xml.AddAttribute("typ", stay["typ_swiadcz_pzh"].AsString());
            xml.AddAttribute("platnik", Payer(stay["kod_kasa_ch"].AsString()));
            xml.StartElement("mz:swiadczenie");
            // The referral's date decides about the whole element: without it, the referring
            // institution's number and cell are not written either.
            if (!stay["dt_skier"].IsBlank()) {
                xml.AddAttribute("data", Date(stay["dt_skier"]));
                xml.StartElement("mz:zlecenie");
                xml.AddAttribute("regon", stay["regon_kier"].AsString());
                xml.AddAttributeIfSet("nr", stay["jos_kier_kod_res7"].AsString());
                empty("mz:komorka-org");
                xml.EndElement("mz:zlecenie");
            }
            xml.StartElement("mz:pacjent");
            xml.AddAttribute("kod-kasy", Payer(stay["kod_kasa_ch"].AsString()));
            empty("mz:ubezpieczenie");
            const QString sex = stay["plec"].AsString();
            const QString teryt = stay["kod_teryt"].AsString();
            xml.AddAttribute("urodz", Date(stay["data_ur"]));
            xml.AddAttribute("plec", sex == u"M" ? "1" : sex == u"K" ? "2" : "3");
            // The attribute is written for every patient, with seven zeros when no code is
            // recorded.
            xml.AddAttribute("teryt", teryt.isEmpty() ? QString("0000000") : teryt);
            empty("mz:pacjent-stat");
            xml.EndElement("mz:pacjent");
            xml.AddAttribute("rok", stay["ks_glo_rok"].AsString());
            xml.AddAttributeIfSet("nr", stay["nr_ksiegi"].AsString());
            xml.AddAttribute("poz", stay["ks_glo_nr"].AsString());
            xml.AddAttribute("nr-dziecka", "0");
            empty("mz:ksiega");
            // dt_rozp is the earliest waiting-list entry that the stay realises; a stay that
            // realises none has no mz:kolejka.
            if (!stay["dt_rozp"].IsBlank()) {
                xml.AddAttribute("data", Date(stay["dt_rozp"]));
                empty("mz:kolejka");
            }
            const QDate discharged = stay["dt_do"].IsBlank() ? QDate() : stay["dt_do"].AsDate();
            xml.AddAttribute("data", Date(stay["dt_od"]));
            // The admission mode is mapped for the day of discharge, not for the day of admission.
            xml.AddAttribute("tryb", TRNFun::MapAdmissionModeForDate(stay["tryb_przyj_skier"].AsString(), discharged));
            empty("mz:przyjecie");
            if (discharged.isValid()) {
                xml.AddAttribute("data", Date(stay["dt_do"]));
                xml.AddAttribute("tryb", stay["tryb_wypisu"].AsString());
                xml.StartElement("mz:wypis");
                // Only discharge mode "9" carries causes of death. They come from the ROZGO
                // diagnoses, while the service further down uses the ROKON ones.
                if (stay["tryb_wypisu"] == "9") {
                    xml.AddAttributeIfSet("bezposrednia", code("ROZGO", "ZAS"));
                    xml.AddAttributeIfSet("wtorna", code("ROZGO", "DOD"));
                    xml.AddAttributeIfSet("wyjsciowa", code("ROZGO", "WS1"));
                    empty("mz:przyczyna-zgonu");
                }
                xml.EndElement("mz:wypis");
            }
            // One service spans the whole stay, so it repeats the dates of admission and
            // discharge.
            xml.AddAttribute("data", Date(stay["dt_od"]));
            xml.AddAttribute("data-do", Date(stay["dt_do"]));
            xml.AddAttribute("kod", stay["kod_jedn_kalk_pzh"].AsString());
            xml.StartElement("mz:usluga");
            // Only the last two characters are reported: "12345" gives "45", and a code of one or
            // two characters stays whole.
            QString unit = stay["kod_resort5"].AsString();
            if (unit.size() > 2)
                unit = unit.right(2);
            const QString part7 = stay["kod_res_7"].AsString();
            const QString part8 = stay["kod_res_8"].AsString();
            // With all three parts empty the element is left out, so that no mz:komorka-org
            // without attributes appears.
            if (!unit.isEmpty() || !part7.isEmpty() || !part8.isEmpty()) {
                xml.AddAttributeIfSet("jednostka", unit);
                xml.AddAttributeIfSet("nr", part7);
                xml.AddAttributeIfSet("typ", part8);
                empty("mz:komorka-org");
            }
            // The other diagnoses are nested in the main one's element, so a stay without a main
            // ROKON diagnosis reports none of them.
            if (const QString main = code("ROKON", "ZAS"); !main.isEmpty()) {
                xml.AddAttribute("katalog", "10");
                xml.AddAttribute("kod", main);
                xml.StartElement("mz:przyczyna");
                for (const Diagnosis& other : ofStay) {
                    if (other.kind != u"ROKON")
                        continue;
                    // DOD gives "2", VXY "1" and WS1 to WS3 "0". Any other marker leaves the type
                    // empty and the row is skipped, which also keeps the main diagnosis (ZAS) from
                    // appearing a second time.
                    const QString type = other.marker == u"DOD"                                    ? "2"
                                         : other.marker == u"VXY"                                  ? "1"
                                         : QStringList{"WS1", "WS2", "WS3"}.contains(other.marker) ? "0"
                                                                                                   : QString();
                    if (type.isEmpty())
                        continue;
                    xml.AddAttribute("typ", type);
                    xml.AddAttribute("katalog", "10");
                    xml.AddAttribute("kod", other.code);
                    empty("mz:przyczyna-inna");
                }
                xml.EndElement("mz:przyczyna");
            }
            // Written in the order of id_proc, as the query sorted them; a stay without procedures
            // adds nothing.
            for (const Procedure& procedure : procedures[id]) {
                xml.AddAttribute("katalog", "0" + TRNFun::GetProcedureCatalogueCode(procedure.classification));
                xml.AddAttribute("kod", procedure.code);
                xml.AddAttribute("ilosc", procedure.count);
                empty("mz:procedura");
            }
            xml.EndElement("mz:usluga");
            xml.EndElement("mz:swiadczenie");
            xml.EndElement("mz:pozycja");
            // Called after each finished position, so with 3 stays it gets 1, 2 and 3 of 3. With
            // no stays it is not called, and the message holds only its heading parts.
            if (!progress(++written, static_cast<int>(stays.RowCount())))
                throw Abort();
        }
        xml.EndElement("mz:dokument");
        xml.EndDocument();
    } catch (...) {
        // The output is closed before the removal because some systems do not delete a file that
        // is still open. An error from closing is swallowed so that the throw below passes on the
        // original exception, Abort included.
        try {
            xml.CloseOutput();
        } catch (...) {
        }
        QFile::remove(temporary);
        throw;
    }
    // A file whose rest could not be written is no export: the failure is the user's to see.
    try {
        xml.CloseOutput();
    } catch (const std::exception& error) {
        fail(ErrorText(error));
    }
    // QFile::rename does not overwrite, so an existing file of that name has to go first. This
    // happens only once the new file is complete and closed.
    QFile::remove(request.fileName);
    if (!QFile::rename(temporary, request.fileName))
        fail("Nie można zapisać pliku " + request.fileName);
    return static_cast<int>(stays.RowCount());
}

} // namespace TPF_RozlNfz_FunDod
