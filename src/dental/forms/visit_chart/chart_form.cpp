#include "dental/forms/visit_chart/chart_form.h"

#include "forms/controls/combo_box.h"
#include "platform/values/scoped.h"

#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "dental/logic/chart_writers.h"
#include "dental/logic/configuration_loading.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/icon_palette.h"
#include "forms/controls/markup_tree.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/warning_box.h"

#include <QTabWidget>

using namespace ui;

namespace {

constexpr auto kCaption = "Diagram zębowy";

constexpr TextSetting kChartMode{"SYSTEM.STOM\\DIAGZ_TRYB", "X"};
constexpr TextSetting kChartView{"SYSTEM.STOM\\DIAGZ_WIDOK", "X"};
constexpr NumberSetting kMilkAge{"SYSTEM.STOM\\DIAGZ_WIEK", "X", 7};
constexpr Switch kAutoGenerate{"SYSTEM.STOM\\DIAGZ_AUTO_DOD_ROZL", "X"};
constexpr TextSetting kChildProduct{"ORGANIZACJA.STOM\\DOM_PROD_DO18", "X", "07.0000.221.02"};
constexpr TextSetting kAdultProduct{"ORGANIZACJA.STOM\\DOM_PROD_OD18", "X", "07.0000.218.02"};

enum Keys { kPatient, kVisit, kCell, kAge, kStart, kEnd, kPerformer, kCommercial };

} // namespace

TfStomatologia_DiagramZ::TfStomatologia_DiagramZ() : palette_([this](int attribute) { OnPaletteSymbolClick(attribute, false); })
{
}

TfStomatologia_DiagramZ::~TfStomatologia_DiagramZ() = default;

void TfStomatologia_DiagramZ::Build()
{
    SetCaption(kCaption);
    SetUpDatasets();
    SetContent(Tabs{
        Page{" &Diagram ", ChartPage()},
        Page{" &Usługi", ServicesPage()}.VisibleWhen([this] { return commercial_; }),
        Page{"&Rozliczenia", PositionsPage()}.VisibleWhen([this] { return !commercial_; }),
        Page{"&Historia", HistoryPage()},
    }
                   .OnChange([this](int page) {
                       if (page == 3)
                           SelectHistoryNode();
                   })
                   .As(tabsDiagram));
}

