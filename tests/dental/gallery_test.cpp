/*
 * Draws the dental package's forms, dialogs and printouts as gallery exhibits; the tests open and
 * paint them rather than compare values. The macros describe forms that open on a fixed key with a
 * fixed set of operations. The tests below prepare their own state instead: they change demo rows
 * and settings, drop the loaded symbol configuration where a chart depends on it, place symbols by
 * code and exhibit the outcome. Charts take their symbols from the configuration behind
 * gDiag3Config(), so changes to the symbol tables have to come before it is loaded.
 */
#include "data/db.h"
#include "data/settings/setting.h"
#include "dental/forms/chart/dental_chart.h"
#include "dental/forms/dictionaries/elements.h"
#include "dental/forms/dictionaries/graphics.h"
#include "dental/forms/dictionaries/surfaces.h"
#include "dental/forms/dictionaries/symbols.h"
#include "dental/forms/dictionaries/views_layers.h"
#include "dental/forms/visit_chart/chart_dialogs.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "dental/logic/configuration_loading.h"
#include "dental/package.h"

#include "dental/prints/chart_printout.h"
#include "support/screens/gallery.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

// The forms below that start in Op::Edit are given the key of an existing row, so those keys have
// to be present in the test data. The two that start in Op::New take no key.
GALLERY_PACKAGES(TPF_Stomatologia)

GALLERY_FORM(TfStomatologia_Widoki_aux, .keys = {"WSZ"}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit)
GALLERY_FORM(TfStomatologia_Warstwy_aux, .keys = {"LECZ"}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit)
GALLERY_FORM(TfStomatologia_Grafiki_aux, .keys = {16}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit)
GALLERY_FORM(TfStomatologia_Grafiki_Slownik, .keys = {"S"}, .allow = Op::Refresh | Op::Choice)
GALLERY_FORM(TfStomatologia_Elementy_aux, .keys = {101}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit)
GALLERY_FORM(TfStomatologia_Symbole_aux, .keys = {201}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit)
GALLERY_FORM(TfStomatologia_AddZab_aux, .start = Op::New, .allow = Op::New, .result = Variant::List{QString(), 0})
GALLERY_FORM(TfStomatologia_AddUsluga_aux, .start = Op::New, .allow = Op::New | Op::Edit)
GALLERY_FORM(TfStomatologia_Powierzchnie_aux, .keys = {"M"}, .start = Op::Edit, .allow = Op::Refresh | Op::Edit)
GALLERY_ACTIVITY(4010)
GALLERY_ACTIVITY(4011)
GALLERY_ACTIVITY(4012)
GALLERY_ACTIVITY(4014)
GALLERY_ACTIVITY(4015)
GALLERY_ACTIVITY(4016)

namespace {

// Finds an attribute by its symbol's code and then by its own. Both results are dereferenced at
// once, so the configuration must be loaded and must contain both codes. What comes back is the
// configuration's own object, not a copy.
TDZSymAtrybut& Attribute(const char* symbol, const char* attribute)
{
    return *gDiag3Config().FindSymbolByKod(symbol)->ItemByKod(attribute);
}

} // namespace

