/*
 * Holds the behaviour that the chart dictionary editors have in common. DentalDictionaryDialog
 * hooks extra statements into the transactions that save and delete a record, and tells the caches
 * and the list above when data has changed. PictureSlot shows and changes a graphic whose id lies
 * in a dataset field, and ColourChoice keeps a colour, shows it as a swatch and reports a new pick
 * through a callback. Both can be given a value before their controls exist, because they check
 * the widget pointer before using it.
 */
#include "dental/forms/dictionaries/dictionary_parts.h"

#include "core/activities/flow.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dental/logic/configuration.h"
#include "dental/logic/configuration_loading.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/outside/desktop.h"

#include <QLabel>

using namespace ui;

namespace {

constexpr int kAutomatic = 1;
constexpr int kMoreColours = 2;
// Standard colours are numbered from here by their index, clear of the two ids above: 13 means
// index 3, "Niebieski". Pick subtracts the same base.
constexpr int kFirstStandard = 10;

const std::vector<std::pair<QString, QColor>>& StandardColours()
{
    static const std::vector<std::pair<QString, QColor>> colours = {
        {"Czarny", QColor(0, 0, 0)},        {"Czerwony", QColor(255, 0, 0)}, {"Zielony", QColor(0, 128, 0)},
        {"Niebieski", QColor(0, 0, 255)},   {"Żółty", QColor(255, 255, 0)},  {"Pomarańczowy", QColor(255, 128, 0)},
        {"Fioletowy", QColor(128, 0, 128)}, {"Brązowy", QColor(128, 64, 0)}, {"Szary", QColor(128, 128, 128)},
    };
    return colours;
}

QPixmap Swatch(const QColor& colour)
{
    QPixmap pixmap(40, 18);
    pixmap.fill(colour);
    return pixmap;
}

} // namespace

DentalDictionaryDialog::DentalDictionaryDialog(QString table, QString keyField)
    : table_(std::move(table)), keyField_(std::move(keyField))
{
}

// The caches are dropped before the caller refreshes, so that the list does not redraw from old
// entries. The key of the saved row goes along for the list to find it.
void DentalDictionaryDialog::AfterAccept()
{
    TStom_FunDod::InvalidateConfiguration();
    Slu().InvalidateTable(table_);
    if (HasFlow())
        Flow().RefreshCaller(CreateRefreshData({{keyField_, Field(keyField_).Value()}}));
}

void DentalDictionaryDialog::ActDeleteExecute()
{
    // The base does the deletion; if it throws, neither the cache nor the list is touched.
    TfABFDSetsDlg::ActDeleteExecute();
    Slu().InvalidateTable(table_);
    if (HasFlow())
        Flow().RefreshCaller();
}

// Child rows go first, so the master is never removed while they still refer to it. An exception
// from deleteChildren leaves before the master's own deletion, which lets a dialog refuse by
// throwing. The function is copied into the handler because the handler runs long after this call
// returns.
void DentalDictionaryDialog::DeleteWith(std::function<void()> deleteChildren)
{
    datamgrMain.onDeleteData = [this, deleteChildren] {
        datamgrMain.Atomically([&] {
            deleteChildren();
            datamgrMain.DoDeleteData();
        });
    };
}

// The opposite order to DeleteWith: the master is written first, so child rows can refer to a
// record that was only just inserted. When the manager is deleting, the extra writes are skipped,
// or they would put back children of a record that is gone.
void DentalDictionaryDialog::ApplyWith(std::function<void()> write)
{
    datamgrMain.onApplyData = [this, write] {
        datamgrMain.Atomically([&] {
            datamgrMain.DoApplyData();
            if (datamgrMain.GetMode() == TDSetsMgr::Mode::Deleting)
                return;
            write();
        });
    };
}

QString DentalDictionaryDialog::NameTitle(const QString& whenNew, const QString& field)
{
    if (IsInserting())
        return whenNew;
    return Field(field).AsString().trimmed();
}

QString DentalDictionaryDialog::CodeAndNameTitle(const QString& whenNew, const QString& code)
{
    if (IsInserting())
        return whenNew;
    return (Field(code).AsString() + " " + Field("nazwa").AsString()).trimmed();
}

// The chosen items live in the control and not in a field of the master, so a move has to mark the
// master as edited and modified by hand; otherwise a save could see nothing to write. The
// control's address is put into `lists`, which the dialog reads later when it saves.
ui::Element DentalDictionaryDialog::PairedListsOf(const QString& availableCaption, const QString& chosenCaption,
                                                  PairedLists*& lists)
{
    return ui::Custom<PairedLists>(availableCaption, chosenCaption)
        .As(lists)
        .With([this](PairedLists& paired) {
            paired.beforeMove = [this] { SlaveAutoEdit(); };
            paired.onMoved = [this] {
                if (!Master().Editing())
                    Master().Edit();
                Master().SetModified(true);
            };
        })
        .EnabledWhen([this] { return Editing() || (HasRow() && Allows(Op::Edit)); })
        .Stretch();
}

// Keeps references to the form and the dataset, so both must outlive the slot.
PictureSlot::PictureSlot(TfBFDSets& form, Dataset& rows, QString field, QString kind)
    : form_(form), rows_(rows), field_(std::move(field)), kind_(std::move(kind))
{
}

