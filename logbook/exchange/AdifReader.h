// Reads ADIF text (the <NAME:LENGTH[:TYPE]>DATA syntax that every logger writes) record by record.
//
// A record ends at its <EOR> (any case), whatever a field's length claims: a field whose data would run
// past that <EOR> makes its record a broken one, and the records after it read as written. Inside a
// record each field's data is exactly LENGTH bytes after its tag, so tag-like text in a value, several
// records on one line and values holding line breaks come through as written. Tag names match without
// regard to case. The file header (up to the first <EOH>) belongs to no record.
//
// Memory stays bounded on any input: a record longer than MaxRecordBytes is reported broken (with its
// first bytes) and skipped up to its <EOR> without being held.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

class QIODevice;

namespace vexta {

struct TAdifField {
    QString Name;    // upper case
    QString Value;   // UTF-8 when the bytes are valid UTF-8, else Latin-1
    QByteArray Type; // the optional type indicator, as written
    qsizetype Offset = 0;  // where the data starts in the record's Text
    qsizetype Size = 0;    // the data's byte count in Text
};

class TAdifRecord {
public:
    // The first field of that name (any case) with a value; a field of length 0 counts as absent.
    bool Get(const QString& name, QString& value) const;
    QString Value(const QString& name) const;
    bool Has(const QString& name) const;

    QList<TAdifField> Fields;
    // The record as it stood in the file, from the end of the previous record (or header) to its <EOR>;
    // of a record too long to hold, its first bytes.
    QByteArray Text;
    // Why the record does not read ("INVALID FIELD LENGTH: ", "RECORD TOO LONG: ", "INCOMPLETE RECORD: "),
    // in the form of the import's error lines; empty for a well-formed record. A broken record keeps the
    // fields read before the fault.
    QString Error;
    // The record text on one line for error files: every line break turned into a blank (and blanks
    // trimmed at both ends), so each declared length still holds and the line reads back as the same
    // record.
    QByteArray OneLineBytes() const;
    QString OneLineText() const;
};

class TAdifReader {
public:
    static constexpr qsizetype MaxRecordBytes = 1 << 20;
    static constexpr qsizetype BrokenHeadBytes = 1024;  // what a too-long record keeps for its error line

    // Reads from an open device; the device stays the caller's.
    explicit TAdifReader(QIODevice& device);
    // Reads a text the caller holds already.
    explicit TAdifReader(QByteArray text);

    // The next record, well-formed or broken; false at the end of the data. Text after the last <EOR>
    // is a record only when it holds a field (a last record cut short, reported broken).
    bool Next(TAdifRecord& record);

    // Bytes consumed so far, for progress over a file's size.
    qint64 Position() const { return read_ - (buffer_.size() - pos_); }
    // A read error of the device (not a malformed field, which reads as absent).
    bool Failed() const { return failed_; }

    // Off: records come with their Text only, not their Fields (a pass that only finds the records).
    void SetKeepFields(bool keep) { keepFields_ = keep; }

    // Every record of a text, for callers that hold it already.
    static QList<TAdifRecord> ReadAll(const QByteArray& text);
    // Decodes one value's bytes.
    static QString DecodeValue(QByteArrayView bytes);

private:
    enum class TScan { Eor, Eoh, NeedMore, End };
    bool Fill();
    // Looks from pos_ for the tag that ends the current text; on Eor/Eoh, lt and gt bracket that tag.
    TScan FindEnd(qsizetype& lt, qsizetype& gt);
    // Reads the fields of buffer_[begin, stop) into record, whose text runs to end; false when there is
    // no field at all.
    bool ReadFields(qsizetype begin, qsizetype stop, qsizetype end, TAdifRecord& record);
    // The upper-case name and the decoded value of field k of a record as written, into the field's
    // texts: those of field k of the record before when written alike (records mostly list their
    // fields alike, and repeat many of their values), so they cost no new text.
    void NameField(qsizetype k, QByteArrayView written, QString& name);
    void ValueField(qsizetype k, QByteArrayView written, QString& value);

    QIODevice* device_ = nullptr;
    QByteArray buffer_;
    qsizetype pos_ = 0;     // scan position in buffer_
    qsizetype start_ = 0;   // start of the current record's text in buffer_
    qint64 read_ = 0;       // bytes read from the device
    bool eof_ = false;
    bool failed_ = false;
    bool keepFields_ = true;
    bool inHeader_ = true;  // no <EOR> or <EOH> seen yet: an <EOH> may still end the header
    bool skipping_ = false; // inside a record too long to hold
    TAdifRecord tooLong_;   // that record's head
    // Names and values kept by position; a record with more fields reads the rest anew. Only short
    // values are kept (those that repeat: bands, modes, reports), so what is kept stays small.
    static constexpr qsizetype kKeptByPosition = 64;
    static constexpr qsizetype kKeptValueBytes = 256;
    struct TKept {
        QByteArray Written;
        QString Text;
    };
    static void Keep(std::vector<TKept>& kept, qsizetype k, QByteArrayView written, const QString& text);
    std::vector<TKept> names_;   // by position in the record
    std::vector<TKept> values_;
};

}  // namespace vexta