void TfStomatologia_DiagramZ::SetUpDatasets()
{
    // The visit is never written: it carries the form's edit state.
    Query(R"sql(SELECT id_opi, id_pac, dt_od, dt_do, idk_jos, czy_komercyjna FROM opieka WHERE id_opi = :id_opi)sql")
        .Link("id_opi", ::Key{kVisit});
    dsetMain.provider.beforeUpdateRecord = [](RowUpdate& update) { update.applied = true; };

    // The visit's own versions and the patient's newest chart, which may come from an earlier visit.
    Query(dsetDiagramMain, R"sql(
        SELECT id_diagramu, id_pac, id_opi, typ, tt_opis, data_sporz, uzy_autor, data_autor, status FROM diag3_diagram
         WHERE status = 0
           AND (id_opi = :id_opi
                OR id_diagramu = (SELECT d.id_diagramu FROM diag3_diagram d WHERE d.id_pac = :id_pac AND d.status = 0
                                   ORDER BY d.data_sporz DESC, d.id_diagramu DESC LIMIT 1))
         ORDER BY data_sporz DESC, id_diagramu DESC)sql")
        .Link("id_opi", ::Key{kVisit})
        .Link("id_pac", ::Key{kPatient});
    Query(dsetDiagElemMain, R"sql(
        SELECT e.id_elem, e.id_diagramu, e.rodzaj, e.czy_mleczny, e.umsc_od, e.umsc_do, e.czy_dod, e.lp, e.def_zab_id,
               e.def_korzen_id, e.pow, e.x, e.y, e.brakkorony, e.brakkorzenia
          FROM diag3_elem e
         WHERE e.id_diagramu IN (
               SELECT id_diagramu FROM diag3_diagram
                WHERE status = 0
                  AND (id_opi = :id_opi
                       OR id_diagramu = (SELECT d.id_diagramu FROM diag3_diagram d WHERE d.id_pac = :id_pac
                                            AND d.status = 0 ORDER BY d.data_sporz DESC, d.id_diagramu DESC LIMIT 1)))
         ORDER BY e.id_diagramu, e.id_elem)sql")
        .Link("id_opi", ::Key{kVisit})
        .Link("id_pac", ::Key{kPatient});
    // Every symbol of every valid chart of the patient, with its surfaces and places gathered once for all of them.
    Query(dsetDiagElemSklMain, R"sql(
        WITH s AS (
            SELECT k.id_skl, k.id_elem, k.id_atrybut, k.x, k.y, k.krotnosc, k.lp, k.dt_wprow, e.id_diagramu,
                   e.umsc_od, e.umsc_do, d.data_sporz, d.id_opi, d.uzy_autor
              FROM diag3_diagram d
              JOIN diag3_elem e ON e.id_diagramu = d.id_diagramu
              JOIN diag3_elem_skl k ON k.id_elem = e.id_elem
             WHERE d.id_pac = :id_pac AND d.status = 0)
        SELECT s.id_skl, s.id_elem, s.id_atrybut, s.x, s.y, s.krotnosc, s.lp, s.dt_wprow, s.id_diagramu, s.umsc_od,
               s.umsc_do, s.data_sporz, s.id_opi, s.uzy_autor, CAST(o.dt_od AS date) AS dt_od,
               CAST(o.dt_do AS date) AS dt_do, CAST(l.nazwisko || ' ' || l.imie AS varchar(80)) AS lek_prow,
               CAST(coalesce(p.elem_spow, '') AS varchar(200)) AS elem_spow,
               CAST(coalesce(u.elem_umsc, '') AS varchar(400)) AS elem_umsc
          FROM s
          LEFT JOIN opieka o ON o.id_opi = s.id_opi
          LEFT JOIN lekarz l ON l.kod_uz_dbap = o.id_lek_prow
          LEFT JOIN (SELECT id_skl, string_agg(pow, ';') AS elem_spow FROM diag3_elem_spow
                      WHERE id_skl IN (SELECT id_skl FROM s) GROUP BY id_skl) p ON p.id_skl = s.id_skl
          LEFT JOIN (SELECT id_skl,
                            string_agg(CASE WHEN aktywny = 1 THEN '_' ELSE '' END || umiejscowienie, ';') AS elem_umsc
                       FROM diag3_elem_umsc WHERE id_skl IN (SELECT id_skl FROM s) GROUP BY id_skl) u
            ON u.id_skl = s.id_skl
         ORDER BY s.data_sporz DESC, s.umsc_od, s.id_skl DESC)sql")
        .Link("id_pac", ::Key{kPatient});
    Query(dsetUslugiMain, R"sql(
        SELECT w.id_wykon, w.id_opi, w.id_atrybut, w.lp, w.umiejscowienie, w.umiejscowienie_do, w.umiejscowienie_rozl,
               w.id_uslugi_wyk, w.id_rozliczenia, w.id_proc_wyk_elecz, w.dt_wyk, a.kod_atrybut, a.nazwa, a.kod_jedn,
               a.kod_proc, a.id_uslugi, CAST('' AS varchar(100)) AS pow
          FROM diag3_wykon w LEFT JOIN diag3_atr a ON a.id_atrybut = w.id_atrybut
         WHERE w.id_opi = :id_opi ORDER BY w.lp, w.id_wykon)sql")
        .Link("id_opi", ::Key{kVisit});
    Query(dsetDaneRozlMain, R"sql(
        SELECT r.* FROM ps_rozliczenia r
         WHERE r.id_opi = :id_opi
           AND r.id_rozliczenia IN (SELECT w.id_rozliczenia FROM diag3_wykon w WHERE w.id_opi = :id_opi)
         ORDER BY r.id_rozliczenia)sql")
        .Link("id_opi", ::Key{kVisit});
    Query(dsetPROCMain, R"sql(
        SELECT id_proc, id_opi, kod_proc, klasyf_proc, krotnosc, dt_wykon, dt_zakoncz FROM procedury
         WHERE id_opi = :id_opi ORDER BY id_proc)sql")
        .Link("id_opi", ::Key{kVisit});
    Query(dsetUslugiKomerMain, R"sql(
        SELECT w.id_wyk_uslugi, w.id_opi, w.id_uslugi, w.rodzaj, w.krotnosc, w.cena, w.cena_jedn_pac, w.oplata_pac,
               w.oplata_kontr, w.stawka_ptu, w.id_umowy, w.id_umowy_podst, w.id_pakietu, w.id_upak,
               w.status_platnosci_pac, u.kod, u.nazwa,
               CAST(slu_nazwa('QOLT', 'ST_PLATNOSCI_PAC', w.status_platnosci_pac) AS varchar(20)) AS nazwa_statusu,
               (w.id_platnosci IS NOT NULL OR w.id_rachunku_pac IS NOT NULL OR w.id_rachunku_kontr IS NOT NULL)
                   AS czy_platnosc
          FROM opieka_wyk_uslugi w JOIN kom_uslugi u ON u.id_uslugi = w.id_uslugi
         WHERE w.id_opi = :id_opi ORDER BY u.kod)sql")
        .Link("id_opi", ::Key{kVisit})
        .UpdateByKey("id_wyk_uslugi");
    dsetUslugiKomerMain.NeverWrite("kod;nazwa;nazwa_statusu;czy_platnosc");
    dsetUslugiKomerMain["krotnosc"].onValidate = [](::Field& multiplicity) {
        if (!multiplicity.IsNull() && multiplicity.AsInt() < 1)
            throw Error("Krotność musi być większa od zera.");
    };

    const auto visit = [this] { return GetKeyValue(kVisit).AsInt(); };
    dsetDiagramMain.provider.beforeUpdateRecord = [visit](RowUpdate& update) {
        TStom_FunDod::SaveDiagram(update.row, update.kind, visit());
        update.applied = true;
    };
    dsetDiagElemMain.provider.beforeUpdateRecord = [](RowUpdate& update) {
        TStom_FunDod::SaveDiagramElement(update.row, update.kind);
        update.applied = true;
    };
    dsetDiagElemSklMain.provider.beforeUpdateRecord = [](RowUpdate& update) {
        TStom_FunDod::SaveElementSymbol(update.row, update.kind);
        update.applied = true;
    };
    dsetUslugiMain.provider.beforeUpdateRecord = [visit](RowUpdate& update) {
        update["id_wykon"] = TStom_FunDod::SavePerformedProcedure(update.row, update.kind, visit());
        update.applied = true;
    };
    dsetDaneRozlMain.provider.beforeUpdateRecord = [this](RowUpdate& update) {
        using namespace TPF_RozlNfz_FunDod;
        if (update.kind == UpdateKind::Insert)
            InsertPositionFromDataset(update.row, GetKeyValue(kPatient));
        else if (update.kind == UpdateKind::Modify)
            UpdatePositionFromDataset(update.row, GetKeyValue(kPatient));
        else
            DeletePositionById(update["id_rozliczenia"].OldValue().AsInt());
        update.applied = true;
    };
    dsetPROCMain.provider.beforeUpdateRecord = [visit](RowUpdate& update) {
        TPF_RozlNfz_FunDod::SaveVisitProcedure(update.row, update.kind, visit());
        update.applied = true;
    };

    dsetUslugiKomerMain.AddCalculated("sum_oplata_pac", FieldType::Decimal, [](const DataRow& row) -> Variant {
        if (row["krotnosc"].IsBlank() || row["oplata_pac"].IsBlank())
            return Variant::Null();
        return row["oplata_pac"].AsDecimal() * Decimal(row["krotnosc"].AsInt());
    });
    dsetUslugiKomerMain.AddCalculated("sum_oplata_kontr", FieldType::Decimal, [](const DataRow& row) -> Variant {
        if (row["krotnosc"].IsBlank() || row["oplata_kontr"].IsBlank())
            return Variant::Null();
        return row["oplata_kontr"].AsDecimal() * Decimal(row["krotnosc"].AsInt());
    });
    dsetDaneRozlMain.AddCalculated("liczbawykjedn", FieldType::Decimal, [](const DataRow& row) -> Variant {
        const Decimal tariff = row["taryfa"].IsBlank() ? Decimal(1) : row["taryfa"].AsDecimal();
        const Decimal extra = row["taryfa_dod"].IsBlank() ? Decimal(0) : row["taryfa_dod"].AsDecimal();
        return Decimal(row["krotnosc"].AsInt()) * row["waga_efekt"].AsDecimal() * (tariff + extra);
    });

    datamgrMain.onOpenData = [this] { datamgrMainOpenData(); };
    datamgrMain.onCancelData = [this] {
        datamgrMain.DoCancelData();
        SelectChart(-1);
        FillHistory();
    };
    datamgrMain.afterAccept = [this] {
        FillVersionList();
        FillHistory();
    };
}

