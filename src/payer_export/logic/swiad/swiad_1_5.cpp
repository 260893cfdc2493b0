// SWIAD 5;1.5: no recipient system in the header, the life-saving mark of the set, generated ids of patients known by
// no number, addresses with their territorial codes from the permanent address, entitlement ids of the positions and
// the visit, named documents of other entitlements, the passes of a stay and the causes of its discharge.
#include "payer_export/logic/swiad/swiad_values.h"
#include "payer_export/logic/swiad/swiad_versions.h"
#include "settlement/logic/payer_codes.h"

#include <algorithm>

using namespace swiad;

namespace {

// Builds the 5;1.5 export on top of the 4.1.4 one. A description derived from the previous format
// names the reads and the elements with their attributes, and the class overrides the steps whose
// content differs. The writers take the visit's row, fetch further rows by the name of a read, and
// hand values to Tags() for an element looked up by name, gathering messages in errors. Those
// names tie the two halves together, so a read or element renamed in the description must be
// renamed in its writer too. The steps for birth date, personal data and address read
// episode.identity, so the patient must be identified before they run.
constexpr Need R = Need::Required;

// The 5;2.0 description is derived from this one and the 6;3.0 description from that, so a change
// to an element or read here reaches both unless they replace it themselves.
ExportFormat Describe515()
{
    const ExportFormat& previous = TEksportSWIAD_4_1_4::Description();
    const ElementTable& old = previous.elements;
    // The first list holds reads, the second elements. Each read takes many visit ids at once
    // through :0 and returns id_opi, so that its rows can be told apart by visit. In
    // zespol_ratunkowy the IN join matches a lekarz row once even when two of the three columns
    // hold the same id, and an empty column matches nobody. Attribute order counts in the
    // elements: przepustka, nfz:ocena, nfz:dysfunkcja and others get their values by position, so
    // a reordered attribute here needs the same change in the writer.
    ExportFormat format = previous.Replacing(
        {{"przepustki", R"sql(
        SELECT id_opi, nr_przepustki, date_trunc('second', data_od) AS data_od, date_trunc('second', data_do) AS data_do
          FROM przepustka WHERE id_opi = ANY(:0) ORDER BY id_opi, data_od)sql",
          "id_opi"},
         {"zespol_ratunkowy", R"sql(
        SELECT r.id_opi, l.r_personelu, l.nr_prawa_zawodu, l.pesel
          FROM ksiega_rat_med r
          JOIN lekarz l ON l.id_lekarza IN (r.rat_personel_1, r.rat_personel_2, r.rat_personel_3)
         WHERE r.id_opi = ANY(:0) ORDER BY r.id_opi, l.id_lekarza)sql",
          "id_opi"},
         {"dysfunkcje", R"sql(
        SELECT id_opi, typ_oceny, rodzaj, stopien FROM dysfunkcje WHERE id_opi = ANY(:0)
         ORDER BY id_opi, typ_oceny, rodzaj)sql",
          "id_opi"}},
        {{"dane-zestawu", {{"swiad-ratuj-zycie", 0, Need::Always, "N"}, {"nfz:charakter", 0, Need::Always, "0"}}},
         Reshaped(old["swiadczenie"], {{"dni-lecz", {"usun"}}}, {"nfz:usun"}),
         {"adres",
          {{"panstwo", 2},
           {"miejscowosc", 56, R, "",
            "miejscowości w adresie zamieszkania w danych pacjenta lub na jednym z dokumentów UE"},
           {"ulica", 65},
           {"nr-domu", 9, R, "", "numeru domu w adresie zamieszkania w danych pacjenta lub na jednym z dokumentów UE"},
           {"nr-lok", 10},
           {"teryt", 7, Need::Optional, "",
            "kodu teryt w adresie zamieszkania w danych pacjenta lub na jednym z dokumentów UE"},
           {"kod-pocztowy", 10, Need::Optional, "", "kodu pocztowego w adresie zamieszkania pacjenta"}}},
         Reshaped(old["adres-w-polsce"],
                  {{"nr-lok",
                    {"teryt", 7, R, "",
                     "kodu teryt w adresie tymczasowym na jednym z dokumentów UE podpiętym pod wizytę"}}}),
         Reshaped(old["dokum-inne-upraw"],
                  {{"nr-dok", {"nazwa", 100, R, "", "nazwy dokumentu potwierdzającego uprawnienie"}}}),
         {"dok-upr-dod",
          {{"nazwa", 20, R, "", "nazwy dokumentu potwierdzający uprawnienia dodatkowe"}, {"id-dok", 20}}},
         {"upraw-dodatkowe", old["upraw-dodatkowe"].attributes},
         {"wypis",
          {{"tryb", 0, R, "", "trybu wypisu"},
           {"data", 0, R, "", "daty wypisu"},
           {"przycz-zgonu"},
           {"przyczyna-glowna", 0, R, "", "przyczyny głownej dla wypisu"}}},
         {"nfz:sesja",
          {{"id-inst", 38},
           {"id-sesji", 0, R, "", "jednoznacznego identyfikatora sesji w ramach instalacji świadczeniodawcy"},
           {"data-zak"},
           {"typ", 0, R, "", "typu sesji psychoterapii"}},
          "sesja"},
         {"ratownictwo",
          {{"przyczyna-wyjazdu", 0, R, "", "przyczyny wyjazdu zespołu ratownictwa medycznego"},
           {"zgon-osoby"},
           {"nr-powiadomienia", 0, R, "", "numery powiadomienia w księdze zespołu ratownictwa medycznego"},
           {"kod-zespolu", 0, R, "", "kodu zespołu ratownictwa medycznego"},
           {"powiadomienie-zdarzenie", 0, R, "", "czasu powiadomienia zespołu ratownictwa medycznego"},
           {"wyjazd", 0, R, "", "czasu wyjazdu zespołu ratownictwa medycznego"},
           {"przybycie", 0, R, "", "czasu przybycia zespołu ratownictwa medycznego"},
           {"tryb-zakonczenia", 0, R, "", "trybu zakończenia medycznych czynności ratunkowych"},
           {"przekazania-dyspozycji", 0, R, "", "czasu przekazania dyspozycji wyjazdu zespołu ratownictwa medycznego"},
           {"oddzial-ratunkowy-przek"},
           {"zakonczenie-czynnosci"}},
          nullptr,
          {{"personel-real", "czł. zespołu ratunkowego nr 1 lub nr 2"}}},
         {"nfz:reh-stac", {{"uplyw-czas"}, {"przyj-wypis"}}},
         {"nfz:ocena", {{"barthel-adl"}, {"asia"}, {"gmfcs"}}},
         {"nfz:ocena-pb"},
         {"nfz:ocena-dzieci"},
         {"nfz:dysfunkcja",
          {{"rodzaj", 0, R, "", "rodzaju dysfunkcji w ocenie zaburzeń dla rehabilitacji stacjonarnej"},
           {"stopien", 0, R, "", "stopnia dysfunkcji w ocenie zaburzeń dla rehabilitacji stacjonarnej"}}},
         {"przyczyny-wsp", {{"przyczyna-wsp", 0, R, "", "przyczyny współistniejącej dla wypisu"}}},
         {"przepustka",
          {{"nr-przepust", 0, R, "", "numeru przepustki"},
           {"data-od", 0, R, "", "daty i godziny rozpoczęcia przepustki"},
           {"data-do", 0, R, "", "daty i godziny zakończenia przepustki"}}}});
    format.version = "5";
    format.subVersion = "1.5";
    format.recipientSystemId = false;
    // What was exported is told apart from what was edited since, and the payer's judgements of before are gone.
    for (MarkSpec& mark : format.marks)
        if (std::string_view(mark.name) == "ps_rozliczenia")
            mark.columns.insert(
                mark.columns.end(),
                {{"nr_wersji_eksp", "m.wersja"}, {"stat_wal_d_poz_rozl", "NULL"}, {"stat_wer_danych", "NULL"}});
    // A deleted position sent again keeps its version and tells which one the payer has.
    format.marks.push_back({"ps_rozliczenia_usuniete",
                            "ps_rozliczenia",
                            "id_rozliczenia",
                            {{"generacja", "integer"}},
                            {{"nr_generacji", "m.generacja"},
                             {"nr_wersji_eksp", "t.nr_wersji"},
                             {"stat_wal_d_poz_rozl", "NULL"},
                             {"stat_wer_danych", "NULL"}}});
    return format;
}

} // namespace

