// The palette of symbols and the history of what was placed on the patient's charts.
#include "dental/forms/visit_chart/chart_form.h"

#include "forms/controls/combo_box.h"
#include "platform/values/scoped.h"

#include "dental/logic/configuration.h"
#include "forms/controls/icon_palette.h"
#include "forms/controls/markup_tree.h"
#include "platform/ui/dialogs/progress.h"

#include <QPainter>

namespace {

// Used as positions by GetKeyValue, so the order must stay that of the form's keys; an entry put
// in between would shift the later ones.
enum Keys { kPatient, kVisit, kCell, kAge, kStart, kEnd, kPerformer, kCommercial };

// Compared exactly, so an olive one shade off stays as it is in the icon.
const QColor kOlive(128, 128, 0);

} // namespace

TStomSymbolBtnList::TStomSymbolBtnList(std::function<void(int)> onClick) : onClick_(std::move(onClick)) {}

// A button's index is its symbol's position in the configuration, and buttons_, the box and both
// callbacks rely on that same index. The buttons hold raw pointers into the configuration, so they
// are valid only as long as its symbols and attributes are; after a reload this has to run again.
void TStomSymbolBtnList::LoadButtons(IconPalette& box)
{
    box_ = &box;
    box.hide();
    const auto& symbols = gDiag3Config().symbols;
    buttons_.clear();
    box.Reset(int(symbols.size()));
    const ScopedProgress progress("Trwa ładowanie symboli...", int(symbols.size()));
    for (const std::unique_ptr<TDZSymbolItem>& symbol : symbols) {
        StepProgress();
        Button button{.symbol = symbol.get()};
        for (const std::unique_ptr<TDZSymAtrybut>& attribute : symbol->Atrybuty)
            button.attributes.push_back(attribute.get());
        buttons_.push_back(std::move(button));
        // Refresh reads the button back from buttons_ and draws through box_, so the button must
        // already be stored and box_ set.
        Refresh(int(buttons_.size()) - 1);
    }
    // Both callbacks capture this, so the palette must neither move nor go away while the box can
    // still call them. A click on a button without a current attribute does nothing.
    box.onClick = [this](int index) {
        if (onClick_ && buttons_.at(index).current)
            onClick_(buttons_[index].current->IdAtrybut);
    };
    // Choosing a variant only changes what the button shows; it places nothing until the button is
    // clicked. Only attributes that passed the last filter are searched, and an id not among them
    // leaves the choice as it was.
    box.onVariant = [this](int index, int attribute) {
        Button& button = buttons_.at(index);
        for (TDZSymAtrybut* candidate : button.attributes)
            if (candidate->IdAtrybut == attribute)
                button.current = candidate;
        Refresh(index);
    };
    for (int index = 0; index < box.Count(); ++index)
        box.SetShown(index, !buttons_[index].attributes.empty());
    box.Arrange();
    box.show();
}

// Brings a button's icon, hint and variants in line with its attributes. The first attribute
// becomes current only when none is chosen, so whoever replaces the list must reset current first,
// as Filter does; otherwise the button would go on showing an attribute that is no longer in it.
void TStomSymbolBtnList::Refresh(int index)
{
    Button& button = buttons_.at(index);
    if (!button.attributes.empty() && !button.current)
        button.current = button.attributes.front();
    QString hint;
    QIcon icon;
    if (const TDZSymAtrybut* current = button.current) {
        hint = button.symbol->Nazwa + " - " + current->Nazwa;
        // The payer's code goes before the commercial service. With KodJedn "A" and KodProc "B"
        // the hint ends in [A/B], without KodProc in [A]; with no KodJedn and service 12 it ends
        // in [12].
        if (!current->KodJedn.isEmpty())
            hint += " - [" + current->KodJedn + (current->KodProc.isEmpty() ? QString() : "/" + current->KodProc) + "]";
        else if (current->IdUslugi > 0)
            hint += " - [" + QString::number(current->IdUslugi) + "]";
        if (const int image = ImageIndexOf(current->IdAtrybut); image >= 0)
            icon = QIcon(QPixmap::fromImage(images_[image]));
    }
    std::vector<IconPalette::Variant> variants;
    // A single attribute leaves nothing to choose, so the button then gets an empty variant list.
    if (button.attributes.size() >= 2)
        for (const TDZSymAtrybut* attribute : button.attributes) {
            // The index is taken before images_ is read, because ImageIndexOf may append to
            // images_ and so move its elements.
            const int image = ImageIndexOf(attribute->IdAtrybut);
            variants.push_back({attribute->IdAtrybut, attribute->KodAtrybut + " - " + attribute->Nazwa,
                                image >= 0 ? QIcon(QPixmap::fromImage(images_[image])) : QIcon()});
        }
    box_->SetButton(index, icon, hint, variants);
}

