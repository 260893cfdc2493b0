#include "commercial/logic/fiscal/driver.h"

#include "commercial/logic/fiscal/fiscal_settings.h"
#include "core/message_box.h"
#include "data/db.h"

namespace {

QString TwoCharacters(const QString& code)
{
    return code.leftJustified(2, ' ', true);
}

} // namespace

TFiscal::TFiscal()
    : portSettings_{fiscal::PortNumber(), fiscal::BaudRate(), fiscal::TimeoutMs(),
                    TPortSettings::Parity(fiscal::PortParity())}
{
}

bool TFiscal::TestConnection(Report report)
{
    if (!IsConnected() && report == Report::WithMessage)
        TMessageBox::Warning("Port szeregowy nie został zainicjowany.", kFiscalDeviceCaption);
    return IsConnected();
}

QString TFiscal::GetCashierCode()
{
    return TwoCharacters(
        db::Scalar<QString>(R"sql(SELECT kod_kasjera FROM dbap_uzytkownicy WHERE kod = get_dbap_user())sql"));
}

QString TFiscal::GetRegisterCode()
{
    return TwoCharacters(fiscal::RegisterCode());
}

void TFiscal::Unsupported()
{
    throw Error("Funkcja nie obsługiwana.");
}
