/*
 * Lets the user find a Pharmindex package by typed name, side list or producer link, and hands it
 * over as a TLek. Every filter lives in qbldrMain: ApplyViewFilter replaces its contents, and
 * qbldrMainApply turns the chosen substance or ATC code into an SQL condition. The side lists are
 * opened when first shown. The form owns its description window, which follows the current row and
 * may return a generic to choose; that window is released in DescriptionClosed or FormClose, not
 * by its Close call.
 */
#include "prescriptions/forms/drugs/pharmindex_chooser.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "office/logic/pharmindex.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"
#include "prescriptions/forms/drugs/pharmindex_description.h"
#include "prescriptions/logic/drugs/pharmindex_texts.h"

using namespace ui;

namespace {

/// The name as it is shown, for the search: each tag and each numeric entity goes, the text between them stays.
constexpr auto kShownName =
    R"frag(upper(regexp_replace(d.product_name, '<[^>]*>|&#[0-9]+;', '', 'g')) LIKE upper(:nazwa) || '%')frag";

// Builds the grid cell and its hint as one string, parted by "<BR>@". The cell takes what stands
// before the marker and AfterMarker what follows, so the marker must stay the same in all three
// places. Blank contact fields are left out of the hint with their line break.
QString ProducerText(const DataRow& row)
{
    QString text = Format("<B>%s</B><BR><FONT size=\"8\" color=\"#404040\">%s</FONT>",
                          CleanPharmindexHtml(row["producer_name"].AsString()),
                          CleanPharmindexHtml(row["company_name"].AsString()));
    text += Format("<BR>@<FONT size=\"10\"><B>%s</B></FONT><FONT color=\"#404040\">",
                   CleanPharmindexHtml(row["company_name"].AsString()));
    for (const char* field : {"adres", "tel", "www", "email"})
        if (const QString value = row[field].AsString().trimmed(); !value.isEmpty())
            text += "<BR>" + EscapeMarkup(value);
    return text + "</FONT>";
}

QString AfterMarker(const QString& text)
{
    const qsizetype marker = text.indexOf("<BR>@");
    // The marker "<BR>@" is five characters long: found at position 40, it makes the hint start at
    // 45. Text without a marker gives an empty hint.
    return marker < 0 ? QString() : text.mid(marker + 5);
}

} // namespace

TfLekiPharmindex::TfLekiPharmindex() = default;
TfLekiPharmindex::~TfLekiPharmindex() = default;

void TfLekiPharmindex::Build()
{
    SetCaption("Baza leków Pharmindex");
    // Substances and ATC codes are not joined here but tested with EXISTS in qbldrMainApply, so a
    // product line with several of them does not repeat its packages. The lateral subquery is kept
    // separate by OFFSET 0, and ON true keeps packages that have no payment rows.
    Query(R"sql(
        SELECT CAST(d.form_dose AS varchar(255)) AS form_dose, d.producer_id, d.product_id, d.product_name,
               d.productline_id, p.package, p.package_id, pr.producer_name, CAST(v.pays AS varchar(64)) AS odpl_chp,
               CAST(v.ills AS varchar(255)) AS chor_prz
          FROM pharm_drugs d
          JOIN pharm_package p ON p.product_id = d.product_id
          JOIN pharm_producer pr ON pr.producer_id = d.producer_id
          LEFT JOIN LATERAL (SELECT v.pays, v.ills FROM v_pharm_illness_payments v
                              WHERE v.package_id = p.package_id OFFSET 0) v ON true
         WHERE TRUE --WHERE_COND
         ORDER BY upper(d.drug_sort), upper(p.package))sql")
        .FetchOnDemand();
    // The substance and ATC filters take two fields each: the plain one holds the chosen value,
    // the _EXPR one the SQL condition that qbldrMainApply derives from it.
    for (const char* field : {"d.producer_id__EQ", "substancja", "substancja_EXPR", "atc", "atc_EXPR"})
        qbldrMain.AddField(field);
    // NameFilterField gives no field for this chooser; the name condition is added here, on top of
    // the text built from the other filters. The typed name goes in as the parameter nazwa, not as
    // part of the SQL text.
    qbldrMain.onGetWhereExpr = [this] {
        QString where = qbldrMain.BuildWhereText();
        if (const QString typed = qbldrMain["filtr"].AsString(); !typed.isEmpty())
            qbldrMain.AddParamCondition(where, kShownName, "nazwa", typed);
        return where;
    };

    // An empty view_ equals no View value, so with the side panel closed none of the three buttons
    // is checked.
    const auto viewButton = [this](const QString& caption, View view) -> Action& {
        return AddAction(caption, [this, view] { ToggleView(view); }).CheckedWhen([this, view] {
            return view_ == view;
        });
    };
    Action& atc = viewButton("ATC", View::Atc);
    Action& substances = viewButton("Substancje czynne", View::Substances);
    Action& producers = viewButton("Firmy farm.", View::Producers);
    Action& description = AddAction("Opis leku", [this] { ToggleDescription(0); })
                              .Icon("documentinfo")
                              .EnabledWhen([this] { return HasRow(); })
                              .CheckedWhen([this] { return description_ != nullptr; });
    Action& generics =
        AddAction("Odpowiedniki", [this] { ToggleDescription(1); }).EnabledWhen([this] { return HasRow(); });

    const auto display = [](const DataRow& row) {
        return CleanPharmindexHtml(Format("<P><B>%s </B>%s</P><P><A href=\"%s\">%s</A></P>", row["product_name"],
                                          row["form_dose"], row["producer_id"], row["producer_name"]));
    };
    SetContent(Column{
        SearchPanel(Row{Button{atc}, Button{substances}, Button{producers}}),
        Split{
            Column{
                DrugGrid({Col{"leki", 40, "Leki"}.Text(display).Rich(),
                          {"package", 16, "Opakowanie"},
                          Col{"chor_prz", 20, "Wskazania"}.Wrap(),
                          Col{"odpl_chp", 10, "Odpłatność"}.Center()})
                    .OnLink([this](const QString& producer) { ShowProducer(producer); }),
                Label{[this] { return Indications(); }}.Wrapped(),
            }
                .Stretch(3),
            Column{SidePanel()}.Stretch(1).VisibleWhen([this] { return view_.has_value(); }),
        }
            .Stretch(),
        Row{Button{description}, Button{generics}, Spacer{}, Label{GetPharmindexVersionHtml()}},
    });
    dsetMain.afterScroll = [this](Dataset&) { FollowRow(); };
}

