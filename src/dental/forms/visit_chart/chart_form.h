// The dental chart of a visit: the chart with its palette of symbols, the versions made in visits, the history of
// what was placed, and what each symbol brings with it: a performed procedure, a medical procedure, and a settlement
// position with the payer or a commercial service. Keys: patient, visit, cell, the patient's age, the visit's start
// and end, the user who performs it, and whether it is commercial. Parameter 1 reviews the patient's charts; 2
// enables the chart only where editing is allowed.
#pragma once

#include "dental/forms/chart/dental_chart.h"
#include "dental/logic/visit_chart_rows.h"
#include "forms/base/dialog_form.h"

#include <map>

class IconPalette;
class MarkupTree;
class QTabWidget;
class QTreeWidgetItem;
class TtvComboBox;
class QTreeWidget;

/// The symbol palette: one button a symbol, showing the chosen attribute in its colour. Its images serve the form's
/// hints and the history as well, one index an attribute.
class TStomSymbolBtnList {
public:
    explicit TStomSymbolBtnList(std::function<void(int attribute)> onClick);

    void LoadButtons(IconPalette& box);
    /// Which buttons and attributes the view, the mode, the kind of visit and the chosen package leave.
    void Filter(const QString& view, TDiagramZebowy3::Mode mode, const std::vector<int>* services, bool commercial);
    /// -1 when the attribute or its symbol's icon is missing.
    int ImageIndexOf(int attribute);
    QImage Image(int index) const;
    /// The attribute that a button of that symbol shows now; 0 for none.
    int CurrentAttribute(const QString& symbol) const;
    IconPalette* Box() const { return box_; }

    /// Its greyed copy, for what cannot be chosen.
    static QImage GreyBitmap(const QImage& image);

private:
    struct Button {
        TDZSymbolItem* symbol = nullptr;
        std::vector<TDZSymAtrybut*> attributes;
        TDZSymAtrybut* current = nullptr;
    };
    void Refresh(int index);
    int BuildAttributeImage(int attribute);

    std::function<void(int)> onClick_;
    IconPalette* box_ = nullptr;
    std::vector<Button> buttons_;
    std::vector<QImage> images_;
    std::map<int, int> imageOfAttribute_;
};

struct TDiagHistory {
    int visit = 0;
    int chart = 0;
    QString from, to, surfaces;
    int attribute = 0;
};

class TfStomatologia_DiagramZ : public TfABFDSetsDlg {
public:
    TfStomatologia_DiagramZ();
    ~TfStomatologia_DiagramZ() override;

    QString GetFormTitle() override;
    TStructuredData GetSelectionData() override;

    TDiagramZebowy3& Chart() { return *DiagMain; }
    TStomSymbolBtnList& Palette() { return palette_; }
    MarkupTree& History() { return *tvHistoria; }

    /// The rows that the chart keeps: the caller's when they came as extra value 0, else the form's own.
    VisitChartRows& Rows() { return *rows_; }

    // Chart versions.
    /// Whether a row was made in this visit; in a visit that is still being entered, the rows made since.
    bool IsThisVisit(const Variant& visit);
    int VisitChartId();
    int LatestChartId();
    int ShownChartId() const { return shownChart_; }
    bool IsChartEditable();
    /// Before every change of the chart: the form goes into edit, and a chart that may not be changed gets a new
    /// version for this visit first. True when it did: a change that the chart itself was making is then not made,
    /// and the user repeats it.
    bool EnsureEditing();
    /// The same for the form's own actions, which then go on on the chart shown, a new version keeping the
    /// selection; false when that chart may still not be changed.
    bool PrepareChange();
    bool NewChartVersion();
    int CreateNewChartVersion();
    void SelectChart(int chart);
    void ShowChart(int chart);
    static bool IsSymbolValid(const TDZSymAtrybut& attribute, const QDateTime& entered);
    static QString MakeFileName(const QString& text);
    /// An outline that the chart has made from a definition's pictures is kept with the definition.
    static void StoreOutlineImage(int definition, const QString& surface, const QImage& picture, bool upper);

    // What the tabs and the palette do.
    void OnPaletteSymbolClick(int attribute, bool keep);
    void AddServiceSymbol(int attribute, const QString& service, const QString& surfaces, const QString& placement);
    bool DeletePerformedProcedure(const Variant& id);
    std::vector<int> GetPackageServices();
    void FillHistory();

