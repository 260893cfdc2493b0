// What a message to the payer is, as data: the engine (exporter.h) runs it. Two formats differ in these tables and in
// the few writers that a table cannot say; a later version of a format copies its predecessor's description and
// replaces the entries that changed (`With`, `Replacing`).
#pragma once

#include "core/right.h"
#include "data/dictionaries/dict_item.h"
#include "data/settings/setting.h"
#include "payer_export/logic/framework/element_writer.h"
#include "platform/values/code_page.h"
#include "platform/values/variant.h"

#include <functional>
#include <vector>

class TRN_Eksporty;

/// Every line of a message's text and of its reports ends so.
inline const QString kCrLf = "\r\n";

/// What precedes the body: `Full` is the engine's `komunikat` in the payer's namespaces with the provider's
/// `swiadczeniodawca`; `Short` a `komunikat` alone, the format's own entry "komunikat" when its table has one (an older
/// message without namespaces, or one in its own namespace alone), else the engine's; `None` nothing, as before the
/// lines of a text. The attributes of either `komunikat` take the run's header values by their names
/// (TRN_Eksporty::HeaderValues).
enum class HeaderKind { Full, Short, None };

/// The file's text: XML in UTF-8, or lines of text in a code page of the payer's, each ended by CR LF.
struct ExportOutput {
    enum class Kind { Xml, Text } kind = Kind::Xml;
    /// Of a text.
    CodePage codePage = CodePage::Windows1250;
};

/// The control that shows a filter on the export's panel: Choice is a combo box of its items, holding the index of the
/// item chosen, or of a short dictionary when it names one; Checks several items of a short dictionary, held as "A,C";
/// Lookup a dictionary edit; Chosen a text that is typed, or filled from an item chosen in a dictionary by its button.
/// A filter of no control is not shown and holds its default, whatever an earlier version stored.
enum class FilterControl { Month, Text, Check, Date, Number, Choice, Checks, Lookup, Chosen, None };

struct FilterSpec {
    const char* code;
    const char* caption;
    FilterControl control = FilterControl::Text;
    /// The value while none is stored; read when the filters are made.
    std::function<Variant()> fallback = {};
    /// The items of a Choice, in the order of their indices.
    std::vector<const char*> choices = {};
    /// Of a Choice, Checks, Lookup or Chosen.
    const char* dictionary = "";
    /// The first parameter of the dictionary (a contract's year), read when the control is shown.
    std::function<QString()> dictionaryParameter = {};
    /// The dictionary's items are shown with their codes, in the order of the codes.
    bool withCodes = false;
    /// The most characters of a Text or a Chosen; 0 for no limit.
    int maxLength = 0;
    /// Of a Chosen: the text that an item chosen in the dictionary puts into the control; an empty one changes nothing.
    QString (*chosen)(const TDictItem& item) = nullptr;
    /// Shown with its fallback, which the version holds whatever is stored; the user cannot change it.
    bool disabled = false;
    /// The caption beside its control, when it is not the filter's own.
    const char* label = nullptr;
};

/// "MIESIAC", the month of the run: this month unless the user chooses another.
FilterSpec MonthFilter();

/// One statement for a batch of units: `:0` is the array of the batch's unit keys, further values are named. Its rows
/// are found by the unit they belong to, in the column `key`.
struct BatchRead {
    const char* name;
    const char* sql;
    const char* key;
    /// Whether the run needs the read at all; always when not given. Unread, it has no rows.
    bool (*when)(const TRN_Eksporty& run) = nullptr;
};

/// An element that holds consecutive units of the same key: the engine opens it before the first of them and closes
/// it after the last, and a unit is checked inside it. Its attributes take their sources from the unit's selection row.
struct GroupSpec {
    const char* element;
    /// The selection's column whose change starts a new element.
    const char* key;
};

