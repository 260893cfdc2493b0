/*
 * Lets the user move accounts between a list of available ones and a list of chosen ones. Build
 * creates both lists, sets up their sorting and double clicks, and then fills them from the
 * dictionary of users. Buttons and double clicks move the same line objects from list to list,
 * each line carrying its user's id, and ChosenUsers reads the ids back. It needs the lists to
 * exist, so it is called after the window has been shown.
 */
#include "dictionaries/settings/user_list.h"

#include "core/app_context.h"
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/registry.h"
#include "platform/ui/layout.h"
#include "platform/values/variant.h"

#include <QCollator>
#include <QListWidget>

using namespace ui;

namespace {

/// The accounts up to this one belong to the system.
constexpr int kLastSystemUser = 10;

class UserLine : public QListWidgetItem {
public:
    UserLine(const QString& name, int userId) : QListWidgetItem(name) { setData(Qt::UserRole, userId); }

    // QListWidget sorts its lines with this operator. The Polish collator puts "Ł" between "L" and
    // "M", where a comparison of character codes would put it after "Z"; being static, it is built
    // once.
    bool operator<(const QListWidgetItem& other) const override
    {
        static const QCollator polish{QLocale(QLocale::Polish)};
        return polish(text(), other.text());
    }
};

void MoveSelected(QListWidget& from, QListWidget& to)
{
    // selectedItems returns a list of its own, so lines can be taken out during the loop. takeItem
    // gives up ownership without deleting the line, and addItem hands it to the other list, which
    // sorts it into place.
    for (QListWidgetItem* line : from.selectedItems())
        to.addItem(from.takeItem(from.row(line)));
}

void SetUpList(QListWidget& list, QListWidget& other)
{
    list.setSortingEnabled(true);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The other list is the context object, so the connection ends when that list is destroyed.
    QObject::connect(&list, &QListWidget::itemDoubleClicked, &other, [&list, &other](QListWidgetItem* line) {
        const int row = list.row(line);
        other.addItem(list.takeItem(row));
        // Selects the line that has moved up into the emptied row, so that repeated double clicks
        // can work down the list.
        list.setCurrentRow(row);
    });
}

} // namespace

std::vector<int> TfSluDictUserList::ChosenUsers() const
{
    std::vector<int> users;
    for (int row = 0; row < lbSelected_->count(); ++row)
        users.push_back(lbSelected_->item(row)->data(Qt::UserRole).toInt());
    return users;
}

void TfSluDictUserList::Build()
{
    SetCaption("Wybierz użytkowników");
    SetContent(Row{
        Column{"Dostępni:", Custom<QListWidget>().As(lbAvailable_).Named("lbAvailable").Stretch()}.Stretch(),
        Column{Spacer(), MoveButtons(lbAvailable_, lbSelected_, ">"), MoveButtons(lbSelected_, lbAvailable_, "<"),
               Spacer()},
        Column{"Wybrani:", Custom<QListWidget>().As(lbSelected_).Named("lbSelected").Stretch()}.Stretch(),
    });
    SetButtons(Row{Spacer(),
                   Button("Wybierz", ModalResult::Ok).EnabledWhen([this] { return lbSelected_->count() > 0; }),
                   Button("Anuluj", ModalResult::Cancel)});
    SetPreferredSize(620, 420);

    // Only now do the pointers lead to built lists; sorting is switched on before Fill adds the
    // lines.
    SetUpList(*lbAvailable_, *lbSelected_);
    SetUpList(*lbSelected_, *lbAvailable_);
    Fill();
}

// Takes references to the member pointers because these are still null while the layout is being
// described. The lambdas read them when an action runs or its state is asked for.
Element TfSluDictUserList::MoveButtons(QListWidget*& from, QListWidget*& to, const QString& arrow)
{
    const auto moveAll = [&from, &to] {
        from->selectAll();
        MoveSelected(*from, *to);
    };
    return Column{
        AddAction(arrow, [&from, &to] { MoveSelected(*from, *to); })
            .Hint("Przenieś zaznaczone pozycje")
            .EnabledWhen([&from] { return !from->selectedItems().isEmpty(); }),
        AddAction(arrow + arrow, moveAll).Hint("Przenieś wszystkie pozycje").EnabledWhen([&from] {
            return from->count() > 0;
        }),
    };
}

void TfSluDictUserList::Fill()
{
    // Account 10 is skipped and 11 is listed. The current user starts among the chosen, so the
    // dialog can be accepted at once for oneself.
    for (const TDictItem& user : Slu().GetDict("QOLT&UZYTK").GetItems(DictOrder::Code))
        if (const int id = Variant(user.code).AsInt(); id > kLastSystemUser)
            (id == AppCtxGeneral().GetUserId() ? lbSelected_ : lbAvailable_)->addItem(new UserLine(user.name, id));
}
