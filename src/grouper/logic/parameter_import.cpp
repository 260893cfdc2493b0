/*
 * Turns the payer's XML messages into rows of the grouper's parameter tables.
 * ImportGrouperParameters checks the message, finds or makes the version id, and has
 * ParameterImport walk the parts in document order, gathering rows in batches that Finish writes
 * out. ImportSummationMatrices replaces summing rows month by month under the fixed id 0. Both
 * work in one transaction committed at the very end, so an exception on the way leaves the stored
 * parameters uncommitted. A message refused as a whole gives a result code, while a missing
 * attribute or an unreadable number inside it is thrown to the caller.
 */
#include "grouper/logic/parameter_import.h"

#include "data/db.h"
#include "data/row_batch.h"
#include "grouper/logic/xml_texts.h"

#include <QHash>

namespace {

using namespace TJGPAnalizaXML;

const QString kMissingData = "Błąd podczas odczytu danych w formacie xml, brak wymaganych danych.";

/// The value of an attribute that the message must carry.
QString Required(const XmlElement& element, const QString& attribute)
{
    // Only absence is an error: an attribute that is present but empty passes and gives an empty
    // text.
    if (!element.HasAttribute(attribute))
        throw Error("Brak wymaganego atrybutu \"" + attribute + "\" elementu \"" + element.name +
                    "\" w komunikacie z parametrami JGP.");
    return element.Attribute(attribute);
}

/// NULL when absent.
Variant Optional(const XmlElement& element, const QString& attribute)
{
    return element.HasAttribute(attribute) ? Variant(element.Attribute(attribute)) : Variant::Null();
}

Variant Number(const XmlElement& element, const QString& attribute)
{
    // Makes no check that the attribute is there, unlike Required; a price that must be present
    // goes through Required first.
    return TextToNumberVariant(element.Attribute(attribute));
}

/// Parses a message from outside, with the database at hand; the error of result 1 or 21.
std::variant<XmlElement, JgpResult> ParseMessage(const QString& message)
{
    if (QString error; !CheckContext(0, error))
        return JgpResult{1, error};
    // A refused DTD keeps its own message and another parsing error gets the general one. C++
    // takes the first handler that fits, so the specific one has to come first.
    try {
        return ParseXmlWithoutDtd(message.toUtf8());
    } catch (const XmlDtdRefused& refused) {
        return JgpResult{21, refused.Message()};
    } catch (const Error&) {
        return JgpResult{21, "Błąd podczas odczytu danych w formacie xml."};
    }
}

/// Value ranges of the dictionaries: RODZAJ, the names of the bounds, whether the unit is stored, the bounds that
/// mean none.
struct RangeKind {
    const char* element;
    const char* kind;
    const char* from;
    const char* to;
    bool unit;
    const char* noUpperBound;
};
// A further kind of range needs just a row here: RangeOf finds it by the element name, and
// Dictionaries reads the attributes that the row names.
const RangeKind kRanges[] = {
    {"ograniczenie-czasu", "DL_POB", "czas-od", "czas-do", true, "9999"},
    {"ograniczenie-wieku", "WIEK", "wiek-od", "wiek-do", true, "9999"},
    {"ograniczenie-barthel-adl", "REH_BARTHEL_ADL", "skala-od", "skala-do", false, "99"},
    {"ograniczenie-asia", "REH_ASIA", "skala-od", "skala-do", false, "999"},
    {"ograniczenie-gmfcs", "REH_GMFCS", "skala-od", "skala-do", false, "999"},
    {"ograniczenie-ocena-pb", "REH_OC_PB", "skala-od", "skala-do", false, "999"},
    {"ograniczenie-ocena-pb-dzieci", "REH_OC_DZIECI", "skala-od", "skala-do", false, "999"},
};

/// One import: the version's id and its batches.
class ParameterImport {
public:
    ParameterImport(int version, QDate validFrom, QString type, const JgpProgress& progress, int total)
        : version_(version), validFrom_(validFrom), type_(std::move(type)), progress_(progress), total_(total)
    {
    }

    void Dictionaries(const XmlElement& dictionaries)
    {
        // An entry of an unknown kind is passed over but still counts as a step, because
        // ProgressTotal counts the children without looking at their names.
        Inform("Wczytywanie słowników");
        for (const XmlElement& entry : dictionaries.children) {
            if (const RangeKind* range = RangeOf(entry.name)) {
                // Both bounds go through the same test: "-1" or the kind's own top value becomes
                // NULL. An age entry from 18 to 9999 is stored as 18 and NULL, and one from -1 to
                // 17 as NULL and 17.
                const auto bound = [&](const char* attribute, const char* none) {
                    const QString value = Required(entry, attribute);
                    return value == "-1" || value == none ? Variant::Null() : Variant(value);
                };
                ranges_.Add({version_, range->kind, Required(entry, "kod"), bound(range->from, range->noUpperBound),
                             bound(range->to, range->noUpperBound),
                             range->unit ? Variant(Required(entry, "jednostka")) : Variant::Null()});
            } else if (entry.name == "ograniczenie-trybu-przy" || entry.name == "ograniczenie-trybu-wyp") {
                // The last column, ogr_dod, stays NULL here; the exclusions in Parameters are the
                // rows that may fill it.
                words_.Add({version_, entry.name == "ograniczenie-trybu-przy" ? "TRYB_P" : "TRYB_W",
                            Required(entry, "kod"), Required(entry, "tryby"), Required(entry, "nazwa"),
                            Variant::Null()});
            }
            ImportProgressStep();
        }
    }