    /// btnAutoGen.
    bool autoGenerate = false;

private:
    void Build() override;
    void IntActInitiateExecute() override;
    void datamgrMainOpenData();
    void UpdateAutoGenButton();
    void FillVersionList();
    void FillViewList();
    void ViewChosen(int index);
    void ModeChanged();
    void FilterPalette();
    void LoadChartElements(int chart);
    void AppendHeader();
    void ShowSymbolHint(TDiagramZebowy3& chart, const TDiag3SymbZebItem& symbol, QPoint at);

    ui::Element ChartPage();
    ui::Element ServicesPage();
    ui::Element PositionsPage();
    ui::Element HistoryPage();
    void SetUpDatasets();
    void RememberSavePoints();
    void RestoreSavePoints();

    // The chart's changes.
    void DiagMainNewItem(TDiag3Item& item);
    bool GenerateProcedures(const TDiag3BaseContainer& container, const TDiag3SymbZebItem& symbol);
    void RegisterPerformedProcedure(const TDZSymAtrybut& attribute, const QString& surfaces,
                                    const QString& settlementSurfaces, const QString& settlementPlacement,
                                    const QString& to, const QString& from, int multiplicity, int lp);
    Variant CreateSettlementPosition(const QString& service, const QString& placement, const QString& surfaces,
                                     int multiplicity);
    Variant CreateCommercialService(int service, int multiplicity);
    /// False when a position was kept because its deletion was refused.
    bool RemoveGeneratedProcedures(const TDiag3BaseContainer& container, const TDiag3SymbZebItem& symbol,
                                   bool withService, bool asked);
    void ChangeMultiplicity(const TDiag3BaseContainer& container, const TDiag3SymbZebItem& symbol);
    bool LocatePerformed(const TDiag3BaseContainer& container, const TDiag3SymbZebItem& symbol);
    void DeleteRowsOfPerformed(bool withService);
    bool CheckServicePlacement(const TDZSymbolItem& symbol, const QString& placement, const QStringList& surfaces);
    bool RequireEditableChart();
    QDate ServiceDate();

    // Actions.
    void AddToothAction();
    void SelectedTeeth(const QString& question, const std::function<void(TDiag3BaseContainer&)>& change);
    void ChangeDentition(const QString& question, bool toMilk);
    void PrintChart();
    void SaveChart();
    void NewVersionAction();
    void MarkWrongAction();
    void NewServiceAction();
    void DeleteServiceAction();
    void DeletePositionAction();
    void PositionDataAction();

    // Commercial selectors.
    void FillContractors();
    void FillContracts();
    void FillPackages(int keep);
    void ContractChosen();
    void PackageChosen();

    // History.
    QString ChartNodeText(int chart, const Variant& author, const Variant& visit);
    bool LocateSymbolSettlement(int attribute, int lp, const QString& from, const QString& to);
    void SelectHistoryNode();

    TDiagramZebowy3* DiagMain = nullptr;
    IconPalette* sbSymbols = nullptr;
    MarkupTree* tvHistoria = nullptr;
    QTabWidget* tabsDiagram = nullptr;
    TtvComboBox* cbDiagram = nullptr;
    TtvComboBox* cbCurrView = nullptr;
    TtvComboBox* cmbKontrahent = nullptr;
    TtvComboBox* cmbUmowa = nullptr;
    TtvComboBox* cmbPakiet = nullptr;
    TtvComboBox* sluGrupowanie = nullptr;

    /// Outlives nothing of the form's: what the form leaves on rows that are not its own holds it weakly.
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
    std::unique_ptr<VisitChartRows> ownRows_;
    VisitChartRows* rows_ = nullptr;
    bool external_ = false;
    std::vector<Dataset::Snapshot> savePoints_;
    DataSource servicesSource_;
    DataSource positionsSource_;
    TStomSymbolBtnList palette_;
    std::vector<TDiagHistory> history_;
    bool loading_ = false;
    bool commercial_ = false;
    bool basicMode_ = false;
    QString defaultProduct_;
    QString viewCode_;
    int shownChart_ = 0;
    bool shownValid_ = true;

    struct Contract {
        int id_kontr = 0, id_umowy = 0, id_umowy_podst = 0;
        QString nr_umowy;
        struct Package {
            int id_pakietu = 0, id_upak = 0;
            QString nazwa;
        };
        std::vector<Package> packages;
    };
    std::vector<Contract> contracts_;
    bool fillingSelectors_ = false;
    /// "Usuń rozliczenie" has asked about the position that the symbol's removal takes.
    bool deletionConfirmed_ = false;
};