Element TfLekiPharmindex::SidePanel()
{
    // The page number is the numeric value of View, so the grids below must stay in the order of
    // that enum. With no view the index is 0, but Build hides the whole column then.
    return Pages{
        [this] { return view_ ? static_cast<int>(*view_) : 0; },
        {
            Grid{Col{"atc_desc", 30, "ATC"}.Rich().Text([this](const DataRow& row) {
                return QString(atcDepths_.value(row["atc_code"].AsString()) * 4, QChar(0xA0)) +
                       CleanPharmindexHtml(Format("<B>%s</B> - %s", row["atc_code"], row["atc_desc"]));
            })}.On(atc_)
                .OnActivate([this] { ApplyViewFilter("atc", atc_["atc_code"].Value()); }),
            Grid{Col{"active_sub_name", 30, "Substancje czynne"}.Rich().Text([](const DataRow& row) {
                return CleanPharmindexHtml(row["active_sub_name"].AsString());
            })}.On(substances_)
                .OnActivate([this] { ApplyViewFilter("substancja", substances_["active_sub_id"].Value()); }),
            Grid{Col{"producer_name", 30, "Firmy farmaceutyczne"}
                     .Rich()
                     .Text([](const DataRow& row) { return ProducerText(row).section("<BR>@", 0, 0); })
                     .Hint([](const DataRow& row) { return AfterMarker(ProducerText(row)); })}
                .On(producers_)
                .OnActivate([this] { ApplyViewFilter("d.producer_id__EQ", producers_["producer_id"].Value()); }),
        }};
}

// Gathers the ICD10 codes that Indications highlights: those in chor_przewl for the patient that
// have no data_do, and those in chor_rozp for this visit. UNION returns a code found in both only
// once.
void TfLekiPharmindex::IntActInitiateExecute()
{
    for (const db::Row& row : db::Rows(R"sql(
            SELECT kod_ch FROM chor_przewl WHERE klasyf_ch = 'ICD10' AND data_do IS NULL AND id_pac = :0
            UNION
            SELECT kod_ch FROM chor_rozp WHERE klasyf_ch = 'ICD10' AND id_opi = :1)sql",
                                       PatientId(), VisitId()))
        patientCodes_ << row["kod_ch"].AsString();
}

void TfLekiPharmindex::qbldrMainApply()
{
    TfLekiBase::qbldrMainApply();
    // A typed name narrows the list through its index; only the whole list comes in packets, in its order.
    dsetMain.SetFetchOnDemand(qbldrMain["filtr"].IsBlank());
    // The condition is rewritten on every apply, so an emptied substancja also empties its _EXPR
    // and no earlier choice lingers. The id is cast to text because it is compared with a quoted
    // value.
    const QString substance = qbldrMain["substancja"].AsString();
    qbldrMain["substancja_EXPR"] =
        substance.isEmpty() ? QString() : QString(R"frag(EXISTS (SELECT FROM pharm_drug_active_sub s
                                              WHERE s.productline_id = d.productline_id
                                                AND CAST(s.active_sub_id AS text) = '#substancja#'))frag");
    // The code is matched as a prefix, so a choice of a group includes everything beneath it: C09
    // also finds a drug with the code C09AA05.
    const QString atc = qbldrMain["atc"].AsString();
    qbldrMain["atc_EXPR"] = atc.isEmpty() ? QString() : QString(R"frag(EXISTS (SELECT FROM pharm_drug_atc a
                                                                    WHERE a.productline_id = d.productline_id
                                                                      AND a.atc_code LIKE '#atc#' || '%'))frag");
    // A choice from a side list lists its drugs without typing.
    if (!substance.isEmpty() || !atc.isEmpty() || !qbldrMain["d.producer_id__EQ"].IsBlank())
        qbldrMain["blokada_EXPR"] = QString();
}