    void Parameters(const XmlElement& parameters)
    {
        // The parts are handled in the order of the message. The ranks must come before the
        // procedure lists, since List looks them up at once: a list read earlier would be stored
        // with NULL ranks.
        Inform("Wczytywanie parametrów grupera");
        bool groupsAnnounced = false;
        for (const XmlElement& part : parameters.children) {
            if (part.name == "rangi-procedur") {
                // A procedure code named twice keeps its last rank, as QHash::insert replaces the
                // value.
                for (const XmlElement& rank : part.children)
                    if (rank.name == "ranga-procedury")
                        ranks_.insert(Required(rank, "kod-proc"), Required(rank, "waga"));
            } else if (part.name == "swiad-wyklucz") {
                Inform("Wczytywanie definicji wykluczeń");
                for (const XmlElement& exclusion : part.children) {
                    // The service code and the diagnoses may be missing and are then NULL, but the
                    // exclusion must name its kod-spec.
                    if (exclusion.name == "swiad-wyklucz-def")
                        words_.Add({version_, "SPEC_JOS", Optional(exclusion, "kod-swiad"),
                                    Required(exclusion, "kod-spec"), Variant::Null(), Optional(exclusion, "kody-icd")});
                    ImportProgressStep();
                }
            } else if (part.name == "listy-procedur" || part.name == "listy-rozpoznan") {
                // Both kinds of list have the same structure and go into the same table; the flag
                // decides the classification stored and whether ranks are looked up.
                const bool procedures = part.name == "listy-procedur";
                Inform(procedures ? "Wczytywanie listy procedur" : "Wczytywanie listy rozpoznań");
                for (const XmlElement& list : part.children) {
                    if (list.name == "lista")
                        List(list, procedures);
                    ImportProgressStep();
                }
            } else if (part.name == "grupa") {
                // std::exchange gives the old value and sets the flag, so the text is reported for
                // the first group and not again for the others.
                if (!std::exchange(groupsAnnounced, true))
                    Inform("Wczytywanie definicji grup");
                Group(part);
                ImportProgressStep();
            }
        }
    }

    void Matrices(const XmlElement& matrix)
    {
        // One table holds three kinds of pair, told apart by "ND" in the columns that do not
        // apply. In the order katalog, katalog_sum, kod_produktu, kod_prod_sum, catalogue A with
        // catalogue B gives A, B, ND, ND; product P with catalogue B gives ND, B, P, ND; product P
        // with product Q gives ND, ND, P, Q.
        const bool catalogues = matrix.name == "macierz-katalogow";
        Inform(catalogues ? "Wczytywanie macierzy sumowań dla katalogów" : "Wczytywanie macierzy sumowań dla świadczeń");
        for (const XmlElement& summing : matrix.children) {
            if (summing.name != (catalogues ? "katalog" : "swiadczenie"))
                continue;
            const QString code = Required(summing, "kod");
            for (const XmlElement& added : summing.children) {
                if (added.name == "katalog-do-sumowania")
                    matrices_.Add({version_, catalogues ? code : "ND", Required(added, "kod"), catalogues ? "ND" : code,
                                   "ND", validFrom_});
                else if (!catalogues && added.name == "swiadczenie-do-sumowania")
                    matrices_.Add({version_, "ND", "ND", code, Required(added, "kod"), validFrom_});
            }
        }
    }

    void Finish()
    {
        // Catalogue rows reach their batch only now, because an osobo-dni element may still change
        // a row made earlier. Call this once, after the last part: a second call would add them
        // again. The values must stand in the column order of the INSERT of catalogueBatch_.
        for (const CatalogueRow& row : catalogue_)
            catalogueBatch_.Add({version_, row.katalog, row.group, row.product, row.name, row.operation,
                                 row.hospital, row.planned, row.oneDay, row.shortStay, row.perDay, row.daysInGroup,
                                 row.outpatient, row.outpatientNotes, row.rehabState, row.rehabAdmission,
                                 row.rehabLength, row.rehabLimit, row.rehabPoints});
        // Writes what is still waiting in the batches. A new batch has to be added to this list,
        // or its last rows would not be flushed here.
        for (db::RowBatch* batch : {&ranges_, &words_, &lists_, &catalogueBatch_, &hospital_, &outpatient_,
                                    &rehabilitation_, &matrices_})
            batch->Flush();
    }

private:
    // One wycena of a group, kept in memory until Finish. The Variant fields that do not belong to
    // the grouper's type stay without a value.
    struct CatalogueRow {
        QString katalog, group, product, name, operation;
        Variant hospital, planned, oneDay, shortStay, perDay, daysInGroup, outpatient, outpatientNotes, rehabState,
            rehabAdmission, rehabLength, rehabLimit, rehabPoints;
    };

