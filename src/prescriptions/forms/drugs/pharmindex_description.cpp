/*
 * Shows one package's description, its generics or the refunded drugs for the same illness, as the
 * window's parameter selects. Opening the main query triggers Opened, which loads the refunds,
 * composes the text and fills the list that the mode needs; a changed key followed by PostRefresh
 * thus moves the window to another package. The free functions at the end share a single window,
 * held by Registered until logout, while a form that creates its own instance reads resultValue
 * after closing.
 */
#include "prescriptions/forms/drugs/pharmindex_description.h"

#include "core/session_events.h"
#include "dictionaries/controls/words.h"
#include "office/logic/pharmindex.h"
#include "platform/devices/drug_database_library.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"

using namespace ui;

namespace {

// Pairs a heading with the column that holds its text. The columns must be among those selected in
// Build, and the order of kSections is the order on screen.
struct Section {
    const char* title;
    const char* field;
};

const Section kSections[] = {
    {"Skład", "sklad"},
    {"Działanie", "dzial"},
    {"Wskazania", "wskaz"},
    {"Przeciwskazania", "przec"},
    {"Środki ostrożności", "ostro"},
    {"Ciąża i karmienie piersią", "ciaza"},
    {"Działania niepożądane", "niepo"},
    {"Interakcje", "inter"},
    {"Dawkowanie", "dawko"},
    {"Uwagi", "uwagi"},
};

const QString kNbsp(QChar(0xA0));

// Gives an empty string when the library returns nothing. The #lt# and #gt# marks are replaced
// after the cleaning, so the entities that they become reach the label as written and show as <
// and >.
QString Readable(DrugDatabaseLibrary& library, const QString& stored)
{
    const QString answer = library.Decrypt(stored).value_or(QString());
    if (answer.isEmpty())
        return {};
    return CleanPharmindexHtml(answer).replace("#lt#", "&lt;").replace("#gt#", "&gt;");
}

QString Price(const Variant& price)
{
    return price.AsDecimal().ToString();
}

QString DrugText(const DataRow& row)
{
    return Format("<P align=\"left\"><B>%s</B> %s</P>%s", CleanPharmindexHtml(row["product_name"].AsString()),
                  row["form_dose"], row["producer_name"]);
}

// The refunded price is shown only if it is positive and differs from the retail one: 12.50 and
// 8.00 give two lines, 12.50 and 12.50 just the retail line. The generics query selects NULL for
// cena_ref, so that both lists can use this function.
QString PricesText(const DataRow& row)
{
    QString text;
    if (row["cena_detal"].AsDecimal() > 0)
        text = "Detaliczna: <B>" + Price(row["cena_detal"]) + "</B> PLN";
    if (row["cena_ref"].AsDecimal() > 0 && row["cena_ref"].AsDecimal() != row["cena_detal"].AsDecimal())
        text += "<BR>Refundowana: <B>" + Price(row["cena_ref"]) + "</B> PLN";
    return text;
}

std::unique_ptr<TfPharmindex_aux>& Registered()
{
    // The subscription is constructed after the window, so at program exit it is destroyed first
    // and cannot fire on a window that is gone. At logout it drops the window, so none is carried
    // over to the next user.
    static std::unique_ptr<TfPharmindex_aux> window;
    static const Subscription forgetting = LoggingOut().Subscribe([] { window.reset(); });
    return window;
}

} // namespace

QString TfPharmindex_aux::DescriptionText(const DataRow& package, const std::vector<DataRow>& refunds,
                                          DrugDatabaseLibrary& library)
{
    QString text;
    const QString category = package["presc_short"].AsString();
    // Every category except OTC is printed in red, including an empty one, which occurs when the
    // package has no match in pharm_prescriptions.
    text += Format(category == u"OTC" ? "<FONT size=\"12\"><B>%s</B> - %s</FONT><BR><BR>"
                                      : "<FONT size=\"12\" color=\"#E22323\"><B>%s</B> - %s</FONT><BR><BR>",
                   category, package["presc_full"]);
    text += "<FONT size=\"12\">";
    if (package["cena"].AsDecimal() > 0)
        text += Format("<B>%s:</B> %s PLN %s<BR>", "Cena detaliczna", FormatNumber(package["cena"].AsDecimal(), "0.00"),
                       "");
    QString rows;
    // Each refund takes two lines: the illness, with its ICD codes in brackets if it has some,
    // then the indented price and payment. Non-breaking spaces make the indent because rich text
    // collapses ordinary ones.
    for (const DataRow& refund : refunds) {
        const QString ills = refund["ch_ills"].AsString();
        rows += ills.isEmpty() ? Format(kNbsp + "•" + kNbsp + " %s<BR>", refund["description"])
                               : Format(kNbsp + "•" + kNbsp + " %s (%s)<BR>", refund["description"], ills);
        rows += Format(kNbsp + kNbsp + kNbsp + kNbsp + "Cena: %s PLN (Odpłatność: %s)<BR>",
                       FormatNumber(refund["ch_price"].AsDecimal(), "0.00"), refund["ch_pays"]);
    }
    text += rows.isEmpty() ? QString("<BR>")
                           : Format("<B>%s:</B><BR>%s<BR><BR>", "<BR>Wartość refundacji dla wskazań", rows);
    text += "</FONT>";
    // An empty sklad is taken to mean that the description has not been written, so the other
    // sections are not looked at; the category, price and refunds above are still shown.
    if (package["sklad"].AsString().isEmpty())
        return text + "<B>Opis w trakcie prac redakcyjnych.</B>";
    for (const Section& section : kSections)
        if (const QString stored = package[section.field].AsString(); !stored.isEmpty())
            text += Format("<B>%s:</B><BR>%s<BR><BR>", section.title, Readable(library, stored));
    return text;
}