Element TfStomatologia_DiagramZ::ChartPage()
{
    const auto usable = [this] { return DiagMain && DiagMain->isEnabled() && shownValid_ && Param() != 1; };
    Action& addTooth = AddAction("", [this] { AddToothAction(); }).Icon("list-add").Hint("Dodaj ząb").EnabledWhen(usable);
    Action& permanent = AddAction("", [this] { ChangeDentition("Czy zmienić typ zęba na stały dla zaznaczonych pozycji?", false); })
                            .Icon("go-up")
                            .Hint("Zmień typ zęba na stały")
                            .EnabledWhen(usable);
    Action& milk = AddAction("", [this] { ChangeDentition("Czy zmienić typ zęba na mleczny dla zaznaczonych pozycji?", true); })
                       .Icon("go-down")
                       .Hint("Zmień typ zęba na mleczny")
                       .EnabledWhen(usable);
    Action& noTooth = AddAction("", [this] {
                          SelectedTeeth("Czy ustawić brak korzenia i korony dla zaznaczonych pozycji?",
                                        [](TDiag3BaseContainer& tooth) { tooth.SetToothPresent(false); });
                      })
                          .Icon("edit-clear")
                          .Hint("Ustaw brak zęba")
                          .EnabledWhen(usable);
    Action& noCrown = AddAction("", [this] {
                          SelectedTeeth("Czy ustawić brak korony dla zaznaczonych pozycji?",
                                        [](TDiag3BaseContainer& tooth) { tooth.SetCrownPresent(false); });
                      })
                          .Icon("edit-cut")
                          .Hint("Ustaw brak korony")
                          .EnabledWhen(usable);
    Action& deleteSymbols = AddAction("", [this] {
                                if (DiagMain->NoneSelected() || EnsureEditing())
                                    return;
                                DiagMain->DeleteSelected();
                            })
                                .Icon("edit-delete")
                                .Hint("Usuń zaznaczone symbole")
                                .Shortcut("Del")
                                .EnabledWhen(usable);
    Action& wrong = AddAction("", [this] { MarkWrongAction(); })
                        .Icon("dialog-error")
                        .Hint("Oznacz diagram jako błędny")
                        .EnabledWhen([this, usable] { return usable() && !Master().Editing(); });
    Action& newVersion = AddAction("", [this] { NewVersionAction(); })
                             .Icon("document-new")
                             .Hint("Utwórz nową wersję diagramu")
                             .EnabledWhen([this, usable] { return usable() && VisitChartId() > 0; });
    Action& print = AddAction("", [this] { PrintChart(); }).Icon("document-print").Hint("Drukuj diagram Ctrl+P").Shortcut("Ctrl+P");
    Action& save = AddAction("", [this] { SaveChart(); }).Icon("document-save").Hint("Zapisz diagram do pliku Ctrl+S").Shortcut("Ctrl+S");
    Action& move = AddAction("", [this] {
                       DiagMain->TrybPrzesuw = !DiagMain->TrybPrzesuw;
                       EnsureEditing();
                   })
                       .Icon("transform-move")
                       .Hint("Włącz tryb przesuwania")
                       .CheckedWhen([this] { return DiagMain && DiagMain->TrybPrzesuw; })
                       .EnabledWhen(usable);
    Action& basic = AddAction("", [this] {
                        basicMode_ = true;
                        ModeChanged();
                    })
                        .Icon("view-list-icons")
                        .Hint("Tryb podstawowy")
                        .CheckedWhen([this] { return basicMode_; });
    Action& special = AddAction("", [this] {
                          basicMode_ = false;
                          ModeChanged();
                      })
                          .Icon("view-list-details")
                          .Hint("Tryb specjalny")
                          .CheckedWhen([this] { return !basicMode_; });
    Action& generate = AddAction("", [this] { autoGenerate = !autoGenerate; })
                           .Icon("run-build")
                           .Hint("Automatycznie generuj procedury medyczne")
                           .CheckedWhen([this] { return autoGenerate; })
                           .EnabledWhen([this] { return Param() != 1 && IsChartEditable(); });
    return Row{
        Column{
            Row{Group{"Elementy diagramu", Row{Button{addTooth}.IconOnly(), Button{permanent}.IconOnly(),
                                               Button{milk}.IconOnly(), Button{noTooth}.IconOnly(),
                                               Button{noCrown}.IconOnly(), Button{deleteSymbols}.IconOnly()}},
                Group{"Diagram", Row{Button{wrong}.IconOnly(), Button{newVersion}.IconOnly(), Button{print}.IconOnly(),
                                     Button{save}.IconOnly(),
                                     Choice{}.As(cbDiagram).Width(6).OnChange([this] {
                                         if (!loading_ && dsetDiagramMain.Active())
                                             ShowChart(cbDiagram->GetCode().toInt());
                                     })}},
                Spacer{}},
            Row{Group{"Widok", Row{Button{move}.IconOnly(), Button{basic}.IconOnly(), Button{special}.IconOnly(),
                                   Button{generate}.IconOnly(),
                                   Choice{}.As(cbCurrView).Width(16).OnChange([this] {
                                       if (!loading_)
                                           ViewChosen(cbCurrView->ItemIndex());
                                   })}},
                Spacer{}},
            Row{Group{"Usługi komercyjne",
                      Row{"Kontr.", Choice{}.As(cmbKontrahent).Width(18).OnChange([this] {
                              if (!fillingSelectors_)
                                  FillContracts();
                          }),
                          "Umowa", Choice{}.As(cmbUmowa).Width(12).OnChange([this] {
                              if (!fillingSelectors_)
                                  ContractChosen();
                          }),
                          "Pakiet", Choice{}.As(cmbPakiet).Width(16).OnChange([this] {
                              if (!fillingSelectors_)
                                  PackageChosen();
                          })}},
                Spacer{}}
                .VisibleWhen([this] { return commercial_; }),
            Custom<TDiagramZebowy3>()
                .As(DiagMain)
                .With([this](TDiagramZebowy3& chart) {
                    chart.FDiagPokazWiadomoscHnd = [](int kind, const QString& text, int) {
                        const Answer answer = TRNFun::ShowWarningBox(static_cast<TRNFun::WarningKind>(kind), text);
                        return answer == Answer::Yes ? 6 : answer == Answer::No ? 7 : 1;
                    };
                    chart.OnNewItem = [this](TDiagramZebowy3&, TDiag3Item& item) { DiagMainNewItem(item); };
                    chart.BeforeChange = [this] { return !EnsureEditing(); };
                })
                .Stretch(),
        }
            .Stretch(),
        Group{"Symbole", Custom<IconPalette>(2).As(sbSymbols).Stretch()},
    };
}

