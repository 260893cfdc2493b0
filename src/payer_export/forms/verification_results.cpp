/*
 * Collects for one care episode what the internal check and the payer's answers say, in seven tab
 * texts with a status and a version line below them. Build gives the labels callbacks into these
 * members, and RefreshResults empties and refills them. The window's keys drive it: 0 is a check
 * text already at hand, 1 the episode, 2 the settlement position, while 3 to 5 serve
 * RetrieveAFData alone.
 */
#include "payer_export/forms/verification_results.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "payer_export/logic/pipeline/export_run.h"

using namespace ui;

namespace {

/// The tabs after the first, with the weight of the payer's texts that each shows.
struct AnswerTab {
    const char* title;
    const char* weight;
};

// Entry tab - 1 belongs to texts_[tab], because tab 0 is the internal check. With fewer than kTabs
// - 1 entries the loops over the tabs would read past the end.
const AnswerTab kAnswerTabs[] = {
    {"&2. Błędy potw. fazy rej.", "B"},  {"&3. Ostrz. potw. fazy rej.", "O"}, {"&4 Info. potw. fazy rej.", "I"},
    {"&5. Błędy potw. fazy rozl.", "B2"}, {"&6. Ostrz. potw. fazy rej.", "O2"}, {"&7. Info. potw. fazy rej.", "I2"},
};

} // namespace

void TfRN_WynWeryf::Build()
{
    SetCaption("Wynik weryfikacji");
    AddAction("Odśwież", [this] { RefreshResults(); }).Tag(verification_tag::kRefresh).Icon("view-refresh");
    // Escaping comes first, or the inserted <br> would be escaped too; "\r\n" is replaced before
    // "\n" so that no "\r" stays behind. The index is captured by value because the callback
    // outlives this call.
    const auto memo = [this](int index) {
        return Label{[this, index] { return texts_[index].toHtmlEscaped().replace("\r\n", "<br>").replace("\n", "<br>"); }}
            .Wrapped();
    };
    std::vector<Page> pages{Page{"&1. Wewnętrzna", Scroll{Column{memo(0), Spacer{}}}}};
    for (int tab = 1; tab < kTabs; ++tab)
        pages.emplace_back(kAnswerTabs[tab - 1].title, Scroll{Column{memo(tab), Spacer{}}});
    SetContent(Column{
        Tabs{std::move(pages)}.Stretch(),
        Label{[this] { return status_.toHtmlEscaped(); }},
        Label{[this] { return versions_.toHtmlEscaped(); }},
    });
    SetPreferredSize(720, 480);
}

void TfRN_WynWeryf::IntActInitiateExecute()
{
    RefreshResults();
}

void TfRN_WynWeryf::RefreshResults()
{
    // The answers below are appended to these texts, so a refresh without clearing would show them
    // twice.
    for (QString& text : texts_)
        text.clear();
    status_.clear();
    versions_.clear();
    const QString given = GetKeyValue(0).AsString();
    const Variant episode = GetKeyValue(1), position = GetKeyValue(2);
    // An empty text or "-" in key 0 means that no result was handed over, and only then is the
    // check run here.
    if (!given.isEmpty() && given != u"-") {
        texts_[0] = given;
    } else {
        QString missing;
        const std::unique_ptr<IRN_Eksporty> exporter = MakeExporter("SWIAD", "DEFAULT", -1, missing);
        const QString errors = exporter ? exporter->CheckOnly({episode, position}) : missing;
        texts_[0] = errors.isEmpty() ? QString("Weryfikacja wewnętrzna przebiegła pomyślnie") : errors;
    }
    if (position.HasValue() && !position.IsBlank())
        status_ = "Status: " + db::Scalar<QString>(R"sql(
            SELECT nazwa FROM wart_kodowa
             WHERE slownik = :0 AND kod = (SELECT status_potw FROM ps_rozliczenia WHERE id_rozliczenia = :1))sql",
                                                  "PS_STATUS_POTW", position);
    // Without an episode the check text and the status stay, while the version line and the answer
    // tabs remain empty.
    if (!episode.HasValue() || episode.IsBlank())
        return;
    if (const std::optional<db::Row> versions = db::FirstRow(
            R"sql(SELECT akt_nr_wersji, eksp_nr_wersji FROM opieka_eksport WHERE id_opi = :0)sql", episode)) {
        // An episode never exported holds 0 there.
        const QString exported = (*versions)[1].AsString();
        versions_ = "Aktualna wersja: " + (*versions)[0].AsString() + ", wersja wyeksportowana: " +
                    (exported.isEmpty() || exported == u"0" ? QString("brak") : exported);
    }
    // Texts hang on the episode's own id as 'O' or 'P', or on one of its settlements as 'R'; UNION
    // also drops identical rows.
    for (const db::Row& text : db::Rows(R"sql(
            SELECT id_obiektu, r_obiektu, waga, kod, opis FROM ps_imp_tekst WHERE id_obiektu = :0 AND r_obiektu = 'O'
            UNION
            SELECT id_obiektu, r_obiektu, waga, kod, opis FROM ps_imp_tekst WHERE id_obiektu = :0 AND r_obiektu = 'P'
            UNION
            SELECT id_obiektu, r_obiektu, waga, kod, opis FROM ps_imp_tekst, ps_rozliczenia
             WHERE id_obiektu = id_rozliczenia AND id_opi = :0 AND r_obiektu = 'R')sql",
                                        episode)) {
        // A text whose weight matches no tab is not shown. Code "12" with description "abc"
        // becomes "12 - abc", on a new line after earlier ones.
        for (int tab = 1; tab < kTabs; ++tab)
            if (text[2].AsString() == QLatin1StringView(kAnswerTabs[tab - 1].weight)) {
                QString& shown = texts_[tab];
                shown += (shown.isEmpty() ? QString() : QString("\r\n")) + text[3].AsString() + " - " + text[4].AsString();
            }
    }
}

TStructuredData TfRN_WynWeryf::RetrieveAFData(TBryAFDataKind, int)
{
    TStructuredData data;
    data.Put("pacjent/id_pac", GetKeyValue(3));
    data.Put("opieka/nr_kuponu", GetKeyValue(4));
    data.Put("opieka/id_opi", GetKeyValue(1));
    data.Put("opieka/r_wizyty", GetKeyValue(5));
    data.Put("opieka/dt_od", Variant::Null());
    data.Put("opieka/id_pac", GetKeyValue(3));
    return data;
}
