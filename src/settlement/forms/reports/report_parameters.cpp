/*
 * Collects the parameters of one settlement printout and returns them as a selection record. The
 * printout code decides the title and which inputs are visible, while the chosen report or
 * correction decides the status, the closed and confirmed boxes and the list of templates. Each
 * change of correction therefore runs ShowReportState first and FillTemplateList second, as the
 * templates depend on the status just found. A correction of -1 stands throughout for the
 * collective report.
 */
#include "settlement/forms/reports/report_parameters.h"

#include "core/activities/activity_data.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/combo_box.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"
#include "settlement/logic/reports/financial_report.h"
#include "settlement/logic/reports/report_statements.h"

using namespace ui;

namespace {

struct Printout {
    const char* code;
    const char* title;
};

// Codes are compared exactly; one that is not listed gets the general title from GetFormTitle.
constexpr Printout kTitles[] = {
    {"p710a", "p710a - Zestawienie świadczeń rozliczanych na podstawie przepisów o koordynacji"},
    {"p710b", "p710b - Zestawienie świadczeń rozliczanych na podstawie art. 2 ust. 1 (decyzja burmistrza/wójta)"},
    {"p710c", "p710c - Zestawienie świadczeń rozliczanych na podstawie uprawnień dodatkowych"},
    {"p720", "p720 - Zestawienie kosztów świadczeń rozliczanych ryczałtowo"},
    {"p740", "p740 - Zagregowany raport statystyczny"},
    {"z5t", "Załącznik nr 4 dla świadczeń z katalogu programów terapeutycznych"},
    {"z5ch", "Załącznik nr 4 dla świadczeń z katalogu świadczeń onkologicznych – chemioterapia"},
    {"z5rc", "Załącznik nr 4 dla świadczeń z katalogu programów terapeutycznych – RCKiK"},
    {"z5lk", "Załącznik nr 4 dla świadczeń z katalogu programów lekowych"},
};

bool OneOf(const QString& code, std::initializer_list<const char*> codes)
{
    for (const char* one : codes)
        if (code == QLatin1String(one))
            return true;
    return false;
}

} // namespace

QString TfRozlRapParamWnd::GetFormTitle()
{
    for (const Printout& printout : kTitles)
        if (Code() == QLatin1String(printout.code))
            return printout.title;
    return "Parametry raportów rozliczeniowych";
}

void TfRozlRapParamWnd::Build()
{
    SetCaption("Parametry raportów");
    const QString code = Code();
    ListItems corrections{{"Sprawozdanie zbiorcze", "-1"}};
    for (const int number : db::Column<int>(R"sql(
             SELECT nr_korekty FROM ps_sprawozdania WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2
              ORDER BY nr_korekty)sql",
                                            GetKeyValue(2), GetKeyValue(1), GetKeyValue(3))) {
        // Number 0 is the report itself and higher numbers are its corrections: 0 is listed as
        // "Sprawozdanie", 2 as "Korekta nr 2".
        corrections.push_back({number == 0 ? QString("Sprawozdanie") : Format("%s %d", "Korekta nr", number),
                               QString::number(number)});
        // Counts the reports without the collective entry. When there is exactly one, the choice
        // is disabled.
        ++reports_;
    }
    // These flags and the country check together settle what is visible: p720 shows template,
    // patient, E109 and country grouping, p710b only template and patient, and p740 and the z5
    // printouts none of them.
    const bool templates = OneOf(code, {"p710a", "p710b", "p710c", "p720"});
    const bool patient = !OneOf(code, {"p740", "z5t", "z5rc", "z5ch", "z5lk"});
    const bool e109 = OneOf(code, {"p710a", "p720"});
    SetContent(Form{
        {"Umowa:", Text{"umowa"}.ReadOnly().Width(24)},
        {"Miesiąc:", Combo{"miesiac", "QOLT&MIESIACE"}.ReadOnly().Width(16)},
        Label{[this] { return EscapeMarkup(description_); }}.Boxed().Wrapped(),
        {"Status:", Combo{"status", "QOLT&PS_STATUS_POTW"}.ReadOnly().Width(20)},
        {"Data zatwierdzenia:", Label{[this] { return EscapeMarkup(closedAt_); }}.Boxed()},
        {"Korekta:", Choice{"korekta", corrections}
                         .Width(30)
                         .EnabledWhen([this] { return Code() != u"p740" && reports_ != 1; })
                         .OnChange([this] { CorrectionChosen(); })},
        {"Pacjent:", Lookup{"pacjent", "QOLT&PACJENCI"}.VisibleWhen([patient] { return patient; })},
        Check{"zamkniete", "Wydruk na podstawie zamkniętych sprawozdań/korekt"}
            .EnabledWhen([this] { return status_.isEmpty(); })
            .OnChange([this] {
                // Printing from closed reports implies confirmed positions, so the other box is
                // ticked here and disabled by its own rule. Unticking this one leaves the other
                // ticked.
                if (Input("zamkniete").AsBool())
                    Input("potwierdzone") = true;
            }),
        Check{"potwierdzone", "Wydruk na podstawie poprawnie potwierdzonych pozycji"}.EnabledWhen(
            [this] { return !Input("zamkniete").AsBool() && status_ != u"Z"; }),
        Check{"e109", "Uwzględnij pozycje rozliczane na podstawie poświadczenia druku E109/E121"}.VisibleWhen(
            [e109] { return e109; }),
        Check{"wg_kraju", "Grupowanie wg kraju UE"}.VisibleWhen([code] { return code == u"p720"; }),
        {"Szablon:", Choice{"szablon"}.Width(12).As(templates_).VisibleWhen([templates] { return templates; })},
    }
                   .Source(Inputs()));
    Input("umowa") = GetKeyValue(1);
    Input("miesiac") = GetKeyValue(3).AsString();
    // The report chosen in the list; corrections are numbered from 0 without gaps.
    const QString chosen = GetKeyValue(4).AsString();
    // A key that matches no listed report falls back to the collective one, so the choice does not
    // hold a value outside its items.
    const bool listed = std::any_of(corrections.begin(), corrections.end(),
                                    [&](const ListItem& item) { return item.value == chosen; });
    Input("korekta") = listed ? chosen : QString("-1");
    ShowReportState();
    FillTemplateList();
}