Element PictureSlot::Layout(const QString& caption, Condition usable)
{
    // The buttons need an edited form and a current row to write to. An empty `usable` adds no
    // further condition.
    const auto editing = [this, usable] {
        const bool edited = form_.GetFormMode() == fmodeEdit || form_.GetFormMode() == fmodeInsert;
        return edited && rows_.Active() && !rows_.IsEmpty() && (!usable || usable());
    };
    return Group{caption, Column{
                              Custom<QLabel>()
                                  .As(preview_)
                                  .With([](QLabel& label) {
                                      label.setFrameShape(QFrame::StyledPanel);
                                      label.setAlignment(Qt::AlignCenter);
                                      label.setMinimumSize(52, 104);
                                  })
                                  .Stretch(),
                              Label{[this] { return name_; }}.Boxed(),
                              Row{Button{"Wczytaj", [this] { Load(); }}.Icon("document-open").EnabledWhen(editing),
                                  Button{"Usuń", [this] { Remove(); }}.Icon("edit-delete").EnabledWhen(editing)},
                          }};
}

void PictureSlot::Clear()
{
    name_.clear();
    if (preview_)
        preview_->clear();
}

void PictureSlot::Show()
{
    // Clearing first means that each early return below leaves an empty slot and not the graphic
    // of the previous row. An id of 0 counts as no graphic.
    Clear();
    if (!rows_.Active() || rows_.IsEmpty() || rows_[field_].AsInt() == 0)
        return;
    const std::optional<db::Row> graphic =
        db::FirstRow(R"sql(SELECT nazwa, obraz FROM diag3_obraz WHERE id_obrazu = :0)sql", rows_[field_].Value());
    if (!graphic)
        return;
    name_ = (*graphic)["nazwa"].AsString();
    const QImage picture = Base64ToBitmap((*graphic)["obraz"].AsString());
    // The name stays even when the stored text yields no picture, so the user still sees which
    // graphic is set.
    if (preview_ && !picture.isNull())
        preview_->setPixmap(QPixmap::fromImage(picture));
}

void PictureSlot::Load()
{
    if (form_.GetFormMode() != fmodeEdit && form_.GetFormMode() != fmodeInsert)
        return;
    DictParams params;
    params.par1 = kind_;
    const std::optional<TDictItem> chosen = Slu().ChooseItem("QOLT&DIAG3_GRAFIKI", rows_[field_].AsString(), params);
    // A cancelled choice goes on only with clearOnCancel, and then writes Null below.
    if (!chosen && !clearOnCancel)
        return;
    if (!rows_.Editing())
        rows_.Edit();
    bool isNumber = false;
    // The chooser returns the id as text: "123" stores 123, while text that is not a number stores
    // 0, which Show treats as no graphic.
    const int id = chosen ? chosen->code.toInt(&isNumber) : 0;
    rows_[field_] = chosen ? Variant(isNumber ? id : 0) : Variant::Null();
    Show();
}

void PictureSlot::Remove()
{
    Clear();
    if (!rows_.Editing())
        rows_.Edit();
    rows_[field_] = Variant::Null();
}

// The swatch starts from shown_, so a colour set before the layout was built appears at once.
Element ColourChoice::Layout(Condition usable)
{
    return Row{
        Custom<QLabel>().As(swatch_).With([this](QLabel& label) {
            label.setFrameShape(QFrame::Box);
            label.setPixmap(Swatch(shown_));
        }),
        Button{LiveText([] { return QString("Wybierz kolor..."); }),
               [] {
                   std::vector<DropItem> items{{kAutomatic, "Automatyczny"}};
                   for (std::size_t i = 0; i < StandardColours().size(); ++i)
                       items.push_back({kFirstStandard + int(i), StandardColours()[i].first});
                   items.push_back({kMoreColours, "Więcej kolorów..."});
                   return items;
               },
               [this](int id) { Pick(id); }}
            .EnabledWhen(std::move(usable)),
        Spacer{},
    };
}

// Turns a menu id into a colour, shows it and passes it on. Ids other than the two special ones
// must come from the menu's own numbering, as at() throws for an index outside the list.
void ColourChoice::Pick(int id)
{
    QColor colour;
    if (id == kAutomatic) {
        colour = Qt::white;
    } else if (id == kMoreColours) {
        // Cancelling the colour dialog keeps the current colour and does not call the callback.
        const std::optional<QColor> chosen = Outside<Desktop>::Get().ChooseColour(shown_);
        if (!chosen)
            return;
        colour = *chosen;
    } else {
        colour = StandardColours().at(id - kFirstStandard).second;
    }
    Show(colour);
    chosen_(colour);
}

// Does not call the callback, so showing the colour of a record does not count as a change made by
// the user.
void ColourChoice::Show(const QColor& colour)
{
    shown_ = colour;
    if (swatch_)
        swatch_->setPixmap(Swatch(colour));
}

void ColourChoice::ShowStored(const Variant& stored)
{
    Show(stored.IsNull() || stored.AsString().isEmpty() ? QColor(Qt::white) : ColourFromStored(stored.AsInt()));
}

// Text and background get the same colour, which hides the number and leaves a plain coloured
// cell. A NULL keeps the default style.
CellStyle StoredColourStyle(const DataRow& row, const QString& field)
{
    const Variant stored = row[field];
    if (stored.IsNull())
        return {};
    const QColor colour = ColourFromStored(stored.AsInt());
    return {.text = colour, .background = colour};
}

// The code is what a dialog saves, the text only what the user sees. With code "A" and name
// "Alfa", CodeAndName shows "A - Alfa". The column "kod" is read only in that case, so rows shown
// by name need just `codeColumn` and "nazwa".
std::vector<PairedLists::Item> PairedItems(const db::Result& rows, const char* codeColumn, ItemText text)
{
    std::vector<PairedLists::Item> items;
    for (const db::Row& row : rows) {
        const QString name = row["nazwa"].AsString();
        items.push_back(
            {row[codeColumn].AsString(), text == ItemText::Name ? name : row["kod"].AsString() + " - " + name});
    }
    return items;
}