const ExportFormat& TEksportSWIAD_5_1_5::Description()
{
    // Built on the first call and kept for the life of the program, so the reference returned
    // stays valid for the later formats and objects that use it.
    static const ExportFormat format = Describe515();
    return format;
}

// The format is a parameter so that a later version can pass its own description down through this
// constructor.
TEksportSWIAD_5_1_5::TEksportSWIAD_5_1_5(int exportId, const ExportFormat& format)
    : TEksportSWIAD_4_1_4(exportId, format)
{
    // Set in the body, after the base constructor has run, so it replaces whatever was there
    // before; the constructors of later versions run after it and can change it again.
    rules.deletedOnceTold = {"Z", "P"};
}

// Pads the patient's id to five digits and joins it with the year of entry: id 123 of 2011 with
// suffix NN gives 00123-2011-NN. A longer id is not cut, so 1234567 stays whole.
QString TEksportSWIAD_5_1_5::GeneratedId(const Episode& episode, const char* suffix) const
{
    return episode.row["id_pac"].rightJustified(5, u'0') + "-" + episode.row["pac_rok_wpisu"] + "-" + suffix;
}

// Takes the identity worked out for 4.1.4 and corrects it in steps whose order matters. The
// guardian step comes before the test for an empty typId, so a guardian it finds without a number
// also ends in a generated id.
TEksportSWIAD_base::Identity TEksportSWIAD_5_1_5::Identify(Episode& episode) const
{
    const RowRef& row = episode.row;
    Identity identity = TEksportSWIAD_4_1_4::Identify(episode);
    if (identity.status == u"D" && row["eksp_nn"] == u"2" && identity.typOsoby != u"O")
        IdentifyByGuardian(row, identity);
    // Only the id itself is replaced here; the type of id and the other fields stay as the earlier
    // steps left them.
    if (identity.status == u"B" && row["wer_kom_utw"] == u"5")
        identity.idOsoby = GeneratedId(episode, "NN");
    // A guardian known by no number: the child is named by a generated id.
    if (identity.typOsoby == u"O" && identity.typId.isEmpty())
        identity = {identity.status, "P", "NW", GeneratedId(episode, "NW")};
    // After the fallback above only the status is left of the former identity: a child with status
    // D, id 123 and year 2011 leaves as D, P, NW and 00123-2011-NW.
    return identity;
}