// Rebuilds each button's list from all the attributes of its symbol, not from what the last filter
// left, so a wider filter brings attributes back.
void TStomSymbolBtnList::Filter(const QString& view, TDiagramZebowy3::Mode mode, const std::vector<int>* services,
                                bool commercial)
{
    if (!box_)
        return;
    box_->hide();
    const Diag3Configuration& configuration = gDiag3Config();
    // An empty view means no restriction by view, while a code that the configuration does not
    // know leaves shownView null and hides every button.
    const TDZWidokItem* shownView = view.isEmpty() ? nullptr : configuration.FindViewByKod(view);
    for (int index = 0; index < int(buttons_.size()); ++index) {
        Button& button = buttons_[index];
        box_->SetShown(index, false);
        const TDZWarstwaItem* layer = configuration.FindLayerByKod(button.symbol->KodWarstwy);
        // The layer must exist, be allowed in the mode and belong to the view. A mode other than
        // Basic and Special restricts nothing here. A button left out at this point stays hidden
        // with its attribute list untouched.
        if (!layer || (mode == TDiagramZebowy3::Mode::Basic && !layer->TrybPodst) ||
            (mode == TDiagramZebowy3::Mode::Special && !layer->TrybSpec) ||
            (!view.isEmpty() && (!shownView || !shownView->HasLayer(button.symbol->KodWarstwy))))
            continue;
        // The current attribute is dropped with the list, so Refresh starts again from the first
        // attribute that passes; an earlier choice of variant does not survive filtering.
        button.attributes.clear();
        button.current = nullptr;
        for (const std::unique_ptr<TDZSymAtrybut>& attribute : button.symbol->Atrybuty) {
            const bool payer = !attribute->KodJedn.isEmpty();
            const bool service = attribute->IdUslugi > 0;
            // An attribute with neither a payer code nor a service always passes. With a payer
            // code it passes in a visit that is not commercial; with a service, in a commercial
            // one. A null services list admits every service, an empty one none: with {5, 9}
            // service 9 passes and 7 does not.
            bool passes = !payer && !service;
            if (!passes && !commercial)
                passes = payer;
            if (!passes && commercial && service)
                passes =
                    !services || std::find(services->begin(), services->end(), attribute->IdUslugi) != services->end();
            if (passes)
                button.attributes.push_back(attribute.get());
        }
        Refresh(index);
        box_->SetShown(index, !button.attributes.empty());
    }
    box_->Arrange();
    box_->show();
}

int TStomSymbolBtnList::CurrentAttribute(const QString& symbol) const
{
    for (const Button& button : buttons_)
        if (button.symbol->Kod == symbol && button.current)
            return button.current->IdAtrybut;
    return 0;
}

// Builds the image at the first request and keeps its index. A failure is not remembered, so an
// attribute that gave -1 is looked up again the next time.
int TStomSymbolBtnList::ImageIndexOf(int attribute)
{
    if (const auto found = imageOfAttribute_.find(attribute); found != imageOfAttribute_.end())
        return found->second;
    return BuildAttributeImage(attribute);
}

QImage TStomSymbolBtnList::Image(int index) const
{
    return index >= 0 && index < int(images_.size()) ? images_[index] : QImage();
}