    static const RangeKind* RangeOf(const QString& element)
    {
        // Points into the constant table, so the result stays valid; null means that the element
        // is not a range.
        for (const RangeKind& range : kRanges)
            if (element == range.element)
                return &range;
        return nullptr;
    }

    void Inform(const QString& text) const
    {
        // The callback's answer is ignored here: an import can be stopped only at a progress step.
        if (progress_)
            progress_(JgpReport::Information, text, 0);
    }

    void ImportProgressStep()
    {
        // Step 50 of 200 reports 25. A total of 0 would divide by zero, so 100 is reported
        // instead. A stop is thrown as Abort, which leaves the import before its commit, so
        // nothing of it is kept.
        ++done_;
        if (progress_ && progress_(JgpReport::Percent, {}, total_ > 0 ? done_ * 100 / total_ : 100))
            throw Abort();
    }

    void List(const XmlElement& list, bool procedures)
    {
        const QString symbol = Required(list, "symbol");
        const QString type = Required(list, "typ");
        // The value is not stored; the call is there for its check, so a list without a name fails
        // the import.
        Required(list, "nazwa");
        for (const XmlElement& element : list.children) {
            if (element.name != "element")
                continue;
            const QString code = Required(element, "kod");
            // The end iterator stands for both cases without a rank: a diagnosis list, and a
            // procedure that has none. Either way the stored rank is NULL.
            const auto rank = procedures ? ranks_.constFind(code) : ranks_.cend();
            Variant weight = Variant::Null();
            if (rank != ranks_.cend()) {
                bool whole = false;
                // The column is an integer, so rank "3" is stored as 3, while "3a" is reported
                // with its list and code and ends the whole import.
                weight = rank->toInt(&whole);
                if (!whole) {
                    if (progress_)
                        progress_(JgpReport::Error, "Lista procedur: " + symbol + ", kod: " + code, 0);
                    throw ConversionError("Błąd konwersji (" + *rank + ")");
                }
            }
            lists_.Add({version_, procedures ? "ICD9" : "ICD10", symbol, type, code, weight});
        }
    }

    void Group(const XmlElement& group)
    {
        // The parts of a group are also order-dependent: wycena creates the catalogue row, and a
        // later osobo-dni fills in its day values. An osobo-dni that finds no row for the product
        // changes nothing.
        const QString symbol = Required(group, "symbol");
        const QString product = Required(group, "kod-swiadczenia");
        const QString name = Required(group, "nazwa");
        // A type other than REH and AOS is handled as a hospital one, here and in Path.
        const bool rehabilitation = type_ == "REH", outpatient = type_ == "AOS";
        const QString katalog = rehabilitation ? "1r" : outpatient ? "1s" : "1a";
        for (const XmlElement& part : group.children) {
            if (part.name == "wycena") {
                // The price is demanded for each type, but only hospital and outpatient rows carry
                // it, each in its own column.
                const Variant price = TextToNumberVariant(Required(part, "hosp-zwykla"));
                const bool hospital = !rehabilitation && !outpatient;
                // The tariff and description columns are filled by type and are otherwise NULL. A
                // group whose name ends with an asterisk is marked "1" in czy_zabieg, another one
                // "0".
                catalogue_.push_back({.katalog = katalog,
                                      .group = symbol,
                                      .product = product,
                                      .name = name,
                                      .operation = name.endsWith('*') ? "1" : "0",
                                      .hospital = hospital ? price : Variant::Null(),
                                      .planned = hospital ? Number(part, "hosp-planowa") : Variant::Null(),
                                      .oneDay = hospital ? Number(part, "jeden-dzien") : Variant::Null(),
                                      .outpatient = outpatient ? price : Variant::Null(),
                                      .outpatientNotes = rehabilitation ? Variant::Null() : Optional(group, "opis"),
                                      .rehabState = rehabilitation ? Optional(group, "opis") : Variant::Null(),
                                      .rehabAdmission = rehabilitation ? Optional(group, "opis2") : Variant::Null(),
                                      .rehabLength = rehabilitation ? Optional(group, "opis3") : Variant::Null()});
                // The position is kept and not a pointer, because a growing vector moves its rows.
                byProduct_[product].push_back(catalogue_.size() - 1);
            } else if (part.name == "osobo-dni") {
                // The rows are found by product and not by group, so a row that an earlier group
                // made for the same product gets these values too.
                for (const std::size_t index : byProduct_.value(product)) {
                    CatalogueRow& row = catalogue_[index];
                    if (row.katalog != katalog)
                        continue;
                    // The payer's REH values are stored crosswise, as the engine reads them.
                    if (rehabilitation) {
                        row.rehabLimit = Number(part, "osobodzien");
                        row.rehabPoints = Number(part, "liczba-dni");
                    } else {
                        row.daysInGroup = Number(part, "liczba-dni");
                        row.shortStay = Number(part, "hosp-1-dni");
                        row.perDay = Number(part, "osobodzien");
                    }
                }
            } else if (part.name == "war-kier") {
                Path(part, symbol);
            }
        }
    }