// Holds for typId NN only; a child named by a generated NW id still needs a birth date.
bool TEksportSWIAD_5_1_5::BirthDateOptional(const Episode& episode) const
{
    return episode.identity.typId == u"NN";
}

// Decides by the type of id. NN and NW get personal data only for a newborn, meaning status D with
// newbornData_ set. Type P without a needed address gets them for status B or C, for typOsoby O or
// for a newborn. Whatever is left, including type P with a needed address, gets them.
bool TEksportSWIAD_5_1_5::WantsDaneOsob(const Episode& episode) const
{
    const Identity& identity = episode.identity;
    const bool newborn = identity.status == u"D" && newbornData_;
    if (identity.typId == u"NN" || identity.typId == u"NW")
        return newborn;
    if (identity.typId == u"P" && !AddressNeeded(episode))
        return identity.status == u"B" || identity.status == u"C" || identity.typOsoby == u"O" || newborn;
    return true;
}

void TEksportSWIAD_5_1_5::WriteAddress(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    // A valid document supplies both addresses and the method returns, so the document's fields
    // are never mixed with those from the patient's record.
    if (const RowRef d = AddressDocument(episode); d.IsValid()) {
        // Only the residence has its house number split; the temporary address of the document
        // goes with its two fields as they are.
        const auto [house, flat] = SplitHouseNumber(d["os_adrw_nr"], d["os_adrw_nrl"]);
        // A patient known by no number goes without the document's residence; the temporary address in Poland that
        // a residence abroad calls for still goes.
        WriteAdres({{"panstwo", d["os_adrw_panstwo"].isEmpty() ? "PL" : d["os_adrw_panstwo"]},
                    {"kod-pocztowy", d["os_adrw_kodp"]},
                    {"teryt", d["os_adrw_teryt"]},
                    {"miejscowosc", d["os_adrw_miasto"]},
                    {"ulica", d["os_adrw_ulica"]},
                    {"nr-domu", house},
                    {"nr-lok", flat}},
                   {{"kod-pocztowy", d["os_adrt_kodp"]},
                    {"miejscowosc", d["os_adrt_miejsc"]},
                    {"teryt", d["os_adrt_teryt"]},
                    {"ulica", d["os_adrt_ulica"]},
                    {"nr-domu", d["os_adrt_nrd"]},
                    {"nr-lok", d["os_adrt_nrl"]}},
                   errors, episode.identity.typId == u"NN" ? Residence::Omitted : Residence::Written);
        return;
    }
    // Without a document the permanent address, in the asz_ columns, is the residence, and the
    // current address takes the place of the temporary one. Both house numbers are split, and an
    // empty country counts as PL.
    const auto [house, flat] = SplitHouseNumber(row["asz_nr_domu"], row["asz_nr_lokalu"]);
    const auto [currentHouse, currentFlat] = SplitHouseNumber(row["nr_domu"], row["nr_lokalu"]);
    WriteAdres({{"panstwo", row["pac_kraj"].isEmpty() ? "PL" : row["pac_kraj"]},
                {"kod-pocztowy", row["asz_kod_poczt"]},
                {"teryt", row["asz_kod_teryt"]},
                {"miejscowosc", row["asz_miasto"]},
                {"ulica", row["asz_ulica"]},
                {"nr-domu", house},
                {"nr-lok", flat}},
               {{"kod-pocztowy", row["kod_poczt"]},
                {"miejscowosc", row["miasto"]},
                {"teryt", row["kod_teryt"]},
                {"ulica", row["ulica"]},
                {"nr-domu", currentHouse},
                {"nr-lok", currentFlat}},
               errors);
}