void TfPharmindex_aux::Build()
{
    // Must precede the opening of the data, as Opened dereferences library_ to read the sections.
    library_ = &drug_library::Load("Błąd ładowania biblioteki interpretacji interakcji. \r");
    SetCaption(GetFormCaption());
    // The inner join to pharm_description means that a package without a description returns no
    // row at all; Opened has a separate text for that case.
    Query(R"sql(
        SELECT dg.otc, dg.product_id, dg.product_name, dg.producer_name, CAST(dg.form_dose AS varchar(255)) AS form_dose,
               ds.sklad, ds.dzial, ds.wskaz, ds.przec, ds.ostro, ds.ciaza, ds.niepo, ds.inter, ds.dawko, ds.uwagi,
               ds.productline_id, ds.active_sub, ds.producer, ds.atc_code, ds.packages, ds.productline_name,
               p.package, p.package_id, CAST(p.price_full / 100.0 AS numeric(10, 2)) AS cena,
               pr.shortname AS presc_short, pr.fullname AS presc_full
          FROM pharm_package p
          JOIN pharm_drugs dg ON dg.product_id = p.product_id
          JOIN pharm_description ds ON ds.productline_id = dg.productline_id
          LEFT JOIN pharm_prescriptions pr ON pr.id_presc = p.id_presc
         WHERE p.package_id = CAST(:package_id AS integer))sql")
        .Link("package_id", Key{0});
    dsetMain.afterOpen = [this](Dataset&) { Opened(); };

    const auto drug = Col{"leki", 40, "Leki"}.Text(DrugText).Rich();
    SetContent(Column{
        Label{[this] { return header_; }}.Wrapped(),
        Pages{[this] { return std::clamp(Param(), 0, 2); },
              {
                  Scroll{Label{[this] { return description_; }}.Wrapped()},
                  Grid{drug,
                       Col{"cena", 12, "Cena"}.Text([](const DataRow& row) { return PricesText(row); }).Rich(),
                       {"package", 16, "Opakowanie"},
                       {"producer_name", 20, "Producent"},
                       {"form_dose", 16, "Dawka"}}
                      .On(generics_)
                      .OnActivate([this] { Pick(); }),
                  Grid{drug,
                       Col{"cena", 16, "Cena"}.Text([](const DataRow& row) { return PricesText(row); }).Rich(),
                       {"package", 16, "Opakowanie"}}
                      .On(sameIllness_)
                      .OnActivate([this] { Pick(); }),
              }}
            .Stretch(),
    });
    SetButtons(Row{Spacer{}, Button{ActExit}.Cancels()});
    SetPreferredSize(760, 620);
}

QString TfPharmindex_aux::GetFormCaption()
{
    switch (Param()) {
    case kGenerics: return "Generyki";
    case kSameIllness: return "Leki refundowane na tą samą chorobę";
    default: return "Opis leku";
    }
}

