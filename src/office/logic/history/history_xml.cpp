#include "office/logic/history/history_xml.h"

namespace visit_history {

namespace {

QString Escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar character : text) {
        switch (character.unicode()) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\r': break;
        default:
            // Control characters have no place in XML 1.0.
            if (character.unicode() >= 0x20 || character == u'\n' || character == u'\t')
                out += character;
        }
    }
    return out;
}

} // namespace

XmlText& XmlText::Open(const QString& name, const QString& date)
{
    text_ += date.isEmpty() ? "<" + name + ">" : "<" + name + " data=\"" + date + "\">";
    return *this;
}

XmlText& XmlText::Close(const QString& name)
{
    text_ += "</" + name + ">";
    return *this;
}

XmlText& XmlText::Leaf(const QString& name, const Variant& value)
{
    text_ += "<" + name + ">" + Escaped(value.AsString()) + "</" + name + ">";
    return *this;
}

XmlText& XmlText::Raw(const QString& markup)
{
    text_ += markup;
    return *this;
}

QString Stamp(const QDateTime& moment)
{
    return moment.toString("yyyyMMddhhmm");
}

QString Stamp(QDate day)
{
    return day.toString("yyyyMMdd") + "0000";
}

QString ShortTime(const QDateTime& moment)
{
    return moment.isValid() ? moment.time().toString("hh:mm") : QString();
}

Variant PeriodStart(QDate firstDay)
{
    return firstDay.isValid() ? Variant(QDateTime(firstDay, QTime(0, 0))) : Variant::Null();
}

Variant PeriodEnd(QDate lastDay)
{
    return lastDay.isValid() ? Variant(QDateTime(lastDay.addDays(1), QTime(0, 0))) : Variant::Null();
}

QString IntArray(const std::vector<int>& ids)
{
    QStringList texts;
    for (const int id : ids)
        texts << QString::number(id);
    return "{" + texts.join(',') + "}";
}

QString TextArray(const QStringList& texts)
{
    QStringList quoted;
    for (QString text : texts)
        quoted << "\"" + text.replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
    return "{" + quoted.join(',') + "}";
}

QString DrugLine(const db::Row& row)
{
    XmlText lek;
    lek.Open("lek");
    lek.Leaf("dawkowanie", row["dawkowanie_txt"]);
    lek.Leaf("ilosc", row["liczba_opak"]);
    QString name = row["nazwa"].AsString();
    for (const char* part : {"postac", "dawka"})
        if (!row[part].AsString().isEmpty())
            name += " " + row[part].AsString();
    lek.Leaf("nazwa", name);
    const bool ownPackage =
        row["ilosc_w_opak"].HasValue() && (row["ilosc_w_opak"].AsInt() != row["pojemnosc_opak"].AsInt() ||
                                           row["jedn_w_opak"].AsString() != row["jednostka"].AsString());
    lek.Leaf("opakowanie", ownPackage ? row["ilosc_w_opak"].AsString() + " " + row["jedn_w_opak"].AsString()
                                      : row["opakowanie"].AsString());
    lek.Leaf("uwagi", row["adnotacja"].AsString().isEmpty() ? row["zalecenia"] : row["adnotacja"]);
    if (row["upr_dod"].AsString() != "X")
        lek.Leaf("uprawnienie", row["upr_dod"]);
    return lek.Close("lek").Text();
}

} // namespace visit_history