// For basis U or UM a recorded id_upraw wins. For another basis it is used only when the row has
// no id_dok. What remains, such as U without a recorded id or another basis with a document, is
// left to the 4.1.4 rule.
QString TEksportSWIAD_5_1_5::BasisRowEntitlementId(const RowRef& entitlement, const QString& basis) const
{
    const QString recorded = entitlement["id_upraw"];
    if ((basis == u"U" || basis == u"UM") && !recorded.isEmpty())
        return recorded;
    if (basis != u"U" && basis != u"UM" && entitlement["id_dok"].isEmpty() && !recorded.isEmpty())
        return recorded;
    return TEksportSWIAD_4_1_4::BasisRowEntitlementId(entitlement, basis);
}

// A visit without a recorded entitlement id gets 1, so the result is never empty.
QString TEksportSWIAD_5_1_5::VisitEntitlementId(const Episode& episode) const
{
    return episode.row["id_upraw"].isEmpty() ? "1" : episode.row["id_upraw"];
}

void TEksportSWIAD_5_1_5::WriteUprawDodatkowe(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    // The additional entitlement decides alone: without it nothing is written, even if the inne_
    // columns of a document are filled.
    if (row["uprawnienia_po"].isEmpty())
        return;
    // The result is kept because End may follow only a Start that opened the element; otherwise
    // the nesting of the tags would break.
    const bool started = Tags().Start(Element("upraw-dodatkowe"), {row["uprawnienia_po"]}, errors);
    if (!row["inne_id"].isEmpty()) {
        const ElementSpec& document = Element("dok-upr-dod");
        Tags().Write(document,
                     ByName(document, {{"nazwa", row["inne_nazwa"]},
                                       {"id-dok", row["inne_id"]},
                                       {"data-wyst", Date(row["inne_od"])},
                                       {"data-do", Date(row["inne_do"])}}),
                     errors);
    }
    if (started)
        Tags().End(Element("upraw-dodatkowe"));
}