Element TfStomatologia_DiagramZ::ServicesPage()
{
    const auto usable = [this] { return DiagMain && DiagMain->isEnabled() && shownValid_ && Param() != 1; };
    Action& add = AddAction("Nowa usługa", [this] { NewServiceAction(); }).Icon("list-add").EnabledWhen(usable);
    Action& remove = AddAction("Usuń usługę", [this] { DeleteServiceAction(); })
                         .Icon("list-remove")
                         .EnabledWhen([this, usable] { return usable() && !dsetUslugiMain.IsEmpty(); });
    return Column{
        Row{Button{add}, Button{remove}, Spacer{}},
        Grid{
            {"kod", 12, "Kod"},
            {"nazwa", 30, "Nazwa"},
            Col{"krotnosc", 8, "Krotność"}.Editable(),
            Col{"sum_oplata_pac", 10, "Opłata pac."}.Format("0.00"),
            {"nazwa_statusu", 14, "Status płatności"},
            Col{"sum_oplata_kontr", 10, "Opłata kontr."}.Format("0.00"),
        }
            .Source(dsetUslugiKomerMain.source)
            .Proportional()
            .EditableRows([](const DataRow& row) { return !row["czy_platnosc"].AsBool(); })
            .WhenEmpty("Brak usług.")
            .Stretch(),
    };
}