// Runs whenever the main query opens and rebuilds everything that depends on the package. Each
// secondary dataset is closed before it is opened again, as it may still hold the previous
// package's rows.
void TfPharmindex_aux::Opened()
{
    const Variant package = GetKeyValue(0);
    refunds_.Close();
    // Codes within one icd_code array are joined by " + ", separate rows by a comma, and the %
    // signs are removed: the arrays {I10, E11%} and {I15} can read "I10 + E11, I15".
    refunds_.Open(R"sql(
        SELECT pi.package_id, pi.id_illness, n.description, CAST(pi.price_patient / 100.0 AS numeric(10, 2)) AS ch_price,
               getpharmpayment(pi.id_illness_payment) AS ch_pays,
               (SELECT string_agg(replace(array_to_string(i.icd_code, ' + '), '%', ''), ', ')
                  FROM pharm_illness_icd i WHERE i.id_illness = pi.id_illness) AS ch_ills
          FROM pharm_package_illness pi
          LEFT JOIN pharm_illness_names n ON n.id_illness = pi.id_illness
         WHERE pi.package_id = CAST(:0 AS integer)
         ORDER BY pi.package_id, pi.id_illness)sql",
                  package);
    std::vector<DataRow> refunds;
    for (int row = 0; row < refunds_.RowCount(); ++row)
        refunds.push_back(refunds_.RowAt(row));
    if (HasRow()) {
        description_ = DescriptionText(Master().CurrentRow(), refunds, *library_);
        header_ = Format("<P align=\"left\"><B>%s</B> %s</P>%s", CleanPharmindexHtml(Field("product_name").AsString()),
                         Field("form_dose").AsString() + "  " + Field("package").AsString(), Field("producer_name"));
    } else {
        description_ = "<BR><B>Opis w trakcie prac redakcyjnych.</B>";
        header_.clear();
    }

    if (Param() == kGenerics) {
        generics_.Close();
        // Two product lines are generics of each other when their sorted substance lists are
        // equal: "3;7" matches "3;7" but not "3". A line without substances gives NULL, which
        // equals nothing, so it is never listed. DISTINCT ON with this ORDER BY keeps the package
        // with the lowest id from each line, after the current package has been left out.
        generics_.Open(R"sql(
            SELECT DISTINCT ON (d.productline_id) d.productline_id, d.product_id, d.product_name, d.form_dose,
                   d.producer_name, p.package, CAST(p.price_full / 100.0 AS numeric(10, 2)) AS cena_detal,
                   CAST(NULL AS numeric) AS cena_ref
              FROM pharm_drugs d
              JOIN pharm_package p ON p.product_id = d.product_id
             WHERE p.package_id <> CAST(:1 AS integer)
               AND (SELECT string_agg(CAST(s.active_sub_id AS text), ';' ORDER BY s.active_sub_id)
                      FROM pharm_drug_active_sub s WHERE s.productline_id = d.productline_id)
                 = (SELECT string_agg(CAST(s.active_sub_id AS text), ';' ORDER BY s.active_sub_id)
                      FROM pharm_drug_active_sub s WHERE s.productline_id = CAST(:0 AS integer))
             ORDER BY d.productline_id, p.package_id)sql",
                       Field("productline_id"), package);
    } else if (Param() == kSameIllness) {
        sameIllness_.Close();
        // Row g is the current package, compared with the others slot by slot. The > 0 tests keep
        // unused slots from matching: illnesses 14, 0, 0 match 14, 3, 0 through the first slot,
        // while 14, 0, 0 and 21, 0, 0 do not match through their zeros.
        sameIllness_.Open(R"sql(
            SELECT d.product_id, d.product_name, d.form_dose, d.producer_name, p.package,
                   CAST(pp.price_full / 100.0 AS numeric(10, 2)) AS cena_detal,
                   CAST(pp.price_presc / 100.0 AS numeric(10, 2)) AS cena_ref
              FROM pharm_package_prices pp
              JOIN pharm_package p ON p.package_id = pp.package_id
              JOIN pharm_drugs d ON d.product_id = p.product_id
              JOIN pharm_package_prices g ON g.package_id = CAST(:0 AS integer)
             WHERE pp.package_id <> g.package_id
               AND ((g.id_illness_1 > 0 AND pp.id_illness_1 = g.id_illness_1)
                 OR (g.id_illness_2 > 0 AND pp.id_illness_2 = g.id_illness_2)
                 OR (g.id_illness_3 > 0 AND pp.id_illness_3 = g.id_illness_3))
             ORDER BY upper(d.drug_sort), p.package)sql",
                          package);
    }
}

void TfPharmindex_aux::Pick()
{
    // Only the generics list returns a product. From the other list the result is an empty string,
    // which TfLekiPharmindex::DescriptionClosed treats as no choice, so the window merely closes.
    resultValue = Param() == kGenerics && generics_.Active() && !generics_.IsEmpty() ? generics_["product_id"].Value()
                                                                                     : Variant(QString());
    Close(ModalResult::Ok);
}

void ShowPharmindexDrugDescription(const Variant& package, int mode)
{
    std::unique_ptr<TfPharmindex_aux>& window = Registered();
    // A visible window is left as it is, even if another mode was asked for. A closed one stays in
    // Registered, hidden, until the assignment below replaces and destroys it.
    if (window && window->isVisible())
        return;
    window =
        CreateForm<TfPharmindex_aux>({.keys = {package}, .start = Op::Refresh, .allow = Op::Refresh, .param = mode});
    window->Initiate();
    window->ShowWindow();
}

void LocatePharmindexDescription(const Variant& package)
{
    std::unique_ptr<TfPharmindex_aux>& window = Registered();
    // Called on every scroll of the browser, so it leaves early when no window is visible or the
    // package is already the one shown.
    if (!window || !window->isVisible() || window->GetKeyValue(0) == package)
        return;
    window->SetKeyValue(0, package);
    window->PostRefresh();
}
