// Lookup combos filled from the database: the recordset behind a combo, and the routine
// that fills a combo from a SELECT.
#pragma once

#include <ado/connection.h>
#include <ado/recordset.h>

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include <optional>

#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"

namespace fenvaro::core {

// A recordset as the rows of a lookup combo. A row is read from the recordset when the
// combo asks for it (a list of many persons is not copied); the recordset stays reachable
// for the type-ahead.
class RecordsetRowSource : public forms::RowSource {
 public:
  explicit RecordsetRowSource(ado::Recordset rs);
  int FieldCount() const override { return static_cast<int>(fields_.size()); }
  QString FieldName(int field) const override { return fields_.value(field); }
  int RowCount() const override;
  QString Text(int row, int field) const override;
  const ado::Recordset& Recordset() const { return rs_; }

 private:
  ado::Recordset rs_;
  mutable ado::Recordset reader_;  // its own cursor over the rows, moved to the row asked for
  QStringList fields_;
};

// The rows of a long list (persons, accounts, items), read from the database as they are
// shown: filling it reads how many rows it has, showing a row reads the page of rows around
// it, and a row is found by its key, its text or the start of its text through a query of
// its own, never by reading the list. A row is read by its key alone when only its fields
// are wanted (a key chosen in a box whose list is not shown). The rows stand in a fixed
// order: by the shown text then the key, or by the key; a page beside one read is read on
// from that page's edge row in this order, and the page of a row found is read from the row
// itself. A page read is kept while it is shown, so a row's key and its text always come
// from one reading.
class QueryRowSource : public forms::RowSource {
 public:
  // The list of `sql` whose key and shown columns are named `key` and `text` (empty: its
  // first and second), of `count` rows, ordered by the text then the key when `byText`,
  // else by the key. Throws ado::Error when the database refuses the query.
  QueryRowSource(const QString& sql, const QString& key, const QString& text, bool byText, long long count,
                 const ado::Connection& conn);
  int FieldCount() const override { return static_cast<int>(fields_.size()); }
  QString FieldName(int field) const override { return fields_.value(field); }
  int RowCount() const override { return count_; }
  QString Text(int row, int field) const override;
  bool AnswersSearches() const override { return true; }
  std::optional<int> Search(forms::RowSearch how, int field, const QString& value) const override;
  std::optional<int> SearchFrom(forms::RowSearch how, int field, const QString& value, int from) const override;
  bool ReadsRowsByKey(int field) const override { return field == key_; }
  std::optional<QStringList> RowWithKey(int field, const QString& key) const override;
  int KeyField() const { return key_; }
  int TextField() const { return text_; }
  int PagesRead() const { return pagesRead_; }  // tests: how much of the list was read

 private:
  struct Candidate {
    QString key, text;
    bool nullText;
  };
  struct Page {
    std::vector<QStringList> rows;
    std::vector<bool> nullText;  // a row's text is null, not empty
  };
  const Page& PageOf(int page) const;
  const Page* KeptPage(int page) const;
  const Page& Keep(int page, Page rows) const;
  // The page holding the row `row`, which stands at `at` in it, read from that row by the
  // list's order: the rows before it backwards, then it and those after it.
  void ReadPageAround(int page, const Candidate& row, int at) const;
  // Up to `limit` rows after `row` (from it on when `inclusive`) in the list's order, or
  // before it, nearest first, when `backwards`.
  Page RowsBeside(const Candidate& row, bool backwards, bool inclusive, int limit) const;
  Page Rows(const QString& where, bool backwards, int limit, long long offset = 0) const;
  QString OrderBy(bool backwards = false) const;
  QString Column(int field) const;
  // The rows of the list (of `source` in its stead: a select of the list's columns) that hold
  // `where`, in `order`.
  std::vector<Candidate> Candidates(const QString& where, const QString& order, int limit, int offset,
                                    const QString& source = {}) const;
  // The place of the first row in the list's order that is `wanted`, where every wanted row
  // holds one of the `ranges` (conditions), read from the first row of each in the list's
  // order: -1 when no row is wanted; nothing when the first rows of a range, not wanted, were
  // too many to tell.
  std::optional<int> FirstInRanges(const QStringList& ranges, const std::function<bool(const Candidate&)>& wanted) const;
  long long Count(const QString& where) const;
  // The rows that hold `where`, counted up to `limit`.
  long long CountUpTo(const QString& where, int limit) const;
  // The place of the row holding key and text in the list's order; -1 when it no longer
  // stands there (another user changed the list meanwhile).
  int PlaceOf(const Candidate& row) const;
  // The rows standing at `from` or after it in the list's order, as a condition; empty for
  // the whole list.
  QString FromRow(int from) const;
  std::optional<int> Find(forms::RowSearch how, const QString& value, int from) const;
  struct Answer {
    int row;
    QString key;  // the key the row held when it was found
  };

  ado::Connection conn_;
  QString from_;  // "(sql) q"
  QStringList fields_;
  int key_ = 0;
  int text_ = 1;
  bool byText_ = false;
  bool server_ = false;  // on the PostgreSQL server
  int count_ = 0;
  mutable std::list<std::pair<int, Page>> pages_;  // the pages read, the last used first
  mutable QHash<QString, Answer> found_;           // searches answered, by kind, start and value
  mutable int pagesRead_ = 0;
};

// A list longer than this is read as it is shown (QueryRowSource); a shorter one is read
// whole, in one pass.
int LongListRows();
void SetLongListRowsForTests(int rows);

// The rows of a list's select when it is long (more than LongListRows()), served as they are
// shown; nullptr when it is short, for the caller to read whole. key and text name its key
// and shown columns (empty: its first and second); byText orders it by the shown text then
// the key, else it stands in the order of its key. A select the database refuses, or cannot
// read inside another, answers nullptr too.
std::shared_ptr<QueryRowSource> LongListRowsOf(const QString& sql, const QString& key, const QString& text, bool byText,
                                               const ado::Connection& conn);

// Makes a recordset the combo's rows (RowSource = rs).
void SetRowSource(forms::DataCombo& combo, const ado::Recordset& rs);

// Fills the combo from sql, whose first selected column is the key and whose second is
// the shown text ("select Dep_ID,Dep_Name from tblDepartment"): the rows come sorted by the
// shown text, the combo's Tag becomes sql, the choice and text are emptied; with
// selectFirst the first row is chosen. Further columns stand beside the shown text in each
// row of the list (DetailFields), so that rows of one name can be told apart. A text with no "select", or with no "from" after
// its first ",", leaves the combo untouched. Failures end it quietly.
void FillDataCombo(forms::DataCombo& combo, const QString& sql, bool selectFirst,
                   const ado::Connection& conn);
// The same on the program's connection, Conn.
void FillDataCombo(forms::DataCombo& combo, const QString& sql, bool selectFirst);

// Makes the rows of sql the choices of the grid's column: keyField is stored in the cell,
// textField shown. A long list is served as it is shown, in the order of its names, and
// searched through queries of its own; a short one is read whole in one pass, in the query's
// order. A query that finds nothing, or fails, leaves the column's choices as they were;
// answers whether it gave new ones.
bool FillGridColumn(forms::FlexGrid& grid, int col, const QString& sql, const QString& keyField,
                    const QString& textField, const ado::Connection& conn);

}  // namespace fenvaro::core
