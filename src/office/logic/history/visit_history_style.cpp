/*
 * Supplies the XSLT 1.0 style sheet that Generate applies to the document of BuildDocument. The
 * root template lays out the patient, the cell's visits, the dated records and the clinic, in that
 * order. The dated records are selected together and so come in document order, which means their
 * sorting has to be done beforehand. Each of them, and the clinic, opens with a rule, and no other
 * template writes one: HtmlParts cuts there. Elements without a template of their own fall to the
 * last one, which prints nothing, so a new section stays invisible until it gets a template.
 */
#include "office/logic/history/visit_history.h"

// The layout of the history: plain HTML that a text browser shows and prints alike. Every text is copied by
// xsl:value-of, which escapes it.
QString THistoriaWizyt::StyleSheet()
{
    // The XML declaration must be the very first characters, without even a line break before it.
    // The html output method writes empty elements without a slash, the form in which HtmlParts
    // seeks the rules. A visit's sections are reached as the siblings after tryb-przyjecia, so
    // that element must be written even when empty, with the header before it and the sections
    // after. Labels depend on string(), which is false for an empty element and a missing one
    // alike. The template "lines" calls itself once for each line feed: "a", line feed, "b" gives
    // a, a break, b.
    return R"xsl(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8" indent="no"/>

<xsl:template match="/historia-wizyt">
<html><head><style type="text/css">
body { font-family: Tahoma; font-size: 9pt; color: #202020; }
.title { font-size: 12pt; font-weight: bold; }
.head { font-weight: bold; color: #1c4f8c; margin-top: 8px; }
.meta { color: #606060; }
.caption { color: #606060; font-style: italic; }
.entry { margin: 0 0 6px 0; }
td { padding: 1px 6px 1px 0; vertical-align: top; }
</style></head>
<body>
<xsl:apply-templates select="pacjent"/>
<xsl:apply-templates select="wizyty-kompleksowe|wizyty-recepturowe"/>
<xsl:apply-templates select="wizyta|odwolana-wizyta|recepta-bez-wizyty|wynik-badania|zwolnienie-opieka"/>
<xsl:if test="not(wizyta|odwolana-wizyta|recepta-bez-wizyty|wynik-badania|zwolnienie-opieka)">
<p class="meta">Brak wizyt do pokazania.</p>
</xsl:if>
<xsl:apply-templates select="instytucja"/>
</body></html>
</xsl:template>

<xsl:template match="pacjent">
<p class="title"><xsl:value-of select="nazwisko"/><xsl:text> </xsl:text><xsl:value-of select="imiona"/></p>
<p class="meta">PESEL: <xsl:value-of select="pesel"/>, data ur.: <xsl:value-of select="data-urodzenia"/>,
płeć: <xsl:value-of select="plec"/>, oddział NFZ: <xsl:value-of select="oddzial-nfz"/><br/>
<xsl:value-of select="ulica"/><xsl:text> </xsl:text><xsl:value-of select="nr-domu"/>
<xsl:if test="string(nr-lokalu)">/<xsl:value-of select="nr-lokalu"/></xsl:if>,
<xsl:value-of select="kod-pocztowy"/><xsl:text> </xsl:text><xsl:value-of select="miasto"/></p>
<xsl:apply-templates select="choroby-przewlekle|leki-stale"/>
</xsl:template>

<xsl:template match="choroby-przewlekle">
<p class="head">Choroby przewlekłe</p>
<xsl:for-each select="choroba"><div><xsl:value-of select="kod"/> - <xsl:value-of select="nazwa"/>
<span class="meta"> (od <xsl:value-of select="data-od"/>)</span></div></xsl:for-each>
<xsl:if test="not(choroba)"><div class="meta">brak</div></xsl:if>
</xsl:template>

<xsl:template match="leki-stale">
<p class="head">Stale podawane leki</p>
<xsl:for-each select="lek"><div><xsl:value-of select="nazwa"/>
<xsl:if test="string(dawka)"><span class="meta"> - <xsl:value-of select="dawka"/></span></xsl:if></div></xsl:for-each>
<xsl:if test="not(lek)"><div class="meta">brak</div></xsl:if>
</xsl:template>

<xsl:template match="wizyty-kompleksowe|wizyty-recepturowe">
<p class="head"><xsl:choose><xsl:when test="self::wizyty-kompleksowe">Wizyty kompleksowe</xsl:when>
<xsl:otherwise>Wizyty recepturowe</xsl:otherwise></xsl:choose>
<xsl:if test="not(wizyta)"><span class="meta">: brak</span></xsl:if></p>
<xsl:for-each select="wizyta"><div><xsl:value-of select="data"/>: <xsl:value-of select="status"/></div></xsl:for-each>
</xsl:template>

<xsl:template match="wizyta">
<hr/>
<p class="head">Wizyta <xsl:value-of select="data"/> godz. <xsl:value-of select="godzina-od"/> - <xsl:value-of select="godzina-do"/>,
<xsl:value-of select="komorka"/></p>
<p class="meta"><xsl:value-of select="lekarz"/>
<xsl:if test="string(grupa-zaw-lek)">; <xsl:value-of select="grupa-zaw-lek"/></xsl:if>
<xsl:if test="string(spec-lek)">; <xsl:value-of select="spec-lek"/></xsl:if>
<xsl:if test="string(nr-prawa-lek)">; NPWZ: <xsl:value-of select="nr-prawa-lek"/></xsl:if>
<xsl:if test="string(tryb-przyjecia)"><br/>Tryb przyjęcia: <xsl:value-of select="tryb-przyjecia"/></xsl:if></p>
<!-- The sections follow the header, which the mode of admission ends: a test of each child against the header's
     names cost more than the rest of the visit. -->
<xsl:apply-templates select="tryb-przyjecia/following-sibling::*"/>
</xsl:template>

<xsl:template match="wywiad|zalecenia|komentarz">
<xsl:if test="string(.)">
<div class="entry"><span class="caption"><xsl:choose>
<xsl:when test="self::wywiad">Wywiad:</xsl:when><xsl:when test="self::zalecenia">Zalecenia:</xsl:when>
<xsl:otherwise>Komentarz:</xsl:otherwise></xsl:choose></span><br/>
<xsl:call-template name="lines"><xsl:with-param name="text" select="."/></xsl:call-template></div>
</xsl:if>
</xsl:template>

<xsl:template match="badanie-fiz">
<xsl:if test="string(badanie) or string(cisnienie-skurcz) or string(cisnienie-rozkurcz) or string(tetno) or string(temperatura)">
<div class="entry"><span class="caption">Badanie fizykalne:</span><br/>
<xsl:call-template name="lines"><xsl:with-param name="text" select="badanie"/></xsl:call-template>
<xsl:if test="string(cisnienie-skurcz) or string(cisnienie-rozkurcz)"><br/>Ciśnienie: <xsl:value-of select="cisnienie-skurcz"/>/<xsl:value-of select="cisnienie-rozkurcz"/> mmHg</xsl:if>
<xsl:if test="string(tetno)"><br/>Tętno: <xsl:value-of select="tetno"/>/min.</xsl:if>
<xsl:if test="string(temperatura)"><br/>Temperatura: <xsl:value-of select="temperatura"/> °C</xsl:if>
</div></xsl:if>
</xsl:template>

<xsl:template match="rozpoznania">
<xsl:if test="rozpoznanie"><div class="entry"><span class="caption">Rozpoznania:</span>
<xsl:for-each select="rozpoznanie"><br/><xsl:value-of select="kod"/> - <xsl:value-of select="nazwa"/></xsl:for-each></div></xsl:if>
</xsl:template>

<xsl:template match="recepty">
<xsl:if test="lek"><div class="entry"><span class="caption">Recepty:</span>
<xsl:for-each select="lek"><br/><xsl:call-template name="drug"/></xsl:for-each></div></xsl:if>
</xsl:template>

<xsl:template name="drug">
<b><xsl:value-of select="nazwa"/></b>, <xsl:value-of select="ilosc"/> op. x <xsl:value-of select="opakowanie"/>
<xsl:if test="string(dawkowanie)">; dawkowanie: <xsl:value-of select="dawkowanie"/></xsl:if>
<xsl:if test="string(uwagi)">; uwagi: <xsl:value-of select="uwagi"/></xsl:if>
<xsl:if test="string(uprawnienie)">; upr.: <xsl:value-of select="uprawnienie"/></xsl:if>
</xsl:template>

<xsl:template match="skierowania">
<xsl:if test="skierowanie"><div class="entry"><span class="caption">Skierowania:</span>
<xsl:for-each select="skierowanie"><br/><xsl:value-of select="nazwa"/>
<xsl:if test="string(kod-rozp)"> (<xsl:value-of select="kod-rozp"/> - <xsl:value-of select="nazwa-rozp"/>)</xsl:if>
</xsl:for-each></div></xsl:if>
</xsl:template>

<xsl:template match="zwolnienia">
<xsl:if test="zwolnienie"><div class="entry"><span class="caption">Zwolnienia:</span>
<xsl:for-each select="zwolnienie"><br/>
<xsl:if test="czy-opieka = '1'">Opieka nad: <xsl:value-of select="pacjent"/>, </xsl:if>
od <xsl:value-of select="data-od"/> do <xsl:value-of select="data-do"/>
<xsl:if test="string(kod-rozp)">, <xsl:value-of select="kod-rozp"/> - <xsl:value-of select="nazwa-rozp"/></xsl:if>
<xsl:if test="czy-moze-chodzic = '1'">, chory powinien leżeć</xsl:if>
<xsl:if test="czy-moze-chodzic = '2'">, chory może chodzić</xsl:if>
<xsl:if test="string(kod-niezdolnosci)">, kod: <xsl:value-of select="kod-niezdolnosci"/></xsl:if>
</xsl:for-each></div></xsl:if>
</xsl:template>

<xsl:template match="procedury">
<xsl:if test="procedura"><div class="entry"><span class="caption">Procedury:</span>
<xsl:for-each select="procedura"><br/><xsl:if test="string(krotnosc)">(<xsl:value-of select="krotnosc"/>x) </xsl:if>
<xsl:value-of select="kod"/> - <xsl:value-of select="nazwa"/></xsl:for-each></div></xsl:if>
</xsl:template>

<xsl:template match="uslugi-kom">
<xsl:if test="usluga"><div class="entry"><span class="caption">Usługi komercyjne:</span>
<xsl:for-each select="usluga"><br/><xsl:if test="string(krotnosc)">(<xsl:value-of select="krotnosc"/>x) </xsl:if>
<xsl:value-of select="kod"/> - <xsl:value-of select="nazwa"/>
<xsl:if test="string(status)"><xsl:text> </xsl:text><span class="meta">[<xsl:value-of select="status"/>]</span></xsl:if></xsl:for-each></div></xsl:if>
</xsl:template>

<xsl:template match="diagramy-zebowe">
<xsl:if test="diagram"><div class="entry"><span class="caption">Diagramy zębowe:</span>
<xsl:for-each select="diagram"><br/><img src="{.}" width="{@szerokosc}" height="{@wysokosc}"/></xsl:for-each></div></xsl:if>
</xsl:template>

<xsl:template match="rozliczenia">
<xsl:if test="rozliczenie"><div class="entry"><span class="caption">Dane rozliczeniowe:</span>
<table>
<tr class="meta"><td>Umowa</td><td>Miesiąc</td><td>Produkt</td><td>Krotność</td><td>Waga</td><td>Współczynnik</td><td>Punkty</td><td>Eksport</td></tr>
<xsl:for-each select="rozliczenie"><tr>
<td><xsl:value-of select="umowa"/>/<xsl:value-of select="rok"/></td>
<td><xsl:value-of select="miesiac"/></td>
<td><xsl:value-of select="kod-prod-jedn"/><xsl:text> </xsl:text><xsl:value-of select="kod-prod-kontr"/></td>
<td><xsl:value-of select="krotnosc-rozl"/> (<xsl:value-of select="krotnosc-fakt"/>)</td>
<td><xsl:value-of select="waga"/></td>
<td><xsl:value-of select="wspolczynnik"/></td>
<td><xsl:value-of select="liczba-wyk-jedn"/></td>
<td><xsl:value-of select="czy-eksport"/></td>
</tr>
<xsl:if test="string(decyzja) or string(dokument-ue) or string(sposob-rozl) or string(status-osoby) or string(sygn-pisma-zgody) or string(podstawa-ubezp) or string(koszt) or string(komorka) or string(data-od) or string(czy-ratujace-zycie)">
<tr class="meta"><td colspan="8"><xsl:value-of select="komorka"/>; <xsl:value-of select="data-od"/> - <xsl:value-of select="data-do"/>
<xsl:if test="string(decyzja)">; decyzja: <xsl:value-of select="decyzja"/></xsl:if>
<xsl:if test="string(dokument-ue)">; dokument UE: <xsl:value-of select="dokument-ue"/></xsl:if>
<xsl:if test="string(status-osoby)">; status osoby: <xsl:value-of select="status-osoby"/></xsl:if>
<xsl:if test="string(sposob-rozl)">; sposób rozliczenia: <xsl:value-of select="sposob-rozl"/></xsl:if>
<xsl:if test="string(podstawa-ubezp)">; podstawa ubezp.: <xsl:value-of select="podstawa-ubezp"/></xsl:if>
<xsl:if test="string(sygn-pisma-zgody)">; pismo zgody: <xsl:value-of select="sygn-pisma-zgody"/></xsl:if>
<xsl:if test="string(koszt)">; koszt: <xsl:value-of select="koszt"/></xsl:if>
<xsl:if test="czy-ratujace-zycie = '1'">; ratujące życie</xsl:if>
<xsl:if test="string(wyroznik)">; wyróżnik: <xsl:value-of select="wyroznik"/></xsl:if>
</td></tr></xsl:if>
</xsl:for-each></table></div></xsl:if>
</xsl:template>

<xsl:template match="odwolana-wizyta">
<hr/>
<p class="head">Odwołana wizyta <xsl:value-of select="data"/> godz. <xsl:value-of select="godzina-od"/> - <xsl:value-of select="godzina-do"/></p>
<p class="meta"><xsl:value-of select="komorka"/>, <xsl:value-of select="personel"/></p>
</xsl:template>

<xsl:template match="recepta-bez-wizyty">
<hr/>
<p class="head">Recepta bez wizyty <xsl:value-of select="data-wyst"/></p>
<p class="meta">Wystawił: <xsl:value-of select="wystawiajacy"/>, wpisał: <xsl:value-of select="wpisujacy"/>
<xsl:if test="string(uprawnienie)">; upr.: <xsl:value-of select="uprawnienie"/></xsl:if></p>
<div class="entry"><xsl:for-each select="lek"><xsl:if test="position() &gt; 1"><br/></xsl:if><xsl:call-template name="drug"/></xsl:for-each></div>
</xsl:template>

<xsl:template match="wynik-badania">
<hr/>
<p class="head">Wynik badania <xsl:value-of select="data"/>
<xsl:choose><xsl:when test="rodzaj = 'BLXXX'"> (laboratoryjne)</xsl:when><xsl:otherwise> (diagnostyczne)</xsl:otherwise></xsl:choose></p>
<div class="entry"><xsl:call-template name="lines"><xsl:with-param name="text" select="opis"/></xsl:call-template></div>
</xsl:template>

<xsl:template match="zwolnienie-opieka">
<hr/>
<p class="head">Zwolnienie na opiekę od <xsl:value-of select="data-od"/> do <xsl:value-of select="data-do"/></p>
<p class="meta">Osoba pod opieką: <xsl:value-of select="pacjent"/></p>
</xsl:template>

<xsl:template match="instytucja">
<hr/>
<p class="meta"><xsl:value-of select="nazwa"/>, <xsl:value-of select="ulica"/>, <xsl:value-of select="kod-pocztowy"/>
<xsl:text> </xsl:text><xsl:value-of select="miejscowosc"/>
<xsl:if test="string(telefon)">, tel. <xsl:value-of select="telefon"/></xsl:if>; stan na <xsl:value-of select="../data-raportu"/></p>
</xsl:template>

<xsl:template name="lines">
<xsl:param name="text"/>
<xsl:choose>
<xsl:when test="contains($text, '&#10;')">
<xsl:value-of select="substring-before($text, '&#10;')"/><br/>
<xsl:call-template name="lines"><xsl:with-param name="text" select="substring-after($text, '&#10;')"/></xsl:call-template>
</xsl:when>
<xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
</xsl:choose>
</xsl:template>

<xsl:template match="*"/>
</xsl:stylesheet>
)xsl";
}
