// A run's units, batch by batch: the format's reads of a batch, sent ahead over a session of their own; each unit
// written inside its groups and checked against the payer's schemas; the batch put into the file and its marks set.
#include "payer_export/logic/framework/exporter.h"

#include "data/db.h"
#include "payer_export/logic/framework/export_file.h"
#include "payer_export/logic/framework/exporter_common.h"
#include "platform/xml/xml_schema.h"

#include <QScopeGuard>
#include <QStringEncoder>

#include <set>

using namespace export_engine;

namespace {

/// Runs of more batches than this read them over a session of their own.
constexpr int kBatchesForAReader = 3;

void AddMark(PendingMarks& marks, const MarkSpec& spec, int key, const QStringList& values)
{
    if (qsizetype(spec.values.size()) != values.size())
        throw Error(QString("Oznaczenie %1 otrzymało %2 wartości zamiast %3.")
                        .arg(spec.name)
                        .arg(values.size())
                        .arg(spec.values.size()));
    MarkRows& rows = marks[QString(spec.name)];
    rows.values.resize(spec.values.size());
    rows.keys.push_back(key);
    for (qsizetype i = 0; i < values.size(); ++i)
        rows.values[i] << values[i];
}

void MergeMarks(PendingMarks& into, const PendingMarks& from)
{
    for (const auto& [name, rows] : from) {
        MarkRows& target = into[name];
        target.keys.insert(target.keys.end(), rows.keys.begin(), rows.keys.end());
        target.values.resize(rows.values.size());
        for (size_t i = 0; i < rows.values.size(); ++i)
            target.values[i] << rows.values[i];
    }
}

} // namespace

void TRN_Eksporty::Mark(const char* mark, int key, const QStringList& values)
{
    if (!checkOnly_)
        AddMark(unitMarks_, format_.Mark(mark), key, values);
}

void TRN_Eksporty::MarkRun(const char* mark, int key, const QStringList& values)
{
    if (!checkOnly_)
        AddMark(runMarks_, format_.Mark(mark), key, values);
}

void TRN_Eksporty::Discard(const QString& why)
{
    discarded_ = why;
    AddLines(outcome_.text, why);
    Report(ProgressKind::Information, why);
}

std::vector<db::Statement> TRN_Eksporty::BatchReads(int first, int count) const
{
    std::vector<int> keys;
    keys.reserve(count);
    for (int unit = first; unit < first + count; ++unit)
        keys.push_back(UnitKey(unit));
    const db::Params named = ReadParameters();
    std::vector<db::Statement> reads;
    for (const BatchRead& read : format_.reads)
        if (!read.when || read.when(*this)) {
            db::Statement& statement = reads.emplace_back(read.sql, keys);
            statement.params.Add(named);
            statement.repeated = true;
        }
    return reads;
}

void TRN_Eksporty::ReadBatch(int first, int count)
{
    std::vector<db::Result> results;
    if (ready_.first == first) {
        results = std::move(ready_.results);
    } else {
        std::vector<db::Statement> reads = BatchReads(first, count);
        // With a second session, the reads after the first go over it while this one makes the first, the longest.
        std::vector<db::Result> rest;
        bool restRead = false;
        db::Ahead readingRest;
        if (secondReader_ && reads.size() > 1)
            readingRest = secondReader_->RunAhead([&] {
                try {
                    for (size_t i = 1; i < reads.size(); ++i)
                        rest.push_back(db::Run(reads[i]));
                    restRead = true;
                } catch (const std::exception&) {
                    // Made again here, which meets what failed.
                }
            });
        // What it reads into lives here.
        const auto waited = qScopeGuard([&] {
            try {
                readingRest.Wait();
            } catch (const std::exception&) {
            }
        });
        for (const db::Statement& statement : reads) {
            if (!readingRest.IsEmpty() && results.size() == 1) {
                readingRest.Wait();
                if (restRead) {
                    std::move(rest.begin(), rest.end(), std::back_inserter(results));
                    break;
                }
            }
            results.push_back(db::Run(statement));
        }
    }
    ready_ = {};
    batch_.clear();
    auto result = results.begin();
    for (const BatchRead& read : format_.reads)
        batch_.emplace(QString(read.name),
                       !read.when || read.when(*this) ? RowSet(std::move(*result++), read.key) : RowSet());
}