    /// One path of conditions that leads to the group.
    void Path(const XmlElement& path, const QString& group)
    {
        // These three are required whatever the type, though only the hospital row stores them.
        const QString listType = Required(path, "typ-listy");
        const QString list = Required(path, "kod-listy");
        const QString algorithm = Required(path, "kod-algorytmu");
        // The places for required procedures (kind "D"), filled in the order of the message. The
        // REH row takes all three, the AOS and hospital rows the first two.
        struct ProcedureSlot {
            Variant list = Variant::Null(), least = Variant::Null(), most = Variant::Null(), same = Variant::Null();
        } procedures[3];
        int usedProcedures = 0;
        Variant procedureNot = Variant::Null(), mainList = Variant::Null(), diagnosisNot = Variant::Null();
        Variant secondary[3] = {Variant::Null(), Variant::Null(), Variant::Null()};
        // Flags for the excluding conditions (kind "N"): the first procedure list and the first
        // diagnosis list of that kind are kept and later ones are passed over.
        bool procedureNotSet = false, diagnosisNotSet = false;
        for (const XmlElement& condition : path.children) {
            if (condition.name == "war-proc") {
                const QString kind = Required(condition, "typ-warunku");
                // With all three places taken, a further "D" condition matches neither branch and
                // is passed over. In the second branch std::exchange runs only for kind "N", so
                // other kinds leave the flag alone.
                if (kind == "D" && usedProcedures < 3)
                    procedures[usedProcedures++] = {Required(condition, "kod-listy"), Optional(condition, "min-liczba"),
                                                    Optional(condition, "max-liczba"),
                                                    Optional(condition, "identyczne")};
                else if (kind == "N" && !std::exchange(procedureNotSet, true))
                    procedureNot = Required(condition, "kod-listy");
            } else if (condition.name == "war-roz") {
                const QString kind = Required(condition, "typ-warunku");
                if (kind == "D") {
                    const QString diagnosis = Required(condition, "typ-rozpoznania");
                    // The first "Z" list becomes the main diagnosis and a later one is ignored.
                    // Lists of type "W" take the first free place: W1, Z1, W2 gives main Z1 and
                    // secondary W1, W2, NULL.
                    if (diagnosis == "Z" && mainList.IsNull()) {
                        mainList = Required(condition, "kod-listy");
                    } else if (diagnosis == "W") {
                        // Without the break one list would fill all the free places. A fourth "W"
                        // list finds none and is dropped; the REH row stores the first two, the
                        // hospital row all three.
                        for (Variant& slot : secondary)
                            if (slot.IsNull()) {
                                slot = Required(condition, "kod-listy");
                                break;
                            }
                    }
                } else if (kind == "N" && !std::exchange(diagnosisNotSet, true)) {
                    diagnosisNot = Required(condition, "kod-listy");
                }
            }
        }
        const auto optional = [&](const char* attribute) { return Optional(path, attribute); };
        // One row goes to the table of the grouper's type. The values follow the column list of
        // that table's INSERT, not the order of the slots: for AOS the list and minimum of both
        // procedures come first, then the maximum and the identical flag of each. Only AOS keeps
        // those last two.
        if (type_ == "AOS")
            outpatient_.Add({version_, group, procedures[0].list, procedures[0].least, procedures[1].list,
                             procedures[1].least, procedures[0].most, procedures[0].same, procedures[1].most,
                             procedures[1].same, optional("wiz-domowa"), optional("wiz-pohosp")});
        else if (type_ == "REH")
            rehabilitation_.Add({version_, group, optional("warunek-czasu"), optional("warunek-wieku"),
                                 optional("warunek-barthel-adl"), optional("warunek-asia"), optional("warunek-gmfcs"),
                                 optional("warunek-ocena-pb"), optional("warunek-ocena-pb-dzieci"), procedures[0].list,
                                 procedures[0].least, procedures[1].list, procedures[1].least, procedures[2].list,
                                 procedures[2].least, mainList, secondary[0], secondary[1]});
        else
            hospital_.Add({version_, group, listType, list, algorithm, optional("warunek-czasu"),
                           optional("warunek-wieku"), optional("warunek-plec"), optional("warunek-tryb-przyjecia"),
                           optional("warunek-tryb-wypisu"), procedures[0].list, procedures[0].least,
                           procedures[1].list, procedures[1].least, procedureNot, mainList, secondary[0],
                           secondary[1], secondary[2], diagnosisNot});
    }

