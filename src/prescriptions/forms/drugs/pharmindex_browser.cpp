/*
 * Shows the packages of the Pharmindex tables in one grid, narrowed by a side list of ATC codes,
 * substances or producers. A category button goes through ShowCategory and a side-list row through
 * ApplyCategoryFilter, which both write to the shared filter record qbldrMain. Scrolling the main
 * list passes the current package to the separate description window, and the marked rows feed the
 * interaction check. Build has to run first, because it registers the filter fields, opens the
 * side lists and sets packages_.
 */
#include "prescriptions/forms/drugs/pharmindex_browser.h"

#include "core/structured_data.h"
#include "dictionaries/controls/words.h"
#include "office/logic/pharmindex.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"
#include "prescriptions/forms/drugs/interactions_window.h"
#include "prescriptions/forms/drugs/pharmindex_description.h"
#include "prescriptions/logic/drugs/pharmindex_texts.h"

using namespace ui;

namespace {

// The prefixes da, d and das are table aliases of the query in Build, so a renamed alias has to be
// changed here and in each ApplyCategoryFilter call.
const char* const kCategoryFilters[] = {"da.atc_code__LIKE", "d.new_reg__EQ", "das.active_sub_id__EQ",
                                        "d.producer_id__EQ"};

// The link's target is the bare producer_id, which the grid's OnLink handler turns back into a
// number to find the producer.
QString DrugText(const DataRow& row)
{
    return Format("<P align=\"left\"><B>%s</B> %s</P><A href=\"%s\">%s</A>",
                  CleanPharmindexHtml(row["product_name"].AsString()), row["form_dose"], row["producer_id"],
                  CleanPharmindexHtml(row["producer_name"].AsString()));
}

// The retail price is tested as a number and the refunded one as text, because cena_ref comes from
// the view and is printed as it stands. Either part can be missing; with neither, the cell stays
// empty.
QString PriceText(const DataRow& row)
{
    QString text;
    if (row["cena_detal"].AsDecimal() > 0)
        text = "Detaliczna: <B>" + FormatNumber(row["cena_detal"].AsDecimal(), "0.00") + "</B> PLN";
    if (!row["cena_ref"].AsString().isEmpty())
        text += Format("<BR>Refundowana: <B>%s</B> PLN (%s)", row["cena_ref"], row["odpl_chp"]);
    return text;
}

QString ProducerText(const DataRow& row)
{
    return Format("<B><FONT size=\"10\">%s</FONT></B><BR><FONT color=\"#808080\" size=\"8\">%s</FONT>",
                  CleanPharmindexHtml(row["producer_name"].AsString()),
                  CleanPharmindexHtml(row["company_name"].AsString()));
}

QString CompanyHint(const DataRow& row)
{
    return Format(
        "<B><FONT size=\"10\">%s</FONT></B><BR><FONT color=\"#808080\" size=\"8\">%s<BR>%s<BR>%s<BR>%s</FONT>",
        CleanPharmindexHtml(row["company_name"].AsString()), row["adres"], row["tel"], row["www"], row["email"]);
}

} // namespace

TfPharmindex::TfPharmindex() = default;
TfPharmindex::~TfPharmindex() = default;