Element TfStomatologia_DiagramZ::PositionsPage()
{
    const auto usable = [this] { return DiagMain && DiagMain->isEnabled() && shownValid_ && Param() != 1; };
    Action& data = AddAction("Dane rozliczenia", [this] { PositionDataAction(); })
                       .Icon("document-properties")
                       .EnabledWhen([this, usable] { return usable() && !dsetDaneRozlMain.IsEmpty(); });
    Action& remove = AddAction("Usuń rozliczenie", [this] { DeletePositionAction(); })
                         .Icon("list-remove")
                         .EnabledWhen([this, usable] { return usable() && !dsetDaneRozlMain.IsEmpty(); });
    return Column{
        Row{Button{data}, Button{remove}, Spacer{}},
        Grid{
            {"id_rozliczenia", 10, "Id. rozliczenia"},
            {"id_rozl_kor", 10, "Id. rozliczenia~korygowanego"},
            {"umowa_nr", 12, "Numer umowy"},
            {"umowa_rok", 6, "Rok"},
            {"miesiac", 6, "Miesiąc"},
            {"kod_prod", 14, "Produkt"},
            {"kod_jedn", 12, "Świadczenie"},
            {"wyroznik", 5, "Wyr."},
            {"krotnosc", 7, "Krotność"},
            Col{"liczbawykjedn", 9, "Liczba wyk.~jednostek"}.Format("0.00"),
            {"data_od", 10, "Data od"},
            {"data_do", 10, "Data do"},
            {"status_potw", 14, "Status rozliczenia", "QOLT&PS_STATUS_POTW"},
            {"podst_ubezp", 14, "Podstawa ubezpieczenia", "QOLT&SL_PODST_UBEZP"},
            {"uzy_wprow", 12, "Wprowadził", "QOLT&UZYTK"},
            {"uzy_mod", 12, "Zmodyfikował", "QOLT&UZYTK"},
        }
            .Source(dsetDaneRozlMain.source)
            .ReadOnlyWhen([] { return true; })
            .WhenEmpty("Brak pozycji rozliczeniowych.")
            .OnActivate(data)
            .Stretch(),
    };
}

Element TfStomatologia_DiagramZ::HistoryPage()
{
    return Column{
        Form{{"Grupowanie:", Choice{{}, {{"wg wizyt", "W"}, {"wg umiejscowienia", "U"}}}
                                 .As(sluGrupowanie)
                                 .Width(20)
                                 .OnChange([this] {
                                     FillHistory();
                                     SelectHistoryNode();
                                 })}},
        Custom<MarkupTree>().As(tvHistoria).With([this](MarkupTree& tree) {
            tree.imageOf = [this](int index) { return palette_.Image(index); };
        }).Stretch(),
    };
}

void TfStomatologia_DiagramZ::IntActInitiateExecute()
{
    commercial_ = GetKeyValue(kCommercial).AsBool();
    TStom_FunDod::LoadConfiguration(TStom_FunDod::Progress::Shown);
    basicMode_ = kChartMode().toUpper() == "P";
    autoGenerate = Param() != 1 && kAutoGenerate();
    if (Param() != 1)
        palette_.LoadButtons(*sbSymbols);
    sbSymbols->setVisible(Param() != 1);
    ModeChanged();
    FillViewList();
    if (commercial_) {
        FillContractors();
        FillContracts();
    }
    bool isNumber = false;
    const int age = GetKeyValue(kAge).AsString().toInt(&isNumber);
    defaultProduct_ = (isNumber ? age : 19) < 18 ? kChildProduct() : kAdultProduct();
    if (sluGrupowanie)
        sluGrupowanie->SetCode("W");
}

QString TfStomatologia_DiagramZ::GetFormTitle()
{
    const std::optional<db::Row> patient = db::FirstRow(
        R"sql(SELECT nazwisko, imiona, plec, pesel FROM pacjent WHERE id_pac = :0)sql", GetKeyValue(kPatient));
    if (!patient)
        return Caption();
    return QString("<B>%1 %2</B> (%3) %4")
        .arg(EscapeMarkup((*patient)["nazwisko"].AsString()), EscapeMarkup((*patient)["imiona"].AsString()),
             EscapeMarkup((*patient)["plec"].AsString()), EscapeMarkup((*patient)["pesel"].AsString()));
}

