/*
 * Shows a patient's tooth chart on tabs, lets the user change it, and keeps each state of it as a
 * numbered version. The rows in rows_ are the data and DiagMain is only their picture: ShowChart
 * clears the picture and rebuilds it from the rows of one header. Changes made on the chart first
 * pass EnsureEditing, which opens the edit state and, when the shown version is closed to changes,
 * copies the latest one into a new version and shows that instead. shownChart_, shownValid_ and
 * loading_ tie these steps together. The rows belong either to the form, which saves them itself,
 * or to the caller, which saves them with the visit.
 */
#include "dental/forms/visit_chart/chart_form.h"

#include "forms/controls/combo_box.h"
#include "platform/values/scoped.h"

#include "core/activities/flow.h"
#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "dental/logic/configuration_loading.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/icon_palette.h"
#include "forms/controls/markup_tree.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/warning_box.h"

#include <QBuffer>
#include <QTabWidget>
#include <QToolTip>

using namespace ui;

namespace {

constexpr auto kCaption = "Diagram zębowy";

constexpr TextSetting kChartMode{"SYSTEM.STOM\\DIAGZ_TRYB", "X"};
constexpr TextSetting kChartView{"SYSTEM.STOM\\DIAGZ_WIDOK", "X"};
// ShowChart draws dentition 1 for ages below this number: with 7 in force a patient aged 6 gets 1,
// and one aged 7 gets 2.
constexpr NumberSetting kMilkAge{"SYSTEM.STOM\\DIAGZ_WIEK", "X", 7};
constexpr Switch kAutoGenerate{"SYSTEM.STOM\\DIAGZ_AUTO_DOD_ROZL", "X"};
constexpr TextSetting kChildProduct{"ORGANIZACJA.STOM\\DOM_PROD_DO18", "X", "07.0000.221.02"};
constexpr TextSetting kAdultProduct{"ORGANIZACJA.STOM\\DOM_PROD_OD18", "X", "07.0000.218.02"};

// These are positions in the form's key values, so their order has to match the order in which the
// caller passes them. A key put in the middle shifts the ones after it.
enum Keys { kPatient, kVisit, kCell, kAge, kStart, kEnd, kPerformer, kCommercial };

} // namespace

TfStomatologia_DiagramZ::TfStomatologia_DiagramZ()
    : palette_([this](int attribute) { OnPaletteSymbolClick(attribute, false); })
{
}

TfStomatologia_DiagramZ::~TfStomatologia_DiagramZ() = default;

