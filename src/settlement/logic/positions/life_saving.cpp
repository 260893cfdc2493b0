/*
 * Writes one flag into the positions of a grid that the payer has not settled, either at once or
 * after a Yes to a warning.
 */
#include "settlement/logic/positions/life_saving.h"

#include "platform/dataset/dataset.h"

void TPF_RozlNfz_FunDod::CarryLifeSavingFlag(Dataset& positions, bool lifeSaving)
{
    if (positions.IsEmpty())
        return;
    const QString flag = lifeSaving ? "T" : "N";
    // The loop moves the current row, so its place is noted first and restored after the last
    // Post.
    const Bookmark current = positions.GetBookmark();
    for (int index = 0; index < positions.RowCount(); ++index) {
        positions.MoveTo(index);
        const QString status = positions["v_status"].AsString();
        if (status != u"61" && status != u"62") {
            positions.Edit();
            positions["czy_rat_zycie"] = flag;
            positions.Post();
        }
    }
    positions.GotoBookmark(current);
}

void TPF_RozlNfz_FunDod::AskToCarryLifeSavingFlag(Dataset& positions, bool lifeSaving, const PositionAnswers& answers)
{
    // Any answer but Yes, such as the No that Declining gives, leaves the grid untouched.
    if (answers({"Zmiana wartości pola \"Ratujące życie\" zmieni wartości na powiązanych z wizytą "
                 "rozliczeniach.\r\nCzy chcesz kontynuować?",
                 {}, Message::Icon::Warning, {Answer::Yes, Answer::No}}) == Answer::Yes)
        CarryLifeSavingFlag(positions, lifeSaving);
}