void TfPharmindex::Build()
{
    SetCaption("PHARMINDEX®");
    // The joins to ATC codes and substances multiply rows. DISTINCT folds the repeats made by
    // substances, which are not selected, but atc_code is selected, so a product line with two ATC
    // codes still gives two rows per package. DISTINCT also requires drug_sort in the select list,
    // as the query sorts by it. OFFSET 0 keeps PostgreSQL from merging the lateral subquery into
    // the outer query, and LEFT JOIN ... ON true keeps packages without payments. Prices are
    // stored in hundredths: 1250 becomes 12.50.
    Query(R"sql(
        SELECT DISTINCT CAST(regexp_replace(d.product_name, '<[^>]*>|&#[0-9]+;', '', 'g') AS varchar(250)) AS nazwa_clear,
               d.otc, d.productline_id, d.drug_sort, d.product_name, pr.producer_name, da.atc_code, d.producer_id,
               d.product_id,
               p.package, p.dosage, p.single_prescription, p.package_id,
               CAST(d.form_dose AS varchar(250)) AS form_dose,
               CAST(p.price_full / 100.0 AS numeric(10, 2)) AS cena_detal, v.prices AS cena_ref, v.pays AS odpl_chp,
               v.ills AS chor_prz
          FROM pharm_drugs d
          JOIN pharm_producer pr ON pr.producer_id = d.producer_id
          JOIN pharm_package p ON p.product_id = d.product_id
          LEFT JOIN pharm_drug_atc da ON da.productline_id = d.productline_id
          LEFT JOIN pharm_drug_active_sub das ON das.productline_id = d.productline_id
          LEFT JOIN LATERAL (SELECT v.pays, v.ills, v.prices FROM v_pharm_illness_payments v
                              WHERE v.package_id = p.package_id OFFSET 0) v ON true
         WHERE TRUE --WHERE_COND
         ORDER BY d.drug_sort)sql")
        .FetchOnDemand();
    // The same path is built by GetSelectionData, so the two have to change together.
    Selects({"Parametry/productline_id"});
    // Every field that ApplyCategoryFilter writes to must be registered here first.
    for (const char* field : kCategoryFilters)
        qbldrMain.AddField(field);
    qbldrMain.AddField("_U_d.product_name__LIKE");

    const auto category = [this](const QString& caption, Category which) -> Action& {
        return AddAction(caption, [this, which] { ShowCategory(which); }).CheckedWhen([this, which] {
            return category_ == which;
        });
    };
    Action& drugs = category("Leki", Category::Drugs);
    Action& atc = category("ATC", Category::Atc);
    Action& substances = category("Substancje czynne", Category::Substances);
    Action& fresh = category("Nowe rejestracje", Category::NewRegistrations);
    Action& producers = category("Firmy Farm.", Category::Producers);
    const auto listed = [this] { return HasRow(); };
    Action& description = AddAction("Opis leku (F5)", [this] { ShowPharmindexDrugDescription(Field("package_id"), 0); })
                              .Shortcut("F5")
                              .EnabledWhen(listed);
    Action& generics = AddAction("Odpowiedniki", [this] {
                           ShowPharmindexDrugDescription(Field("package_id"), 1);
                       }).EnabledWhen(listed);
    Action& sameIllness = AddAction("Na tą samą chorobę", [this] {
                              ShowPharmindexDrugDescription(Field("package_id"), 2);
                          }).EnabledWhen(listed);
    Action& interactions = AddAction("Interakcje", [this] { CheckInteractions(); }).EnabledWhen(listed);

    const auto side = [this] {
        return category_ == Category::Atc || category_ == Category::Substances || category_ == Category::Producers;
    };
    // The numbers are positions in the Pages list below: ATC, substances, producers. The two
    // categories without a side list also give 2, which does not show because the column is hidden
    // for them.
    const auto sideIndex = [this] {
        return category_ == Category::Atc ? 0 : category_ == Category::Substances ? 1 : 2;
    };
    SetContent(Column{
        Row{Button{drugs}, Button{atc}, Button{substances}, Button{fresh}, Button{producers}, Spacer{},
            Label{GetPharmindexVersionHtml()}},
        Split{
            Column{Pages{sideIndex,
                         {
                             Grid{Col{"atc_desc", 30, "ATC"}.Rich().Text([this](const DataRow& row) {
                                 // Indents by four non-breaking spaces per level, so a code at
                                 // depth 2 gets eight. A code absent from atcDepths_ counts as
                                 // depth 0 and is not indented.
                                 return QString(atcDepths_.value(row["atc_code"].AsString()) * 4, QChar(0xA0)) + "<B>" +
                                        row["atc_code"].AsString().toHtmlEscaped() + "</B> - " +
                                        CleanPharmindexHtml(row["atc_desc"].AsString());
                             })}.On(atc_)
                                 .OnActivate(
                                     [this] { ApplyCategoryFilter("da.atc_code__LIKE", atc_["atc_code"].Value()); }),
                             Grid{Col{"active_sub_name", 30, "Substancje czynne"}.Rich().Text([](const DataRow& row) {
                                 return CleanPharmindexHtml(row["active_sub_name"].AsString());
                             })}.On(substances_)
                                 .OnActivate([this] {
                                     ApplyCategoryFilter("das.active_sub_id__EQ", substances_["active_sub_id"].Value());
                                 }),
                             Grid{Col{"producer_name", 30, "Firmy farmaceutyczne"}
                                      .Rich()
                                      .Text(ProducerText)
                                      .Hint(CompanyHint)}
                                 .On(producers_)
                                 .OnActivate([this] {
                                     ApplyCategoryFilter("d.producer_id__EQ", producers_["producer_id"].Value());
                                 }),
                         }}}
                .Stretch(1)
                .VisibleWhen(side),
            Grid{Col{"leki", 40, "Leki"}.Text(DrugText).Rich(),
                 {"package", 16, "Opakowanie"},
                 Col{"cena", 22, "Cena"}.Text(PriceText).Rich()}
                .MultiSelect()
                .Proportional()
                .OnActivate(description)
                .OnLink([this](const QString& producer) {
                    // ShowCategory first filters by the producer on which the side list happens to
                    // stand; Locate then moves to the linked producer and the second filter
                    // replaces the first.
                    ShowCategory(Category::Producers);
                    if (producers_.Locate("producer_id", producer.toInt()))
                        ApplyCategoryFilter("d.producer_id__EQ", producer.toInt());
                })
                .As(packages_)
                .Stretch(3),
        }
            .Stretch(),
        Row{Button{description}, Button{generics}, Button{sameIllness}, Button{interactions}, Spacer{}},
    });
    // Runs on each move in the main list. The call does nothing unless the description window is
    // visible and shows another package, so scrolling without it costs no query.
    dsetMain.afterScroll = [this](Dataset&) {
        if (HasRow())
            LocatePharmindexDescription(Field("package_id").Value());
    };
    atc_.Open(R"sql(
        SELECT atc_code, atc_desc FROM pharm_atc ORDER BY atc_code)sql");
    // The depths are worked out from the rows of atc_, so this has to follow its Open.
    atcDepths_ = pharmindex::AtcDepths(atc_);
    substances_.Open(R"sql(SELECT active_sub_id, active_sub_name FROM pharm_active_sub ORDER BY sort)sql");
    producers_.Open(R"sql(
        SELECT p.producer_id, p.producer_name, c.company_name, c.adres, c.tel, c.www, c.email
          FROM pharm_producer p JOIN pharm_company c ON c.company_id = p.company_id
         ORDER BY p.producer_name)sql");
    ApplyFilter();
}