// Sorts the visit's diagnoses into the main cause, the cause of death and the accompanying causes
// before opening the element, since the first two are attributes of wypis and the accompanying
// ones its children.
void TEksportSWIAD_5_1_5::WriteWypis(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    const QString discharge = row["tryb_wypisu"];
    QString main, death;
    QStringList accompanying;
    for (const RowRef& d : Rows("rozpoznania", episode)) {
        const QString kind = d["id_elecz"];
        const QString weight = d["znacz_chor"];
        // If several rows qualify as the main cause, the last one read wins. ROZGO counts as the
        // cause of death only with discharge mode 9. An accompanying cause needs a weight of
        // exactly three characters starting with WS, so WS1 is taken and WS10 is not, and a sixth
        // one is dropped without a message.
        if (kind == u"ROWYP" && weight == u"ZAS")
            main = d["kod_ch"];
        else if (kind == u"ROZGO" && weight == u"ZAS" && discharge == u"9")
            death = d["kod_ch"];
        else if (kind == u"ROWYP" && weight.size() == 3 && weight.startsWith(u"WS") && accompanying.size() < 5)
            accompanying << d["kod_ch"];
    }
    // The mode, date and main cause are marked as required in the description, while the cause of
    // death may stay empty, as it does for any mode but 9.
    const ElementSpec& wypis = Element("wypis");
    const bool started = Tags().Start(
        wypis,
        ByName(wypis, {{"tryb", discharge},
                       {"data", Date(row["dt_do"])},
                       {"przycz-zgonu", death},
                       {"przyczyna-glowna", main}}),
        errors);
    for (const QString& cause : accompanying)
        Tags().Write(Element("przyczyny-wsp"), {cause}, errors);
    if (started)
        Tags().End(wypis);
}

// The three values follow the attribute order of przepustka. The read sorts the passes by their
// start and has already cut the times to whole seconds; a visit without passes writes nothing.
void TEksportSWIAD_5_1_5::WritePrzepustki(Episode& episode, QString& errors)
{
    for (const RowRef& pass : Rows("przepustki", episode))
        Tags().Write(Element("przepustka"), {pass["nr_przepustki"], Moment(pass["data_od"]), Moment(pass["data_do"])},
                     errors);
}

void TEksportSWIAD_5_1_5::WriteRatownictwo(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    // A rescue record of 2008 or earlier is passed over silently, without a message; the first
    // year sent is 2009.
    if (!row.IsTrue("ma_rat") || row.Int("ks_rat_rok") <= 2008)
        return;
    // The first two crew members are compulsory and the third is not. If either is missing, a
    // message is added and the whole element is left out.
    if (row["rat_personel_1"].isEmpty() || row["rat_personel_2"].isEmpty()) {
        errors += MissingValueMsg("ratownictwo", "personel-real");
        return;
    }
    // A copy that can be altered: the handover case below swaps the end of the activities for the
    // time the care was handed over.
    QHash<QString, QString> values = RescueValues(row);
    // The care handed over to an emergency ward ends the rescue there.
    if (QStringList{"1", "3", "4", "5"}.contains(row["rat_tryb_zakoncz"].left(1))) {
        // Only the first character of the mode counts, so 3A is treated like 3. Neither of the two
        // attributes is required in the description, so one can be sent without the other.
        values["oddzial-ratunkowy-przek"] = Moment(row["rat_dt_przekaz_opieki"]);
        values.remove("zakonczenie-czynnosci");
    }
    const bool started = Tags().Start(Element("ratownictwo"), ByName(Element("ratownictwo"), values), errors);
    // The crew go inside ratownictwo and so must be written before its End; they come in the order
    // of id_lekarza, not of the columns that name them.
    for (const RowRef& member : Rows("zespol_ratunkowy", episode))
        WritePersonel(member["r_personelu"], member["nr_prawa_zawodu"], member["pesel"], errors);
    if (started)
        Tags().End(Element("ratownictwo"));
}

