// The template of the bill for primary-care declarations (Z_RDP): for a contract month the positions that the payer
// pays, with their number of declarations and its split by criteria and categories. Each import of a month is a new
// version of its template beside the earlier ones, the first being version 0. The whole message is one transaction,
// whose splits are written by the batch.

#include "payer_import/logic/import_format_file.h"
#include "platform/postgres/db.h"
#include "settlement/logic/message_values.h"

class TRN_ImportZ_RDP : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        return {
            .unit = "pozyc-rach-poz",
            .elements = {{"szablon-rach-dekl-poz", {{"umowa"}, {"rok"}, {"miesiac"}, {"nr-aneksu"}}},
                         {"pozyc-rach-poz", {{"prod-kontr"}, {"wyroznik"}, {"prod-jedn"}, {"lb-dekl"}}},
                         {"stat-rach-poz", {{"kryterium"}}},
                         {"stat-rach-poz-kateg", {{"kategoria"}, {"lb-dekl"}}}},
        };
    }

    void DoElement(const ElementRecord& record) override
    {
        if (qstrcmp(record.Element(), "szablon-rach-dekl-poz") != 0)
            return;
        Announce("Import szablonu rachunku za deklarację POZ");
        template_ = record;
        // A template of the same month earlier in this message counts too.
        templateVersion_ = db::Scalar<Variant>(R"sql(
            SELECT max(wersja) + 1 FROM poz_rachunek_dekl WHERE umowa_nr = :0 AND umowa_rok = :1 AND miesiac = :2)sql",
                                               record["umowa"], TRNFun::XmlIntToVariant(record.Text("rok")),
                                               TRNFun::XmlIntToVariant(record.Text("miesiac")))
                               .Or(0)
                               .AsInt();
    }

    UnitOutcome DoUnit(const ImportUnit& unit) override;

private:
    void Announce(const QString& caption)
    {
        if (caption == stepCaption_)
            return;
        stepCaption_ = caption;
        Report(ProgressKind::Information, caption);
    }

    ElementRecord template_;
    int templateVersion_ = 0;
    QString stepCaption_;
};

UnitOutcome TRN_ImportZ_RDP::DoUnit(const ImportUnit& unit)
{
    Announce("Import pozycji rachunku");
    const ElementRecord& position = unit.Head();
    const int positionId =
        db::Scalar<int>(R"sql(
        INSERT INTO poz_rachunek_dekl (lid_pozycji, umowa_nr, umowa_rok, miesiac, aneks_nr, prod_kontr, wyroznik,
                                       prod_jedn, lb_dekl, wersja)
        VALUES (nextval('sysdbsequence'), :0, :1, :2, :3, :4, :5, :6, :7, :8)
        RETURNING lid_pozycji)sql",
                        template_["umowa"], TRNFun::XmlIntToVariant(template_.Text("rok")),
                        TRNFun::XmlIntToVariant(template_.Text("miesiac")), template_["nr-aneksu"],
                        position["prod-kontr"], TRNFun::XmlIntToVariant(position.Text("wyroznik")),
                        position["prod-jedn"], TRNFun::XmlIntToVariant(position.Text("lb-dekl")), templateVersion_);

    // The split, each category under the criterion above it.
    QString criterion;
    for (const ElementRecord& record : unit.Elements()) {
        const QLatin1StringView name(record.Element());
        if (name == u"stat-rach-poz") {
            Announce("Import statystycznego rozbicia pozycji rachunku");
            criterion = record.Text("kryterium");
        } else if (name == u"stat-rach-poz-kateg") {
            Announce("Import kategorii w ramach kryterium");
            const QString category = record.Text("kategoria");
            Rows(R"sql(
                INSERT INTO poz_rach_stat_dekl (lid_pozycji, kryterium, kategoria, lb_dekl)
                SELECT * FROM unnest(:0::integer[], :1::text[], :2::text[], :3::integer[]))sql",
                 4)
                .Add({positionId, criterion.isEmpty() ? Variant::Null() : Variant(criterion),
                      category.isEmpty() ? QString("<Brak>") : category,
                      TRNFun::XmlIntToVariant(record.Text("lb-dekl"))});
        }
    }
    return UnitOutcome::Good;
}

template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportZ_RDP>();