TStructuredData TfStomatologia_DiagramZ::GetSelectionData()
{
    TStructuredData selection;
    selection.Put("PS_ROZLICZENIA/ID_ROZLICZENIA", Variant());
    selection.Put("PS_ROZLICZENIA/ROK", Today().year());
    selection.Put("PS_ROZLICZENIA/DT_OD", GetKeyValue(kStart));
    selection.Put("PS_ROZLICZENIA/ID_OPI", GetKeyValue(kVisit));
    selection.Put("PS_ROZLICZENIA/IDK_JOS", GetKeyValue(kCell));
    selection.Put("PS_ROZLICZENIA/ID_PAC", GetKeyValue(kPatient));
    selection.Put("PS_ROZLICZENIA/DOM_PROD_KONTR", defaultProduct_);
    selection.Put("PS_ROZLICZENIA/DOM_JOS", GetKeyValue(kCell));
    selection.Put("PS_ROZLICZENIA/DT_OPI_DO", GetKeyValue(kEnd));
    selection.Put("PS_ROZLICZENIA/ENABLE_ACCEPT_COPY", false);
    return selection;
}

void TfStomatologia_DiagramZ::datamgrMainOpenData()
{
    loading_ = true;
    const Finally done([this] { loading_ = false; });
    datamgrMain.DoOpenData();
    if (Param() == 1) {
        DiagMain->setEnabled(false);
        cbDiagram->setEnabled(false);
    } else if (Param() == 2) {
        DiagMain->setEnabled(Allows(Op::Edit));
    }
    DiagMain->ClearContainers();
    FillVersionList();
    SelectChart(-1);
    UpdateAutoGenButton();
    FillHistory();
}

void TfStomatologia_DiagramZ::UpdateAutoGenButton()
{
    if (Param() == 1 || !IsChartEditable())
        autoGenerate = false;
}

int TfStomatologia_DiagramZ::VisitChartId()
{
    int highest = 0;
    if (!dsetDiagramMain.Active())
        return 0;
    for (const DataRow& row : dsetDiagramMain)
        if (!GetKeyValue(kVisit).IsBlank() && row["id_opi"].AsInt() == GetKeyValue(kVisit).AsInt())
            highest = std::max(highest, row["id_diagramu"].AsInt());
    return highest;
}

int TfStomatologia_DiagramZ::LatestChartId()
{
    int highest = 0;
    if (!dsetDiagramMain.Active())
        return 0;
    for (const DataRow& row : dsetDiagramMain)
        highest = std::max(highest, row["id_diagramu"].AsInt());
    return highest;
}

bool TfStomatologia_DiagramZ::IsChartEditable()
{
    if (!dsetDiagramMain.Active() || dsetDiagramMain.IsEmpty())
        return true;
    const std::optional<DataRow> shown =
        dsetDiagramMain.Find([this](const DataRow& row) { return row["id_diagramu"].AsInt() == shownChart_; });
    if (shown && !(*shown)["uzy_autor"].IsBlank())
        return false;
    const int visitChart = VisitChartId();
    return visitChart == 0 || (shownChart_ >= visitChart && shownChart_ >= LatestChartId());
}

bool TfStomatologia_DiagramZ::EnsureEditing()
{
    if (Param() == 1)
        throw Abort();
    if (Master().Editing())
        return false;
    const int before = shownChart_;
    if (dsetDiagramMain.IsEmpty()) {
        datamgrMain.EditData();
        AppendHeader();
        DiagMain->NotifyElements(true);
        return false;
    }
    datamgrMain.EditData();
    if (!IsChartEditable()) {
        if (!NewChartVersion())
            TMessageBox::Error("Nie utworzono nowej wersji diagramu", kCaption);
        UpdateAutoGenButton();
        return shownChart_ != before;
    }
    UpdateAutoGenButton();
    return false;
}

void TfStomatologia_DiagramZ::AppendHeader()
{
    dsetDiagramMain.Append();
    dsetDiagramMain["id_diagramu"] = db::NextId("stomatologia_seq");
    dsetDiagramMain["id_pac"] = GetKeyValue(kPatient);
    dsetDiagramMain["id_opi"] = GetKeyValue(kVisit);
    dsetDiagramMain["typ"] = "R";
    dsetDiagramMain["data_sporz"] = Now();
    dsetDiagramMain["status"] = 0;
    dsetDiagramMain.Post();
    shownChart_ = dsetDiagramMain["id_diagramu"].AsInt();
}

bool TfStomatologia_DiagramZ::NewChartVersion()
{
    const std::vector<TDiagramZebowy3::TDZSelectedContainer> selection = DiagMain->GetSelection();
    const int chart = CreateNewChartVersion();
    if (chart <= 0)
        return false;
    SelectChart(chart);
    FillVersionList();
    DiagMain->RestoreSelection(selection);
    return true;
}