void TfPharmindex::FormClose()
{
    TfABFDSetsBrw::FormClose();
}

QString TfPharmindex::GetSelectionTitle()
{
    if (!HasRow())
        return {};
    return Markup("<B>%1</B> %2", Field("product_name").AsString().replace("&#174;", "®"),
                  Field("form_dose").AsString());
}

// Without a current row the record still holds productline_id, with the value "0", so the receiver
// finds the same structure either way.
TStructuredData TfPharmindex::GetSelectionData()
{
    return TStructuredData::CreateRecord(
        "Parametry", {TStructuredData("productline_id", HasRow() ? Field("productline_id").Value() : Variant("0"))});
}

// Moves to the first row whose name without tags begins with the text, in any letter case. Empty
// text is turned away because every name starts with it, and the cursor would jump for nothing.
void TfPharmindex::SearchRow(const QString& text)
{
    if (text.isEmpty())
        return;
    Master().Locate(
        [text](const DataRow& row) { return row["nazwa_clear"].AsString().startsWith(text, Qt::CaseInsensitive); });
}

// Drugs, new registrations and producers change the filter at once. ATC and substances only bring
// up their side list and leave the packages as they are until a row there is activated.
// UpdateState comes last, when category_ already has its new value for the checked buttons and the
// visible panel.
void TfPharmindex::ShowCategory(Category category)
{
    category_ = category;
    switch (category) {
    case Category::Drugs: ApplyCategoryFilter({}, {}); break;
    case Category::NewRegistrations: ApplyCategoryFilter("d.new_reg__EQ", "0"); break;
    case Category::Producers:
        // An empty producer list has no current row to take an id from, so the filter is then left
        // alone.
        if (producers_.Active() && !producers_.IsEmpty())
            ApplyCategoryFilter("d.producer_id__EQ", producers_["producer_id"].Value());
        break;
    default: break;
    }
    UpdateState();
}

// The category filters exclude each other: the whole record is cleared before the one field is
// set, which also drops a name filter. Going from ATC code C09 to producer 15 therefore leaves
// only the producer. An empty field name only clears, and is never stopped by the check for an
// unchanged value.
void TfPharmindex::ApplyCategoryFilter(const QString& field, const Variant& value)
{
    if (!field.isEmpty() && qbldrMain[field].Value() == value)
        return;
    qbldrMain.StartEdit();
    qbldrMain.Record().ClearFields();
    if (!field.isEmpty())
        qbldrMain[field] = value;
    qbldrMain.Post();
}

void TfPharmindex::CheckInteractions()
{
    std::vector<PackageLabel> packages;
    for (const DataRow& row : packages_->ChosenRows()) {
        const QString package = row["package_id"].AsString();
        // One package can be marked in several rows, as the query repeats it for each ATC code of
        // its product line. Marked rows with packages 10, 10 and 12 give two entries and open the
        // window; 10 and 10 give one entry and open nothing.
        if (std::any_of(packages.begin(), packages.end(),
                        [&](const PackageLabel& known) { return known.package == package; }))
            continue;
        packages.push_back({package, Format("<B>%s</B> %s %s", CleanPharmindexHtml(row["product_name"].AsString()),
                                            row["form_dose"], row["package"])});
    }
    if (packages.size() >= 2)
        ShowDrugInteractions(packages);
}
