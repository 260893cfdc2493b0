#include "settlement/forms/tools/visit_versions_dialog.h"

#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "settlement/logic/tools/visit_versions.h"

using namespace ui;

namespace {

constexpr const char* kSelected = "0";
constexpr const char* kAll = "1";

} // namespace

void TfPodbijWersjeWizyty::Build()
{
    SetCaption("Zbiorcze podwyższenie wersji wizyt");
    SetContent(Column{
        Form{{"Zwiększenie wersji wizyty o:", Number{"krok"}.Range(1, 1000).Spin().NotEmpty().Width(6)}}.Source(Inputs()),
        Group{"Zakres modyfikacji",
              Radio{"zakres", {{"zaznaczone pozycje", kSelected}, {"wszystkie pozycje", kAll}}}.Vertical().Source(
                  Inputs())},
    });
    Action& accept = AddAction("Zatwierdź", [this] { Raise(); }).Shortcut("F9").Icon("dialog-ok");
    SetButtons(Row{Spacer{}, Button{accept}.Default(), Button{"Anuluj", ModalResult::Cancel}.Cancels()});
    Input("krok") = 1;
}

void TfPodbijWersjeWizyty::Raise()
{
    const QString range = Input("zakres").AsString();
    if (range.isEmpty()) {
        TMessageBox::Error("Należy wybrać zakres wizyt");
        return;
    }
    if (!TMessageBox::Question("Czy na pewno podwyższyć wersję zaznaczonych wizyt?")) {
        TMessageBox::Error("Podwyższenie anulowane");
        return;
    }
    const int step = Input("krok").AsInt();
    const Variant browse = GetKeyValue(1);
    // Without the browse's statement "all" has nothing to go by; the dialog stays open, as for a list that gave none.
    if (range == kAll && !browse.HasValue())
        return;
    int count = 0;
    try {
        count = db::InTransaction([&] {
            if (range == kAll)
                return TPF_RozlNfz_FunDod::RaiseVisitVersions(browse.AsHandle<db::Statement>(), step);
            std::vector<int> visits;
            for (const Variant& id : GetKeyValue(0).AsList())
                visits.push_back(id.AsInt());
            return TPF_RozlNfz_FunDod::RaiseVisitVersions(visits, step);
        });
    } catch (const std::exception& failure) {
        // Nothing was kept, so no count is reported as changed.
        TMessageBox::Error(QString::fromUtf8(failure.what()));
        Close(ModalResult::Cancel);
        return;
    }
    TMessageBox::Info(QString("Podsumowanie\r\n\r\nZmienione pozycje: %1").arg(count));
    Close(ModalResult::Ok);
}