void TRN_Eksporty::GroupsOf(int unit, std::vector<Group>& groups, QString& errors) const
{
    for (const GroupSpec& spec : format_.groups) {
        const ElementSpec& element = format_.elements[spec.element];
        TSAXXMLWriter writer;
        ElementWriter(writer).Start(element, UnitRow(unit), errors);
        groups.push_back({&element, UnitRow(unit)[spec.key], writer.GetXML()});
    }
}

std::unique_ptr<db::Connection> TRN_Eksporty::OpenReader(bool genericPlans)
{
    try {
        auto reader = std::make_unique<db::Connection>(db::DefaultConnection().Settings());
        // The reads take a batch's keys as an array and are written for the plan that serves any batch. Left to
        // itself, the server plans a prepared statement anew for each of its first five runs, which for the read of
        // the episodes with its twenty joins costs more than running it.
        if (genericPlans)
            reader->Run(db::Statement(R"sql(SELECT set_config('plan_cache_mode', 'force_generic_plan', false))sql"));
        return reader;
    } catch (const db::ConnectionError&) {
        // Fewer sessions do it all, only more slowly.
        return nullptr;
    }
}

void TRN_Eksporty::WriteUnits(const ExportParameters& parameters)
{
    const std::optional<db::Statement> selection = SelectUnits(parameters);
    units_ = selection ? RowSet(db::Run(*selection), format_.unitKey) : RowSet();
    const int count = units_.Count();
    tally_.selected = count;
    ReportSelection(count);
    if (count == 0)
        return;

    ResetPart();
    if (format_.frameCheck == FrameCheck::Always ||
        (format_.frameCheck == FrameCheck::WhenValidating && validateXml_)) {
        QString errors;
        ValidateAgainstXsd(errors, true);
        if (!errors.isEmpty())
            throw RunRefused(errors.trimmed());
    }
    QString prologue;
    if (const QString errors = WritePrologue(); !errors.isEmpty())
        throw PrologueRefused(errors);
    prologue = CurrentPart();
    ResetPart();

    const bool xml = format_.output.kind == ExportOutput::Kind::Xml;
    const bool checked = xml && validateXml_;
    // A long run reads its batches over sessions of their own, so that the server reads one batch while it marks
    // another: the first read of a batch, which holds the units and is the longest, over one, the others over a
    // second, the two at once.
    if (!checkOnly_ && count > kBatchesForAReader * format_.batchSize) {
        reader_ = OpenReader();
        if (reader_ && format_.reads.size() > 1)
            secondReader_ = OpenReader();
    } else if (!checkOnly_ && count > std::max(format_.batchSize, format_.unitsForASecondSession) &&
               format_.reads.size() > 1 && !db::IsTransactionOpen()) {
        // A run of two or three batches makes each batch's reads after the first over a second session: the first
        // batch's beside its first read on the run's session, the others' while the program writes. Each of them is
        // made once or twice on that session, so it is planned for its keys each time.
        secondReader_ = OpenReader(false);
    }
    // The work sent ahead ends with the batches, whatever ends them. A run that fails is undone from its journal,
    // whatever that work marked.
    const auto settled = qScopeGuard([this] {
        try {
            ahead_.reading.Wait();
            ahead_.readingRest.Wait();
            ahead_.work.Wait();
        } catch (const std::exception&) {
        }
        ahead_ = {};
        ready_ = {};
        secondReader_.reset();
        reader_.reset();
    });
    for (int first = 0; first < count && !stop_ && !discarded_; first += format_.batchSize) {
        const int size = std::min(format_.batchSize, count - first);
        const int next = first + size;
        // The first batch is read by the run's session while the readers read the second.
        const bool nothingAhead = ahead_.work.IsEmpty() && ahead_.reading.IsEmpty() && ahead_.readingRest.IsEmpty();
        if (nothingAhead && reader_)
            SendAhead({}, next, count);
        ReadBatch(first, size);
        if (nothingAhead && !reader_)
            SendAhead({}, next, count);
        // A batch is checked as one document, as the payer will read it, and its units one by one only when that
        // fails, to find which of them are at fault. A batch that may reach the format's limit is checked unit by
        // unit, so that the limit counts only units that passed.
        const bool wholeBatch = checked && (format_.limit <= 0 || tally_.kept + size < format_.limit);
        std::vector<Written> written;
        std::vector<Written> kept;
        for (int unit = first; unit < first + size && !stop_ && !discarded_; ++unit) {
            ResetPart();
            unitMarks_.clear();
            Written& done = written.emplace_back(Written{unit});
            try {
                done.errors = WriteUnit(unit);
                GroupsOf(unit, done.groups, done.errors);
                if (checked && !wholeBatch && done.errors.isEmpty())
                    CheckAgainstSchemas(done.errors, Wrapped(done.groups, CurrentPart()));
            } catch (const std::exception& error) {
                if (format_.whole)
                    throw;
                done.errors = "[Błąd] " + ErrorText(error);
            }
            if (done.errors.isEmpty()) {
                done.part = CurrentPart();
                for (const MarkSpec& mark : format_.marks)
                    if (mark.eachUnit) {
                        QStringList values;
                        for (const auto& [name, type] : mark.values)
                            values << UnitRow(unit)[name];
                        Mark(mark.name, UnitKey(unit), values);
                    }
                done.marks = std::move(unitMarks_);
                unitMarks_.clear();
            }
            if (!wholeBatch) {
                Settle(done, kept, count);
                written.clear();
            }
        }
        ResetPart();
        if (wholeBatch) {
            CheckTogether(written);
            for (Written& done : written)
                Settle(done, kept, count);
        }
        if (!kept.empty()) {
            if (!checkOnly_ && !file_) {
                file_ = std::make_unique<ExportFile>(outputPath_, format_.output);
                QString start = xml ? R"(<?xml version="1.0" encoding="UTF-8"?>)" + kCrLf + headerText_ : headerText_;
                if (!prologue.isEmpty())
                    start += (xml ? kCrLf : QString()) + prologue;
                file_->Append(start);
            }
        }
        SettleAhead();
        SendAhead(std::move(kept), next + format_.batchSize, count);
    }
    SettleAhead();
    if (tally_.kept == 0 && !changedMeanwhile_.isEmpty() && !discarded_) {
        // Another station's run of the same units, as a rule: the clerk is told so once, and no empty file is kept.
        Discard(QString("Nic nie wyeksportowano: wszystkie wybrane dane (%1) zostały w czasie eksportu wyeksportowane "
                        "na innym stanowisku lub zmienione.")
                    .arg(changedMeanwhile_.size()));
        return;
    }
    ReportChangedMeanwhile();
    if (format_.whole && stop_ && !tally_.limitReached && !discarded_)
        Discard("Eksport przerwany przez użytkownika");
}