/// A mark that a run sets on rows of one table once their unit is in the file, and that is journalled with the run
/// so that it can be taken back whatever becomes of the station (export_journal.h).
struct MarkSpec {
    /// The name under which the journal keeps the mark's rows; the table's name unless a format marks it twice.
    const char* name;
    const char* table;
    /// An integer column.
    const char* key;
    /// What a unit hands to the mark besides the key, `m.NAME` in the columns, each with its SQL type.
    std::vector<std::pair<const char*, const char*>> values;
    /// column = expression over the row `t`, the unit's values `m` and the run's number `:run`.
    std::vector<std::pair<const char*, const char*>> columns;
    /// Which rows the mark changes, over `t`: the status the selection read them in. Empty for every row.
    const char* condition = "";
    /// Which rows still carry this run's mark, over `t` and `:run`; the undo leaves the others as they are.
    const char* stillMarked = "";
    /// Set by the engine on every unit kept, keyed by the unit, its values read from the unit's selection row.
    bool eachUnit = false;
    /// Of a mark on every unit: what a unit is told whose row the mark no longer finds as the selection read it
    /// (edited or sent meanwhile). Given, such a unit leaves the file and stays unmarked, and the rest of its batch
    /// is marked; else the mark passes over such a row.
    const char* changed = nullptr;
    /// Of a mark that keeps copies: the table whose rows of the keys are copied into `table`, after the marks listed
    /// before it, unless `table` holds that row already. Its `columns` then name what tells one copy of a key from
    /// another (their expressions unused); the undo deletes the copies that the run made, and only those.
    const char* copyOf = nullptr;
};

/// When the message's frame (the header and the tail with nothing between) is checked against the payer's schemas,
/// before the first unit is written: a frame that fails fails the run, and no file is made.
enum class FrameCheck { Never, WhenValidating, Always };

/// The whole description of a message in one version.
struct ExportFormat {
    const char* type;
    const char* version;
    const char* subVersion = "";
    /// The version that the run's row keeps, when it is not `version`.
    const char* logVersion = nullptr;
    /// What the user must hold to send it; the type's number is the registry's (exporter_factory.h).
    Right right = Right::ExportMessages;
    /// Of the packed file, such as ".swx".
    const char* packageExtension = "";
    /// The setting that holds the payer's address for this message.
    const char* mailKey = "";
    /// The settings of the two schemas: that of the prefix nfz and the message's own.
    TextSetting nfzSchema = {""};
    TextSetting messageSchema = {""};
    /// {provider} {installation} {type} {number} {year} {contract} {month} {source}; `{_month}` is "_" and the month
    /// when there is one; `{source}` is what the format names the record handed over by (a bill's number); any other
    /// `{name}` is the format's own (FileNameField). "_1", "_2" ... go before the extension while a name is taken.
    const char* fileName = "{provider}_{installation}{_month}_{type}{number}";
    const char* fileExtension = ".xml";
    HeaderKind header = HeaderKind::Full;
    ExportOutput output = {};
    /// Whether `komunikat` carries `id-inst-odb`, even empty.
    bool recipientSystemId = true;

    std::vector<FilterSpec> filters = {};
    /// The column of the unit selection that names a unit, and that the batch reads and marks are keyed by.
    const char* unitKey = "id";
    std::vector<BatchRead> reads = {};
    std::vector<GroupSpec> groups = {};
    ElementTable elements = {};
    std::vector<MarkSpec> marks = {};
    /// Units read and marked together.
    int batchSize = 250;
    /// A run of two or three batches of more units than this makes each batch's reads after the first over a second
    /// session. A fresh session's first reads pay for its start and its empty caches, some 20 ms: worth it beside
    /// the reads of thousands of units, not of a hundred queues.
    int unitsForASecondSession = 1000;
    /// The most units that one file holds; 0 for no limit.
    int limit = 0;
    FrameCheck frameCheck = FrameCheck::Never;
    /// A whole report: a stop keeps nothing, and a unit or a batch that raises fails the run rather than being
    /// dropped alone (a unit's own errors still drop it).
    bool whole = false;
    /// Told the user as the run's first marks are written, and as its file is closed; empty for nothing.
    QString markingNotice = {};
    QString closingNotice = {};

    /// A copy whose reads and elements of the same names are those given.
    ExportFormat Replacing(std::vector<BatchRead> reads, std::vector<ElementSpec> elements) const;
    const MarkSpec& Mark(const char* name) const;
};
