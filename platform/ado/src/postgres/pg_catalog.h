#pragma once
// What the session reads of the server's catalog, read once and kept until this session
// changes the schema: how a result column is read, which table and column it comes from
// (through views), the tables' keys, and the column lists the translator asks about.

#include "pg_link.h"

#include <QHash>
#include <QSet>
#include <unordered_map>
#include <unordered_set>

namespace ado::provider::pg {

// A stored column: its table's number and its own.
struct Origin {
    unsigned table = 0;
    int column = 0;
};

// What the writes need of one table.
struct TableShape {
    TableInfo info;
    unsigned oid = 0;
    std::vector<DataTypeEnum> columnTypes; // in the table's column order
    std::vector<QString> keyNames;         // the key columns, as the table spells them
    std::vector<QByteArray> keyTypes;      // the key columns' types, as the server writes them
    bool changedAfterInsert = false;       // a trigger may change a new row after its insert
};

class Catalog {
public:
    void clear();

    // The statements whose answers the catalog reads first (the session sends them with its
    // own first reads, in one round trip), and the taking of their answers, answers[from] on.
    static std::vector<QByteArray> firstReads();
    void takeFirstReads(const std::vector<Result>& answers, size_t from);

    // The columns of a result: names, how they are read, where they come from.
    void describe(PGconn* c, const PGresult* r, std::vector<Column>& columns, std::vector<DataTypeEnum>& readAs,
                  std::vector<Origin>& origins);
    // The column is its table's one integer primary key: a row of the table is known by it.
    bool isRowKey(PGconn* c, Origin o);
    const TableShape& shape(PGconn* c, const QString& table);
    // The table's shape when it was read already, else null (nothing asked of the server).
    const TableShape* known(const QString& table) const;

    bool isTextColumn(PGconn* c, const QString& column);
    bool holdsDates(PGconn* c, const QString& column);

    // The lists isTextColumn and holdsDates read are read already: asking reads nothing.
    bool columnListsRead() const { return listsLoaded_; }

private:
    struct Attribute {
        QString table;
        QString column;
        char relkind = 'r';
        unsigned type = 0;     // as declared (a domain, perhaps)
        unsigned baseType = 0; // the built-in type under a domain
        bool computed = false; // a number without a declared scale
    };
    static std::uint64_t keyOf(unsigned table, int column) { return (static_cast<std::uint64_t>(table) << 16) | static_cast<std::uint16_t>(column); }
    void loadRelations(PGconn* c, const std::vector<unsigned>& tables);
    const Attribute* attribute(PGconn* c, Origin o);
    Origin baseOf(PGconn* c, Origin o, int depth = 0);
    const std::vector<Origin>& viewColumns(PGconn* c, unsigned view);
    void loadDomains(PGconn* c);
    void takeDomains(const PGresult* r);
    void loadColumnLists(PGconn* c);
    void takeColumnLists(const PGresult* r);
    DataTypeEnum typeOf(const Attribute& a) const;

    bool domainsLoaded_ = false;
    unsigned datetimeType_ = 0, flagType_ = 0;
    std::unordered_set<unsigned> loadedRelations_;
    std::unordered_map<std::uint64_t, Attribute> attributes_;
    std::unordered_map<unsigned, int> lastColumn_; // per relation: its last column's number
    std::unordered_map<unsigned, std::vector<Origin>> views_;
    std::unordered_map<unsigned, QByteArray> viewDefinitions_; // read with the view's columns
    std::unordered_map<unsigned, int> rowKeys_; // loaded relation -> its integer key column, or 0
    std::unordered_map<QString, TableShape> shapes_;
    bool listsLoaded_ = false;
    QSet<QString> textColumns_, dateColumns_, otherColumns_;
};

} // namespace ado::provider::pg
