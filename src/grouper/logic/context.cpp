/*
 * Keeps the one message header that the whole program shares and reads the state of a stored set.
 * ReadMessageHeader fills the header, and CheckContext and GetMessageVersion read it, so a header
 * has to be read before a mode 1 check can pass.
 */
#include "grouper/logic/context.h"

#include "data/db.h"
#include "platform/postgres/connection.h"
#include "platform/xml/xml_reader.h"

TJGP_USTAWIENIA& TJGPAnalizaXML::Context()
{
    static TJGP_USTAWIENIA context;
    return context;
}

JgpResult TJGPAnalizaXML::ReadMessageHeader(const QString& xml)
{
    XmlElement root;
    try {
        // Parsing finishes before the context is touched, so an unreadable message leaves the
        // earlier header in force.
        root = ParseXmlWithoutDtd(xml.toUtf8());
    } catch (const Error&) {
        return {21, "Błąd podczas odczytu danych w formacie xml."};
    }
    TJGP_USTAWIENIA& context = Context();
    const auto take = [](const XmlElement& element, const char* attribute, QString& field) {
        // Presence is tested, not content: an attribute that is there but empty does clear its
        // field.
        if (element.HasAttribute(attribute))
            field = element.Attribute(attribute);
    };
    // With several `komunikat` elements the later values win; with none the call still succeeds
    // and changes nothing.
    for (const XmlElement& message : root.children) {
        if (message.name != "komunikat")
            continue;
        take(message, "wersja-jgp", context.WersjaJgp);
        context.WersjaStala = "1.7";
        take(message, "id-odb", context.IdOdb);
        take(message, "id-inst-odb", context.IdInstOdb);
        take(message, "id-nad", context.IdNad);
        take(message, "id-inst-nad", context.IdInstNad);
    }
    return {};
}

bool TJGPAnalizaXML::CheckContext(int mode, QString& error)
{
    bool ok = true;
    if (!db::HasDefaultConnection()) {
        error = "Połączenie z bazą danych nie zostało nawiązane.";
        ok = false;
    }
    // Both checks run, so when both fail `error` holds this later message. IdInstOdb is not among
    // the required fields.
    const TJGP_USTAWIENIA& context = Context();
    if (mode == 1 && (context.WersjaJgp.isEmpty() || context.WersjaStala.isEmpty() || context.IdOdb.isEmpty() ||
                      context.IdNad.isEmpty() || context.IdInstNad.isEmpty())) {
        error = "Kontekst nie został zainicjalizowany, nie podano parametrów eksportu.";
        ok = false;
    }
    return ok;
}

QString TJGPAnalizaXML::GetMessageVersion()
{
    return Context().WersjaJgp;
}

int TJGPAnalizaXML::GetSetState(const QString& installation, int set)
{
    const auto row = db::FirstRow(R"sql(
        SELECT dt_wys IS NOT NULL, xml_wyj IS NOT NULL, dt_odp IS NOT NULL FROM jgp_zestaw
         WHERE id_inst = :0 AND id_opi = :1)sql",
                                  installation, set);
    if (!row)
        return NoSet;
    // A set that was sent and has an output but no answer gives 1 + 2 + 4 = 7. Stored is set for
    // any row found, which keeps the result apart from NoSet.
    return Stored | ((*row)[0].AsBool() ? Sent : 0) | ((*row)[1].AsBool() ? HasOutput : 0) |
           ((*row)[2].AsBool() ? Answered : 0);
}