    // The id_gruper of each row that this import adds.
    int version_;
    QDate validFrom_;
    QString type_;
    // Held by reference, so the callback must outlive the import object.
    const JgpProgress& progress_;
    int total_;
    int done_ = 0;
    // Procedure code to rank, still as text; List converts it when a list names the code.
    QHash<QString, QString> ranks_;
    std::vector<CatalogueRow> catalogue_;
    // Product code to the positions of its rows in catalogue_.
    QHash<QString, std::vector<std::size_t>> byProduct_;

    // In this and the following batches each placeholder is the array of one column, and unnest
    // puts the arrays side by side as rows. Columns are matched by position alone: the INSERT
    // list, the casts, the values given to Add and the count at the end must change together.
    db::RowBatch ranges_{R"sql(
        INSERT INTO jgp_pp_ogr_wart (id_gruper, rodzaj, kod_ogr, wieksze, mniejsze_od, jedn_miary)
        SELECT * FROM unnest(:0::integer[], :1::text[], :2::text[], :3::text[], :4::text[], :5::text[]))sql",
                         6};
    db::RowBatch words_{R"sql(
        INSERT INTO jgp_pp_ogr_slow (id_gruper, rodzaj, kod_ogr, kod, nazwa, ogr_dod)
        SELECT * FROM unnest(:0::integer[], :1::text[], :2::text[], :3::text[], :4::text[], :5::text[]))sql",
                        6};
    db::RowBatch lists_{R"sql(
        INSERT INTO jgp_listy_icd (id_gruper, klasyf_listy, kod_listy, typ_listy, kod, ranga)
        SELECT * FROM unnest(:0::integer[], :1::text[], :2::text[], :3::text[], :4::text[], :5::integer[]))sql",
                        6, 5000};
    // The prices and days are cast to numeric and the descriptions to text, so a value moved by
    // one place in Finish may fail the cast or land silently in a neighbouring column.
    db::RowBatch catalogueBatch_{R"sql(
        INSERT INTO jgp_pp_katalog (id_gruper, katalog, kod_jgp, kod_produktu, nazwa, czy_zabieg, taryfa_hosp,
                                    taryfa_hosp_plan, taryfa_hosp_1d, taryfa_mniej_2d, taryfa_osobodzien, dni_do_jgp,
                                    aos_taryfa, aos_uwagi, reh_ocena_stanu, reh_zasady_przyj, reh_czas_trwania,
                                    reh_limit_dni, reh_pkt_osbdn)
        SELECT * FROM unnest(:0::integer[], :1::text[], :2::text[], :3::text[], :4::text[], :5::varchar[],
                             :6::numeric[], :7::numeric[], :8::numeric[], :9::numeric[], :10::numeric[],
                             :11::numeric[], :12::numeric[], :13::text[], :14::text[], :15::text[], :16::text[],
                             :17::numeric[], :18::numeric[]))sql",
                                 19};
    db::RowBatch hospital_{R"sql(
        INSERT INTO jgp_param_jgp (id_gruper, kod_jgp, typ_listy, kod_listy, kod_alg, ogr_wart_dl_pob, ogr_wart_wiek,
                                   ogr_plec, ogr_slow_tryb_p, ogr_slow_tryb_w, ogr1_icd9_kod_listy, ogr1_icd9_krotnosc,
                                   ogr2_icd9_kod_listy, ogr2_icd9_krotnosc, ogr_icd9_neg, ogr_icd10_zas_kod_listy,
                                   ogr1_icd10_wsp_kod_listy, ogr2_icd10_wsp_kod_listy, ogr3_icd10_wsp_kod_listy,
                                   ogr_icd10_neg)
        SELECT * FROM unnest(:0::integer[], :1::text[], :2::text[], :3::text[], :4::text[], :5::text[], :6::text[],
                             :7::text[], :8::text[], :9::text[], :10::text[], :11::text[], :12::text[], :13::text[],
                             :14::text[], :15::text[], :16::text[], :17::text[], :18::text[], :19::text[]))sql",
                           20};
    // The maxima and the identical flags stand after both list and minimum pairs; Path adds its
    // values in this order.
    db::RowBatch outpatient_{R"sql(
        INSERT INTO jgp_aos_param (id_gruper, kod_jgp, ogr1_icd9_kod_listy, ogr1_icd9_krotnosc, ogr2_icd9_kod_listy,
                                   ogr2_icd9_krotnosc, ogr1_icd9_krotnosc_max, ogr1_icd9_fl_ident,
                                   ogr2_icd9_krotnosc_max, ogr2_icd9_fl_ident, fl_wiz_domowa, fl_wiz_pohosp)
        SELECT * FROM unnest(:0::integer[], :1::text[], :2::text[], :3::text[], :4::text[], :5::text[], :6::text[],
                             :7::text[], :8::text[], :9::text[], :10::text[], :11::text[]))sql",
                             12};
    db::RowBatch rehabilitation_{R"sql(
        INSERT INTO jgp_reh_param (id_gruper, kod_jgp, ogr_reh_dl_hosp, ogr_reh_wiek, ogr_reh_barthel_adl, ogr_reh_asia,
                                   ogr_reh_gmfcs, ogr_reh_oc_pb, ogr_reh_oc_dzieci, ogr1_icd9_kod_listy,
                                   ogr1_icd9_krotnosc, ogr2_icd9_kod_listy, ogr2_icd9_krotnosc, ogr3_icd9_kod_listy,
                                   ogr3_icd9_krotnosc, ogr_icd10_zas_kod_listy, ogr1_icd10_wsp_kod_listy,
                                   ogr2_icd10_wsp_kod_listy)
        SELECT * FROM unnest(:0::integer[], :1::text[], :2::text[], :3::text[], :4::text[], :5::text[], :6::text[],
                             :7::text[], :8::text[], :9::text[], :10::text[], :11::text[], :12::text[], :13::text[],
                             :14::text[], :15::text[], :16::text[], :17::text[]))sql",
                                 18};
    db::RowBatch matrices_{R"sql(
        INSERT INTO jgp_pp_macierz_sum (id_gruper, katalog, katalog_sum, kod_produktu, kod_prod_sum, data_od)
        SELECT * FROM unnest(:0::integer[], :1::text[], :2::text[], :3::text[], :4::text[], :5::date[]))sql",
                           6};
};

