#include "tests/support/CtyReference.h"

#include <QFile>
#include <QStringList>

namespace vexta::test {

bool TCtyReference::Read(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        const QStringList fields = line.split(',');
        if (fields.size() < 10)
            continue;
        TEntity entity;
        entity.Wae = fields[0].startsWith('*');
        entity.Name = fields[1];
        entity.Dxcc = fields[2].toInt();
        entity.Continent = fields[3];
        entity.CqZone = fields[4].toInt();
        const int index = int(entities_.size());
        entities_.push_back(entity);
        QString list = fields.mid(9).join(',');
        list.remove(';');
        for (QString token : list.split(' ', Qt::SkipEmptyParts)) {
            const bool whole = token.startsWith('=');
            if (whole)
                token.remove(0, 1);
            for (const char* mark : {"(", "[", "<", "{", "~"})
                if (const int cut = int(token.indexOf(mark)); cut >= 0)
                    token.truncate(cut);
            // The first entity naming it keeps it; a WAE-only entity takes it from the DXCC entity of
            // its number (cty.csv names Shetland's calls under Scotland as well, for the programs that
            // know no WAE list).
            QHash<QString, int>& map = whole ? calls_ : prefixes_;
            const auto known = map.constFind(token.toUpper());
            if (known == map.constEnd() ||
                (entity.Wae && !entities_[size_t(*known)].Wae && entities_[size_t(*known)].Dxcc == entity.Dxcc))
                map.insert(token.toUpper(), index);
        }
    }
    return !entities_.empty();
}

int TCtyReference::Resolve(const QString& call) const
{
    if (calls_.contains(call))
        return calls_.value(call);
    QString key = call;
    // The DXCC list gives Guantanamo Bay only KG4 with two letters; other KG4 calls are US calls.
    if (key.startsWith("KG4") && key.size() != 5)
        key = "K";
    for (int n = int(key.size()); n > 0; --n)
        if (prefixes_.contains(key.left(n)))
            return prefixes_.value(key.left(n));
    return -1;
}

int TCtyReference::ResolveStroked(const QString& call) const
{
    if (calls_.contains(call))
        return calls_.value(call);
    const QStringList parts = call.split('/');
    const QString& first = parts[0];
    const QString second = parts.value(1);
    if (second.size() <= 1)
        return Resolve(first);
    return Resolve(second.size() <= first.size() ? second : first);
}

int TCtyReference::DxccEntity(int index) const
{
    if (index < 0 || !entities_[size_t(index)].Wae)
        return index;
    for (size_t i = 0; i < entities_.size(); ++i)
        if (!entities_[i].Wae && entities_[i].Dxcc == entities_[size_t(index)].Dxcc)
            return int(i);
    return index;
}

}  // namespace vexta::test
