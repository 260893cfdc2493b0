// SWIAD 6;3.0: a service is its id and deletion mark with its data in dane-swiadczenia, and that of a withdrawn visit
// its id alone; a position carries the Barthel and Glasgow scales, each of its consents and its additional documents.
#include "payer_export/logic/swiad/swiad_values.h"
#include "payer_export/logic/swiad/swiad_versions.h"

using namespace swiad;

namespace {

// Builds the 6;3.0 export on top of the 5;2.0 one by reshaping the service element and adding
// further elements to positions. A current visit goes through the inherited service writer, and a
// withdrawn one is finished here as a bare deletion. The consents and additional documents each
// arrive packed in one column of the position and are unpacked by a shared helper before they are
// written. Values are passed by position, so their order must match the attributes in the
// description.
constexpr Need R = Need::Required;

/// The records of a list kept in one column: "1^AB12|4^CD34", each with `fields` fields.
std::vector<QStringList> Records(const QString& list, int fields)
{
    // An empty list gives no records, as empty parts are skipped. With fields at 3, the list
    // 1^AB12|4^CD34 gives 1, AB12 and an empty text, then 4, CD34 and an empty text.
    std::vector<QStringList> records;
    for (const QString& record : list.split(u'|', Qt::SkipEmptyParts)) {
        QStringList values = record.split(u'^');
        // Short records are padded and long ones cut below, because the callers index the fields
        // directly and would otherwise read past the end.
        while (values.size() < fields)
            values << QString();
        records.push_back(values.mid(0, fields));
    }
    return records;
}

// No read is replaced, so the queries of 5;2.0 serve this version too. The mode in
// dane-swiadczenia is optional here because whether it is needed depends on the kind of visit,
// which the writer checks.
ExportFormat Describe630()
{
    const ExportFormat& previous = TEksportSWIAD_5_2_0::Description();
    ExportFormat format = previous.Replacing(
        {},
        {{"swiadczenie", {{"id-swiad", 12, R, "", "identyfikatora wizyty"}, {"usun", 0, Need::Always, "N"}}},
         {"dane-swiadczenia",
          {{"nfz:nr-wersji-slow-swiad", 0, R, "", "nr wersji słownika kodów świadczeń"},
           {"kod-swiad", 5, R, "", "kodu świadczenia dla wizyty"},
           {"podtyp-swiadcz", 3},
           {"data-od", 0, R, "", "daty początku realizacji wizyty"},
           {"data-do"},
           {"tryb", 0, Need::Optional, "", "trybu przyjęcia pacjenta dla zestawu świadczeń ambulatoryjnych"},
           {"dni-lecz", 3}}},
         {"dane-osob",
          {{"imie", 30, R, "", "imienia pacjenta"}, {"imie2", 30}, {"nazwisko", 60, R, "", "nazwiska pacjenta"}}},
         {"gmina",
          {{"teryt", 7, R, "", "kodu terytorialnego gminy w decyzji wójta/burmistrza"},
           {"organ", 50, R, "", "nazwy organu wydającego na jednej z decyzji podpiętych pod wizytę"}}},
         Reshaped(previous.elements["swd-zlec"], {{"id-kom-org", {"id-typ-kom-org"}}}),
         {"nfz:spo", {{"skala-barthel"}, {"skala-glasgow"}}},
         {"nfz:dod-dok"},
         {"nfz:dokument",
          {{"kod-systemu", 0, R, "", "kodu systemu dla dodatkowego dokumentu wymaganego do wykonania świadczenia"},
           {"id-dokumentu", 0, R, "", "identyfikatora dla dodatkowego dokumentu wymaganego do wykonania świadczenia"},
           {"wersja"}}}});
    format.version = "6";
    format.subVersion = "3.0";
    return format;
}

} // namespace

const ExportFormat& TEksportSWIAD_6_3_0::Description()
{
    static const ExportFormat format = Describe630();
    return format;
}

TEksportSWIAD_6_3_0::TEksportSWIAD_6_3_0(int exportId, const ExportFormat& format)
    : TEksportSWIAD_5_2_0(exportId, format)
{
    // Adds to the specialities already set by the base constructors, where an assignment would
    // lose them.
    rules.specialities << "ZG";
    rules.resentKeepsVersion = true;
    rules.communeByCode = true;
    rules.resortPartVIII = true;
}

