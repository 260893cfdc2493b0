/*
 * Offers marked rows and all rows as two boxes of one group and turns the choice into keys. Items
 * must run first, because the other methods read the boxes it binds.
 */
#include "declarations/forms/bulk/bulk_range.h"

#include "forms/controls/check_box.h"
#include "forms/controls/words.h"
#include "platform/values/format.h"

using namespace ui;

Element BulkRange::Items(const QString& all, bool fixed)
{
    return Column{choice_.selected > 0 && !fixed
                      ? Element(Check{Format("zaznaczone pozycje (%d)", choice_.selected)}.InGroup(1).As(marked_))
                      : Element(),
                  Check{all}.InGroup(1).Initial(fixed).As(all_)};
}

bool BulkRange::IsChosen() const
{
    return all_->isChecked() || (marked_ && marked_->isChecked());
}

QWidget& BulkRange::First() const
{
    return marked_ ? static_cast<QWidget&>(*marked_) : *all_;
}

std::vector<TPF_Dekl_FunDod::DeclarationKey> BulkRange::Keys() const
{
    // Without a marked box, all rows are taken even if unticked.
    return choice_.Keys(all_->isChecked() || !marked_);
}