int TfStomatologia_DiagramZ::CreateNewChartVersion()
{
    // An empty version would be saved and shown for the visit, so none is made without elements to copy.
    if (dsetDiagramMain.IsEmpty() || dsetDiagElemMain.IsEmpty())
        return 0;
    const int previous = LatestChartId();
    std::vector<NamedValues> elements;
    for (const DataRow& row : dsetDiagElemMain)
        if (row["id_diagramu"].AsInt() == previous)
            elements.push_back(row.Values());
    if (elements.empty())
        return 0;
    std::vector<NamedValues> symbols;
    for (const DataRow& row : dsetDiagElemSklMain)
        if (row["id_diagramu"].AsInt() == previous)
            symbols.push_back(row.Values());
    // The ids of the copies in one statement.
    const std::vector<int> ids = db::Column<int>(R"sql(SELECT nextval('stomatologia_seq') FROM generate_series(1, :0))sql",
                                                 int(1 + elements.size() + symbols.size()));
    std::size_t next = 0;
    const int chart = ids[next++];
    dsetDiagramMain.Append();
    dsetDiagramMain["id_diagramu"] = chart;
    dsetDiagramMain["id_pac"] = GetKeyValue(kPatient);
    dsetDiagramMain["id_opi"] = GetKeyValue(kVisit);
    dsetDiagramMain["data_sporz"] = Now();
    dsetDiagramMain["status"] = 0;
    dsetDiagramMain["typ"] = "R";
    dsetDiagramMain.Post();
    std::map<int, int> newElement;
    for (NamedValues& element : elements) {
        dsetDiagElemMain.AppendRow(element);
        newElement[dsetDiagElemMain["id_elem"].AsInt()] = ids[next];
        dsetDiagElemMain.Edit();
        dsetDiagElemMain["id_elem"] = ids[next++];
        dsetDiagElemMain["id_diagramu"] = chart;
        dsetDiagElemMain.Post();
    }
    const Diag3Configuration& configuration = gDiag3Config();
    for (NamedValues& symbol : symbols) {
        dsetDiagElemSklMain.AppendRow(symbol);
        const TDZSymAtrybut* attribute = configuration.FindAttributeById(dsetDiagElemSklMain["id_atrybut"].AsInt());
        const QDateTime entered = dsetDiagElemSklMain["dt_wprow"].IsBlank() ? QDateTime()
                                                                            : dsetDiagElemSklMain["dt_wprow"].AsDateTime();
        if (!attribute || !IsSymbolValid(*attribute, entered) ||
            !newElement.contains(dsetDiagElemSklMain["id_elem"].AsInt())) {
            dsetDiagElemSklMain.Delete();
            ++next;
            continue;
        }
        dsetDiagElemSklMain.Edit();
        dsetDiagElemSklMain["id_skl"] = ids[next++];
        dsetDiagElemSklMain["id_elem"] = newElement[dsetDiagElemSklMain["id_elem"].AsInt()];
        dsetDiagElemSklMain["id_diagramu"] = chart;
        dsetDiagElemSklMain["id_opi"] = GetKeyValue(kVisit);
        dsetDiagElemSklMain.Post();
    }
    return chart;
}

bool TfStomatologia_DiagramZ::IsSymbolValid(const TDZSymAtrybut& attribute, const QDateTime& entered)
{
    if (attribute.Waznosc < 0 || !entered.isValid())
        return true;
    return entered.date().addMonths(attribute.Waznosc) >= Today();
}

void TfStomatologia_DiagramZ::FillVersionList()
{
    loading_ = true;
    const Finally done([this] { loading_ = false; });
    ListItems items;
    std::vector<int> charts;
    if (dsetDiagramMain.Active())
        for (const DataRow& row : dsetDiagramMain)
            if (!GetKeyValue(kVisit).IsBlank() && row["id_opi"].AsInt() == GetKeyValue(kVisit).AsInt())
                charts.push_back(row["id_diagramu"].AsInt());
    std::sort(charts.rbegin(), charts.rend());
    for (std::size_t i = 0; i < charts.size(); ++i)
        items.push_back({QString::number(charts.size() - i), QString::number(charts[i])});
    cbDiagram->SetItems(items);
    if (!items.empty())
        cbDiagram->SetItemIndex(0);
    cbDiagram->setEnabled(items.size() >= 2 && Param() != 1);
}

void TfStomatologia_DiagramZ::SelectChart(int chart)
{
    if (chart < 0) {
        chart = VisitChartId();
        if (chart == 0)
            chart = LatestChartId();
    }
    ShowChart(chart);
}

void TfStomatologia_DiagramZ::ShowChart(int chart)
{
    DiagMain->hide();
    const Finally show([this] { DiagMain->show(); });
    DiagMain->ClearContainers();
    shownChart_ = chart;
    try {
        // The status of the chart shown, not of whichever header happens to be current.
        const std::optional<DataRow> header =
            dsetDiagramMain.Find([chart](const DataRow& row) { return row["id_diagramu"].AsInt() == chart; });
        shownValid_ = !header || (*header)["status"].AsInt() == 0;
        DiagMain->SetValid(shownValid_);
        bool isNumber = false;
        const int age = GetKeyValue(kAge).AsString().toInt(&isNumber);
        DiagMain->SetDentition(isNumber && age < kMilkAge() ? 1 : 2);
        if (chart > 0 && header)
            LoadChartElements(chart);
        else
            DiagMain->FillTeethByDentition();
    } catch (const Error& error) {
        DiagMain->ClearContainers();
        TMessageBox::Error(error.Message(), kCaption);
    }
    UpdateAutoGenButton();
}