// Each attribute takes two neighbouring places in images_: the coloured picture at the returned
// index and its grey copy right after it. The first attribute built gets 0 and 1, the second 2 and
// 3, so the grey one is Image(index + 1). The two must be appended together.
int TStomSymbolBtnList::BuildAttributeImage(int attributeId)
{
    const TDZSymAtrybut* attribute = gDiag3Config().FindAttributeById(attributeId);
    if (!attribute || attribute->Symbol->ObrIkona < 0)
        return -1;
    // The conversion drops transparency, so the comparisons with black and olive below meet opaque
    // colours only.
    const QImage icon = gDiag3ImageList().GetImage(attribute->Symbol->ObrIkona).convertToFormat(QImage::Format_RGB888);
    // The icon's black parts take the attribute's colour or pattern; its olive parts the window's colour.
    QImage fill(icon.size(), QImage::Format_RGB888);
    {
        // The inner block ends the painter before fill is read pixel by pixel.
        QPainter painter(&fill);
        if (attribute->ObrazIdx >= 0)
            painter.fillRect(fill.rect(), QBrush(gDiag3ImageList().GetImage(attribute->ObrazIdx)));
        else
            painter.fillRect(fill.rect(), attribute->Kolor);
    }
    QImage coloured(icon.size(), QImage::Format_ARGB32);
    const QColor window = Qt::white;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QColor pixel = icon.pixelColor(x, y);
            QColor result = pixel == Qt::black ? fill.pixelColor(x, y) : pixel;
            if (result == kOlive)
                result = window;
            coloured.setPixelColor(x, y, result);
        }
    const int index = int(images_.size());
    // Scaling comes after the colouring, because smoothing blends neighbouring pixels and the
    // exact tests for black and olive would then miss the edges. The proportions are kept: a 64 x
    // 32 icon becomes 32 x 16.
    images_.push_back(coloured.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    images_.push_back(GreyBitmap(images_.back()));
    imageOfAttribute_[attributeId] = index;
    return index;
}

// Takes one of three ways by depth. An image with a colour table only has the table greyed, a
// shallow one without a table comes back unchanged, and one of 24 bits or more is redrawn as an
// 8-bit grey image. Transparency is lost where grey is computed, since qRgb gives opaque colours.
QImage TStomSymbolBtnList::GreyBitmap(const QImage& image)
{
    if (image.depth() == 15 || image.depth() == 16)
        throw Error("Not implemented! I am tired! Try promoting the bitmap to pf24/32bit before calling the function!");
    if (image.depth() < 24 && image.colorCount() > 0) {
        QImage grey = image;
        QVector<QRgb> table = grey.colorTable();
        for (QRgb& entry : table) {
            // The plain average of the three channels: (200, 100, 0) gives 100.
            const int level = (qRed(entry) + qGreen(entry) + qBlue(entry)) / 3;
            entry = qRgb(level, level, level);
        }
        grey.setColorTable(table);
        return grey;
    }
    if (image.depth() < 24)
        return image;
    // In an indexed image setPixel takes a table index, not a colour. As entry n of the table is
    // grey level n, the average from 0 to 255 can be written directly; the table has to be set
    // first, or the indices would be out of its range.
    QImage grey(image.size(), QImage::Format_Indexed8);
    QVector<QRgb> table(256);
    for (int level = 0; level < 256; ++level)
        table[level] = qRgb(level, level, level);
    grey.setColorTable(table);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            grey.setPixel(x, y, (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3);
        }
    return grey;
}

// Places the attribute's symbol at once: on the whole mouth, or on what is selected in the chart.
// An unknown attribute does nothing.
void TfStomatologia_DiagramZ::OnPaletteSymbolClick(int attributeId, bool keep)
{
    TDZSymAtrybut* attribute = gDiag3Config().FindAttributeById(attributeId);
    if (!attribute)
        return;
    const bool wholeMouth = attribute->Symbol->Rodzaj == TSymbRodzaj::WholeMouth;
    // Tested before PrepareChange, so that a click with nothing selected does not put the form
    // into edit or make a new chart version.
    if (!wholeMouth && DiagMain->SelectedCount() < 1)
        return;
    if (!PrepareChange())
        return;
    // Runs on every way out, an exception included, so the attribute set for this click does not
    // outlive the call.
    const Finally clear([this] { DiagMain->SetAttrForClick(nullptr); });
    DiagMain->SetAttrForClick(attribute);
    DiagMain->KeepAttr = keep;
    if (wholeMouth)
        DiagMain->AddWholeMouthSymbol();
    else
        DiagMain->AddSymbolToSelection(false);
}