void TRN_Eksporty::Settle(Written& done, std::vector<Written>& kept, int count)
{
    if (!done.errors.isEmpty()) {
        const QString reported = UnitErrors(done.unit, done.errors);
        Report(ProgressKind::Error, reported);
        AddLines(outcome_.text, reported);
        ++tally_.dropped;
    } else {
        kept.push_back(std::move(done));
        if (format_.limit > 0 && tally_.kept + int(kept.size()) >= format_.limit) {
            tally_.limitReached = true;
            stop_ = true;
        }
    }
    Report(ProgressKind::Percent, {}, (done.unit + 1) * 100 / count);
}

void TRN_Eksporty::CheckTogether(std::vector<Written>& written)
{
    // The text of a batch is some megabytes: it is written into the same buffers each time.
    std::vector<Group> open;
    checkedText_.resize(0);
    for (const Written& done : written)
        if (done.errors.isEmpty())
            Nest(checkedText_, open, done.groups, done.part);
    if (checkedText_.isEmpty())
        return;
    Nest(checkedText_, open, {}, {});
    if (PassesSchemas(checkedText_))
        return;
    for (Written& done : written)
        if (done.errors.isEmpty())
            CheckAgainstSchemas(done.errors, Wrapped(done.groups, done.part));
}

void TRN_Eksporty::Nest(QString& text, std::vector<Group>& open, const std::vector<Group>& wanted,
                        const QString& part) const
{
    size_t same = 0;
    while (same < open.size() && same < wanted.size() && open[same].key == wanted[same].key)
        ++same;
    for (size_t level = open.size(); level > same; --level)
        text += kCrLf + EndTag(*open[level - 1].element);
    open.resize(same);
    for (size_t level = same; level < wanted.size(); ++level) {
        text += kCrLf + wanted[level].start;
        open.push_back(wanted[level]);
    }
    if (!part.isEmpty()) {
        if (format_.output.kind == ExportOutput::Kind::Xml)
            text += kCrLf;
        text += part;
    }
}