void TfStomatologia_DiagramZ::LoadChartElements(int chart)
{
    const Diag3Configuration& configuration = gDiag3Config();
    std::multimap<int, DataRow> symbols;
    for (const DataRow& row : dsetDiagElemSklMain)
        if (row["id_diagramu"].AsInt() == chart)
            symbols.emplace(row["id_elem"].AsInt(), row);
    for (const DataRow& row : dsetDiagElemMain) {
        if (row["id_diagramu"].AsInt() != chart)
            continue;
        const auto number = [&](const char* field) {
            return row[field].IsBlank() ? std::nullopt : std::optional<int>(row[field].AsInt());
        };
        TDiag3BaseContainer& container = DiagMain->AddElement({
            .id = row["id_elem"].AsInt(),
            .from = row["umsc_od"].AsString(),
            .to = row["umsc_do"].AsString(),
            .kind = StrToKontenerType(row["rodzaj"].AsString()),
            .crown = configuration.FindById(row["def_zab_id"].AsInt()),
            .root = configuration.FindById(row["def_korzen_id"].AsInt()),
            .milk = row["czy_mleczny"].AsInt() == 1,
            .supernumerary = row["czy_dod"].AsInt() == 1,
            .lp = number("lp").value_or(-1),
            .x = number("x"),
            .y = number("y"),
            .crownMissing = row["brakkorony"].AsInt() == 1,
            .rootMissing = row["brakkorzenia"].AsInt() == 1,
            .redraw = false,
        });
        const auto [first, last] = symbols.equal_range(container.IdElem);
        for (auto symbol = first; symbol != last; ++symbol) {
            const DataRow& stored = symbol->second;
            TDZSymAtrybut* attribute = configuration.FindAttributeById(stored["id_atrybut"].AsInt());
            if (!attribute)
                continue;
            TSymbItemUmiejscowienia placements;
            for (const QString& item : stored["elem_umsc"].AsString().split(u';', Qt::SkipEmptyParts))
                placements.push_back(item.startsWith(u'_') ? TSymbItemUmiejscowienie{item.mid(1), true}
                                                           : TSymbItemUmiejscowienie{item, false});
            container.AddSymbol(*attribute,
                                {.surfaces = stored["elem_spow"].AsString().split(u';', Qt::SkipEmptyParts),
                                 .entered = stored["dt_wprow"].IsBlank() ? QDateTime() : stored["dt_wprow"].AsDateTime(),
                                 .x = stored["x"].IsBlank() ? std::nullopt : std::optional<int>(stored["x"].AsInt()),
                                 .y = stored["y"].IsBlank() ? std::nullopt : std::optional<int>(stored["y"].AsInt()),
                                 .id = stored["id_skl"].AsInt(),
                                 .multiplicity = stored["krotnosc"].IsBlank() ? -1 : stored["krotnosc"].AsInt(),
                                 .lp = stored["lp"].IsBlank() ? -1 : stored["lp"].AsInt(),
                                 .placements = placements,
                                 .redraw = false});
        }
        container.Redraw();
    }
}

void TfStomatologia_DiagramZ::ModeChanged()
{
    DiagMain->SetTryb(basicMode_ ? TDiagramZebowy3::Mode::Basic : TDiagramZebowy3::Mode::Special);
    FilterPalette();
}

void TfStomatologia_DiagramZ::FilterPalette()
{
    if (Param() == 1)
        return;
    if (cmbPakiet && cmbPakiet->ItemIndex() >= 0 && !cmbPakiet->GetCode().isEmpty()) {
        const std::vector<int> services = GetPackageServices();
        palette_.Filter(DiagMain->Widok(), DiagMain->Tryb(), &services, commercial_);
    } else {
        palette_.Filter(DiagMain->Widok(), DiagMain->Tryb(), nullptr, commercial_);
    }
}

void TfStomatologia_DiagramZ::FillViewList()
{
    viewCode_ = kChartView().toUpper();
    ListItems items{{" ", ""}};
    int chosen = 0;
    const std::vector<TDZWidokItem>& views = gDiag3Config().views;
    for (std::size_t i = 0; i < views.size(); ++i) {
        items.push_back({views[i].Nazwa, views[i].Kod});
        if (views[i].Kod.toUpper() == viewCode_)
            chosen = int(i) + 1;
    }
    loading_ = true;
    cbCurrView->SetItems(items);
    cbCurrView->SetItemIndex(chosen);
    loading_ = false;
    ViewChosen(chosen);
}

void TfStomatologia_DiagramZ::ViewChosen(int index)
{
    const std::vector<TDZWidokItem>& views = gDiag3Config().views;
    const QString code = index >= 1 && index <= int(views.size()) ? views[index - 1].Kod : QString();
    DiagMain->SetWidok(code);
    viewCode_ = DiagMain->Widok();
    FilterPalette();
}

QString TfStomatologia_DiagramZ::MakeFileName(const QString& text)
{
    QString name = text.toLower().trimmed();
    for (QChar& character : name)
        if (character != u' ' && character != u'-' && !(character >= u'0' && character <= u'9') &&
            !(character >= u'a' && character <= u'z'))
            character = u'_';
    return name;
}