// Only the latest chart can be "aktualny", and then only when the charts are being reviewed or it
// was made in this visit; otherwise it is "ostatni". If the latest is 7, chart 5 is "archiwalny"
// whatever its visit. A filled author adds "autoryzowany".
QString TfStomatologia_DiagramZ::ChartNodeText(int chart, const Variant& author, const Variant& visit)
{
    QString colour = "#FF0000", state = "ostatni";
    if (chart != LatestChartId())
        state = "archiwalny";
    else if (Param() == 1 || IsThisVisit(visit)) {
        colour = "#808080";
        state = "aktualny";
    }
    return QString("<B>Diagram: <FONT color=\"%1\">%2</FONT></B></P>").arg(colour, state) +
           (author.IsBlank() ? QString() : QString(" autoryzowany"));
}

// Goes from the symbol to its performed procedure by attribute, lp and both placements, and from
// there to the settlement position. On success the positions dataset is left standing on that row,
// and FillHistory reads the date from there. A procedure without a settlement gives false without
// moving it.
bool TfStomatologia_DiagramZ::LocateSymbolSettlement(int attribute, int lp, const QString& from, const QString& to)
{
    const std::optional<DataRow> performed = rows_->performed.Find([&](const DataRow& row) {
        return row["id_atrybut"].AsInt() == attribute && row["lp"].AsInt() == lp &&
               row["umiejscowienie"].AsString() == from && row["umiejscowienie_do"].AsString() == to;
    });
    return performed && !(*performed)["id_rozliczenia"].IsBlank() &&
           rows_->positions.Locate("id_rozliczenia", (*performed)["id_rozliczenia"]);
}