QString TRN_Eksporty::Wrapped(const std::vector<Group>& groups, const QString& part) const
{
    QString text;
    for (const Group& group : groups)
        AddLines(text, group.start);
    AddLines(text, part);
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        AddLines(text, EndTag(*group->element));
    return text;
}

void TRN_Eksporty::SendAhead(std::vector<Written> units, int next, int count)
{
    std::vector<db::Statement> reads;
    if (next < count && !stop_ && !discarded_)
        reads = BatchReads(next, std::min(format_.batchSize, count - next));
    // Counted now, so that the format's limit sees them; taken back if their marks fail.
    tally_.kept += int(units.size());
    if (checkOnly_)
        units.clear();
    if (units.empty() && reads.empty())
        return;
    // The batch's text goes into the file now; its marks follow while the next batch is written.
    ahead_.before = file_ ? file_->Size() : 0;
    ahead_.groupsBefore = openGroups_;
    std::optional<PendingMarks> marks;
    if (!units.empty()) {
        QString& text = checkedText_;
        text.resize(0);
        marks.emplace();
        for (Written& done : units) {
            Nest(text, openGroups_, done.groups, done.part);
            MergeMarks(*marks, done.marks);
        }
        file_->Append(text);
        if (!anyMarked_ && !format_.markingNotice.isEmpty())
            Report(ProgressKind::Information, format_.markingNotice);
    }
    ahead_.units = std::move(units);
    ahead_.first = next;
    ahead_.results.clear();
    ahead_.rest.clear();
    ahead_.read = false;
    const bool reading = !reads.empty();
    std::vector<db::Statement> rest;
    if (secondReader_ && reads.size() > 1) {
        rest.assign(std::make_move_iterator(reads.begin() + 1), std::make_move_iterator(reads.end()));
        reads.resize(1);
    }
    ahead_.restRead = rest.empty();
    const auto readInto = [](std::vector<db::Statement> statements, std::vector<db::Result>& results, bool& done) {
        return [statements = std::move(statements), &results, &done] {
            try {
                for (const db::Statement& statement : statements)
                    results.push_back(db::Run(statement));
                done = true;
            } catch (const std::exception&) {
                // The batch reads them again itself when it comes, and meets what failed there.
            }
        };
    };
    const auto read = readInto(std::move(reads), ahead_.results, ahead_.read);
    if (!rest.empty())
        ahead_.readingRest = secondReader_->RunAhead(readInto(std::move(rest), ahead_.rest, ahead_.restRead));
    if (reader_ && reading)
        ahead_.reading = reader_->RunAhead(read);
    if (marks || !reader_) {
        const bool withRunMarks = !anyMarked_;
        ahead_.work = db::DefaultConnection().RunAhead(
            [this, marks = std::move(marks), withRunMarks, read = reader_ ? nullptr : std::function<void()>(read)] {
                if (marks)
                    ahead_.journalled = MarkBatch(*marks, withRunMarks);
                if (read)
                    read();
            });
    }
}