/// What the progress counts: the entries of the dictionaries, exclusions and lists, and the groups.
int ProgressTotal(const XmlElement& root)
{
    // Must agree with the calls of ImportProgressStep, or the percentage ends below or above 100.
    // Ten dictionary entries, four lists and six groups make 20 steps; the elements within a list
    // are not counted, nor are ranks and matrices.
    int total = 0;
    for (const XmlElement& part : root.children) {
        if (part.name == "slowniki")
            total += static_cast<int>(part.children.size());
        if (part.name != "parametry-grupera")
            continue;
        for (const XmlElement& child : part.children) {
            if (child.name == "swiad-wyklucz" || child.name == "listy-procedur" || child.name == "listy-rozpoznan")
                total += static_cast<int>(child.children.size());
            else if (child.name == "grupa")
                ++total;
        }
    }
    return total;
}

QString TwoDigits(const QString& version)
{
    // "5" becomes "05" and "12" stays, so that three version numbers of one or two digits join
    // into six digits.
    return version.size() == 2 ? version : "0" + version;
}

int MonthNumber(const QString& text)
{
    // Also used for years. Spaces around the number are allowed; an empty text or one with other
    // characters is thrown as a conversion error. The range of a month is left to the QDate built
    // from it.
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError("Błąd konwersji (" + text + ")");
    return number;
}

} // namespace

int TJGPAnalizaXML::NewGrouperVersionId(const QString& procedures, const QString& algorithm,
                                        const QString& parameters)
{
    // The highest two-digit beginning among the ids of eight digits or more, plus one; with no
    // such id yet the prefix starts at 1.
    int prefix = db::Scalar<int>(R"sql(
        SELECT coalesce(max(left(id_gruper::text, 2)::integer), 0) + 1 FROM jgp_gruper_wersja
         WHERE id_gruper > 9999999)sql");
    const QString versions = TwoDigits(procedures) + TwoDigits(algorithm) + TwoDigits(parameters);
    // Two types of one version numbering would get the same id: the next prefix that is free is taken.
    for (;; ++prefix) {
        // The id is the prefix followed by the six version digits: prefix 12 with versions 1, 12
        // and 3 gives 12011203. The conversion fails when a version holds something other than
        // digits or the number no longer fits an int, which also ends the search for a free
        // prefix.
        bool ok = false;
        const int id = (QString::number(prefix) + versions).toInt(&ok);
        if (!ok)
            throw ConversionError("Błąd konwersji (" + QString::number(prefix) + versions + ")");
        if (!db::Exists(R"sql(SELECT 1 FROM jgp_gruper_wersja WHERE id_gruper = :0)sql", id))
            return id;
    }
}

