/*
 * Lists the payer's messages, shows the selected one whole and stamps it as read. The list cuts
 * each text to 254 characters, and the lower form follows the selection to load the full text by
 * its id. A null m_odczytu is what makes a message unread, both for the filter and for offering
 * the marking.
 */
#include "settlement/forms/messages/payer_messages.h"

#include "data/db.h"
#include "forms/controls/words.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

constexpr int kMarkRead = 1524;

} // namespace

void TfROZLSms::Build()
{
    SetCaption("Komunikaty");
    Query(R"sql(
        SELECT s.tt_tekstu AS id_tekstu, s.id_sms, s.d_wyslania, s.m_odbioru, s.m_odczytu,
               CAST(t.tresc AS varchar(254)) AS tresc
          FROM tv_sms s JOIN tekst t ON t.id_tekstu = s.tt_tekstu
         WHERE true --WHERE_COND
         ORDER BY s.m_odbioru DESC)sql");
    Selects({"SMS/ID_SMS", "SMS/ID_TEKSTU"});
    SetFilter(Fields{Check{"tylko_nieprzeczytane", "tylko nieprzeczytane"}.Where("s.m_odczytu IS NULL")});
    SetContent(Grid{
        Col{"d_wyslania", 12, "Data~wysłania"}.Format("yyyy-mm-dd"),
        Col{"m_odbioru", 17, "Moment~odbioru"}.Format("yyyy-mm-dd hh:nn"),
        Col{"m_odczytu", 17, "Moment~odczytu"}.Format("yyyy-mm-dd hh:nn"),
        {"tresc", 80, "Treść"},
    }
                   .WhenEmpty("Brak komunikatów."));
    ApplyFilter();
}

bool TfROZLSms::IsActivityCallEnabled(int code)
{
    // MarkSmsRead sets the time without looking at the old one, so this test is what keeps an
    // earlier time of reading from being replaced.
    if (code == kMarkRead)
        return HasRow() && Field("m_odczytu").IsNull();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

void TfROZLKomunikatSms_aux::Build()
{
    SetCaption("Komunikat");
    Query(R"sql(SELECT tresc FROM tekst WHERE id_tekstu = :id_tekstu)sql").Link("id_tekstu", Key{0});
    FollowsSelection({"SMS/ID_TEKSTU", "SMS/ID_SMS"});
    SetContent(Fields{{"Treść komunikatu", Memo{"tresc"}.ReadOnly().Lines(6).Stretch()}});
}

namespace TPF_RozlNFZ {

bool MarkSmsRead(int message)
{
    // An Error from the update or its transaction stops here and becomes false; an exception of
    // another type goes on to the caller.
    try {
        db::InTransaction([&] {
            db::Execute(R"sql(UPDATE tv_sms SET m_odczytu = localtimestamp WHERE id_sms = :0)sql", message);
        });
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace TPF_RozlNFZ