void TRN_Eksporty::SettleAhead()
{
    if (ahead_.work.IsEmpty() && ahead_.reading.IsEmpty() && ahead_.readingRest.IsEmpty())
        return;
    // Its reads raise nothing: a read that failed is made again when its batch comes.
    ahead_.reading.Wait();
    ahead_.readingRest.Wait();
    std::exception_ptr failure;
    try {
        ahead_.work.Wait();
    } catch (const RunTakenOver&) {
        ahead_ = {};
        throw;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    Ahead sent = std::exchange(ahead_, {});
    if (sent.read && sent.restRead) {
        ready_ = {sent.first, std::move(sent.results)};
        std::move(sent.rest.begin(), sent.rest.end(), std::back_inserter(ready_.results));
    }
    if (sent.units.empty())
        return;
    if (!failure)
        journalled_ += sent.journalled;
    if (!failure || MarksLanded(failure)) {
        anyMarked_ = true;
        return;
    }
    // Nothing of the batch is marked, so nothing of it may stay in the file; what is left of it goes again alone.
    tally_.kept -= int(sent.units.size());
    file_->TruncateTo(sent.before);
    openGroups_ = sent.groupsBefore;
    if (LeaveOutRefused(sent.units, failure))
        WriteBatch(std::move(sent.units));
}

int TRN_Eksporty::MarkBatch(const PendingMarks& marks, bool withRunMarks)
{
    return db::InTransaction([&] {
        ExportJournal::Claim(exportNo_);
        int journalled = ExportJournal::Apply(format_, exportNo_, marks);
        if (withRunMarks)
            journalled += ExportJournal::Apply(format_, exportNo_, runMarks_);
        return journalled;
    });
}

bool TRN_Eksporty::MarksLanded(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const db::ConnectionError& lost) {
        if (!lost.IsUnconfirmed())
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // A batch's marks and their journal are one transaction: of the journal's rows, only the batch's own can have come
    // since the last batch that was committed.
    const int journalled = ExportJournal::Journalled(exportNo_);
    if (journalled == journalled_)
        return false;
    journalled_ = journalled;
    return true;
}

void TRN_Eksporty::WriteBatch(std::vector<Written> units)
{
    const qint64 before = file_->Size();
    const std::vector<Group> groupsBefore = openGroups_;
    while (!units.empty()) {
        openGroups_ = groupsBefore;
        QString& text = checkedText_;
        text.resize(0);
        PendingMarks marks;
        for (Written& done : units) {
            Nest(text, openGroups_, done.groups, done.part);
            MergeMarks(marks, done.marks);
        }
        file_->Append(text);
        if (!anyMarked_ && !format_.markingNotice.isEmpty())
            Report(ProgressKind::Information, format_.markingNotice);
        try {
            journalled_ += MarkBatch(marks, !anyMarked_);
            anyMarked_ = true;
            tally_.kept += int(units.size());
            return;
        } catch (const RunTakenOver&) {
            throw;
        } catch (const std::exception&) {
            if (MarksLanded(std::current_exception())) {
                anyMarked_ = true;
                tally_.kept += int(units.size());
                return;
            }
            // Nothing of the batch is marked, so nothing of it may stay in the file.
            file_->TruncateTo(before);
            openGroups_ = groupsBefore;
            if (!LeaveOutRefused(units, std::current_exception()))
                return;
        }
    }
}

void TRN_Eksporty::ReportChangedMeanwhile()
{
    for (const QString& changed : std::exchange(changedMeanwhile_, {})) {
        Report(ProgressKind::Error, changed);
        AddLines(outcome_.text, changed);
    }
}

bool TRN_Eksporty::LeaveOutRefused(std::vector<Written>& units, const std::exception_ptr& failure)
{
    const auto drop = [&](int unit, const QString& why) {
        const QString failed = UnitErrors(unit, why);
        Report(ProgressKind::Error, failed);
        AddLines(outcome_.text, failed);
        ++tally_.dropped;
    };
    try {
        std::rethrow_exception(failure);
    } catch (const MarksRefused& refused) {
        // The units whose rows changed leave the batch, and the others go again.
        const auto changedMeanwhile = [&](int unit) {
            changedMeanwhile_ << UnitErrors(unit, refused.Message());
            ++tally_.dropped;
        };
        const std::set<int> changed(refused.keys.begin(), refused.keys.end());
        const size_t count = units.size();
        std::erase_if(units, [&](const Written& done) {
            if (!changed.contains(UnitKey(done.unit)))
                return false;
            changedMeanwhile(done.unit);
            return true;
        });
        if (units.size() < count)
            return true;
        for (const Written& done : units)
            changedMeanwhile(done.unit);
    } catch (const std::exception& error) {
        if (format_.whole)
            throw;
        for (const Written& done : units)
            drop(done.unit, "[Błąd] " + ErrorText(error));
    }
    return false;
}

bool TRN_Eksporty::ValidateAgainstXsd(QString& errors, bool force)
{
    if ((!force && !validateXml_) || !errors.isEmpty())
        return true;
    return CheckAgainstSchemas(errors, memory_.GetXML());
}

void TRN_Eksporty::LoadSchemas()
{
    // Compiled once for the whole run: a schema of the payer's takes longer to compile than a thousand parts to check.
    if (schemas_ || schemasFailed_ || (firstXsdPath_.isEmpty() && secondXsdPath_.isEmpty()))
        return;
    try {
        std::vector<std::pair<QString, QString>> files;
        if (!firstXsdPath_.isEmpty())
            files.emplace_back(nfzNamespace_, firstXsdPath_);
        if (!secondXsdPath_.isEmpty())
            files.emplace_back(messageNamespace_, secondXsdPath_);
        schemas_ = std::make_unique<XmlSchemaSet>(files);
    } catch (const Error&) {
        schemasFailed_ = true;
    }
}

const QByteArray& TRN_Eksporty::Document(QStringView body)
{
    QStringEncoder utf8(QStringEncoder::Utf8);
    document_.resize(utf8.requiredSpace(headerText_.size() + body.size() + tailText_.size()));
    char* end = utf8.appendToBuffer(document_.data(), headerText_);
    end = utf8.appendToBuffer(end, body);
    end = utf8.appendToBuffer(end, tailText_);
    document_.resize(end - document_.data());
    return document_;
}

bool TRN_Eksporty::CheckAgainstSchemas(QString& errors, QStringView body)
{
    bool result = true;
    LoadSchemas();
    if (schemasFailed_) {
        errors += kCrLf + "Błąd walidacji formatu pliku" + kCrLf + "Nie można załadować plików XSD.";
        result = false;
    }
    const QByteArray& document = Document(body);
    const XmlProblem problem = schemas_ ? schemas_->Validate(document) : CheckWellFormed(document);
    if (!problem.IsEmpty()) {
        errors += kCrLf + "Błąd walidacji formatu pliku" + kCrLf + problem.reason + kCrLf + problem.sourceText;
        return false;
    }
    return result;
}

bool TRN_Eksporty::PassesSchemas(QStringView body)
{
    LoadSchemas();
    if (schemasFailed_)
        return false;
    const QByteArray& document = Document(body);
    return schemas_ ? schemas_->Accepts(document) : CheckWellFormed(document).IsEmpty();
}
