/*
 * Keeps a table of US amateur licence addresses by call, filled from ULS "EN" lines and read back
 * by Search. ParseUlsLine splits one line at its "|" separators into a TUlsRecord. Load streams
 * the file through a fixed buffer, edits or appends a record for each call, and commits once at
 * the end. When the table starts empty, calls already appended are found in TLoadedCalls instead
 * of by a table search. Open or Create must make the table active before Load or Search do
 * anything.
 */
#include "logbook/exchange/FccDatabase.h"

#include "core/UsStates.h"
#include "platform/ProgramDir.h"
#include "platform/TableTransaction.h"
#include "platform/UserFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <array>

namespace vexta {

namespace {

// Fields of an "EN" line (1-based) that the table keeps.
enum : int {
    enCall = 5, enFirst = 9, enMI = 10, enLast = 11, enSuffix = 12, enStreet = 16, enCity = 17, enState = 18,
    enZip = 19, enPoBox = 20, enLastUsed = enPoBox
};

constexpr qsizetype kMaxLine = 4096;  // an EN line is a few hundred bytes; longer is a broken file

// Field n runs from starts[n-1] up to the separator just before starts[n]: with starts[4] = 12 and
// starts[5] = 20, field 5 is bytes 12 to 18. The bytes are read as Latin-1 and trimmed.
QString Field(const char* line, const std::array<qsizetype, enLastUsed + 1>& starts, int n)
{
    const qsizetype from = starts[size_t(n - 1)];
    const qsizetype to = starts[size_t(n)] - 1;  // the separator after the field
    return QString::fromLatin1(line + from, to - from).trimmed();
}

bool AllDigits(const QString& text)
{
    // Empty text is not all digits, so an empty post-office box never replaces the street.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The record number of each call a load into an empty table has stored: a repeat edits that record
// without a search. A call of up to 8 Latin-1 characters (every real one) is packed into one number.
class TLoadedCalls {
public:
    // A call never added gives 0, the default value of QHash::value; Load reads 0 as a new call.
    int Find(const QString& call) const
    {
        quint64 key = 0;
        return Pack(call, key) ? packed_.value(key) : other_.value(call);
    }
    void Add(const QString& call, int recNo)
    {
        quint64 key = 0;
        if (Pack(call, key))
            packed_.insert(key, recNo);
        else
            other_.insert(call, recNo);
    }

private:
    // Each character takes 8 bits shifted in from the right, so up to 8 fit in 64 bits: "W1AW"
    // becomes 0x57314157. A NUL is refused because leading NULs would not change the key; longer
    // calls or characters above 0xff go to the string hash.
    static bool Pack(const QString& call, quint64& key)
    {
        if (call.size() > 8)
            return false;
        key = 0;
        for (QChar c : call) {
            if (c.unicode() == 0 || c.unicode() > 0xff)
                return false;
            key = key << 8 | c.unicode();
        }
        return true;
    }
    QHash<quint64, int> packed_;
    QHash<QString, int> other_;
};

}  // namespace

// The table object exists from construction, with its fields and a Call index defined, but has no
// file until Open or Create.
TFccDatabase::TFccDatabase() : table_(std::make_unique<TTable>())
{
    table_->SetFieldDefs(FieldDefs());
    table_->SetIndexDefs({{QStringLiteral("CallIndex"), QStringLiteral("Call"), false}});
}

TFccDatabase::~TFccDatabase() = default;

QString TFccDatabase::DefaultFileName()
{
    return ProgramDir() + QStringLiteral("/Fcc/FccData.db");
}

std::vector<TFieldDef> TFccDatabase::FieldDefs()
{
    return {{"Call", ftString, 8},      {"License", ftString, 1}, {"FirstName", ftString, 15},
            {"MI", ftString, 1},        {"LastName", ftString, 20}, {"Suffix", ftString, 3},
            {"Street", ftString, 25},   {"City", ftString, 20},   {"State", ftString, 2},
            {"Zip", ftString, 10},      {"Trustee", ftString, 8}, {"OldCall", ftString, 8}};
}

bool TFccDatabase::Open(const QString& fileName, QString* error)
{
    // Any table open before is closed first, so a failed Open leaves none active.
    table_->Close();
    table_->SetTableName(fileName);
    // A missing file is reported with its name here, before the table's Open is tried.
    if (!table_->Exists()) {
        if (error)
            *error = fileName + " not found";
        return false;
    }
    try {
        table_->Open();
        return true;
    } catch (const ETableError& e) {
        if (error)
            *error = e.Message();
        return false;
    }
}

void TFccDatabase::Close()
{
    table_->Close();
}

bool TFccDatabase::Create(const QString& fileName, QString* error)
{
    table_->Close();
    table_->SetTableName(fileName);
    try {
        // The file's folder is made first, so the default path works when the Fcc folder does not
        // yet exist.
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        table_->CreateTable();
        table_->Open();
        return true;
    } catch (const ETableError& e) {
        if (error)
            *error = e.Message();
        return false;
    }
}

TFccDatabase::TLineKind TFccDatabase::ParseUlsLine(const char* line, qsizetype length, TUlsRecord& record)
{
    // A line that does not start with "EN|" is skipped, not counted as malformed, so other record
    // types pass quietly.
    if (length < 3 || line[0] != 'E' || line[1] != 'N' || line[2] != '|')
        return lkSkipped;
    // starts[n - 1] is where field n begins; starts[enLastUsed] is one past the separator after it.
    std::array<qsizetype, enLastUsed + 1> starts{};
    // found is the number of the next field whose start is to be recorded; field 1 starts at 0,
    // and each "|" opens the next field, so for "EN|..." starts[1] = 3. The loop stops once the
    // separator closing field 20 is seen.
    int found = 1;
    for (qsizetype i = 0; i < length && found <= enLastUsed; ++i) {
        if (line[i] == '|')
            starts[size_t(found++)] = i + 1;
    }
    // Every field up to the post-office box must be closed by its separator (a real line has some thirty
    // fields): a line cut inside the address would store a part of it.
    if (found <= enLastUsed)
        return lkMalformed;
    const QString call = Field(line, starts, enCall).toUpper();
    // Only calls beginning with A, K, N or W are kept; the emptiness test comes first so at(0)
    // always has a character.
    if (call.isEmpty() || !QStringLiteral("AKNW").contains(call.at(0)))
        return lkSkipped;
    // The call is cut to the 8 characters of the Call field.
    record.Call = call.left(8);
    record.FirstName = Field(line, starts, enFirst);
    record.MI = Field(line, starts, enMI);
    record.LastName = Field(line, starts, enLast);
    record.Suffix = Field(line, starts, enSuffix);
    record.Street = Field(line, starts, enStreet);
    record.City = Field(line, starts, enCity);
    record.State = Field(line, starts, enState);
    record.Zip = Field(line, starts, enZip);
    // A nine-digit zip gets the ZIP+4 dash: "123456789" becomes "12345-6789"; other zips stay as
    // read.
    if (record.Zip.size() == 9 && AllDigits(record.Zip))
        record.Zip = record.Zip.left(5) + QLatin1Char('-') + record.Zip.mid(5);
    const QString box = Field(line, starts, enPoBox);
    // A numeric box replaces the street: box "123" stores "P.O. Box 123".
    if (AllDigits(box))
        record.Street = QStringLiteral("P.O. Box ") + box;
    return lkRecord;
}

TFccLoadResult TFccDatabase::Load(const QString& ulsFile, const std::function<void(qint64)>& progress)
{
    TFccLoadResult result;
    if (!table_->Active()) {
        result.Error = table_->TableName() + " not active";
        return result;
    }
    TUserFile file(ulsFile);
    if (!file.Open(MaxUlsFileBytes)) {
        result.Error = file.Problem();
        return result;
    }
    TTable& t = *table_;
    try {
        // Until Commit is reached, every early return or exception leaves the transaction to roll
        // back, so a failed read stores nothing.
        TTableTransaction load(t);
        TField& call = t.FieldByName("Call");
        TField& first = t.FieldByName("FirstName");
        TField& mi = t.FieldByName("MI");
        TField& last = t.FieldByName("LastName");
        TField& suffix = t.FieldByName("Suffix");
        TField& street = t.FieldByName("Street");
        TField& city = t.FieldByName("City");
        TField& state = t.FieldByName("State");
        TField& zip = t.FieldByName("Zip");
        // Each read takes at most 4097 bytes, plus the NUL that readLine adds; a read that fills
        // this without a '\n' is part of an overlong line.
        std::array<char, kMaxLine + 2> buffer{};
        TUlsRecord record;
        bool overlong = false;  // inside a line longer than the buffer
        // Loading into an empty table (the usual Create, then Load) needs no search: the calls stored so
        // far tell repeats apart, and the Call index is built once at the commit instead of at every post.
        const bool startedEmpty = t.RecordCount() == 0;
        if (startedEmpty)
            t.DeferIndexes();
        TLoadedCalls loaded;
        while (!file.atEnd()) {
            const qint64 n = file.readLine(buffer.data(), qint64(buffer.size()));
            if (n < 0) {
                result.Error = "Cannot read " + ulsFile + ": " + file.errorString();
                return result;  // the transaction rolls back
            }
            // A read without '\n' is either the last line of a file with no final line end (atEnd
            // is then true) or a piece of a longer line.
            const bool complete = n > 0 && buffer[size_t(n - 1)] == '\n';
            // Inside an overlong line every further piece is dropped; the piece that ends in '\n'
            // counts the line once and clears overlong.
            if (overlong || (!complete && !file.atEnd())) {
                // A line that does not fit: the rest of it is skipped, the line counted as broken.
                if (!overlong && buffer[0] == 'E' && buffer[1] == 'N')
                    ++result.Malformed;
                overlong = !complete;
                if (complete)
                    ++result.Lines;
                continue;
            }
            ++result.Lines;
            qsizetype length = qsizetype(n);
            // Both "\n" and "\r\n" endings are removed, so no '\r' reaches the parsed fields.
            while (length > 0 && (buffer[size_t(length - 1)] == '\n' || buffer[size_t(length - 1)] == '\r'))
                --length;
            switch (ParseUlsLine(buffer.data(), length, record)) {
            case lkSkipped: break;
            case lkMalformed: ++result.Malformed; break;
            case lkRecord: {
                // In a load into an empty table, a repeat call edits the record it stored before,
                // and 0 means new; otherwise the table is searched by Call, a found record is
                // edited and any other call is appended.
                const int at = startedEmpty ? loaded.Find(record.Call) : 0;
                if (at > 0) {
                    t.SetRecNo(at);
                    t.Edit();
                } else if (!startedEmpty && t.Locate(QStringLiteral("Call"), record.Call)) {
                    t.Edit();
                } else {
                    t.Append();
                }
                call.SetAsString(record.Call);
                first.SetAsString(record.FirstName);
                mi.SetAsString(record.MI);
                last.SetAsString(record.LastName);
                suffix.SetAsString(record.Suffix);
                street.SetAsString(record.Street);
                city.SetAsString(record.City);
                state.SetAsString(record.State);
                zip.SetAsString(record.Zip);
                // The state is read before Post ends insert mode; only records just appended are
                // added to loaded, since an edited one is already there.
                const bool appended = t.State() == dsInsert;
                t.Post();
                if (startedEmpty && appended)
                    loaded.Add(record.Call, t.RecNo());
                ++result.Stored;
                break;
            }
            }
            // Progress is reported every 500th line (500, 1000, ...) and once more with the final
            // count after the commit.
            if (progress && result.Lines % 500 == 0)
                progress(result.Lines);
        }
        load.Commit();
    } catch (const ETableError& e) {
        // A record still being edited or inserted is cancelled before the transaction rolls back;
        // Stored is reset because nothing was kept.
        if (t.State() == dsEdit || t.State() == dsInsert)
            t.Cancel();
        result.Error = e.Message();
        result.Stored = 0;
        return result;
    }
    if (progress)
        progress(result.Lines);
    result.Ok = true;
    return result;
}

bool TFccDatabase::Search(const QString& call, TAddressData& data)
{
    // Surrounding spaces are trimmed and the call upper-cased to match the stored calls; 2
    // characters or fewer are refused before any search.
    const QString key = call.trimmed().toUpper();
    if (key.size() <= 2 || !table_->Active())
        return false;
    TTable& t = *table_;
    if (!t.Locate(QStringLiteral("Call"), key))
        return false;
    data.Call = t.FieldByName("Call").AsString();
    data.FirstName = t.FieldByName("FirstName").AsString();
    data.LastName = t.FieldByName("LastName").AsString();
    data.Street = t.FieldByName("Street").AsString();
    data.City = t.FieldByName("City").AsString();
    data.State = t.FieldByName("State").AsString();
    data.Zip = t.FieldByName("Zip").AsString();
    // The position comes from the state's Centre text only when it splits into exactly three
    // comma-separated parts, the second as latitude and the third as longitude; otherwise Latitude
    // and Longitude keep what the caller passed in.
    if (const TUsState* state = FindUsState(data.State)) {
        const QStringList centre = QString::fromLatin1(state->Centre).split(QLatin1Char(','));
        if (centre.size() == 3) {
            data.Latitude = centre[1];
            data.Longitude = centre[2];
        }
    }
    // The first label line shows the searched key after the name, not the stored call; the fourth
    // line is cleared, so LineCount is 3.
    data.Lines[0] = data.FirstName + QLatin1Char(' ') + data.LastName + QStringLiteral("   ") + key;
    data.Lines[1] = data.Street;
    data.Lines[2] = data.City + QStringLiteral(", ") + data.State + QStringLiteral("  ") + data.Zip;
    data.Lines[3].clear();
    data.LineCount = 3;
    return true;
}

}  // namespace vexta