int TfRozlRapParamWnd::Correction()
{
    // A blank choice is treated as the collective report.
    return Input("korekta").IsBlank() ? -1 : Input("korekta").AsInt();
}

void TfRozlRapParamWnd::CorrectionChosen()
{
    ShowReportState();
    FillTemplateList();
}

void TfRozlRapParamWnd::ShowReportState()
{
    const int correction = Correction();
    // Selects the report that the getters below describe, so it has to come first.
    functions_.SetUmowa(GetKeyValue(1).AsString(), correction, GetKeyValue(3).AsInt());
    description_ = functions_.GetKorektaOpis();
    closedAt_ = functions_.GetDataPotw().isValid() ? FormatDateTime(functions_.GetDataPotw()) : QString();
    // The collective report has no status of its own, which leaves the closed box free for the
    // user. A single report without a stored status is treated as "N".
    status_ = correction < 0 ? QString() : functions_.GetStatusPotw().isEmpty() ? QString("N") : functions_.GetStatusPotw();
    Input("status") = correction < 0 ? QString() : status_;
    // For a single report the closed box follows its status; for the collective one the earlier
    // setting stays.
    if (correction >= 0)
        Input("zamkniete") = status_ == u"Z";
    // Keeps the rule that closed implies confirmed when the value is set by code rather than by a
    // click.
    if (Input("zamkniete").AsBool() || status_ == u"Z")
        Input("potwierdzone") = true;
}

void TfRozlRapParamWnd::FillTemplateList()
{
    // Printouts without template kinds keep their list untouched, except p720, which asks for
    // templates even with no kinds.
    if (report_statements::TemplateKinds(Code()).isEmpty() && Code() != u"p720")
        return;
    // The blank first entry means that no template is chosen; GetSelectionData turns it into 0.
    ListItems items{{"", ""}};
    for (const int id : financial_report::TemplateIds({.year = GetKeyValue(2).AsInt(),
                                                       .contract = GetKeyValue(1).AsString(),
                                                       .month = GetKeyValue(3).AsInt(),
                                                       .correction = Correction(),
                                                       .closed = status_ == u"Z",
                                                       .kinds = report_statements::TemplateKinds(Code())}))
        items.push_back({QString::number(id), QString::number(id)});
    templates_->SetItems(items);
    // The previous template may not exist for the newly chosen report, so the choice is cleared.
    Input("szablon") = QString();
}

TStructuredData TfRozlRapParamWnd::GetSelectionData()
{
    bool number = false;
    // A failed conversion returns 0, so the flag is needed to tell it from a real number; a blank
    // or non-numeric patient becomes -1.
    int patient = Input("pacjent").AsString().toInt(&number);
    if (!number)
        patient = -1;
    const int templateId = Input("szablon").AsString().toInt();
    TStructuredData record = TStructuredData::CreateRecord("PS_ROZL_RAP_PARAM");
    report_statements::WriteParams(record, {.code = Code(),
                                            .contract = GetKeyValue(1).AsString(),
                                            .month = GetKeyValue(3).AsInt(),
                                            .correction = Correction(),
                                            .patient = patient,
                                            .templateId = templateId,
                                            .closed = Input("zamkniete").AsBool(),
                                            .confirmedOnly = Input("potwierdzone").AsBool(),
                                            .withE109E121 = Input("e109").AsBool(),
                                            .groupByCountry = Input("wg_kraju").AsBool()});
    // The parameter record travels as the single item of the selection.
    return TStructuredData::CreateRecord(kSelection, {record});
}
