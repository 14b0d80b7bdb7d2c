#include "logbook/CallIndex.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vexta {

QString TCallIndex::IndexFileName(const QString& tableFileName)
{
    const QFileInfo info(tableFileName);
    const QString suffix = info.suffix();
    if (suffix.isEmpty() || info.fileName() == "." + suffix)
        return tableFileName + ".idx";
    return tableFileName.left(tableFileName.size() - suffix.size()) + "idx";
}

void TCallIndex::Replace(int k, const QString& call)
{
    if (k >= 0 && k < lines_.size())
        lines_[k] = call;
}

void TCallIndex::Remove(int k)
{
    if (k >= 0 && k < lines_.size())
        lines_.removeAt(k);
}

bool TCallIndex::Load(const QString& fileName)
{
    lines_.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error_ = file.errorString();
        return false;
    }
    // One line per record, empty calls included; the line break after the last line ends it and
    // starts no further line. Files written elsewhere may carry CR LF.
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        qsizetype stop = end;
        if (stop > start && data[stop - 1] == '\r')
            --stop;
        lines_.append(QString::fromUtf8(data.constData() + start, stop - start));
        start = end + 1;
    }
    return true;
}

bool TCallIndex::Save(const QString& fileName)
{
    QByteArray data;
    data.reserve(lines_.size() * 8);
    for (const QString& line : std::as_const(lines_)) {
        data += line.toUtf8();
        data += '\n';
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        error_ = file.errorString();
        return false;
    }
    return true;
}

int TCallIndex::FirstMismatch(const QStringList& calls) const
{
    const qsizetype common = std::min(calls.size(), lines_.size());
    for (qsizetype k = 0; k < common; ++k) {
        if (lines_[k] != calls[k])
            return int(k);
    }
    return calls.size() == lines_.size() ? -1 : int(common);
}

QVector<int> TCallIndex::Find(const QString& call, bool partial) const
{
    QVector<int> hits;
    if (call.isEmpty())
        return hits;
    const qsizetype n = lines_.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QString& line = lines_[k];
        if (partial ? line.contains(call) : line == call)
            hits.append(int(k));
    }
    return hits;
}

}  // namespace vexta