void TfStomatologia_DiagramZ::Build()
{
    // The datasets are set up before the pages are built, because the grids bind to
    // servicesSource_ and positionsSource_.
    SetCaption(kCaption);
    SetUpDatasets();
    SetContent(Tabs{
        Page{" &Diagram ", ChartPage()},
        Page{" &Usługi", ServicesPage()}.VisibleWhen([this] { return commercial_; }),
        Page{"&Rozliczenia", PositionsPage()}.VisibleWhen([this] { return !commercial_; }),
        Page{"&Historia", HistoryPage()},
    }
                   .OnChange([this](int page) {
                       // History is the fourth page declared, hence index 3. A page added before
                       // it changes this number.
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

    // The caller's rows, which it saves with the visit; else the form's own, saved when it is accepted.
    external_ = ExtraValue(0).HasValue();
    if (external_) {
        // Borrowed: the caller owns these rows, ownRows_ stays empty, and the form must not free
        // them.
        rows_ = ExtraValue(0).AsHandle<VisitChartRows*>();
    } else {
        ownRows_ = std::make_unique<VisitChartRows>();
        rows_ = ownRows_.get();
    }
    servicesSource_.SetDataset(&rows_->services);
    positionsSource_.SetDataset(&rows_->positions);
    // The caller's rows may go before the form or after it: the form never touches them as it goes, and what it
    // leaves on them asks first whether the form is still there.
    const auto edit = [this, alive = std::weak_ptr(lifetime_)](Dataset&) {
        if (!alive.expired())
            SlaveAutoEdit();
    };
    // A change to any of these datasets puts the form itself into editing, so save and cancel
    // become available wherever the change was made.
    for (Dataset* rows : rows_->All()) {
        rows->beforeEdit = edit;
        rows->beforeInsert = edit;
        rows->beforeDelete = edit;
    }
    // An empty multiplicity passes and 1 is the lowest number accepted; 0 or -2 raises the error
    // and the value is refused.
    rows_->services["krotnosc"].onValidate = [](::Field& multiplicity) {
        if (!multiplicity.IsNull() && multiplicity.AsInt() < 1)
            throw Error("Krotność musi być większa od zera.");
    };

    datamgrMain.onOpenData = [this] { datamgrMainOpenData(); };
    // Changed rows count as the form's own unsaved work only when it owns them. With the caller's
    // rows the form would otherwise report changes that it has already handed over.
    datamgrMain.onCheckModified = [this] {
        return datamgrMain.DoCheckModified() || (!external_ && rows_->IsModified());
    };
    if (external_) {
        // Only posted here; the caller writes them when the visit is saved.
        datamgrMain.applyDeferred = true;
        autoSaveChanges = true;
    } else {
        // The main data and the chart rows are written in one unit, so a failure in rows_->Apply
        // also undoes what DoApplyData wrote.
        datamgrMain.onApplyData = [this] {
            datamgrMain.Atomically([this] {
                datamgrMain.DoApplyData();
                rows_->Apply();
            });
        };
    }
    // The caller's rows go back to the last snapshot and not through CancelUpdates, which would
    // also throw away changes accepted earlier that the caller has yet to save. The chart and the
    // history are then redrawn, because the version on screen may be one that the cancel has just
    // removed.
    datamgrMain.onCancelData = [this] {
        datamgrMain.DoCancelData();
        if (external_)
            RestoreSavePoints();
        else
            rows_->CancelUpdates();
        SelectChart(-1);
        FillHistory();
    };
    // New snapshots are taken at each accept, so a later cancel returns to this point and not to
    // the state at opening. The caller is told only when its rows really hold unsaved changes.
    datamgrMain.afterAccept = [this] {
        if (external_) {
            RememberSavePoints();
            if (rows_->onAccepted && rows_->IsModified())
                rows_->onAccepted();
        }
        FillVersionList();
        FillHistory();
    };
}

// The snapshots are kept in the order of rows_->All(), and RestoreSavePoints pairs them with the
// datasets by that position alone.
void TfStomatologia_DiagramZ::RememberSavePoints()
{
    savePoints_.clear();
    for (Dataset* rows : rows_->All())
        savePoints_.push_back(rows->TakeSnapshot());
}

// The double bound makes this do nothing when no snapshots have been taken yet.
void TfStomatologia_DiagramZ::RestoreSavePoints()
{
    const std::array<Dataset*, 7> all = rows_->All();
    for (std::size_t i = 0; i < savePoints_.size() && i < all.size(); ++i)
        all[i]->Restore(savePoints_[i]);
}

Element TfStomatologia_DiagramZ::ChartPage()
{
    // The chart pointer is tested first because the condition can be asked before the page has
    // created the control. A chart with a status other than 0 and a review (Param 1) both disable
    // these actions.
    const auto usable = [this] { return DiagMain && DiagMain->isEnabled() && shownValid_ && Param() != 1; };
    Action& addTooth =
        AddAction("", [this] { AddToothAction(); }).Icon("list-add").Hint("Dodaj ząb").EnabledWhen(usable);
    Action& permanent =
        AddAction("", [this] { ChangeDentition("Czy zmienić typ zęba na stały dla zaznaczonych pozycji?", false); })
            .Icon("go-up")
            .Hint("Zmień typ zęba na stały")
            .EnabledWhen(usable);
    Action& milk =
        AddAction("", [this] { ChangeDentition("Czy zmienić typ zęba na mleczny dla zaznaczonych pozycji?", true); })
            .Icon("go-down")
            .Hint("Zmień typ zęba na mleczny")
            .EnabledWhen(usable);
    Action& noTooth = AddAction("",
                                [this] {
                                    SelectedTeeth("Czy ustawić brak korzenia i korony dla zaznaczonych pozycji?",
                                                  [](TDiag3BaseContainer& tooth) { tooth.SetToothPresent(false); });
                                })
                          .Icon("edit-clear")
                          .Hint("Ustaw brak zęba")
                          .EnabledWhen(usable);
    Action& noCrown = AddAction("",
                                [this] {
                                    SelectedTeeth("Czy ustawić brak korony dla zaznaczonych pozycji?",
                                                  [](TDiag3BaseContainer& tooth) { tooth.SetCrownPresent(false); });
                                })
                          .Icon("edit-cut")
                          .Hint("Ustaw brak korony")
                          .EnabledWhen(usable);
    Action& deleteSymbols = AddAction("",
                                      [this] {
                                          // The selection is tested before PrepareChange, so
                                          // pressing Del with nothing selected neither starts
                                          // editing nor creates a version. If PrepareChange does
                                          // switch to a new version, NewChartVersion has restored
                                          // the selection there, and the symbols are deleted from
                                          // the copy.
                                          if (DiagMain->NoneSelected() || !PrepareChange())
                                              return;
                                          DiagMain->DeleteSelected();
                                      })
                                .Icon("edit-delete")
                                .Hint("Usuń zaznaczone symbole")
                                .Shortcut("Del")
                                .EnabledWhen(usable);
    // Available only outside editing, unlike its neighbours, so unsaved changes have to be
    // accepted or cancelled first.
    Action& wrong = AddAction("", [this] { MarkWrongAction(); })
                        .Icon("dialog-error")
                        .Hint("Oznacz diagram jako błędny")
                        .EnabledWhen([this, usable] { return usable() && !Master().Editing(); });
    // Offered only when this visit already has a chart; one inherited from an earlier visit is not
    // enough.
    Action& newVersion = AddAction("", [this] { NewVersionAction(); })
                             .Icon("document-new")
                             .Hint("Utwórz nową wersję diagramu")
                             .EnabledWhen([this, usable] { return usable() && VisitChartId() > 0; });
    Action& print =
        AddAction("", [this] { PrintChart(); }).Icon("document-print").Hint("Drukuj diagram Ctrl+P").Shortcut("Ctrl+P");
    Action& save = AddAction("", [this] { SaveChart(); })
                       .Icon("document-save")
                       .Hint("Zapisz diagram do pliku Ctrl+S")
                       .Shortcut("Ctrl+S");
    Action& move = AddAction("",
                             [this] {
                                 DiagMain->TrybPrzesuw = !DiagMain->TrybPrzesuw;
                                 EnsureEditing();
                             })
                       .Icon("transform-move")
                       .Hint("Włącz tryb przesuwania")
                       .CheckedWhen([this] { return DiagMain && DiagMain->TrybPrzesuw; })
                       .EnabledWhen(usable);
    Action& basic = AddAction("",
                              [this] {
                                  basicMode_ = true;
                                  ModeChanged();
                              })
                        .Icon("view-list-icons")
                        .Hint("Tryb podstawowy")
                        .CheckedWhen([this] { return basicMode_; });
    Action& special = AddAction("",
                                [this] {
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
            Row{Group{"Elementy diagramu",
                      Row{Button{addTooth}.IconOnly(), Button{permanent}.IconOnly(), Button{milk}.IconOnly(),
                          Button{noTooth}.IconOnly(), Button{noCrown}.IconOnly(), Button{deleteSymbols}.IconOnly()}},
                Group{"Diagram", Row{Button{wrong}.IconOnly(), Button{newVersion}.IconOnly(), Button{print}.IconOnly(),
                                     Button{save}.IconOnly(), Choice{}.As(cbDiagram).Width(6).OnChange([this] {
                                         // FillVersionList fills this combo with loading_ set, so
                                         // its own changes do not reload the chart. The code of an
                                         // item is id_diagramu, not the version number the user
                                         // sees.
                                         if (!loading_ && rows_->headers.Active())
                                             ShowChart(cbDiagram->GetCode().toInt());
                                     })}},
                Group{"Widok", Row{Button{move}.IconOnly(), Button{basic}.IconOnly(), Button{special}.IconOnly(),
                                   Button{generate}.IconOnly(), Choice{}.As(cbCurrView).Width(16).OnChange([this] {
                                       if (!loading_)
                                           ViewChosen(cbCurrView->ItemIndex());
                                   })}},
                Spacer{}},
            Custom<TDiagramZebowy3>()
                .As(DiagMain)
                .With([this](TDiagramZebowy3& chart) {
                    chart.FDiagPokazWiadomoscHnd = [](int kind, const QString& text, int) {
                        // The chart takes the answer as a number: 6 for yes, 7 for no and 1 for
                        // anything else.
                        const Answer answer = TRNFun::ShowWarningBox(static_cast<TRNFun::WarningKind>(kind), text);
                        return answer == Answer::Yes ? 6 : answer == Answer::No ? 7 : 1;
                    };
                    chart.OnNewItem = [this](TDiagramZebowy3&, TDiag3Item& item) { DiagMainNewItem(item); };
                    // Refuses the change when EnsureEditing has just put a new version on screen:
                    // the containers were rebuilt, so the tooth the user was acting on is gone and
                    // the gesture has to be repeated. It also refuses when the shown version is
                    // still not editable.
                    chart.BeforeChange = [this] { return !EnsureEditing() && IsChartEditable(); };
                    chart.OnShowHintWindow = [this](TDiagramZebowy3& shown, const TDiag3SymbZebItem& symbol,
                                                    QPoint at) { ShowSymbolHint(shown, symbol, at); };
                    chart.OnHideHintWindow = [] { QToolTip::hideText(); };
                    chart.OnSavePowBMP = [](int definition, const QString& surface, const QImage& picture, bool upper) {
                        StoreOutlineImage(definition, surface, picture, upper);
                    };
                })
                .Stretch(),
        }
            .Stretch(),
        // Beside the chart, where a commercial visit's choices leave the chart its height.
        Column{
            Group{"Usługi komercyjne",
                  Form{
                      {"Kontr.", Choice{}.As(cmbKontrahent).Width(16).OnChange([this] {
                           // The three selectors depend on each other from top to bottom.
                           // fillingSelectors_ keeps a refill made by code from being taken for a
                           // user's choice and setting off the next step.
                           if (!fillingSelectors_)
                               FillContracts();
                       })},
                      {"Umowa", Choice{}.As(cmbUmowa).Width(16).OnChange([this] {
                           if (!fillingSelectors_)
                               ContractChosen();
                       })},
                      {"Pakiet", Choice{}.As(cmbPakiet).Width(16).OnChange([this] {
                           if (!fillingSelectors_)
                               PackageChosen();
                       })},
                  }}
                .VisibleWhen([this] { return commercial_; }),
            Group{"Symbole", Custom<IconPalette>(2).As(sbSymbols).Stretch()}.Stretch(),
        } // A review places nothing.
            .VisibleWhen([this] { return Param() != 1; }),
    };
}

Element TfStomatologia_DiagramZ::ServicesPage()
{
    const auto usable = [this] { return DiagMain && DiagMain->isEnabled() && shownValid_ && Param() != 1; };
    Action& add = AddAction("Nowa usługa", [this] { NewServiceAction(); }).Icon("list-add").EnabledWhen(usable);
    Action& remove =
        AddAction("Usuń usługę", [this] { DeleteServiceAction(); }).Icon("list-remove").EnabledWhen([this, usable] {
            return usable() && !rows_->performed.IsEmpty();
        });
    // Only krotnosc can be typed here, and only in rows where czy_platnosc is not set. The typed
    // value then goes through the check attached in SetUpDatasets.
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
            .Source(servicesSource_)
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
                       .EnabledWhen([this, usable] { return usable() && !rows_->positions.IsEmpty(); });
    Action& remove = AddAction("Usuń rozliczenie", [this] { DeletePositionAction(); })
                         .Icon("list-remove")
                         .EnabledWhen([this, usable] { return usable() && !rows_->positions.IsEmpty(); });
    // The grid itself is read-only: a settlement is changed through the data action, which
    // activating a row also runs.
    return Column{
        Row{Button{data}, Button{remove}, Spacer{}},
        Grid{
            {"id_rozliczenia", 10, "Id. rozliczenia"},
            {"id_rozl_kor", 10, "Id. rozliczenia~korygowanego"},
            {"umowa_nr", 15, "Numer umowy"},
            {"umowa_rok", 6, "Rok"},
            {"miesiac", 6, "Miesiąc"},
            {"kod_prod", 14, "Produkt"},
            {"kod_jedn", 16, "Świadczenie"},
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
            .Source(positionsSource_)
            .ReadOnlyWhen([] { return true; })
            .WhenEmpty("Brak pozycji rozliczeniowych.")
            .OnActivate(data)
            .Stretch(),
    };
}

Element TfStomatologia_DiagramZ::HistoryPage()
{
    return Column{
        Form{{"Grupowanie:",
              Choice{{}, {{"wg wizyt", "W"}, {"wg umiejscowienia", "U"}}}.As(sluGrupowanie).Width(20).OnChange([this] {
                  // The tree has to hold the new grouping before a node in it can be selected, so
                  // the two calls cannot be swapped.
                  FillHistory();
                  SelectHistoryNode();
              })}},
        Custom<MarkupTree>()
            .As(tvHistoria)
            .With([this](MarkupTree& tree) {
                tree.imageOf = [this](int index) { return palette_.Image(index); };
                tree.emptyText = "Na diagramach pacjenta nie ma jeszcze symboli.";
            })
            .Stretch(),
    };
}

// The order matters. commercial_ is read by the palette filter, the configuration has to be loaded
// before the palette and the view list are built from it, and the buttons must exist before
// ModeChanged filters them.
void TfStomatologia_DiagramZ::IntActInitiateExecute()
{
    commercial_ = GetKeyValue(kCommercial).AsBool();
    TStom_FunDod::LoadConfiguration(TStom_FunDod::Progress::Shown);
    // Only P, in either case, gives the basic mode; any other value, an empty one included, gives
    // the special mode.
    basicMode_ = kChartMode().toUpper() == "P";
    autoGenerate = Param() != 1 && kAutoGenerate();
    if (Param() != 1)
        palette_.LoadButtons(*sbSymbols);
    ModeChanged();
    FillViewList();
    if (commercial_) {
        FillContractors();
        FillContracts();
    }
    bool isNumber = false;
    const int age = GetKeyValue(kAge).AsString().toInt(&isNumber);
    // An age that is not a number counts as 19 and so leads to the adult product. Otherwise 17
    // gives the child product and 18 the adult one.
    defaultProduct_ = (isNumber ? age : 19) < 18 ? kChildProduct() : kAdultProduct();
    if (sluGrupowanie)
        sluGrupowanie->SetCode("W");
}

// The title is markup, so the patient's data is escaped; a "<" in a name would otherwise be read
// as a tag. The four values go into one arg call, which keeps a "%1" inside a value from being
// replaced in turn. Without a patient row the plain caption is used.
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

// Hands the visit's context to the settlement side under the names it looks up. defaultProduct_
// comes from IntActInitiateExecute, so that has to run first; ID_ROZLICZENIA is left empty on
// purpose of meaning no particular settlement.
TStructuredData TfStomatologia_DiagramZ::GetSelectionData()
{
    TStructuredData selection;
    selection.Put("PS_ROZLICZENIA/ID_ROZLICZENIA", Variant());
    selection.Put("PS_ROZLICZENIA/ROK", AppCtxGeneral().GetWorkYear());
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
    // Clears the flag even when opening throws; left set, it would make the version and view
    // combos ignore the user.
    const Finally done([this] { loading_ = false; });
    datamgrMain.DoOpenData();
    // The caller's rows stay as it keeps them while they are of this visit; those of another coupon's are read anew.
    if (!external_ || !rows_->IsOpenFor(GetKeyValue(kPatient), GetKeyValue(kVisit)))
        rows_->Open(GetKeyValue(kPatient), GetKeyValue(kVisit));
    // The first restore point: a cancel before any accept brings the caller's rows back to how
    // they were at this moment.
    if (external_)
        RememberSavePoints();
    // Param 1 locks the chart and the version list outright, Param 2 lets the right to edit
    // decide, and other values leave the controls as they are.
    if (Param() == 1) {
        DiagMain->setEnabled(false);
        cbDiagram->setEnabled(false);
    } else if (Param() == 2) {
        DiagMain->setEnabled(Allows(Op::Edit));
    }
    DiagMain->ClearContainers();
    // This only marks the newest version in the combo, without drawing it. SelectChart then does
    // the drawing, and may choose a chart that is not in the list at all, such as one from an
    // earlier visit.
    FillVersionList();
    SelectChart(-1);
    UpdateAutoGenButton();
    FillHistory();
}

// This only switches generation off. Coming back to an editable chart does not restore it; the
// user has to turn it on again.
void TfStomatologia_DiagramZ::UpdateAutoGenButton()
{
    if (Param() == 1 || !IsChartEditable())
        autoGenerate = false;
}

// Ids come from a sequence, so the highest one among the visit's headers is its newest version.
// The result 0 means that the visit has no chart yet, and callers test for it.
int TfStomatologia_DiagramZ::VisitChartId()
{
    int highest = 0;
    if (!rows_->headers.Active())
        return 0;
    for (const DataRow& row : rows_->headers)
        if (IsThisVisit(row["id_opi"]))
            highest = std::max(highest, row["id_diagramu"].AsInt());
    return highest;
}

// A visit not yet saved has no id, and its charts are those whose id_opi is blank too. In a review
// a blank visit matches nothing. With visit 12, a header with 12 matches, while one with 13 or a
// blank does not.
bool TfStomatologia_DiagramZ::IsThisVisit(const Variant& visit)
{
    const Variant mine = GetKeyValue(kVisit);
    return mine.IsBlank() ? visit.IsBlank() && Param() != 1 : !visit.IsBlank() && visit.AsInt() == mine.AsInt();
}

// Unlike VisitChartId, this looks at the headers of all visits held in the rows; again 0 means
// there are none.
int TfStomatologia_DiagramZ::LatestChartId()
{
    int highest = 0;
    if (!rows_->headers.Active())
        return 0;
    for (const DataRow& row : rows_->headers)
        highest = std::max(highest, row["id_diagramu"].AsInt());
    return highest;
}

// With no header yet the answer is yes, because the first change creates one. A header with
// uzy_autor filled is closed; the headers this form appends leave that field blank and so stay
// open. When the visit has versions 40 and 45, 45 being the latest of all, 40 fails the last
// comparison and only 45 can be changed.
bool TfStomatologia_DiagramZ::IsChartEditable()
{
    if (!rows_->headers.Active() || rows_->headers.IsEmpty())
        return true;
    const std::optional<DataRow> shown =
        rows_->headers.Find([this](const DataRow& row) { return row["id_diagramu"].AsInt() == shownChart_; });
    if (shown && !(*shown)["uzy_autor"].IsBlank())
        return false;
    const int visitChart = VisitChartId();
    return visitChart == 0 || (shownChart_ >= visitChart && shownChart_ >= LatestChartId());
}

// Makes sure a change can be recorded, and returns true only when it has replaced the chart on
// screen with a new version, so that the caller knows its teeth and symbols are no longer there.
// False does not promise an editable chart: during editing the user may have an older version
// open, so callers also ask IsChartEditable. A review ends in Abort.
bool TfStomatologia_DiagramZ::EnsureEditing()
{
    if (Param() == 1)
        throw Abort();
    if (Master().Editing())
        return false;
    const int before = shownChart_;
    if (rows_->headers.IsEmpty()) {
        datamgrMain.EditData();
        // Until now the teeth were drawn by ShowChart from the dentition alone, with no header
        // behind them. The header goes first so that shownChart_ already holds its id when the
        // elements are announced.
        AppendHeader();
        DiagMain->NotifyElements(true);
        return false;
    }
    datamgrMain.EditData();
    if (!IsChartEditable()) {
        if (!NewChartVersion())
            TMessageBox::Error("Nie utworzono nowej wersji diagramu", kCaption);
        UpdateAutoGenButton();
        // A successful new version moves shownChart_ through SelectChart. After a failure it still
        // equals the old value, and the result is false.
        return shownChart_ != before;
    }
    UpdateAutoGenButton();
    return false;
}

// Starts the first chart with status 0, which ShowChart treats as valid. For an unsaved visit
// id_opi stays blank, and IsThisVisit still recognises the header. shownChart_ is moved without a
// redraw, because the teeth on screen are the ones this header is for.
void TfStomatologia_DiagramZ::AppendHeader()
{
    rows_->headers.Append();
    rows_->headers["id_diagramu"] = db::NextId("stomatologia_seq");
    rows_->headers["id_pac"] = GetKeyValue(kPatient);
    rows_->headers["id_opi"] = GetKeyValue(kVisit);
    rows_->headers["typ"] = "R";
    rows_->headers["data_sporz"] = Now();
    rows_->headers["status"] = 0;
    rows_->headers.Post();
    shownChart_ = rows_->headers["id_diagramu"].AsInt();
}

// For actions that work on the selection. They can go on after a switch to a new version, since
// the selection is carried over, so the result of EnsureEditing is not needed here; BeforeChange,
// by contrast, has to stop.
bool TfStomatologia_DiagramZ::PrepareChange()
{
    EnsureEditing();
    return IsChartEditable();
}

bool TfStomatologia_DiagramZ::NewChartVersion()
{
    // Taken before SelectChart, which clears the containers and the selection with them, and put
    // back once the new version has been drawn.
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
    if (rows_->headers.IsEmpty() || rows_->elements.IsEmpty())
        return 0;
    // The source is the patient's latest chart, whichever visit it belongs to, and not the one on
    // screen. Its rows are copied out first, because the loops below append to the very datasets
    // being read here.
    const int previous = LatestChartId();
    std::vector<NamedValues> elements;
    for (const DataRow& row : rows_->elements)
        if (row["id_diagramu"].AsInt() == previous)
            elements.push_back(row.Values());
    // Other charts may have elements while the latest one has none; then no version is made and
    // the caller gets 0.
    if (elements.empty())
        return 0;
    std::vector<NamedValues> symbols;
    for (const DataRow& row : rows_->symbols)
        if (row["id_diagramu"].AsInt() == previous)
            symbols.push_back(row.Values());
    // The ids of the copies in one statement.
    const std::vector<int> ids =
        db::Column<int>(R"sql(SELECT nextval('stomatologia_seq') FROM generate_series(1, :0))sql",
                        int(1 + elements.size() + symbols.size()));
    // The ids are dealt out in order: header, elements, symbols. With 32 elements and 5 symbols 38
    // ids are fetched: ids[0] is the header's, ids[1] to ids[32] go to the elements and ids[33] to
    // ids[37] to the symbols.
    std::size_t next = 0;
    const int chart = ids[next++];
    rows_->headers.Append();
    rows_->headers["id_diagramu"] = chart;
    rows_->headers["id_pac"] = GetKeyValue(kPatient);
    rows_->headers["id_opi"] = GetKeyValue(kVisit);
    rows_->headers["data_sporz"] = Now();
    rows_->headers["status"] = 0;
    rows_->headers["typ"] = "R";
    rows_->headers.Post();
    // Maps each old element id to its copy's id. It has to be complete before the symbols are
    // copied, as they refer to their element by the old id.
    std::map<int, int> newElement;
    for (NamedValues& element : elements) {
        rows_->elements.AppendRow(element);
        // The appended row still carries the source's id_elem, so the old id must be read here,
        // before it is overwritten below.
        newElement[rows_->elements["id_elem"].AsInt()] = ids[next];
        rows_->elements.Edit();
        rows_->elements["id_elem"] = ids[next++];
        rows_->elements["id_diagramu"] = chart;
        rows_->elements.Post();
    }
    const Diag3Configuration& configuration = gDiag3Config();
    for (NamedValues& symbol : symbols) {
        rows_->symbols.AppendRow(symbol);
        const TDZSymAtrybut* attribute = configuration.FindAttributeById(rows_->symbols["id_atrybut"].AsInt());
        // The date of entry is copied unchanged, so a symbol's validity keeps running from when it
        // was first entered and is not renewed by each version.
        const QDateTime entered =
            rows_->symbols["dt_wprow"].IsBlank() ? QDateTime() : rows_->symbols["dt_wprow"].AsDateTime();
        // A symbol is left out of the new version when its attribute is no longer configured, when
        // its validity has run out, or when its element was not copied. It remains in the older
        // version.
        if (!attribute || !IsSymbolValid(*attribute, entered) ||
            !newElement.contains(rows_->symbols["id_elem"].AsInt())) {
            // The current row is the copy just appended, so the source row is untouched. The id
            // set aside for it is skipped and stays unused.
            rows_->symbols.Delete();
            ++next;
            continue;
        }
        rows_->symbols.Edit();
        rows_->symbols["id_skl"] = ids[next++];
        rows_->symbols["id_elem"] = newElement[rows_->symbols["id_elem"].AsInt()];
        rows_->symbols["id_diagramu"] = chart;
        rows_->symbols["id_opi"] = GetKeyValue(kVisit);
        rows_->symbols.Post();
    }
    return chart;
}

// Waznosc counts in months from the day of entry, and the last day is included: with 6, a symbol
// entered on the 10th still holds on the 10th six months later and no longer on the 11th. With 0
// it holds on the day of entry alone. A negative number or a missing date means no limit.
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
    if (rows_->headers.Active())
        for (const DataRow& row : rows_->headers)
            if (IsThisVisit(row["id_opi"]))
                charts.push_back(row["id_diagramu"].AsInt());
    // Newest first, while the labels count from the oldest: charts 31, 40 and 45 are listed as 3
    // for 45, 2 for 40 and 1 for 31. Index 0 is therefore the newest version.
    std::sort(charts.rbegin(), charts.rend());
    for (std::size_t i = 0; i < charts.size(); ++i)
        items.push_back({QString::number(charts.size() - i), QString::number(charts[i])});
    cbDiagram->SetItems(items);
    if (!items.empty())
        cbDiagram->SetItemIndex(0);
    // With fewer than two versions there is nothing to choose between, so the combo is disabled.
    cbDiagram->setEnabled(items.size() >= 2 && Param() != 1);
}

// A negative number asks for the default: the visit's newest chart, else the patient's newest from
// another visit, else 0, which makes ShowChart draw an empty dentition.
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
    // The control is hidden while it is rebuilt so that half-drawn states do not show; Finally
    // brings it back even after an error.
    DiagMain->hide();
    const Finally show([this] { DiagMain->show(); });
    DiagMain->ClearContainers();
    // Set before loading, because IsChartEditable, and through it UpdateAutoGenButton at the end,
    // judges the chart by this id.
    shownChart_ = chart;
    try {
        // The status of the chart shown, not of whichever header happens to be current.
        const std::optional<DataRow> header =
            rows_->headers.Find([chart](const DataRow& row) { return row["id_diagramu"].AsInt() == chart; });
        // A chart without a header is one not yet started, and it counts as valid so that work on
        // it can begin.
        shownValid_ = !header || (*header)["status"].AsInt() == 0;
        DiagMain->SetValid(shownValid_);
        bool isNumber = false;
        const int age = GetKeyValue(kAge).AsString().toInt(&isNumber);
        // A missing or unreadable age gives dentition 2, whatever the limit is.
        DiagMain->SetDentition(isNumber && age < kMilkAge() ? 1 : 2);
        if (chart > 0 && header)
            LoadChartElements(chart);
        else
            DiagMain->FillTeethByDentition();
    } catch (const Error& error) {
        // A failure midway leaves some teeth drawn. They are cleared so that an incomplete chart
        // is not taken for the patient's real one, and the form stays open.
        DiagMain->ClearContainers();
        TMessageBox::Error(error.Message(), kCaption);
    }
    UpdateAutoGenButton();
}

void TfStomatologia_DiagramZ::LoadChartElements(int chart)
{
    const Diag3Configuration& configuration = gDiag3Config();
    // Groups the chart's symbols by element in one pass, so that each tooth finds its own without
    // going through all the symbol rows again.
    std::multimap<int, DataRow> symbols;
    for (const DataRow& row : rows_->symbols)
        if (row["id_diagramu"].AsInt() == chart)
            symbols.emplace(row["id_elem"].AsInt(), row);
    for (const DataRow& row : rows_->elements) {
        if (row["id_diagramu"].AsInt() != chart)
            continue;
        // Keeps a blank apart from a stored 0: a blank x or y means that no position was stored,
        // while 0 is a real coordinate. For lp a blank becomes -1.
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
            // A symbol whose attribute is no longer configured cannot be drawn. It is passed over
            // here, but its row is left as it is.
            if (!attribute)
                continue;
            TSymbItemUmiejscowienia placements;
            // A leading underscore is a flag and not part of the placement: "_11;12" gives 11 with
            // true and 12 with false. Empty parts, as after a closing semicolon, are dropped.
            for (const QString& item : stored["elem_umsc"].AsString().split(u';', Qt::SkipEmptyParts))
                placements.push_back(item.startsWith(u'_') ? TSymbItemUmiejscowienie{item.mid(1), true}
                                                           : TSymbItemUmiejscowienie{item, false});
            container.AddSymbol(
                *attribute, {.surfaces = stored["elem_spow"].AsString().split(u';', Qt::SkipEmptyParts),
                             .entered = stored["dt_wprow"].IsBlank() ? QDateTime() : stored["dt_wprow"].AsDateTime(),
                             .x = stored["x"].IsBlank() ? std::nullopt : std::optional<int>(stored["x"].AsInt()),
                             .y = stored["y"].IsBlank() ? std::nullopt : std::optional<int>(stored["y"].AsInt()),
                             .id = stored["id_skl"].AsInt(),
                             .multiplicity = stored["krotnosc"].IsBlank() ? -1 : stored["krotnosc"].AsInt(),
                             .lp = stored["lp"].IsBlank() ? -1 : stored["lp"].AsInt(),
                             .placements = placements,
                             .redraw = false});
        }
        // The element and its symbols were added with redraw off, so this single call draws the
        // finished tooth; without it nothing of them would appear.
        container.Redraw();
    }
}

void TfStomatologia_DiagramZ::ModeChanged()
{
    // The mode is set on the chart first, because FilterPalette reads it back from there.
    DiagMain->SetTryb(basicMode_ ? TDiagramZebowy3::Mode::Basic : TDiagramZebowy3::Mode::Special);
    FilterPalette();
}

void TfStomatologia_DiagramZ::FilterPalette()
{
    if (Param() == 1)
        return;
    // A chosen package narrows the palette to its services. Otherwise a null pointer is passed and
    // not an empty list, so that having no package stays distinct from a package without services.
    // The list is local and lives only for the duration of the call.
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
    // The blank first item stands for no particular view and moves the views by one: views[2] sits
    // at index 3, and ViewChosen subtracts the one again. A stored code that matches no view
    // leaves the blank item chosen.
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
    // Called directly, because loading_ has just kept the combo's own change from reaching it.
    ViewChosen(chosen);
}

void TfStomatologia_DiagramZ::ViewChosen(int index)
{
    const std::vector<TDZWidokItem>& views = gDiag3Config().views;
    // Index 0, or one outside the list, gives an empty code, so the vector is never read out of
    // bounds.
    const QString code = index >= 1 && index <= int(views.size()) ? views[index - 1].Kod : QString();
    DiagMain->SetWidok(code);
    viewCode_ = DiagMain->Widok();
    FilterPalette();
}

void TfStomatologia_DiagramZ::ShowSymbolHint(TDiagramZebowy3& chart, const TDiag3SymbZebItem& symbol, QPoint at)
{
    // The symbol must have its attribute, and the attribute its symbol, as both are dereferenced
    // without a test.
    const TDZSymAtrybut& attribute = *symbol.Attr;
    const int image = palette_.ImageIndexOf(attribute.IdAtrybut);
    QString picture;
    if (image >= 0) {
        // The tooltip takes rich text, so the icon is embedded in it as base64 PNG data and no
        // file is needed. An attribute without an icon gets the text alone.
        QByteArray png;
        QBuffer buffer(&png);
        palette_.Image(image).save(&buffer, "PNG");
        picture = QString("<IMG src=\"data:image/png;base64,%1\" align=\"middle\"> ")
                      .arg(QString::fromLatin1(png.toBase64()));
    }
    QToolTip::showText(
        chart.mapToGlobal(at),
        picture +
            QString("<B>%1 - %2</B><BR>")
                .arg(EscapeMarkup(attribute.Symbol->Kod), EscapeMarkup(attribute.Symbol->Nazwa)) +
            QString("<B>Atrybut:</B> %1 - %2").arg(EscapeMarkup(attribute.KodAtrybut), EscapeMarkup(attribute.Nazwa)),
        &chart);
}

void TfStomatologia_DiagramZ::StoreOutlineImage(int definition, const QString& surface, const QImage& picture,
                                                bool upper)
{
    // The picture and the reference to it are stored in one transaction, so a failure leaves
    // neither a picture that nothing points to nor an outline without its picture. The upper jaw
    // has its own column, so one surface can have two outlines.
    db::InTransaction([&] {
        const int id = db::NextId("stomatologia_seq");
        db::Execute(R"sql(INSERT INTO diag3_obraz (id_obrazu, nazwa, obraz) VALUES (:0, :1, :2))sql", id,
                    QString("DefObj- %1, pow %2").arg(definition).arg(surface) + (upper ? " szczęka" : ""),
                    BitmapToBase64(picture));
        if (upper)
            db::Execute(R"sql(UPDATE diag3_def_powlist SET konturszcz = :0 WHERE id_def = :1 AND pow = :2)sql", id,
                        definition, surface);
        else
            db::Execute(R"sql(UPDATE diag3_def_powlist SET kontur = :0 WHERE id_def = :1 AND pow = :2)sql", id,
                        definition, surface);
    });
}

// Keeps lower-case Latin letters, digits, spaces and hyphens and turns every other character into
// an underscore: "Ząb 1/2" becomes "z_b 1_2". A dot is replaced too, so an extension has to be
// added afterwards. Empty text stays empty.
QString TfStomatologia_DiagramZ::MakeFileName(const QString& text)
{
    QString name = text.toLower().trimmed();
    for (QChar& character : name)
        if (character != u' ' && character != u'-' && !(character >= u'0' && character <= u'9') &&
            !(character >= u'a' && character <= u'z'))
            character = u'_';
    return name;
}