void TfLekiPharmindex::ApplyViewFilter(const QString& field, const Variant& value)
{
    qbldrMain.StartEdit();
    qbldrMain.Record().ClearFields();
    if (!field.isEmpty())
        qbldrMain[field] = value;
    RefreshData(Position::Keep);
}

// Pressing the button of the open view closes the panel, and another button switches to its view.
// Closing leaves the filter as it was. A list that is already open is not queried again.
void TfLekiPharmindex::ToggleView(View view)
{
    view_ = view_ == view ? std::nullopt : std::optional(view);
    if (!view_) {
        UpdateState();
        return;
    }
    switch (*view_) {
    case View::Atc:
        if (!atc_.Active())
            atc_.Open(R"sql(
                SELECT atc_code, atc_desc FROM pharm_atc ORDER BY atc_code)sql");
        atcDepths_ = pharmindex::AtcDepths(atc_);
        break;
    case View::Substances:
        if (!substances_.Active())
            substances_.Open(R"sql(SELECT active_sub_id, active_sub_name FROM pharm_active_sub ORDER BY sort)sql");
        break;
    case View::Producers:
        // The LEFT JOIN keeps producers without a company row, so that ShowProducer can find them
        // when their link is clicked.
        if (!producers_.Active())
            producers_.Open(R"sql(
                SELECT p.producer_id, p.producer_name, c.company_name, c.adres, c.tel, c.www, c.email
                  FROM pharm_producer p LEFT JOIN pharm_company c ON c.company_id = p.company_id
                 ORDER BY upper(p.producer_name))sql");
        break;
    }
    UpdateState();
}

void TfLekiPharmindex::ShowProducer(const QString& producer)
{
    // ToggleView would close the panel if producers were already shown, hence the check. It must
    // come before Locate, because it opens producers_ on first use.
    if (view_ != View::Producers)
        ToggleView(View::Producers);
    if (producers_.Locate("producer_id", producer.toInt()))
        ApplyViewFilter("d.producer_id__EQ", producer.toInt());
}

QString TfLekiPharmindex::Indications() const
{
    const QString indications = HasRow() ? Field("chor_prz").AsString().trimmed() : QString();
    if (indications.isEmpty())
        return {};
    // The text is escaped before the highlighting; in the other order the escaping would turn the
    // added tags into visible characters.
    return "<B>Wskazania: </B>" + pharmindex::HighlightIndications(EscapeMarkup(indications), patientCodes_);
}

// Both ids have to be set before LoadFromPharmindex, which is given only the patient and the visit
// and so depends on the drug for the rest.
void TfLekiPharmindex::FillDrug(const DataRow& row, TLek& drug)
{
    drug.id_pharmind = row["product_id"].AsString();
    drug.id_pharm_package = row["package_id"].AsString();
    drug.LoadFromPharmindex(PatientId(), VisitId());
}

void TfLekiPharmindex::ToggleDescription(int mode)
{
    // One window serves both buttons, so either of them closes an open one, whatever its mode.
    // Close does not release it: description_ stays set until DescriptionClosed runs.
    if (description_) {
        description_->Close();
        return;
    }
    description_ = CreateForm<TfPharmindex_aux>(
        {.keys = {Field("package_id")}, .start = Op::Refresh, .allow = Op::Refresh, .param = mode});
    // The handler is posted rather than called directly, because it destroys the window, which is
    // still in the middle of announcing its own closing. The subscription is made before the
    // window is shown, so no closing is missed.
    descriptionClosed_ = description_->closed.Subscribe([this] { Post([this] { DescriptionClosed(); }); });
    description_->Initiate();
    description_->ShowWindow();
}

// Compares the keys first, so a scroll event that stays on the same package does not reload the
// description.
void TfLekiPharmindex::FollowRow()
{
    if (description_ && HasRow() && description_->GetKeyValue(0) != Field("package_id").Value()) {
        description_->SetKeyValue(0, Field("package_id").Value());
        description_->PostRefresh();
    }
}

/// A generic that was double-clicked there is chosen here.
void TfLekiPharmindex::DescriptionClosed()
{
    // The posted call can arrive after FormClose has already released the window; there is then
    // nothing left to do.
    if (!description_)
        return;
    // The result is copied out before the window that holds it is destroyed. It is blank when the
    // window was closed without a pick, and the list and its filters then stay untouched.
    const Variant product = description_->resultValue;
    descriptionClosed_.reset();
    description_.reset();
    if (product.IsBlank())
        return;
    // The filters are cleared because the generic may lie outside the current ones, for instance
    // when it comes from another producer. The result is a product_id, so Locate stops at a
    // package of that product, and nothing is chosen if none is found.
    qbldrMain.StartEdit();
    qbldrMain.Record().ClearFields();
    RefreshData(Position::Reset);
    if (Master().Locate("product_id", product.AsInt()))
        ChooseCurrentDrug();
}

void TfLekiPharmindex::FormClose()
{
    descriptionClosed_.reset();
    description_.reset();
    TfLekiBase::FormClose();
}