/// A chart with one of each symbol of the starter configuration, and a selected surface.
TEST_F(Gallery, TDiagramZebowy3)
{
    // Whatever configuration an earlier test left behind is dropped before the load.
    TStom_FunDod::InvalidateConfiguration();
    TStom_FunDod::LoadConfiguration(TStom_FunDod::Progress::Silent);
    TDiagramZebowy3 chart;
    // Answers the chart's messages in place of a dialog: kind 3 gets 6, every other kind gets 0.
    chart.FDiagPokazWiadomoscHnd = [](int kind, const QString&, int) { return kind == 3 ? 6 : 0; };
    // The teeth must exist before place() runs, since it dereferences what FindElement returns.
    chart.FillTeeth(false);
    // Puts an attribute straight onto a regular tooth, without a selection or a click. The tooth's
    // code is passed twice, as both ends of the location. Surfaces are left out for symbols that
    // are placed without them, as on 46.
    const auto place = [&](const char* tooth, const char* symbol, const char* attribute, QStringList surfaces = {}) {
        TDiag3BaseContainer& element = *chart.FindElement(tooth, tooth, false, TKontenerType::Tooth);
        element.AddSymbol(Attribute(symbol, attribute), {.surfaces = surfaces});
    };
    place("36", "WYP", "KOM", {"O"});
    place("37", "WYP", "AMA", {"M", "O"});
    place("26", "WYP", "TYM", {"D"});
    place("46", "KOR", "CER");
    // Tooth 21 gets two symbols, so the picture also shows how they are drawn over one another.
    place("21", "END", "END");
    place("21", "KOR", "MET");
    place("47", "EKS", "EKS");
    place("34", "PRO", "PRO");
    // SetAttrForClick names the attribute that the next gesture places, so it has to precede each
    // one: a rubber band for MOST, a click on the background for UWA, and the whole mouth for
    // PROT.
    chart.SetAttrForClick(&Attribute("MOST", "MOS"));
    // The band begins 10 to the right of tooth 16's X and is 100 wide, and it is 40 high from y =
    // 150.
    chart.FinishRubberBand(QRect(chart.FindElement("16", "16", false, TKontenerType::Tooth)->X + 10, 150, 100, 40));
    chart.SetAttrForClick(&Attribute("UWA", "UWA"));
    chart.BackgroundMouseDown(QPoint(560, 20), Qt::LeftButton);
    chart.SetAttrForClick(&Attribute("PROT", "GOR"));
    chart.AddWholeMouthSymbol();
    // Clears what the placements may have left selected, so that surface B of 44 is the one
    // selection shown.
    chart.DeselectAll();
    chart.FindElement("44", "44", false, TKontenerType::Tooth)->SelectSurface("B");
    chart.SetValid(false);
    Exhibit(chart, "form-TDiagramZebowy3");
    // The export is written only when GalleryFile gives a name for it.
    if (const QString file = GalleryFile("form-TDiagramZebowy3-export.png"); !file.isEmpty())
        chart.PaintToBitmap("Jan Kowalski, 12.03.2026, wersja 2").save(file);
}

/// The chart of a payer visit after a filling and a crown were placed and accepted: its positions and its history.
TEST_F(Gallery, TfStomatologia_DiagramZ)
{
    // The codes are written before the configuration is invalidated, so the next load picks them
    // up with the attribute.
    db::Execute("UPDATE diag3_atr SET kod_jedn = '5.30.00.0000011', kod_proc = '23.2' WHERE id_atrybut = 301");
    WriteSetting("ORGANIZACJA.STOM\\DOM_PROD_OD18", 'X', "02.1100.001.02");
    WriteSetting("SYSTEM.STOM\\DIAGZ_AUTO_DOD_ROZL", 'X', "1");
    TStom_FunDod::InvalidateConfiguration();
    // Ordering by id makes each run pick the same visit. The row is dereferenced unchecked, so the
    // demo data must hold a finished payer visit in unit '2'.
    const db::Row visit = *db::FirstRow("SELECT id_opi, id_pac, idk_jos, dt_od, dt_do, id_lek_prow FROM opieka "
                                        "WHERE idk_jos = '2' AND NOT czy_komercyjna AND dt_do IS NOT NULL "
                                        "ORDER BY id_opi LIMIT 1");
    // The form reads its keys by position, so their order matters; the last one tells whether the
    // visit is commercial. Both forms below share this opening and so show the same visit.
    const Opening opening{.keys = {visit["id_pac"], visit["id_opi"], visit["idk_jos"], 40, visit["dt_od"],
                                   visit["dt_do"], visit["id_lek_prow"], false},
                          .start = Op::Refresh,
                          .allow = Op::Refresh | Op::New | Op::Edit};
    {
        // This form is closed at the end of its block, so the exhibit after it shows what was
        // stored and read back.
        auto form = OpenForm<TfStomatologia_DiagramZ>(opening);
        TDiag3BaseContainer& molar = *form->Chart().FindElement("36", "36", false, TKontenerType::Tooth);
        // Both surfaces are selected before the click, which makes one filling over M and O
        // instead of two fillings.
        molar.SelectSurface("M");
        molar.SelectSurface("O");
        form->OnPaletteSymbolClick(301, false);
        // Drops the selection on 36, so that the next symbol goes to 46 alone.
        form->Chart().DeselectAll();
        form->Chart().FindElement("46", "46", false, TKontenerType::Tooth)->SelectWhole();
        form->OnPaletteSymbolClick(307, false);
        form.Press("F9");
    }
    {
        auto form = OpenForm<TfStomatologia_DiagramZ>(opening);
        Exhibit(*form, "form-TfStomatologia_DiagramZ");
    }
    // The same charts reviewed from the patient register.
    user.reset();
    // The review is started with the patient's id alone. It needs the chart saved above, because a
    // patient without one gets a message instead.
    RunningShell(GalleryPackages()).ExhibitActivity(4019, {{"pacjent/id_pac", visit["id_pac"]}});
}

