// Answers to primary-care declarations that other installations of the clinic handed over are sent on to them: a copy
// of the answer built from its parsed elements, holding the header, the report and lists, and only the answers for
// that installation's declarations, under the numbers that it gave them.

#include "payer_import/logic/declaration_answers.h"

#include "data/db.h"
#include "payer_import/logic/importer.h"
#include "platform/xml/xml_writer.h"
#include "settlement/logic/mail/payer_mail.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace {

/// Writes what it reads, leaving out the answers for other installations' declarations.
class AnswerCopy : public XmlStreamHandler {
public:
    AnswerCopy(TSAXXMLWriter& writer, const std::map<QString, QString>& handedOver)
        : writer_(writer), handedOver_(handedOver)
    {
    }

    int Copied() const { return copied_; }

    void StartElement(const QString&, const QString& name, const QString& qualified,
                      const XmlAttributes& attributes) override
    {
        if (skipping_ > 0) {
            ++skipping_;
            return;
        }
        const bool answer = name == u"potw-dekl-poz" || name == u"weryf-dekl-poz";
        auto kept = handedOver_.end();
        if (answer) {
            kept = handedOver_.find(AttributeByLocalName(attributes, "id-dekl"));
            if (kept == handedOver_.end()) {
                skipping_ = 1;
                return;
            }
            ++copied_;
        }
        for (const XmlAttribute& attribute : attributes) {
            QString value = attribute.value;
            if (answer && attribute.localName == u"id-dekl" && !attribute.namespaceDeclaration)
                value = kept->second;
            else if (name == u"komunikat" && attribute.localName == u"typ" && !attribute.namespaceDeclaration)
                value += "_TV";
            writer_.AddAttribute(attribute.qualifiedName, value);
        }
        writer_.StartElement(qualified);
    }

    void EndElement(const QString&, const QString&, const QString& qualified) override
    {
        if (skipping_ > 0) {
            --skipping_;
            return;
        }
        writer_.EndElement(qualified);
    }

    void Characters(const QString& text) override
    {
        if (skipping_ == 0 && !text.trimmed().isEmpty())
            writer_.WriteRaw(text.toHtmlEscaped());
    }

private:
    TSAXXMLWriter& writer_;
    const std::map<QString, QString>& handedOver_;
    int skipping_ = 0;
    int copied_ = 0;
};

} // namespace

void ForwardDeclarationAnswers(const MessageHeader& header, const QString& fileName, const Progress& progress)
{
    // An answer forwarded to us came from the installation that it was for: it goes no further.
    if (header.type.endsWith("_TV"))
        return;
    for (const db::Row& installation :
         db::Rows(R"sql(SELECT kod, nazwa FROM wart_kodowa WHERE slownik = :0)sql", "DEKLARACJE_MAILE")) {
        std::map<QString, QString> handedOver;
        for (const db::Row& declaration : db::Rows(R"sql(
                 SELECT lid_dekl, lid_dekl_org FROM poz_deklaracja WHERE nr_inst_rum = :0 AND lid_dekl_org IS NOT NULL)sql",
                                                   installation["kod"]))
            handedOver[declaration["lid_dekl"].AsString()] = declaration["lid_dekl_org"].AsString();
        if (handedOver.empty())
            continue;

        const QDir folder = QFileInfo(fileName).dir();
        QString copy;
        for (int number = 0; copy.isEmpty() || QFileInfo::exists(copy); ++number)
            copy = folder.filePath(QString("tvOdp%1.xml").arg(number));
        int copied = 0;
        {
            TSAXXMLWriter writer;
            writer.Open(copy);
            AnswerCopy handler(writer, handedOver);
            StreamXmlFile(fileName, handler, TRN_Importy::kSizeLimit);
            writer.CloseOutput();
            copied = handler.Copied();
        }
        if (copied == 0) {
            QFile::remove(copy);
            continue;
        }
        const QString address = installation["nazwa"].AsString();
        QString error;
        PayerMail().SendFiles(copy, {}, address, error);
        if (!error.isEmpty())
            progress(ProgressKind::Error,
                     "Błąd wysyłania pliku: " + copy + " do odbiorcy: " + address + "\r\n" + error);
        else
            QFile::remove(copy);
    }
}