JgpResult TJGPAnalizaXML::ImportGrouperParameters(const QString& message, const JgpProgress& progress)
{
    auto parsed = ParseMessage(message);
    if (auto* failed = std::get_if<JgpResult>(&parsed))
        return *failed;
    // A reference into parsed, which therefore has to live until the end of the import.
    const XmlElement& root = std::get<XmlElement>(parsed);

    const QString version = root.Attribute("wersja");
    // The message version decides whether the structure is known at all, so it is checked before
    // anything else is read.
    if (!QStringList{"1.02", "1.03", "1.04", "1.05", "1.06", "1.07"}.contains(version))
        return {31, "Nieobsługiwana wersja komunikatu z parametrami JGP: " + version};
    for (const char* attribute : {"symbol", "wersja-procedur", "wersja-algorytmu", "wersja-parametrow"})
        if (!root.HasAttribute(attribute))
            return {31, kMissingData};
    const QString symbol = root.Attribute("symbol");
    // A message that names no type is taken as SZP and so goes the hospital way.
    const QString type = root.HasAttribute("typ-grupera") ? root.Attribute("typ-grupera") : "SZP";

    // Each part of the parameters may name the period; the last one that does holds.
    const XmlElement* period = nullptr;
    for (const XmlElement& part : root.children)
        if (const XmlElement* named = part.name == "parametry-grupera" ? part.Child("okres") : nullptr)
            period = named;
    if (!period || period->Attribute("rok").isEmpty() || period->Attribute("miesiac-od").isEmpty())
        return {31, kMissingData};
    // The parameters hold from the first day of the month: 2024 and 3 give 2024-03-01. A month
    // such as 13 converts to a number but makes no valid date, and is caught here.
    const QDate validFrom(MonthNumber(period->Attribute("rok")), MonthNumber(period->Attribute("miesiac-od")), 1);
    if (!validFrom.isValid())
        throw ConversionError("Błąd konwersji (" + period->Attribute("rok") + "-" + period->Attribute("miesiac-od") +
                              ")");
    // Counting walks the message once more, so it is left out when nobody listens.
    const int total = progress ? ProgressTotal(root) : 0;

    // The removal of the old rows and the writing of the new ones belong together: without one
    // transaction a failed import would leave the version without parameters.
    db::Transaction transaction;
    // A version is recognised by its symbol; 0 stands for none found.
    int id = db::Scalar<int>(R"sql(SELECT id_gruper FROM jgp_gruper_wersja WHERE wersja = :0 LIMIT 1)sql", symbol);
    if (id != 0) {
        // A repeated import keeps the id and replaces what hangs on it. PostgreSQL runs each
        // deleting WITH part to its end even though the UPDATE does not refer to it, so one
        // statement empties all eight tables. Of the version row itself only data_od changes. A
        // new table of parameters needs its own deletion here, or its rows would double.
        db::Execute(R"sql(
            WITH p AS (DELETE FROM jgp_param_jgp WHERE id_gruper = :0),
                 l AS (DELETE FROM jgp_listy_icd WHERE id_gruper = :0),
                 m AS (DELETE FROM jgp_pp_macierz_sum WHERE id_gruper = :0),
                 k AS (DELETE FROM jgp_pp_katalog WHERE id_gruper = :0),
                 w AS (DELETE FROM jgp_pp_ogr_wart WHERE id_gruper = :0),
                 s AS (DELETE FROM jgp_pp_ogr_slow WHERE id_gruper = :0),
                 a AS (DELETE FROM jgp_aos_param WHERE id_gruper = :0),
                 r AS (DELETE FROM jgp_reh_param WHERE id_gruper = :0)
            UPDATE jgp_gruper_wersja SET data_od = :1 WHERE id_gruper = :0)sql",
                    id, validFrom);
    } else {
        id = NewGrouperVersionId(root.Attribute("wersja-procedur"), root.Attribute("wersja-algorytmu"),
                                 root.Attribute("wersja-parametrow"));
        // The version row is written before the parameters that carry its id.
        db::Execute(R"sql(
            INSERT INTO jgp_gruper_wersja (id_gruper, wersja, data_od, typ_grupera, wersja_proc, wersja_alg, wersja_param)
            VALUES (:0, :1, :2, :3, :4, :5, :6))sql",
                    id, symbol, validFrom, type, root.Attribute("wersja-procedur"), root.Attribute("wersja-algorytmu"),
                    root.Attribute("wersja-parametrow"));
    }

    ParameterImport import(id, validFrom, type, progress, total);
    // Other children of the root are passed over without an error. Within this loop rows may still
    // be waiting in the batches, so Finish has to run before the commit.
    for (const XmlElement& part : root.children) {
        if (part.name == "slowniki")
            import.Dictionaries(part);
        else if (part.name == "parametry-grupera")
            import.Parameters(part);
        else if (part.name == "macierz-katalogow" || part.name == "macierz-swiadczen")
            import.Matrices(part);
    }
    import.Finish();
    transaction.Commit();
    return {};
}