/// The chart of a commercial visit with a priced filling: its contractor, contract and package, and its services.
TEST_F(Gallery, TfStomatologia_DiagramZ_Commercial)
{
    db::Execute("UPDATE diag3_atr SET id_uslugi = (SELECT id_uslugi FROM kom_uslugi WHERE kod = 'KONS-KARD') "
                "WHERE id_atrybut = 302");
    WriteSetting("SYSTEM.STOM\\DIAGZ_AUTO_DOD_ROZL", 'X', "1");
    TStom_FunDod::InvalidateConfiguration();
    // Makes sure that the query below finds a commercial visit.
    db::Execute("UPDATE opieka SET czy_komercyjna = true "
                "WHERE id_opi = (SELECT min(id_opi) FROM opieka WHERE idk_jos = '2')");
    const db::Row visit = *db::FirstRow("SELECT id_opi, id_pac, idk_jos, dt_od, dt_do, id_lek_prow FROM opieka "
                                        "WHERE czy_komercyjna ORDER BY id_opi LIMIT 1");
    auto form = OpenForm<TfStomatologia_DiagramZ>({.keys = {visit["id_pac"], visit["id_opi"], visit["idk_jos"], 40,
                                                            visit["dt_od"], visit["dt_do"], visit["id_lek_prow"], true},
                                                   .start = Op::Refresh,
                                                   .allow = Op::Refresh | Op::New | Op::Edit});
    form->Chart().FindElement("36", "36", false, TKontenerType::Tooth)->SelectSurface("O");
    form->OnPaletteSymbolClick(302, false);
    // The chart is not saved first, so the exhibit shows the rows generated in the open form.
    Exhibit(*form, "form-TfStomatologia_DiagramZ-commercial");
}

/// An attribute of the filling, as the symbol's dialog opens it on its attributes.
TEST_F(Gallery, TfStomatologia_Atrybut_aux)
{
    Dataset attributes;
    attributes.Open(R"(SELECT id_atrybut, id_symbol, lp, kod_atrybut, nazwa, kolor, id_obrazu, waznosc, kod_proc,
                              kod_jedn, id_uslugi
                         FROM diag3_atr WHERE id_atrybut = 301)");
    // A modal dialog returns only once it is closed, so the call that opens it is passed in for
    // the gallery to run.
    ExhibitDialog("form-TfStomatologia_Atrybut_aux", [&] {
        ShowModalOnDataSet<TfStomatologia_Atrybut_aux>(attributes, Op::Refresh, Op::Refresh | Op::Edit);
    });
}

/// The chart of the first example on paper, with a patient's surname and PESEL.
TEST_F(Gallery, TDiagramZebRep)
{
    TStom_FunDod::InvalidateConfiguration();
    TStom_FunDod::LoadConfiguration(TStom_FunDod::Progress::Silent);
    TDiagramZebowy3 chart;
    chart.FDiagPokazWiadomoscHnd = [](int kind, const QString&, int) { return kind == 3 ? 6 : 0; };
    chart.FillTeeth(false);
    chart.FindElement("36", "36", false, TKontenerType::Tooth)->AddSymbol(Attribute("WYP", "KOM"), {.surfaces = {"O"}});
    chart.FindElement("46", "46", false, TKontenerType::Tooth)->AddSymbol(Attribute("KOR", "CER"), {});
    // The picture is painted at this point, so both symbols have to be on the chart already.
    ExhibitPrintout(TDiagramZebRep("Kowalski", "80010112345", "Wersja 2", chart.PaintToBitmap()).Prepare(),
                    "TDiagramZebRep");
}