// Rebuilds the tree and history_ together, since the nodes refer to history_ by index. It also
// moves the current row of the positions dataset, through LocateSymbolSettlement.
void TfStomatologia_DiagramZ::FillHistory()
{
    if (!tvHistoria)
        return;
    tvHistoria->clear();
    history_.clear();
    if (!rows_->symbols.Active())
        return;
    const bool byPlacement = sluGrupowanie && sluGrupowanie->GetCode() == "U";
    std::vector<DataRow> rows;
    rows.reserve(rows_->symbols.RowCount());
    for (int index = 0; index < rows_->symbols.RowCount(); ++index)
        rows.push_back(rows_->symbols.RowAt(index));
    // Sorts by placement as text, the newest first within one, so "101" comes before "11". Only
    // the copied list is sorted; without "U" the dataset's own order stays, and a visit or chart
    // gets one heading only if its rows are adjacent.
    if (byPlacement)
        std::stable_sort(rows.begin(), rows.end(), [](const DataRow& a, const DataRow& b) {
            const int order = a["umsc_od"].AsString().compare(b["umsc_od"].AsString(), Qt::CaseInsensitive);
            if (order != 0)
                return order < 0;
            return a["dt_wprow"].AsDateTime() > b["dt_wprow"].AsDateTime();
        });
    // Each symbol once: a node is found by what it shows, through a map, not by walking the tree.
    std::map<QString, QTreeWidgetItem*> nodes;
    QTreeWidgetItem* group = nullptr;
    QTreeWidgetItem* chartNode = nullptr;
    std::optional<int> lastVisit, lastChart;
    QString lastPlacement;
    const Diag3Configuration& configuration = gDiag3Config();
    for (const DataRow& row : rows) {
        if (byPlacement) {
            // The test of group covers a first row with an empty placement, which would otherwise
            // equal the initial lastPlacement and get no heading.
            if (!group || row["umsc_od"].AsString() != lastPlacement) {
                lastPlacement = row["umsc_od"].AsString();
                group = tvHistoria->Add(nullptr, QString("<B>Umiejscowienie: %1</B>").arg(lastPlacement));
            }
            chartNode = group;
        } else {
            const int visit = row["id_opi"].AsInt();
            // Optional, because visit 0 is a real value here and must open a group even as the
            // first row. The chart is reset with the visit, so a chart that goes on into another
            // visit gets a node there too.
            if (!lastVisit || *lastVisit != visit) {
                lastVisit = visit;
                lastChart.reset();
                group = visit == 0
                            ? tvHistoria->Add(nullptr,
                                              QString("<U>Wizyta: <B>%1</B></U>")
                                                  .arg(GetKeyValue(kStart).AsDateTime().date().toString("dd.MM.yyyy")))
                            : tvHistoria->Add(nullptr, QString("<U>Wizyta: <B>%1</B> Realizujący: <B>%2</B></U>")
                                                           .arg(row["dt_od"].AsDate().toString("dd.MM.yyyy"),
                                                                row["lek_prow"].AsString()));
            }
            if (!lastChart || *lastChart != row["id_diagramu"].AsInt()) {
                lastChart = row["id_diagramu"].AsInt();
                chartNode = tvHistoria->Add(group, ChartNodeText(*lastChart, row["uzy_autor"], row["id_opi"]));
            }
        }
        // Neither lp, date nor multiplicity is part of the key, so rows that differ only in these
        // share one node.
        const QString key = row["id_atrybut"].AsString() + '|' + row["umsc_od"].AsString() + '|' +
                            row["umsc_do"].AsString() + '|' + row["elem_spow"].AsString();
        // A repeated symbol moves its node under the later row's chart but keeps the text and
        // history_ entry of the first row.
        if (const auto found = nodes.find(key); found != nodes.end()) {
            QTreeWidgetItem* former = found->second->parent();
            tvHistoria->MoveUnder(found->second, chartNode);
            // Headings emptied by the move are removed from the bottom up, the chart first and
            // then its visit. The current group cannot be hit, as chartNode already hangs under
            // it.
            if (former && former != chartNode && former->childCount() == 0) {
                QTreeWidgetItem* formerGroup = former->parent();
                delete former;
                if (formerGroup && formerGroup->childCount() == 0)
                    delete formerGroup;
            }
            continue;
        }
        const TDZSymAtrybut* attribute = configuration.FindAttributeById(row["id_atrybut"].AsInt());
        if (!attribute)
            continue;
        // The position's date is read only after a successful Locate; otherwise the day on which
        // the symbol was entered is shown.
        const QDate date = LocateSymbolSettlement(attribute->IdAtrybut, row["lp"].AsInt(), row["umsc_od"].AsString(),
                                                  row["umsc_do"].AsString())
                               ? rows_->positions["data_od"].AsDate()
                               : row["dt_wprow"].AsDateTime().date();
        // Pushed before the node is added, so size - 1 is its own index: the third symbol gets
        // data 2.
        history_.push_back({row["id_opi"].AsInt(), row["id_diagramu"].AsInt(), row["umsc_od"].AsString(),
                            row["umsc_do"].AsString(), row["elem_spow"].AsString(), attribute->IdAtrybut});
        // The five texts go into one arg call, so a name that itself contains something like %3 is
        // not taken for a placeholder.
        nodes[key] = tvHistoria->Add(
            chartNode,
            QString(
                "<IMG src=\"idx:%1\" align=\"middle\"> <B>%2</B> - %3 Data: <B>%4</B> Umsc: <B>%5</B> Krotność: <B>%6</B>")
                .arg(palette_.ImageIndexOf(attribute->IdAtrybut))
                .arg(attribute->KodAtrybut, attribute->Nazwa, date.toString("dd.MM.yyyy"), row["umsc_od"].AsString(),
                     row["krotnosc"].AsString()),
            int(history_.size()) - 1);
    }
    tvHistoria->SetLineHeight(32);
    tvHistoria->expandAll();
}

// Selects the history nodes of the teeth selected in the chart, by their starting placement only;
// other kinds of container are ignored.
void TfStomatologia_DiagramZ::SelectHistoryNode()
{
    if (!tvHistoria)
        return;
    if (tvHistoria->isVisible())
        tvHistoria->setFocus();
    tvHistoria->clearSelection();
    QStringList teeth;
    for (const std::unique_ptr<TDiag3BaseContainer>& container : DiagMain->Containers)
        if (container->Rodzaj == TKontenerType::Tooth && container->SelState != TDiag3BaseContainer::NotSelected)
            teeth << container->UmscOd;
    for (QTreeWidgetItem* node : tvHistoria->Nodes()) {
        // Negative data marks a heading, which has no entry in history_.
        const int data = MarkupTree::DataOf(*node);
        if (data < 0 || !teeth.contains(history_.at(data).from))
            continue;
        node->setSelected(true);
        // When grouped by placement the parent is the tooth's own heading, so it is selected too;
        // a chart heading is not.
        if (sluGrupowanie && sluGrupowanie->GetCode() == "U" && node->parent())
            node->parent()->setSelected(true);
    }
}