// The mode is mapped by the rules of the day the visit ended, or of its start while it has no end.
// A visit from 30 December to 2 January is mapped as of 2 January.
QString TEksportSWIAD_5_1_5::AdmissionMode(const RowRef& row) const
{
    const QDate day = DayOf(row["dt_do"].isEmpty() ? row["dt_od"] : row["dt_do"]);
    return TRNFun::MapAdmissionModeForDate(row["tryb_przyj_skier"], day);
}

// Writes nothing unless one of the five assessment columns is filled or the visit is marked as
// having dysfunctions. Once it is written, nfz:ocena goes too, even if its three values are empty.
void TEksportSWIAD_5_1_5::WriteRehabilitacja(Episode& episode, QString& errors)
{
    const RowRef& row = episode.row;
    const bool any = std::ranges::any_of(std::initializer_list<const char*>{"reh_uplyw_czas", "reh_przyj_wypis",
                                                                            "reh_barthel_adl", "reh_asia", "reh_gmfcs"},
                                         [&](const char* column) { return !row[column].isEmpty(); });
    if (!any && !row.IsTrue("czy_dysf"))
        return;
    Tags().Start(Element("nfz:reh-stac"), {row["reh_uplyw_czas"], row["reh_przyj_wypis"]}, errors);
    Tags().Write(Element("nfz:ocena"), {row["reh_barthel_adl"], row["reh_asia"], row["reh_gmfcs"]}, errors);
    // Read once and then divided by typ_oceny: 1 goes to nfz:ocena-pb and 2 to nfz:ocena-dzieci,
    // other types being ignored. A group without rows opens no element.
    const std::vector<RowRef> dysfunctions = Rows("dysfunkcje", episode);
    for (const auto& [kind, element] : {std::pair{"1", "nfz:ocena-pb"}, std::pair{"2", "nfz:ocena-dzieci"}}) {
        std::vector<RowRef> assessed;
        std::ranges::copy_if(dysfunctions, std::back_inserter(assessed),
                             [&](const RowRef& d) { return d["typ_oceny"] == QLatin1StringView(kind); });
        if (assessed.empty())
            continue;
        Tags().Start(Element(element), {}, errors);
        for (const RowRef& d : assessed) {
            bool whole = false;
            // toInt clears the flag for text that is no whole number, so both 2,5 and 5 get the
            // range message while 1 to 4 pass. An empty degree is exempt from it because the
            // attribute is required and is reported as missing.
            const int degree = d["stopien"].toInt(&whole);
            // A dysfunction that fails its checks is left out.
            Tags().Write(Element("nfz:dysfunkcja"), {d["rodzaj"], d["stopien"]}, errors,
                         !d["stopien"].isEmpty() && (!whole || degree < 1 || degree > 4)
                             ? "Stopień dysfunckji musi być liczbą z zakresu 1-4" + kCrLf
                             : QString());
        }
        Tags().End(Element(element));
    }
    Tags().End(Element("nfz:reh-stac"));
}

// The stored code goes out unchanged, with no mapping.
QString TEksportSWIAD_5_1_5::AmbulatoryMode(const QString& stored) const
{
    return stored;
}

// A position without a recorded kind of consent is sent as kind 4.
QString TEksportSWIAD_5_1_5::ConsentKind(const RowRef& position) const
{
    return position["typ_zgody"].isEmpty() ? "4" : position["typ_zgody"];
}