// Splits on czy_aktualna: a current visit takes the inherited path, a withdrawn one ends here.
void TEksportSWIAD_6_3_0::WriteSwiadczenie(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    if (row.IsTrue("czy_aktualna")) {
        TEksportSWIAD_5_2_0::WriteSwiadczenie(episode, errors);
        return;
    }
    // A visit withdrawn since it was chosen for the file: its service goes as a deletion, without data or positions.
    QString serviceErrors;
    // Messages are gathered apart so that the heading with the ward and period is added only when
    // there is something to report.
    Tags().Write(Element("swiadczenie"), {row["id_ps"], "T"}, serviceErrors);
    // Checked after the element has gone to Tags(), so it adds a message but does not hold the
    // deletion back.
    if (row.Int("porady") > 1)
        serviceErrors += "Do wizyty przypisanych jest kilka świadczeń z wypełnionym typem porady.";
    if (!serviceErrors.isEmpty())
        errors += "Informacje dotyczące wizyty w: " + row["jos_nazwa"] + " z okresu od:" + row["dt_od"] +
                  " do:" + row["dt_do"] + kCrLf + serviceErrors;
}

// Opens the service and its data and returns the elements that did open, outermost first; they are
// left open for the positions, so they have to be ended from the last to the first.
std::vector<const ElementSpec*> TEksportSWIAD_6_3_0::WriteSwiadczenieElementV4(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    std::vector<const ElementSpec*> opened;
    if (Tags().Start(Element("swiadczenie"), {row["id_ps"], "N"}, errors))
        opened.push_back(&Element("swiadczenie"));
    const QString kind = row["r_wizyty"];
    const QString mode = kind != u"H" ? row["tryb_przyj_amb"] : QString();
    // Kind H has no mode and is never reported. For the others an empty mode is missing; 0 is
    // missing too except for kind P, where it passes the check but is sent as an empty attribute.
    const bool modeMissing = kind != u"H" && (mode.isEmpty() || (kind != u"P" && mode == u"0"));
    if (Tags().Start(Element("dane-swiadczenia"),
                     {row["kod_swiadcz_wersja"], row["kod_swiadcz"], row["kod_swiadcz_podtyp"], Date(row["dt_od"]),
                      Date(row["dt_do"]), mode == u"0" ? QString() : mode, row["liczba_dni"]},
                     errors, modeMissing ? MissingValueMsg("dane-swiadczenia", "tryb") : QString()))
        opened.push_back(&Element("dane-swiadczenia"));
    return opened;
}

// One filled scale is enough to write the element; the other then goes empty.
void TEksportSWIAD_6_3_0::WriteSpo(const RowRef& position, QString& errors)
{
    if (!position["spo_skala_barthel"].isEmpty() || !position["spo_skala_glasgow"].isEmpty())
        Tags().Write(Element("nfz:spo"), {position["spo_skala_barthel"], position["spo_skala_glasgow"]}, errors);
}

// The lists are the position's own: a position recorded at another installation has its id there in
// id_rozliczenia_ps, which names another position here.
void TEksportSWIAD_6_3_0::WriteZgodyPlat(const RowRef& position)
{
    // Messages about consents end in this local text and are dropped, since the method has no
    // errors parameter to pass them on.
    QString unchecked;
    for (const QStringList& consent : Records(position["sygn_pisma_zgody"], 2))
        Tags().Write(Element("nfz:zgoda-plat"), {consent[0], consent[1]}, unchecked);
}

void TEksportSWIAD_6_3_0::WriteDokumentyDod(const RowRef& position, QString& errors)
{
    const std::vector<QStringList> documents = Records(position["dokumenty_dod"], 3);
    // Returning here keeps an empty nfz:dod-dok out of the file.
    if (documents.empty())
        return;
    Tags().Start(Element("nfz:dod-dok"), {}, errors);
    // A record with only two fields has an empty third one, which is accepted because wersja is
    // not required, unlike the system code and the document id.
    for (const QStringList& document : documents)
        Tags().Write(Element("nfz:dokument"), {document[0], document[1], document[2]}, errors);
    Tags().End(Element("nfz:dod-dok"));
}