JgpResult TJGPAnalizaXML::ImportSummationMatrices(const QString& message, const JgpProgress& progress)
{
    auto parsed = ParseMessage(message);
    if (auto* failed = std::get_if<JgpResult>(&parsed))
        return *failed;
    const XmlElement& root = std::get<XmlElement>(parsed);
    if (root.Attribute("wersja") != "1.00")
        return {31, "Nieobsługiwana wersja komunikatu z macierzami sumowań MAG: " + root.Attribute("wersja")};
    if (!root.HasAttribute("rok"))
        return {31, kMissingData};
    // The year stands once on the message and is joined with the month of each period.
    const int year = MonthNumber(root.Attribute("rok"));
    // Gives the first day of a period's month, which serves both as the key of the deletion and as
    // data_od of the new rows.
    const auto month = [&](const XmlElement& period) {
        const QDate date(year, MonthNumber(Required(period, "miesiac-od")), 1);
        if (!date.isValid())
            throw ConversionError("Błąd konwersji (" + period.Attribute("miesiac-od") + ")");
        return date;
    };
    // Only texts are reported and the callback's answer is ignored, so this import cannot be
    // stopped on the way.
    const auto inform = [&](const QString& text) {
        if (progress)
            progress(JgpReport::Information, text, 0);
    };

    db::Transaction transaction;
    // Months are replaced one after another, so the rows of a month are written before the next one deletes.
    db::RowBatch rows(R"sql(
        INSERT INTO jgp_pp_macierz_sum (id_gruper, katalog, katalog_sum, kod_produktu, kod_prod_sum, data_od)
        SELECT 0, * FROM unnest(:0::text[], :1::text[], :2::text[], :3::text[], :4::date[]))sql",
                      5);
    for (const XmlElement& matrix : root.children) {
        if (matrix.name == "macierz-katalogow") {
            inform("Wczytywanie macierzy sumowań dla katalogów");
            for (const XmlElement& period : matrix.children) {
                if (period.name != "okres-macierzy-katalogow")
                    continue;
                const QDate from = month(period);
                // Clears only the catalogue-with-catalogue pairs of this month under id 0. Rows
                // about products, other months and the rows of the grouper versions stay. A period
                // without entries therefore just empties its month.
                db::Execute(R"sql(
                    DELETE FROM jgp_pp_macierz_sum WHERE id_gruper = 0 AND data_od = :0 AND katalog <> 'ND'
                       AND katalog_sum <> 'ND' AND kod_produktu = 'ND' AND kod_prod_sum = 'ND')sql",
                            from);
                for (const XmlElement& catalogue : period.children)
                    if (catalogue.name == "katalog")
                        for (const XmlElement& added : catalogue.children)
                            if (added.name == "katalog-katalog")
                                rows.Add({Required(catalogue, "kod"), Required(added, "kod"), "ND", "ND", from});
                // Written before the next period deletes: if the message names the same month
                // twice, the later period replaces the earlier one instead of adding to it.
                rows.Flush();
            }
        } else if (matrix.name == "macierz-swiadczen") {
            inform("Wczytywanie macierzy sumowań dla świadczeń");
            for (const XmlElement& period : matrix.children) {
                if (period.name != "okres-macierzy-swiadczen")
                    continue;
                const QDate from = month(period);
                // Clears both kinds of product row, with a catalogue and with another product. The
                // condition does not overlap with that of the catalogue matrix, so the two
                // matrices can come in either order.
                db::Execute(R"sql(
                    DELETE FROM jgp_pp_macierz_sum WHERE id_gruper = 0 AND data_od = :0 AND katalog = 'ND'
                       AND kod_produktu <> 'ND')sql",
                            from);
                for (const XmlElement& product : period.children) {
                    if (product.name != "swiadczenie")
                        continue;
                    const QString code = Required(product, "kod");
                    for (const XmlElement& pair : product.children) {
                        if (pair.name != "katalog-swiadczenie")
                            continue;
                        // "T" adds the pair of the product with the whole catalogue. The single
                        // products below are stored either way: product P, catalogue K with "T"
                        // and one product Q give ND, K, P, ND and ND, ND, P, Q.
                        if (Required(pair, "sum-calosc") == "T")
                            rows.Add({"ND", Required(pair, "kod"), code, "ND", from});
                        for (const XmlElement& together : pair.children)
                            if (together.name == "swiadczenie-swiadczenie")
                                rows.Add({"ND", "ND", code, Required(together, "kod"), from});
                    }
                }
                rows.Flush();
            }
        }
    }
    // All months become visible together; an exception in a later one also takes back the months
    // already replaced.
    transaction.Commit();
    return {};
}
