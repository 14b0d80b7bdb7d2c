// Reads ADIF text (the <NAME:LENGTH[:TYPE]>DATA syntax that every logger writes) record by record.
//
// The reader tokenises: a record ends at every <EOR>, wherever it stands, and each field's data is
// exactly LENGTH bytes after its tag, so a tag-like text inside a value, several records on one line and
// values that hold line breaks all come through as written. Tag names match without regard to case.
// Fields before <EOH> belong to the file header and to no record.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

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
    // The record as it stood in the file, from the end of the previous record (or header) to its <EOR>.
    QByteArray Text;
    // The record text on one line for error files: every line break turned into a blank (and blanks
    // trimmed at both ends), so each declared length still holds and the line reads back as the same
    // record.
    QByteArray OneLineBytes() const;
    QString OneLineText() const;
};

class TAdifReader {
public:
    // Reads from an open device; the device stays the caller's.
    explicit TAdifReader(QIODevice& device);

    // The next record; false at the end of the data (text after the last <EOR> is no record).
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
    static QString DecodeValue(const QByteArray& bytes);

private:
    bool Fill();
    bool ParseTag(qsizetype lt, qsizetype gt, TAdifRecord& record, bool& endOfRecord);

    QIODevice& device_;
    QByteArray buffer_;
    qsizetype pos_ = 0;     // scan position in buffer_
    qsizetype start_ = 0;   // start of the current record's text in buffer_
    qint64 read_ = 0;       // bytes read from the device
    bool eof_ = false;
    bool failed_ = false;
    bool keepFields_ = true;
    QList<TAdifField> pending_;
};

}  // namespace vexta
